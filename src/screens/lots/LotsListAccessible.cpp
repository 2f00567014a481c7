/*
 * Gives painted rows and their controls accessible objects that hold just the list, a model key
 * and a part, and look up text, place and state when asked. The key is turned into a current row
 * through the model on each lookup, so an object follows its row when others come or go and turns
 * invalid once the key is gone. All objects come from itemFor, which hands back the registered one
 * for a key and part it has met before. Actions return to the list through setCurrentRow and
 * activate, while rowItem and rowOfItem translate between row numbers and objects.
 */
#include "screens/lots/LotsListAccessible.h"

#include "screens/lots/LotPriceField.h"
#include "screens/lots/LotsList.h"
#include "screens/lots/LotsModel.h"

#include <QAccessible>
#include <QHash>
#include <QPointer>

namespace {

// One part of a painted row: a row itself (part None) or one of its controls.
class LotsItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LotsItemInterface(LotsList* list, QString key, LotPart part) : m_list(list), m_key(std::move(key)), m_part(part) {}

    bool isValid() const override { return m_list && row() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return int(parts().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    // The cast goes through QAccessibleActionInterface first because the result is a void pointer:
    // with two base classes, the address of the action base differs from that of the object. A row
    // itself offers no actions.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface && m_part != LotPart::None
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Looked up anew on each call, since rows inserted or removed above change the number. -1
    // stands for a destroyed list as well as a missing key.
    int row() const { return m_list ? m_list->lotsModel()->rowOfKey(m_key) : -1; }
    // Points into the model's own list, so it holds only until the next sync; use it at once and
    // don't store it.
    const LotsModel::Entry* entry() const
    {
        const int r = row();
        return r < 0 ? nullptr : &m_list->lotsModel()->entry(r);
    }
    QList<LotPart> parts() const;
    QAccessibleInterface* partInterface(LotPart part) const;

    QPointer<LotsList> m_list;
    QString m_key;
    LotPart m_part;
};

// Interfaces live as long as their list, keyed by row and part, so a screen reader that holds one
// keeps talking to the same object while the row exists.
struct Registry {
    QHash<QPair<QString, int>, QAccessible::Id> ids;
};

QHash<const LotsList*, Registry>& registries()
{
    static QHash<const LotsList*, Registry> all;
    return all;
}

QAccessibleInterface* itemFor(LotsList* list, const QString& key, LotPart part)
{
    if (!registries().contains(list)) {
        // Connected once per list, because the registry entry made below exists from then on.
        // Dropping the entry on destruction also keeps a later list at the same address from
        // inheriting old ids.
        QObject::connect(list, &QObject::destroyed, [list] {
            for (const QAccessible::Id id : registries().value(list).ids)
                QAccessible::deleteAccessibleInterface(id);
            registries().remove(list);
        });
    }
    Registry& registry = registries()[list];
    const auto id = registry.ids.constFind(qMakePair(key, int(part)));
    // A stored id may no longer lead to an interface. Then a new one is created below and its id
    // overwrites the old.
    if (id != registry.ids.constEnd())
        if (QAccessibleInterface* existing = QAccessible::accessibleInterface(*id))
            return existing;
    auto* created = new LotsItemInterface(list, key, part);
    registry.ids.insert(qMakePair(key, int(part)), QAccessible::registerAccessibleInterface(created));
    return created;
}

QAccessibleInterface* LotsItemInterface::parent() const
{
    if (!m_list)
        return nullptr;
    if (m_part == LotPart::None)
        return QAccessible::queryAccessibleInterface(m_list.data());
    return itemFor(m_list, m_key, LotPart::None);
}

// The order here is the child index that child() and indexOfChild() use, so on a lot row 0 is the
// switch and 4 the menu. Controls and vanished rows give an empty list, which makes childCount()
// zero.
QList<LotPart> LotsItemInterface::parts() const
{
    const LotsModel::Entry* e = entry();
    if (m_part != LotPart::None || e == nullptr)
        return {};
    if (e->kind == LotsModel::Kind::GroupHeader)
        return {LotPart::RaiseSection};
    return {LotPart::Toggle, LotPart::Price, LotPart::Minus, LotPart::Plus, LotPart::Menu};
}

QAccessibleInterface* LotsItemInterface::partInterface(LotPart part) const
{
    return itemFor(m_list, m_key, part);
}

QAccessibleInterface* LotsItemInterface::child(int index) const
{
    const QList<LotPart> all = parts();
    // Also covers a vanished row, whose part list is empty.
    if (index < 0 || index >= all.size())
        return nullptr;
    // An open price editor is a real text field: it stands in for the painted price.
    if (all.at(index) == LotPart::Price && m_list) {
        if (auto* field = qobject_cast<LotPriceField*>(m_list->indexWidget(m_list->lotsModel()->index(row()))))
            return QAccessible::queryAccessibleInterface(field);
    }
    return partInterface(all.at(index));
}

int LotsItemInterface::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr)
        return -1;
    if (qobject_cast<LotPriceField*>(child->object()))
        return int(parts().indexOf(LotPart::Price));
    // The keys must match because lot rows share the same parts: another lot's switch is not a
    // child here. The row's own item gives -1 too, as None is not among the parts.
    const auto* item = dynamic_cast<const LotsItemInterface*>(child);
    if (item == nullptr || item->m_key != m_key)
        return -1;
    return int(parts().indexOf(item->m_part));
}

QAccessibleInterface* LotsItemInterface::childAt(int x, int y) const
{
    // Works in screen coordinates, as rect() does. A control scrolled out of view has an empty
    // rect and can't match.
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
            return c;
    return nullptr;
}

QString LotsItemInterface::text(QAccessible::Text t) const
{
    const LotsModel::Entry* e = entry();
    if (e == nullptr)
        return {};
    if (t == QAccessible::Value) {
        if (m_part == LotPart::Price)
            return LotPriceField::format(e->lot.price) + QStringLiteral(" ₽");
        if (m_part == LotPart::Toggle)
            return e->lot.active ? QStringLiteral("включён") : QStringLiteral("выключен");
        return {};
    }
    if (t == QAccessible::Description && m_part == LotPart::Price)
        return QStringLiteral("Enter или F2 — изменить цену");
    if (t != QAccessible::Name)
        return {};
    switch (m_part) {
    case LotPart::None: return LotsModel::accessibleText(*e);
    case LotPart::Toggle: return QStringLiteral("Лот включён");
    case LotPart::Price: return QStringLiteral("Цена, ₽");
    case LotPart::Minus: return QStringLiteral("Уменьшить количество");
    case LotPart::Plus: return QStringLiteral("Увеличить количество");
    case LotPart::Menu: return QStringLiteral("Действия с лотом");
    case LotPart::RaiseSection: return QStringLiteral("Поднять раздел");
    }
    return {};
}

QRect LotsItemInterface::rect() const
{
    const int r = row();
    if (!m_list || r < 0)
        return {};
    QRect local =
        m_part == LotPart::None ? m_list->visualRect(m_list->lotsModel()->index(r)) : m_list->partRect(r, m_part);
    // Clipped before mapping to the screen, so a row scrolled halfway out reports its visible
    // half. An empty result is what state() takes as offscreen.
    local = local.intersected(m_list->viewport()->rect());
    if (local.isEmpty())
        return {};
    return QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role LotsItemInterface::role() const
{
    switch (m_part) {
    case LotPart::None:
        return entry() && entry()->kind == LotsModel::Kind::GroupHeader ? QAccessible::Heading : QAccessible::ListItem;
    case LotPart::Toggle: return QAccessible::CheckBox;
    case LotPart::Price: return QAccessible::EditableText;
    case LotPart::Menu: return QAccessible::ButtonMenu;
    case LotPart::Minus:
    case LotPart::Plus:
    case LotPart::RaiseSection: return QAccessible::Button;
    }
    return QAccessible::NoRole;
}

QAccessible::State LotsItemInterface::state() const
{
    QAccessible::State s;
    const LotsModel::Entry* e = entry();
    if (!m_list || e == nullptr) {
        s.invalid = true;
        return s;
    }
    if (rect().isEmpty())
        s.offscreen = true;
    switch (m_part) {
    case LotPart::None:
        s.focusable = true;
        // Focus is told per row: the widget must have it and this must be the keyboard's row.
        s.focused = m_list->hasFocus() && m_list->currentRow() == row();
        break;
    case LotPart::Toggle:
        s.checkable = true;
        s.checked = e->lot.active;
        break;
    case LotPart::Price: s.editable = true; break;
    case LotPart::Menu: s.hasPopup = true; break;
    default: break;
    }
    return s;
}

QStringList LotsItemInterface::actionNames() const
{
    switch (m_part) {
    case LotPart::Toggle:
        return {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()};
    case LotPart::Menu:
        return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
    case LotPart::Price:
        return {QAccessibleActionInterface::setFocusAction(), QAccessibleActionInterface::pressAction()};
    case LotPart::None: return {};
    default: return {QAccessibleActionInterface::pressAction()};
    }
}

void LotsItemInterface::doAction(const QString& name)
{
    const int r = row();
    // Names not offered for this part are ignored. The offered ones all lead to the same
    // activate() call, so toggle and press do the same to a switch.
    if (!m_list || r < 0 || !actionNames().contains(name))
        return;
    m_list->setCurrentRow(r);
    m_list->activate(r, m_part);
}

}  // namespace

namespace LotsListAccessible {

QAccessibleInterface* rowItem(LotsList* list, int row)
{
    // The row must exist, because entry() passes it straight to QList::at.
    return itemFor(list, list->lotsModel()->entry(row).key, LotPart::None);
}

int rowOfItem(const LotsList* list, const QAccessibleInterface* item)
{
    // Only whole-row items of this very list count. Null, a control's item or an item of another
    // list gives -1, and so does a row whose key has left the model.
    const auto* lotItem = dynamic_cast<const LotsItemInterface*>(item);
    return lotItem == nullptr || lotItem->m_part != LotPart::None || lotItem->m_list != list ? -1 : lotItem->row();
}

}  // namespace LotsListAccessible
