#pragma once

#include "model/AppState.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class FunPayError;

// What one background reading of live mode came to: the store's live reads merge what they read
// and hand this back, so the live session can decide what follows (the next read, a back-off, the
// end of the session) and tell its listeners what is new.
struct LiveRead {
    enum class Outcome {
        Done,
        Skipped,       // nothing to read, not live, or the answer belongs to an earlier connection
        Failed,        // the marketplace answered, but not with what was asked; the next pass tries again
        Unreachable,   // no answer worth the name (network, time-out, 5xx, 429, 403, Cloudflare): back off
        SessionEnded,  // the marketplace no longer takes the key
    };
    Outcome outcome = Outcome::Done;
    QString failure;    // the failure's description
    qint64 status = 0;  // the HTTP status of a failure that had one

    QList<Message> arrived;  // a poll: the open dialog's new messages that are not the seller's own
    QList<Message> history;  // a dialog's history as the marketplace lists it, in id order
    QList<Chat> changed;     // the dialog list: dialogs other than the open one with a new unread line
    QList<Order> added;      // orders read for the first time, in page order
    QList<QPair<Order, Order>> statusChanged;  // orders whose status the page changed: before, after
    std::optional<QPair<double, double>> balance;  // the header's balance moved: before, after

    static LiveRead skipped()
    {
        LiveRead read;
        read.outcome = Outcome::Skipped;
        return read;
    }
    static LiveRead failedWith(const FunPayError& error);
    bool reached() const { return outcome == Outcome::Done || outcome == Outcome::Failed; }
};
