#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include "screens/chats/MessageLayoutCache.h"

#include <memory>

class QAbstractItemModel;

// Paints the rows of the message list: day chips, chat bubbles (own at the right in the accent,
// the buyer's at the left with a small avatar) and the centred order and system notices. Row
// heights depend on the text and the list's width. A row the list has not shown yet gets a height
// estimated from its length; the list has the rows it shows, or is about to, measured exactly
// (measureRow), and the measurements outlive the screen (MessageLayoutCache). A message longer than
// kCollapsedLines shows only its first lines until the reader opens it, and only those are laid
// out. The seller's own messages show how far they have got: a small clock while sending, a red
// mark and "Не отправлено — повторить" when the marketplace did not take them (the links
// themselves are widgets the list lays over the rows).
// Over the bubble under the pointer the view opens a selectable copy of its text (createEditor),
// so a message can be selected and copied like any text.
class MessageDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit MessageDelegate(QObject* parent = nullptr);

    // The width of the list's viewport; heights are kept per width.
    void setWidth(int width);
    int width() const { return m_width; }

    // Measures the row at the current width unless that was done before. True when its height
    // differs from the one the list laid it out with, so the list must lay out again.
    bool measureRow(const QModelIndex& index) const;
    bool isMeasured(const QModelIndex& index) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Where the text of a bubble row sits inside the row's rectangle; empty for other rows.
    QRectF textRect(const QRect& rowRect, const QModelIndex& index) const;
    // The bubble's rounded rectangle; empty for other rows.
    QRectF bubbleRect(const QRect& rowRect, const QModelIndex& index) const;
    // The place of "Показать полностью" / "Свернуть" under a long message's text, inside its
    // bubble; empty for other rows, and for rows not measured yet.
    QRectF expandRect(const QRect& rowRect, const QModelIndex& index) const;
    // The place of "Не отправлено — повторить" under a message the marketplace did not take.
    QRectF retryRect(const QRect& rowRect, const QModelIndex& index) const;
    // Whether the row is a long message (known once it is measured), and whether it shows collapsed.
    bool isLongText(const QModelIndex& index) const;
    bool isCollapsed(const QModelIndex& index) const;
    // The text a bubble shows: all of it, or the first lines of a collapsed one.
    QString shownText(const QModelIndex& index) const;
    // The fonts of the two links, for the widgets the list puts there.
    static QFont expandFont();
    static QFont retryFont();
    static QString expandText(bool collapsed);
    static QString retryText();

    // The row whose text is currently shown by the selectable editor; its painted text is skipped.
    void setEditingRow(const QPersistentModelIndex& index) { m_editing = index; }

    static constexpr qreal kSideInset = 20.0;
    static constexpr qreal kTopInset = 12.0;
    static constexpr qreal kBottomInset = 12.0;
    static constexpr qreal kItemGap = 7.0;
    static constexpr qreal kMarkerHeight = 2.0;
    static constexpr qreal kFreeSpace = 90.0;
    static constexpr qreal kAvatar = 26.0;
    static constexpr qreal kAvatarGap = 8.0;
    static constexpr qreal kBubblePadX = 12.0;
    static constexpr qreal kBubblePadY = 8.0;
    static constexpr qreal kBubbleRadius = 13.0;
    static constexpr qreal kTimeGap = 3.0;
    // A message of more lines than this shows its first lines and "Показать полностью"; only
    // what is shown is laid out. Deciding reads at most kPrefixLength units of the text.
    static constexpr int kCollapsedLines = 40;
    static constexpr qsizetype kPrefixLength = 16000;
    static constexpr qreal kLinkGap = 4.0;
    static constexpr qreal kMarkSize = 14.0;
    static constexpr qreal kMarkGap = 6.0;

private:
    struct Geometry {
        QRectF bubble;
        QRectF text;
        QRectF time;  // the line under the bubble: the time, or the retry link of a failed message
        QRectF avatar;
        QRectF expand;
        QRectF mark;  // the red mark beside a failed message
        qreal height = 0;
    };
    Geometry geometry(const QRectF& rowRect, const QModelIndex& index) const;
    // The measured text size and row height of a bubble or notice, measured now if need be.
    MessageLayoutCache::Measured measured(const QModelIndex& index) const;
    MessageLayoutCache::Measured measureNow(const QModelIndex& index) const;
    int estimate(const QModelIndex& index) const;
    MessageLayoutCache::Table& table(const QModelIndex& index) const;
    MessageLayoutCache::Shape shapeOf(const QModelIndex& index) const;
    qreal textWidth(const QModelIndex& index) const;

    int m_width = 0;
    mutable std::shared_ptr<MessageLayoutCache::Table> m_table;
    mutable QString m_tableNode;
    mutable int m_tableWidth = -1;
    QPersistentModelIndex m_editing;
};
