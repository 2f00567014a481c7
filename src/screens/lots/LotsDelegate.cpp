/*
 * Connects the list's model to the painters of its rows and runs the price editor. Painting reads
 * the model's entry for a row, adds the pointer, focus and editing state held by the list and by
 * m_editing, and passes both to the painter for that kind of row. An edit runs from createEditor()
 * and setEditorData() through eventFilter(), which holds back a refused price, to setModelData()
 * and destroyEditor(). m_editing ties the two halves together: while it is set, the row leaves its
 * price field unpainted.
 */
#include "screens/lots/LotsDelegate.h"

#include "screens/lots/LotGroupCard.h"
#include "screens/lots/LotHeaderRow.h"
#include "screens/lots/LotPriceField.h"
#include "screens/lots/LotRow.h"
#include "screens/lots/LotsList.h"
#include "screens/lots/LotsModel.h"
#include "store/PriceInput.h"
#include "theme/MiniSwitch.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

// The list is the QObject parent and so owns the delegate. The switch has no parent and is never
// shown; it serves only as a model to draw pictures from.
LotsDelegate::LotsDelegate(LotsList* list)
    : QStyledItemDelegate(list), m_list(list), m_switch(std::make_unique<MiniSwitch>(false, Palette::Role::green))
{
    // The cached pictures hold the old colours after a palette change, so they are dropped and
    // drawn again on the next paint.
    connect(&Palette::instance(), &Palette::changed, this, [this] { m_switchPictures.clear(); });
}

// One widget draws both states, so it is set just before rendering. The returned reference points
// into the hash and holds only until the cache next changes; use it at once.
const QPixmap& LotsDelegate::switchPicture(bool on, qreal pixelRatio) const
{
    const auto key = qMakePair(on, pixelRatio);
    auto found = m_switchPictures.find(key);
    if (found != m_switchPictures.end())
        return *found;
    // Sized in device pixels: a 30 by 18 switch at ratio 2 needs 60 by 36. With the ratio set on
    // the picture, render() and drawPixmap() still work in logical units.
    QPixmap picture(m_switch->size() * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    m_switch->setOn(on);
    // DrawChildren without the window background leaves the transparent fill around the switch, so
    // the row's hover shows through.
    m_switch->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return *m_switchPictures.insert(key, picture);
}

// Defined here because the header only forward-declares MiniSwitch, and unique_ptr needs the
// complete type to delete it.
LotsDelegate::~LotsDelegate() = default;

void LotsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const LotsModel* model = m_list->lotsModel();
    if (!index.isValid() || index.row() >= model->rowCount())
        return;
    const LotsModel::Entry& entry = model->entry(index.row());
    const QRectF rect(option.rect);
    switch (entry.kind) {
    case LotsModel::Kind::Overview:
    case LotsModel::Kind::Spacer: return;
    case LotsModel::Kind::GroupHeader: {
        ButtonState raise;
        raise.hovered = m_list->hoverRow() == index.row() && m_list->hoverPart() == LotPart::RaiseSection;
        raise.pressed = m_list->pressedRow() == index.row() && m_list->pressedPart() == LotPart::RaiseSection;
        // The keyboard stops on a card's header for its raise button; the button shows the ring.
        raise.focused = option.state.testFlag(QStyle::State_HasFocus) && m_list->hasFocus();
        LotGroupCard::paintHeader(*painter, rect, entry.game, entry.lotCount, entry.activeCount, raise);
        return;
    }
    case LotsModel::Kind::ColumnHeader:
        if (entry.lastInCard) {
            // A game without lots: the card closes under its column titles.
            LotGroupCard::kFrame.paint(*painter, rect, false, true);
            return;
        }
        LotHeaderRow::paint(*painter, rect);
        return;
    case LotsModel::Kind::Lot: {
        LotRow::Look look;
        look.hover = m_list->hoverRow() == index.row();
        // The list keeps one hovered part for the whole table, so it counts only for the row it
        // belongs to.
        look.hoverPart = look.hover ? m_list->hoverPart() : LotPart::None;
        look.pressedPart = m_list->pressedRow() == index.row() ? m_list->pressedPart() : LotPart::None;
        look.editing = m_editing.isValid() && m_editing.row() == index.row();
        look.lastInCard = entry.lastInCard;
        look.ruleBelow = entry.ruleBelow;
        look.focused = option.state.testFlag(QStyle::State_HasFocus) && m_list->hasFocus();
        // Taken from the device being painted on, so the switch stays sharp on screens of
        // different density.
        const qreal pixelRatio = painter->device()->devicePixelRatioF();
        LotRow::paint(*painter, rect, entry.lot, look, switchPicture(entry.lot.active, pixelRatio));
        return;
    }
    }
}

// Heights are rounded up to whole pixels, so 43.2 becomes 44 and content is not cut. A row the
// model does not have gives an invalid size.
QSize LotsDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const LotsModel* model = m_list->lotsModel();
    if (!index.isValid() || index.row() >= model->rowCount())
        return {};
    const LotsModel::Entry& entry = model->entry(index.row());
    // The list stretches every item to its own width; only heights matter here.
    qreal height = 0;
    switch (entry.kind) {
    case LotsModel::Kind::Overview: height = m_list->overviewRowHeight(); break;
    case LotsModel::Kind::GroupHeader: height = LotGroupCard::headerHeight(); break;
    case LotsModel::Kind::ColumnHeader: height = LotHeaderRow::height(); break;
    case LotsModel::Kind::Lot: height = LotRow::height(m_list->compact()); break;
    case LotsModel::Kind::Spacer: height = entry.spacing; break;
    }
    return QSize(1, int(std::ceil(height)));
}

QWidget* LotsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* field = new LotPriceField(parent);
    // A persistent index follows its lot when rows above are inserted or removed, so paint() keeps
    // skipping the right field.
    m_editing = index;
    return field;
}

// m_editing is cleared before the repaint is requested, otherwise the row would still leave its
// field blank. The index may be invalid by now if the row is gone; then there is nothing to
// repaint.
void LotsDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (qobject_cast<LotPriceField*>(editor) != nullptr) {
        m_editing = QPersistentModelIndex();
        if (index.isValid())
            m_list->update(m_list->visualRect(index));
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void LotsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* field = qobject_cast<LotPriceField*>(editor);
    // The store may announce a change of this very lot while the user types (a raise, a live
    // refresh): what they typed wins until they commit or cancel.
    if (field == nullptr || field->isModified())
        return;
    // setText() resets the modified flag, so filling the field does not count as typing and later
    // refreshes still get through.
    field->setText(LotPriceField::format(index.data(LotsModel::PriceRole).toDouble()));
    field->selectAll();
}

// An untouched field saves nothing, so opening and closing the editor never writes the price back.
void LotsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* field = qobject_cast<LotPriceField*>(editor);
    if (field == nullptr || !field->isModified())
        return;
    // Cleared before saving: a second commit of the same text stops at the check above, and a
    // refresh caused by the save may fill the field again.
    field->setModified(false);
    // Only a price the check accepts is handed over; anything else saves nothing (the field was
    // already shown in red if the seller tried to commit it with a key).
    const PriceInput::Verdict verdict = PriceInput::check(field->text());
    if (verdict.ok())
        model->setData(index, *verdict.price, LotsModel::PriceRole);
}

// Stops a commit key while the typed price is refused; returning true keeps the key from the base
// class, which would commit and close the editor. Other keys, Escape included, and untouched
// fields go on to it. Losing focus commits without a key, which is why setModelData() checks the
// price again.
bool LotsDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* field = qobject_cast<LotPriceField*>(object);
    if (field != nullptr && event->type() == QEvent::KeyPress && field->isModified()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool commits =
            key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if (commits) {
            const PriceInput::Verdict verdict = PriceInput::check(field->text());
            if (!verdict.ok()) {
                // The editor stays open, red, with the reason; Escape brings the old price back.
                field->setProblem(verdict.problem);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void LotsDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const QRectF rect(option.rect);
    if (qobject_cast<LotPriceField*>(editor) != nullptr) {
        // Uses the same layout as the painted row, so the editor covers the field exactly or by a
        // fraction more: from 100.4 to 180.4 it becomes 100 to 181.
        editor->setGeometry(LotRow::layout(rect).priceField.toAlignedRect());
        return;
    }
    // A widget other than the price editor is placed only in row 0, where the overview sits.
    if (index.row() == 0)
        editor->setGeometry(PaintedRowList::overviewGeometry(rect));
}
