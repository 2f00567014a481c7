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
// (measureRow), and the measurements outlive the screen (MessageLayoutCache).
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

private:
    struct Geometry {
        QRectF bubble;
        QRectF text;
        QRectF time;
        QRectF avatar;
        qreal height = 0;
    };
    Geometry geometry(const QRectF& rowRect, const QModelIndex& index) const;
    // The measured text size and row height of a bubble or notice, measured now if need be.
    MessageLayoutCache::Measured measured(const QModelIndex& index) const;
    MessageLayoutCache::Measured measureNow(const QModelIndex& index) const;
    int estimate(const QModelIndex& index) const;
    MessageLayoutCache::Table& table(const QModelIndex& index) const;
    qreal textWidth(const QModelIndex& index) const;

    int m_width = 0;
    mutable std::shared_ptr<MessageLayoutCache::Table> m_table;
    mutable QString m_tableNode;
    mutable int m_tableWidth = -1;
    QPersistentModelIndex m_editing;
};
