/*
 * Shows how the live connection is doing: the last successful pass, the request count, the pause
 * after failures and the polling rhythm. refresh() reads these from the store and also decides
 * whether the panel is visible at all. The store's signals stay connected while it is hidden, so
 * it can reappear by itself. A one-second timer runs only between show and hide events, because
 * ages and countdowns change without any signal.
 */
#include "screens/settings/SettingsConnectionPanel.h"

#include "common/Clock.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/TextLabel.h"

#include <QGridLayout>
#include <QVBoxLayout>

SettingsConnectionPanel::SettingsConnectionPanel(AppStore& store, QWidget* parent)
    : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("settingsConnectionPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new TextLabel(QStringLiteral("Связь с FunPay"), Fonts::text(13, QFont::DemiBold)));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(7);
    grid->setColumnStretch(1, 1);
    // Adds one caption and value pair at the given grid row and returns the value label for
    // refresh() to fill. The buddy link ties the caption to its value for assistive tools.
    const auto row = [&](int at, const QString& caption, const QString& name) {
        auto* label = new TextLabel(caption, Fonts::text(10.5), Palette::Role::textSecondary);
        auto* value = new TextLabel({}, Fonts::text(10.5, QFont::Medium));
        value->setObjectName(name);
        value->setWordWrap(true);
        label->setBuddy(value);
        grid->addWidget(label, at, 0, Qt::AlignTop);
        grid->addWidget(value, at, 1, Qt::AlignTop);
        return value;
    };
    m_lastPass = row(0, QStringLiteral("Последний опрос"), QStringLiteral("settingsLastPass"));
    m_requests = row(1, QStringLiteral("Запросов за минуту"), QStringLiteral("settingsRequestsPerMinute"));
    m_backoff = row(2, QStringLiteral("Пауза после сбоя"), QStringLiteral("settingsBackoff"));
    m_rhythm = row(3, QStringLiteral("Ритм"), QStringLiteral("settingsRhythm"));
    column->addLayout(grid);

    // The limit comes from the same constant as the "%1 из %2" line in refresh(), so the two
    // cannot disagree.
    auto* note = new TextLabel(QStringLiteral("Не больше %1 запросов в минуту на всё вместе: что вы делаете сами, "
                                              "уходит первым, фоновое чтение ждёт.")
                                   .arg(kBudgetPerMinute),
                               Fonts::text(9), Palette::Role::textMuted);
    note->setWordWrap(true);
    column->addWidget(note);

    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &SettingsConnectionPanel::refresh);
    connect(&store, &AppStore::liveHealthChanged, this, &SettingsConnectionPanel::refresh);
    connect(&store, &AppStore::liveModeChanged, this, &SettingsConnectionPanel::refresh);
    refresh();
}

// Refreshes at once, so that figures left from before the panel was hidden do not stay until the
// first tick.
void SettingsConnectionPanel::showEvent(QShowEvent* event)
{
    Card::showEvent(event);
    m_tick.start();
    refresh();
}

void SettingsConnectionPanel::hideEvent(QHideEvent* event)
{
    Card::hideEvent(event);
    m_tick.stop();
}

void SettingsConnectionPanel::refresh()
{
    const LiveHealth& health = m_store.liveHealth();
    const bool live = m_store.liveMode().isLive();
    // An ended session keeps the panel on screen although the mode is no longer live. Becoming
    // visible can send a show event that enters refresh() again; the nested call finds the panel
    // already shown and goes no deeper.
    setVisible(live || health.sessionEnded);
    const QDateTime now = Clock::current().now();

    if (health.lastGoodPass) {
        // A clock set back would give a negative age: a pass at 12:00:05 seen at 12:00:03 is -2,
        // shown as 0.
        const qint64 ago = std::max<qint64>(0, health.lastGoodPass->secsTo(now));
        m_lastPass->setText(health.lastGoodPass->toLocalTime().toString(QStringLiteral("HH:mm:ss")) +
                            QStringLiteral(" · %1 с назад").arg(ago));
    } else {
        // The ended session is named here only if no pass time is held; a known time takes
        // precedence.
        m_lastPass->setText(health.sessionEnded ? QStringLiteral("сессия завершена") : QStringLiteral("ещё не было"));
    }

    const int requests = m_store.requestsInLastMinute();
    m_requests->setText(QStringLiteral("%1 из %2").arg(requests).arg(kBudgetPerMinute));

    // The retry time decides this line, so the failure count is shown only while a retry is
    // pending.
    if (health.retryAt) {
        m_backoff->setText(QStringLiteral("повтор через %1 с · сбоев подряд: %2")
                               .arg(health.retryInSeconds(now))
                               .arg(health.failures));
        m_backoff->setTint(Palette::Role::amber);
    } else {
        m_backoff->setText(QStringLiteral("нет"));
        m_backoff->setTint(Palette::Role::text);
    }
    m_rhythm->setText(health.rhythm.isEmpty() ? QStringLiteral("—") : health.rhythm);

    // Comes after all the texts are set, since it copies them; earlier it would announce the
    // previous values.
    for (TextLabel* value : {m_lastPass, m_requests, m_backoff, m_rhythm})
        value->setAccessibleName(value->text());
}
