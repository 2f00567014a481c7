/*
 * Builds and owns the outbox, the notifier, the command reader and the AI drafts over one store.
 * The notifier and the commands work on the same outbox, so it is made first and destroyed last.
 */
#include "channels/OutsideChannels.h"

#include "automation/AutomationEngine.h"
#include "channels/AIDrafts.h"
#include "channels/TelegramCommands.h"
#include "channels/TelegramNotifier.h"
#include "channels/TelegramOutbox.h"
#include "live/LiveSession.h"

OutsideChannels::OutsideChannels(AppStore& store, LiveSession& live, std::function<bool()> windowActive,
                                 QObject* parent)
    : QObject(parent), m_outbox(std::make_unique<TelegramOutbox>(store)),
      m_notifier(std::make_unique<TelegramNotifier>(store, live.events(), *m_outbox, std::move(windowActive))),
      m_commands(std::make_unique<TelegramCommands>(store, *m_outbox)), m_drafts(std::make_unique<AIDrafts>(store))
{
}

void OutsideChannels::followAutomation(AutomationEngine& automation)
{
    // Call this once for an engine: a plain connect() adds a second link the second time, and each
    // notice would go out twice.
    connect(&automation, &AutomationEngine::keysDelivered, m_notifier.get(), &TelegramNotifier::keysDelivered);
    connect(&automation, &AutomationEngine::deliveryFailed, m_notifier.get(), &TelegramNotifier::deliveryFailed);
}

// What listens to the outbox goes before it.
OutsideChannels::~OutsideChannels()
{
    m_drafts.reset();
    m_commands.reset();
    m_notifier.reset();
    m_outbox.reset();
}
