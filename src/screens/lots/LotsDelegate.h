#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <memory>

class LotsList;
class MiniSwitch;

// Paints every item of the lots list (card slices, column titles, lot rows) and opens the price
// editor in place over a row's price field. The overview block on top is a real widget; the
// delegate only gives it its room.
class LotsDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit LotsDelegate(LotsList* list);
    ~LotsDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    bool eventFilter(QObject* object, QEvent* event) override;

    // The row whose price editor is open, if any.
    QModelIndex editingIndex() const { return m_editing; }

private:
    // The shared switch component in one state, drawn once per appearance and pixel ratio and then
    // stamped into every row instead of living in it.
    const QPixmap& switchPicture(bool on, qreal pixelRatio) const;

    LotsList* m_list;
    std::unique_ptr<MiniSwitch> m_switch;
    mutable QHash<QPair<bool, qreal>, QPixmap> m_switchPictures;
    mutable QPersistentModelIndex m_editing;
};
