#include "screens/editors/SheetScope.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QWidget>

namespace {

// The last control the user acted on, by the pointer or the keyboard: a button clicked with the
// pointer often does not take the keyboard, yet it is what opened the sheet. Followed from the
// first sheet on, for the whole program.
class ActedOn : public QObject {
public:
    static QWidget* last() { return instance().m_last; }
    // Whether the last action came from the keyboard: the keyboard's place is then shown (a focus
    // ring), as after a Tab, wherever the sheet puts it.
    static Qt::FocusReason reason() { return instance().m_byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason; }

    static ActedOn& instance()
    {
        static auto* tracker = [] {
            auto* made = new ActedOn(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        return *tracker;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    QPointer<QWidget> m_last;
    bool m_byKeyboard = false;
};

// A control the keyboard visits within `scope`, shown or about to be with it.
bool isTabStop(const QWidget* widget, const QWidget* scope)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->focusProxy() == nullptr &&
           widget->isVisibleTo(scope);
}

// The control that `widget` is, or lies in (a list's viewport is its list's).
QWidget* controlOf(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget())
        if (w->focusPolicy() & Qt::TabFocus)
            return w;
    return nullptr;
}

}  // namespace

bool ActedOn::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress) && watched->isWidgetType())
        if (QWidget* control = controlOf(static_cast<QWidget*>(watched))) {
            m_last = control;
            m_byKeyboard = event->type() == QEvent::KeyPress;
        }
    return false;
}

SheetScope::SheetScope(QWidget* overlay) : QObject(overlay), m_overlay(overlay)
{
    ActedOn::instance();
}

SheetScope::~SheetScope()
{
    // Whatever was closed off stays usable when the overlay goes without closing first.
    for (const QPointer<QWidget>& widget : std::as_const(m_closedOff))
        if (widget)
            widget->setEnabled(true);
}

void SheetScope::open(QWidget* sheet)
{
    if (!m_open) {
        m_open = true;
        QWidget* focused = QApplication::focusWidget();
        QWidget* acted = ActedOn::last();
        // The control just acted on, if it is still one: else the one with the keyboard.
        if (acted != nullptr && acted->window() == m_overlay->window() && !m_overlay->isAncestorOf(acted) &&
            acted->isVisible() && isTabStop(acted, acted->window()))
            m_opener = acted;
        else
            m_opener = focused != nullptr && !m_overlay->isAncestorOf(focused) ? focused : nullptr;
        for (QWidget* inside = m_overlay; inside != nullptr && !inside->isWindow(); inside = inside->parentWidget()) {
            QWidget* parent = inside->parentWidget();
            if (parent == nullptr)
                break;
            for (QObject* child : parent->children()) {
                auto* sibling = qobject_cast<QWidget*>(child);
                if (sibling == nullptr || sibling == inside || sibling->isWindow() || !sibling->isEnabled() ||
                    qobject_cast<QMenuBar*>(sibling) != nullptr)
                    continue;
                sibling->setEnabled(false);
                m_closedOff.append(sibling);
            }
        }
    }
    // The first control the sheet made, where its typing starts (the rule editor's phrases, not
    // the switch that comes first in its Tab order).
    if (sheet != nullptr)
        for (QWidget* child : sheet->findChildren<QWidget*>())
            if (isTabStop(child, sheet)) {
                // A text field shows its caret and keeps its text as it is (a Tab would select it
                // all, for the first key to replace); any other control shows where the keyboard is.
                child->setFocus(child->testAttribute(Qt::WA_InputMethodEnabled) ? Qt::OtherFocusReason
                                                                                : ActedOn::reason());
                return;
            }
    m_overlay->setFocus(ActedOn::reason());
}

void SheetScope::close()
{
    if (!m_open)
        return;
    m_open = false;
    for (const QPointer<QWidget>& widget : std::as_const(m_closedOff))
        if (widget)
            widget->setEnabled(true);
    m_closedOff.clear();
    // Without this the keyboard would die with the sheet and start over at the rail instead of
    // carrying on from the control that opened it.
    if (m_opener && m_opener->isVisible() && m_opener->isEnabled())
        m_opener->setFocus(ActedOn::reason());
    m_opener.clear();
}

QList<QWidget*> SheetScope::tabStops(QWidget* scope)
{
    QList<QWidget*> stops;
    for (QWidget* w = scope->nextInFocusChain(); w != nullptr && w != scope; w = w->nextInFocusChain())
        if (scope->isAncestorOf(w) && isTabStop(w, scope))
            stops.append(w);
    return stops;
}

bool SheetScope::moveFocus(QWidget* scope, bool next)
{
    const QList<QWidget*> stops = tabStops(scope);
    if (stops.isEmpty()) {
        scope->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
