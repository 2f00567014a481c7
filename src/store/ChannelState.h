#pragma once

#include <QString>

// What the outside channels (the seller's Telegram bot, the AI model server) report to the
// screens. The engines in channels/ do the work and tell the store; the screens read it here.

// The notifications card's outcome line: the test message's answer, or sending that keeps failing.
struct TelegramStatus {
    QString text;  // empty: nothing to say
    bool ok = false;
    bool pending = false;  // the test is on its way

    bool operator==(const TelegramStatus&) const = default;
};

// The composer's AI draft.
struct AIDraftState {
    bool running = false;
    QString node;    // the dialog the draft is written for
    QString notice;  // said before the first draft that would leave this computer

    bool operator==(const AIDraftState&) const = default;
};
