/*
 * Describes the custom-painted widgets to assistive technology. The factory picks an adapter by
 * class name, and each adapter reads its widget afresh on every query, so it holds no copy that
 * could go stale. A name or description set on the widget itself wins over the generated one,
 * because the overrides step in only when it is empty and otherwise defer to QAccessibleWidget.
 */
#include "theme/ThemeAccessibility.h"

#include "theme/Badge.h"
#include "theme/MiniSwitch.h"
#include "theme/StatCard.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class MiniSwitchAccessible : public QAccessibleWidget {
public:
    explicit MiniSwitchAccessible(MiniSwitch* widget) : QAccessibleWidget(widget, QAccessible::CheckBox) {}

    MiniSwitch* miniSwitch() const { return static_cast<MiniSwitch*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Переключатель");
        if (t == QAccessible::Value)
            return miniSwitch()->isOn() ? QStringLiteral("включено") : QStringLiteral("выключено");
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        // Starts from the base state, so general flags such as focus and disabled are kept.
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = miniSwitch()->isOn();
        return s;
    }

    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()};
    }

    void doAction(const QString& name) override
    {
        // Both action names lead to the same click(); other names do nothing.
        if (name == QAccessibleActionInterface::toggleAction() || name == QAccessibleActionInterface::pressAction())
            miniSwitch()->click();
    }
};

class StatCardAccessible : public QAccessibleWidget {
public:
    explicit StatCardAccessible(StatCard* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    StatCard* card() const { return static_cast<StatCard*>(widget()); }

    // Title "Sales" with value "12" is named "Sales: 12". The value is also given by itself, even
    // when the owner has set a name.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return card()->title() + QStringLiteral(": ") + card()->value();
        if (t == QAccessible::Value)
            return card()->value();
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            // Hint and trend are joined only when present, so there is no stray comma; with
            // neither, the description is empty.
            QStringList parts;
            if (card()->hint())
                parts << *card()->hint();
            if (card()->trend())
                parts << QStringLiteral("изменение ") + *card()->trend();
            return parts.join(QStringLiteral(", "));
        }
        return QAccessibleWidget::text(t);
    }
};

class BadgeAccessible : public QAccessibleWidget {
public:
    explicit BadgeAccessible(Badge* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<Badge*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

namespace ThemeAccessibility {

// The name must match exactly, because it alone justifies the static_cast that follows. Returning
// nullptr means this factory has no adapter for the object, which leaves Qt to look further. The
// widget check comes first, since the adapters are built on QAccessibleWidget.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("MiniSwitch"))
        return new MiniSwitchAccessible(static_cast<MiniSwitch*>(object));
    if (className == QLatin1String("StatCard"))
        return new StatCardAccessible(static_cast<StatCard*>(object));
    if (className == QLatin1String("Badge"))
        return new BadgeAccessible(static_cast<Badge*>(object));
    return nullptr;
}

}  // namespace ThemeAccessibility
