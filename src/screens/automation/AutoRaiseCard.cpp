/*
 * Edits the schedule for raising lots, offers a button that raises them at once, and reports the
 * last run and the number of active lots. The switch and both steppers send their requests to the
 * store's settings, and refresh brings the stored values back into the widgets. The constructor
 * ends with refresh, so the card starts from the stored state; later changes show when refresh is
 * called again.
 */
#include "screens/automation/AutoRaiseCard.h"

#include "model/Fmt.h"
#include "widgets/SettingStepper.h"
#include "screens/automation/SettingsBlock.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

AutoRaiseCard::AutoRaiseCard(AppStore& store, QWidget* parent)
    : AutomationCard(QStringLiteral("arrow.up.circle.fill"), QStringLiteral("Автоподнятие"),
                     QStringLiteral("Поднимает активные лоты по расписанию"), ThemeColor::named(store.accountAccent()),
                     parent),
      m_store(store)
{
    setObjectName(QStringLiteral("autoRaiseCard"));
    toggle()->setObjectName(QStringLiteral("autoRaiseSwitch"));
    connect(this, &AutomationCard::toggleRequested, this,
            [this](bool on) { m_store.editSettings([on](Settings& s) { s.autobump.enabled = on; }); });

    auto* block = new SettingsBlock(this);
    // The formatter affects the display alone: 90 is shown as "90 мин", while the plain number
    // goes to intervalMin, which is in minutes.
    m_interval = new SettingStepper(
        QStringLiteral("Интервал"), 30, 720, 30, [](qint64 v) { return QString::number(v) + QStringLiteral(" мин"); },
        block);
    m_interval->setObjectName(QStringLiteral("autoRaiseInterval"));
    connect(m_interval, &SettingStepper::valueRequested, this,
            [this](qint64 v) { m_store.editSettings([v](Settings& s) { s.autobump.intervalMin = v; }); });
    // Counted in seconds, unlike the interval in minutes, so the two values cannot be added or
    // compared without converting: 15 here is shown as "± 15 сек".
    m_jitter = new SettingStepper(
        QStringLiteral("Случайная задержка"), 0, 600, 15,
        [](qint64 v) { return QStringLiteral("± ") + QString::number(v) + QStringLiteral(" сек"); }, block);
    m_jitter->setObjectName(QStringLiteral("autoRaiseJitter"));
    connect(m_jitter, &SettingStepper::valueRequested, this,
            [this](qint64 v) { m_store.editSettings([v](Settings& s) { s.autobump.jitterSec = v; }); });
    m_lastRun = new TextLabel(QString(), Fonts::text(10.5), Palette::Role::textMuted, block);
    m_lastRun->setObjectName(QStringLiteral("autoRaiseLastRun"));
    block->addRow(QStringLiteral("Интервал"), m_interval);
    block->addRow(QStringLiteral("Случайная задержка"), m_jitter);
    block->addRow(QStringLiteral("Последний запуск"), m_lastRun);
    body()->addWidget(block);

    m_raiseNow = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QStringLiteral("Поднять сейчас"),
                                  QString(), this);
    m_raiseNow->setObjectName(QStringLiteral("autoRaiseNow"));
    // Taken from the visible text so that the spoken name matches it; a later change of the text
    // would need this call again.
    m_raiseNow->setAccessibleName(m_raiseNow->text());
    // Calls the store directly without looking at the card's switch, so the button asks for a
    // raise even when the schedule is off.
    connect(m_raiseNow, &QAbstractButton::clicked, this, [this] { m_store.raiseAll(); });
    m_active = new TextLabel(QString(), Fonts::text(9.5), Palette::Role::textMuted, this);
    m_active->setObjectName(QStringLiteral("autoRaiseActiveCount"));
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    bottom->addWidget(m_raiseNow);
    bottom->addWidget(m_active);
    bottom->addStretch(1);
    body()->addLayout(bottom);
    body()->addStretch(1);
    // Has to follow the creation of the steppers and both labels, since refresh writes to each of
    // them.
    refresh();
}

void AutoRaiseCard::refresh()
{
    const AppState& state = m_store.state();
    const AutoBump& bump = state.settings.autobump;
    // Read again each time so the card follows a change of the account's accent, which the
    // constructor passed on just once.
    setTint(ThemeColor::named(m_store.accountAccent()));
    setOn(bump.enabled);
    m_interval->setValue(bump.intervalMin);
    m_jitter->setValue(bump.jitterSec);
    // Never run, or a time that cannot be read: nothing to tell.
    const QString lastRun = bump.lastRunAt ? Fmt::ago(*bump.lastRunAt) : QString();
    // An unset lastRunAt and a time that Fmt::ago turns into an empty string both arrive here as
    // empty text, so one test gives the dash for either. The optional is dereferenced only after
    // the check that it is set.
    m_lastRun->setText(lastRun.isEmpty() ? QStringLiteral("—") : lastRun);
    // Counts over all lots in the state, whatever a screen may be filtering: active, inactive,
    // active gives 2.
    const auto active =
        std::count_if(state.lots.cbegin(), state.lots.cend(), [](const Lot& lot) { return lot.active; });
    m_active->setText(QString::number(active) + QStringLiteral(" активных лотов"));
}
