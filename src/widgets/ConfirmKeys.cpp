/*
 * Binds two key combinations to one button and shows the keys in its tooltip. Both shortcuts end
 * in the button's own click(), so whatever is connected to the button runs just as for a mouse
 * press.
 */
#include "widgets/ConfirmKeys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

namespace ConfirmKeys {

void attach(QWidget* area, QAbstractButton* confirm)
{
    // The shortcuts belong to the area, which may outlive the button; the guarded pointer turns
    // null then.
    QPointer<QAbstractButton> button(confirm);
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, area);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, area, [button] {
            if (button && button->isEnabled() && button->isVisible())
                button->click();
        });
    }
    // The check keeps a second attach() from adding the keys twice. Without a tooltip the caption
    // is used: "Save" becomes "Save (Ctrl+Return)".
    if (!confirm->toolTip().contains(text()))
        confirm->setToolTip((confirm->toolTip().isEmpty() ? confirm->text() : confirm->toolTip()) + QStringLiteral(" (") +
                            text() + u')');
}

QString text()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText);
}

}  // namespace ConfirmKeys
