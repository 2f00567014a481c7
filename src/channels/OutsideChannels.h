#pragma once

#include <QObject>

#include <functional>
#include <memory>

class AIDrafts;
class AppStore;
class AutomationEngine;
class LiveSession;
class TelegramCommands;
class TelegramNotifier;
class TelegramOutbox;

// The outside channels, made in one go for a program that has a store and a live session, with
// a window or without one: the seller's Telegram bot (notices out, commands in) and the AI drafts
// of the composer. They listen to the store and the live session and report to the store.
class OutsideChannels : public QObject {
    Q_OBJECT

public:
    // `windowActive` tells whether the seller looks at the window just now; without a window there
    // is none, and every buyer's message goes to the phone.
    OutsideChannels(AppStore& store, LiveSession& live, std::function<bool()> windowActive = {},
                    QObject* parent = nullptr);
    ~OutsideChannels() override;

    // The phone hears of keys issued or not from the automation that issues them.
    void followAutomation(AutomationEngine& automation);

    TelegramOutbox& telegramOutbox() const { return *m_outbox; }
    TelegramNotifier& telegram() const { return *m_notifier; }
    TelegramCommands& telegramCommands() const { return *m_commands; }
    AIDrafts& aiDrafts() const { return *m_drafts; }

private:
    std::unique_ptr<TelegramOutbox> m_outbox;
    std::unique_ptr<TelegramNotifier> m_notifier;
    std::unique_ptr<TelegramCommands> m_commands;
    std::unique_ptr<AIDrafts> m_drafts;
};
