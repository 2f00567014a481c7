#include "model/StateReader.h"

#include "model/JsonReader.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Keys = std::initializer_list<std::string_view>;

// Recently read texts of one field, by their bytes in the file: a repeat is the same shared
// QString instead of a new copy. Four are enough for the buyer and the seller of a dialog.
class Recent {
public:
    bool read(JsonReader& r, QString& out)
    {
        JsonReader::Text text;
        if (!r.stringBytes(text))
            return false;
        for (int i = 0; i < m_filled; ++i) {
            if (m_raw[i] == text.raw) {
                out = m_value[i];
                return true;
            }
        }
        out = JsonReader::decoded(text);
        m_raw[m_next] = text.raw;
        m_value[m_next] = out;
        m_next = (m_next + 1) % kSize;
        m_filled = std::min(m_filled + 1, kSize);
        return true;
    }

private:
    static constexpr int kSize = 4;
    QByteArrayView m_raw[kSize];
    QString m_value[kSize];
    int m_next = 0;
    int m_filled = 0;
};

// The shared texts of one reader (one thread).
struct Shared {
    Recent author, kind, at, tag, game, color, status, buyer, lotId, title, node, logKind;
};

bool text(JsonReader& r, QString& out)
{
    return r.string(out);
}

bool optionalText(JsonReader& r, std::optional<QString>& out)
{
    if (r.peek() == 'n') {
        out.reset();
        return r.null();
    }
    QString value;
    if (!r.string(value))
        return false;
    out = std::move(value);
    return true;
}

// A whole number written as one. A fraction, even a whole one such as 3.0, is left to the tree.
bool integer(JsonReader& r, qint64& out)
{
    JsonReader::Number n;
    if (!r.number(n) || n.fraction)
        return false;
    out = n.integer;
    return true;
}

bool real(JsonReader& r, double& out)
{
    JsonReader::Number n;
    if (!r.number(n))
        return false;
    out = n.fraction ? n.real : double(n.integer);
    return true;
}

bool boolean(JsonReader& r, bool& out)
{
    return r.boolean(out);
}

// A key older files do not have; null reads as its default, as the tree reads it.
bool optionalBoolean(JsonReader& r, bool& out, bool fallback)
{
    if (r.peek() == 'n') {
        out = fallback;
        return r.null();
    }
    return r.boolean(out);
}

// The members of one object: `read(i)` reads the value of keys[i]. All keys but those of
// `optional` (a bit per key) must come, and none twice. A key not listed leaves the file to the
// tree: it may be one the tree reads and this reader has not learnt yet, and passing it over here
// would drop it from the state without a word.
template <typename Read> bool members(JsonReader& r, Keys keys, quint32 optional, Read read)
{
    if (!r.take('{'))
        return false;
    const std::string_view* list = keys.begin();
    const size_t count = keys.size();
    quint32 seen = 0;
    if (!r.take('}')) {
        size_t next = 0;  // keys come in the written order: the next one is tried first
        do {
            QByteArrayView key;
            if (!r.plainString(key) || !r.take(':'))
                return false;
            const std::string_view name(key.data(), size_t(key.size()));
            size_t i = next < count && list[next] == name ? next : size_t(std::find(list, list + count, name) - list);
            if (i == count)
                return false;
            if (seen & (1u << i))
                return false;  // which one counts is the tree's to say
            seen |= 1u << i;
            if (!read(i))
                return false;
            next = i + 1;
        } while (r.take(','));
        if (!r.take('}'))
            return false;
    }
    const quint32 all = (1u << count) - 1;
    return (seen | optional) == all;
}

// A list of records, allocated at its exact size.
template <typename T, typename Read> bool list(JsonReader& r, QList<T>& out, Read read)
{
    if (!r.take('['))
        return false;
    std::vector<T> items;
    if (!r.take(']')) {
        do {
            T item;
            if (!read(r, item))
                return false;
            items.push_back(std::move(item));
        } while (r.take(','));
        if (!r.take(']'))
            return false;
    }
    out.clear();
    out.reserve(qsizetype(items.size()));
    for (T& item : items)
        out.append(std::move(item));
    return true;
}

bool account(JsonReader& r, Account& a)
{
    return members(r, {"id", "username", "displayName", "color", "balance", "frozen", "rating", "reviews", "level",
                       "verified", "joined", "online"},
                   0, [&](size_t i) {
                       switch (i) {
                       case 0: return integer(r, a.id);
                       case 1: return text(r, a.username);
                       case 2: return text(r, a.displayName);
                       case 3: return text(r, a.color);
                       case 4: return real(r, a.balance);
                       case 5: return real(r, a.frozen);
                       case 6: return real(r, a.rating);
                       case 7: return integer(r, a.reviews);
                       case 8: return integer(r, a.level);
                       case 9: return boolean(r, a.verified);
                       case 10: return text(r, a.joined);
                       default: return boolean(r, a.online);
                       }
                   });
}

bool settings(JsonReader& r, Settings& s)
{
    const auto autobump = [&r](AutoBump& b) {
        return members(r, {"enabled", "intervalMin", "jitterSec", "onlyActive", "lastRunAt"}, 1u << 4, [&](size_t i) {
            switch (i) {
            case 0: return boolean(r, b.enabled);
            case 1: return integer(r, b.intervalMin);
            case 2: return integer(r, b.jitterSec);
            case 3: return boolean(r, b.onlyActive);
            default: return optionalText(r, b.lastRunAt);
            }
        });
    };
    const auto autoresponder = [&r](AutoResponder& a) {
        // The greeting came with automatic replies: a file of an older build keeps the default one.
        return members(r, {"enabled", "firstMessage", "offline", "cooldownMin", "workingFrom", "workingTo", "greeting"},
                       1u << 6, [&](size_t i) {
                           switch (i) {
                           case 0: return boolean(r, a.enabled);
                           case 1: return boolean(r, a.firstMessage);
                           case 2: return boolean(r, a.offline);
                           case 3: return integer(r, a.cooldownMin);
                           case 4: return text(r, a.workingFrom);
                           case 5: return text(r, a.workingTo);
                           default: return text(r, a.greeting);
                           }
                       });
    };
    const auto autodelivery = [&r](AutoDelivery& d) {
        // The message with the keys came with automatic issuing; an older file keeps the default one.
        return members(r, {"enabled", "fallbackText", "message"}, 1u << 2, [&](size_t i) {
            switch (i) {
            case 0: return boolean(r, d.enabled);
            case 1: return text(r, d.fallbackText);
            default: return text(r, d.message);
            }
        });
    };
    const auto afk = [&r](AFK& a) {
        return members(r, {"enabled", "from", "to", "text"}, 0, [&](size_t i) {
            switch (i) {
            case 0: return boolean(r, a.enabled);
            case 1: return text(r, a.from);
            case 2: return text(r, a.to);
            default: return text(r, a.text);
            }
        });
    };
    const auto ai = [&r](AISettings& a) {
        // The remote model host the seller was told about came with the AI drafts; older files lack it.
        return members(r, {"enabled", "provider", "url", "model", "style", "language", "notedRemoteHost"}, 1u << 6,
                       [&](size_t i) {
                           switch (i) {
                           case 0: return boolean(r, a.enabled);
                           case 1: return text(r, a.provider);
                           case 2: return text(r, a.url);
                           case 3: return text(r, a.model);
                           case 4: return text(r, a.style);
                           case 5: return text(r, a.language);
                           default: return optionalText(r, a.notedRemoteHost);
                           }
                       });
    };
    const auto channels = [&r](Channels& c) {
        return members(r, {"telegram", "discord"}, 0,
                       [&](size_t i) { return text(r, i == 0 ? c.telegram : c.discord); });
    };
    return members(r, {"theme", "accent", "notifications", "sound", "density", "budgetAlert", "autobump",
                       "autoresponder", "autodelivery", "afk", "ai", "notifications_channel", "runInBackground",
                       "connectAtStart", "automationMode", "automationSince"},
                   // Without the automation switch (an older file) nothing automatic acts.
                   1u << 0 | 1u << 12 | 1u << 13 | 1u << 14 | 1u << 15, [&](size_t i) {
                       switch (i) {
                       case 0: return optionalText(r, s.theme);
                       case 1: return text(r, s.accent);
                       case 2: return boolean(r, s.notifications);
                       case 3: return boolean(r, s.sound);
                       case 4: return text(r, s.density);
                       case 5: return real(r, s.budgetAlert);
                       case 6: return autobump(s.autobump);
                       case 7: return autoresponder(s.autoresponder);
                       case 8: return autodelivery(s.autodelivery);
                       case 9: return afk(s.afk);
                       case 10: return ai(s.ai);
                       case 11: return channels(s.notifications_channel);
                       case 12: return optionalBoolean(r, s.runInBackground, true);
                       case 13: return optionalBoolean(r, s.connectAtStart, false);
                       case 14: return text(r, s.automationMode);
                       default: return optionalText(r, s.automationSince);
                       }
                   });
}

bool chat(JsonReader& r, Shared& shared, Chat& c)
{
    return members(r, {"node", "name", "color", "online", "tag", "game", "orderId", "lastMessage", "lastAt", "unread",
                       "pinned"},
                   0, [&](size_t i) {
                       switch (i) {
                       case 0: return text(r, c.node);
                       case 1: return text(r, c.name);
                       case 2: return shared.color.read(r, c.color);
                       case 3: return boolean(r, c.online);
                       case 4: return shared.tag.read(r, c.tag);
                       case 5: return shared.game.read(r, c.game);
                       case 6: return text(r, c.orderId);
                       case 7: return text(r, c.lastMessage);
                       case 8: return text(r, c.lastAt);
                       case 9: return integer(r, c.unread);
                       default: return boolean(r, c.pinned);
                       }
                   });
}

// A message's delivery, written only for the seller's messages not yet in the marketplace's
// history. A state this build does not know is the tree's to refuse.
bool delivery(JsonReader& r, Message& m)
{
    std::optional<QString> raw;
    if (!optionalText(r, raw))
        return false;
    if (!raw)
        return true;
    const std::optional<Message::Delivery> known = Message::deliveryFromRaw(*raw);
    if (!known)
        return false;
    m.delivery = *known;
    return true;
}

bool message(JsonReader& r, Shared& shared, Message& m)
{
    return members(r, {"id", "authorId", "author", "text", "at", "own", "kind", "delivery"}, 1u << 7, [&](size_t i) {
        switch (i) {
        case 0: return integer(r, m.id);
        case 1: return integer(r, m.authorId);
        case 2: return shared.author.read(r, m.author);
        case 3: return text(r, m.text);
        case 4: return shared.at.read(r, m.at);
        case 5: return boolean(r, m.own);
        case 6: return shared.kind.read(r, m.kind);
        default: return delivery(r, m);
        }
    });
}

bool messages(JsonReader& r, Shared& shared, QList<Message>& out)
{
    return list(r, out, [&shared](JsonReader& reader, Message& m) { return message(reader, shared, m); });
}

// The lot's figures named in its "unknown" list. A null list, or a name this build does not know,
// is the tree's to read.
bool unknownFigures(JsonReader& r, Lot& l)
{
    QStringList names;
    if (!list(r, names, [](JsonReader& reader, QString& name) { return reader.string(name); }))
        return false;
    for (const QString& name : std::as_const(names)) {
        if (name == u"views")
            l.viewsUnknown = true;
        else if (name == u"sold")
            l.soldUnknown = true;
        else if (name == u"createdAt")
            l.createdUnknown = true;
        else if (name == u"raisedAt")
            l.raisedUnknown = true;
        else
            return false;
    }
    return true;
}

bool lot(JsonReader& r, Shared& shared, Lot& l)
{
    return members(r, {"id", "node", "game", "title", "price", "amount", "active", "autoDelivery", "views", "raisedAt",
                       "createdAt", "sold", "unknown"},
                   1u << 12, [&](size_t i) {
                       switch (i) {
                       case 0: return text(r, l.id);
                       case 1: return shared.node.read(r, l.node);
                       case 2: return shared.game.read(r, l.game);
                       case 3: return text(r, l.title);
                       case 4: return real(r, l.price);
                       case 5: return integer(r, l.amount);
                       case 6: return boolean(r, l.active);
                       case 7: return boolean(r, l.autoDelivery);
                       case 8: return integer(r, l.views);
                       case 9: return text(r, l.raisedAt);
                       case 10: return text(r, l.createdAt);
                       case 11: return integer(r, l.sold);
                       default: return unknownFigures(r, l);
                       }
                   });
}

bool review(JsonReader& r, std::optional<Review>& out)
{
    if (r.peek() == 'n') {
        out.reset();
        return r.null();
    }
    Review v;
    if (!members(r, {"rating", "text", "answered"}, 0, [&](size_t i) {
            switch (i) {
            case 0: return integer(r, v.rating);
            case 1: return text(r, v.text);
            default: return boolean(r, v.answered);
            }
        }))
        return false;
    out = std::move(v);
    return true;
}

bool order(JsonReader& r, Shared& shared, Order& o)
{
    return members(r, {"id", "lotId", "game", "title", "price", "fee", "buyer", "status", "createdAt", "review", "reply"},
                   1u << 9 | 1u << 10, [&](size_t i) {
                       switch (i) {
                       case 0: return text(r, o.id);
                       case 1: return shared.lotId.read(r, o.lotId);
                       case 2: return shared.game.read(r, o.game);
                       case 3: return shared.title.read(r, o.title);
                       case 4: return real(r, o.price);
                       case 5: return real(r, o.fee);
                       case 6: return shared.buyer.read(r, o.buyer);
                       case 7: return shared.status.read(r, o.status);
                       case 8: return text(r, o.createdAt);
                       case 9: return review(r, o.review);
                       default: return optionalText(r, o.reply);
                       }
                   });
}

bool templateRecord(JsonReader& r, Template& t)
{
    return members(r, {"id", "title", "text", "hotkey", "category"}, 0, [&](size_t i) {
        switch (i) {
        case 0: return text(r, t.id);
        case 1: return text(r, t.title);
        case 2: return text(r, t.text);
        case 3: return text(r, t.hotkey);
        default: return text(r, t.category);
        }
    });
}

bool rule(JsonReader& r, Rule& x)
{
    return members(r, {"id", "enabled", "match", "reply", "onlyFirst", "cooldownMin"}, 0, [&](size_t i) {
        switch (i) {
        case 0: return text(r, x.id);
        case 1: return boolean(r, x.enabled);
        case 2: return text(r, x.match);
        case 3: return text(r, x.reply);
        case 4: return boolean(r, x.onlyFirst);
        default: return integer(r, x.cooldownMin);
        }
    });
}

bool stock(JsonReader& r, Stock& s)
{
    return members(r, {"delivered", "keys"}, 0, [&](size_t i) {
        if (i == 0)
            return integer(r, s.delivered);
        return list(r, s.keys, [](JsonReader& reader, QString& key) { return reader.string(key); });
    });
}

bool statPoint(JsonReader& r, StatPoint& p)
{
    return members(r, {"date", "revenue", "orders", "base"}, 0, [&](size_t i) {
        switch (i) {
        case 0: return text(r, p.date);
        case 1: return real(r, p.revenue);
        case 2: return integer(r, p.orders);
        default: return real(r, p.base);
        }
    });
}

bool logEntry(JsonReader& r, Shared& shared, LogEntry& e)
{
    // What the entry is about is written only when there is something to open.
    return members(r, {"at", "kind", "text", "node", "orderId"}, 1u << 3 | 1u << 4, [&](size_t i) {
        switch (i) {
        case 0: return text(r, e.at);
        case 1: return shared.logKind.read(r, e.kind);
        case 2: return text(r, e.text);
        case 3: return shared.node.read(r, e.node);
        default: return text(r, e.orderId);
        }
    });
}

bool deliveryRecord(JsonReader& r, Shared& shared, Delivery& d)
{
    return members(r, {"orderId", "lotId", "node", "state", "at", "keys"}, 0, [&](size_t i) {
        switch (i) {
        case 0: return text(r, d.orderId);
        case 1: return shared.lotId.read(r, d.lotId);
        case 2: return shared.node.read(r, d.node);
        case 3: return shared.status.read(r, d.state);
        case 4: return text(r, d.at);
        default: return list(r, d.keys, [](JsonReader& reader, QString& key) { return reader.string(key); });
        }
    });
}

// An object whose members are records keyed by text, such as the stock by lot id. The keys go
// into the map in the order written, which for a file of ours is the map's own order.
template <typename T, typename Read> bool keyed(JsonReader& r, QMap<QString, T>& out, Read read)
{
    if (!r.take('{'))
        return false;
    if (r.take('}'))
        return true;
    do {
        QString key;
        T value;
        if (!r.string(key) || !r.take(':') || !read(r, value))
            return false;
        const qsizetype before = out.size();
        out.insert(out.cend(), key, std::move(value));
        if (out.size() == before)
            return false;  // a key met twice: the tree keeps the last one and says so
    } while (r.take(','));
    return r.take('}');
}

// The messages of every dialog. Each dialog's list is found by its brackets alone; once a few
// megabytes of them have been found, threads start reading them while this thread goes on
// finding the rest, and then reads the rest of the file (the caller joins them with finish()). A
// smaller shop is read on this thread alone: there a thread costs more than it saves.
class MessageLists {
public:
    explicit MessageLists(qsizetype severalCoresFrom) : m_severalCoresFrom(severalCoresFrom) {}

    bool collect(JsonReader& r)
    {
        if (!r.take('{'))
            return false;
        const bool read = r.take('}') || [&] {
            qsizetype bytes = 0;
            qsizetype unpublished = 0;
            do {
                Dialog d;
                if (!r.string(d.node) || !r.take(':') || !r.pass(d.span) || d.span.front() != '[')
                    return false;
                bytes += d.span.size();
                unpublished += d.span.size();
                m_batch.push_back(std::move(d));
                // Handed over a batch at a time: waking a thread for every small dialog costs
                // more than reading it.
                if (unpublished >= kBatch) {
                    publish(false);
                    unpublished = 0;
                }
                if (!m_started && bytes >= m_severalCoresFrom)
                    startWorkers();
            } while (r.take(','));
            return r.take('}');
        }();
        publish(true);
        if (read && m_workers.empty())
            work();
        return read;
    }

    bool finish(QMap<QString, QList<Message>>& out)
    {
        joinWorkers();
        if (m_failed.load())
            return false;
        for (Dialog& d : m_dialogs) {
            const qsizetype before = out.size();
            out.insert(out.cend(), d.node, std::move(d.messages));
            if (out.size() == before)
                return false;
        }
        return true;
    }

    ~MessageLists()
    {
        m_failed.store(true);
        publish(true);
        joinWorkers();
    }

private:
    struct Dialog {
        QString node;
        QByteArrayView span;
        QList<Message> messages;
    };

    // Hands the dialogs found since the last time to the readers; `last` when there are no more.
    void publish(bool last)
    {
        {
            const std::lock_guard lock(m_mutex);
            for (Dialog& d : m_batch)
                m_dialogs.push_back(std::move(d));
            m_found = m_found || last;
        }
        m_batch.clear();
        m_ready.notify_all();
    }

    void startWorkers()
    {
        m_started = true;
        const int count = std::clamp(QThread::idealThreadCount(), 2, 8);
        // A process out of threads reads on this thread alone (collect() then does the work).
        try {
            for (int i = 0; i < count; ++i)
                m_workers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
        }
    }

    void joinWorkers()
    {
        for (std::thread& worker : m_workers)
            worker.join();
        m_workers.clear();
    }

    // The next dialog found and not yet taken, waiting for the finder; nothing once all are taken.
    Dialog* next()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_taken < m_dialogs.size() || m_found; });
        if (m_taken >= m_dialogs.size() || m_failed.load(std::memory_order_relaxed))
            return nullptr;
        return &m_dialogs[m_taken++];  // a deque keeps its elements in place as it grows
    }

    void work()
    {
        Shared shared;
        while (Dialog* d = next()) {
            JsonReader r(d->span);
            if (!messages(r, shared, d->messages) || !r.atEnd()) {
                m_failed.store(true);
                return;
            }
        }
    }

    static constexpr qsizetype kBatch = 256 * 1024;
    const qsizetype m_severalCoresFrom;
    std::vector<Dialog> m_batch;  // found, not yet handed over
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Dialog> m_dialogs;  // guarded by m_mutex while it grows
    size_t m_taken = 0;            // guarded by m_mutex
    bool m_found = false;          // guarded by m_mutex: every dialog has been found
    bool m_started = false;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_failed{false};
};

// The big lists of records (dialogs, lots, orders) of a big shop, each read on a thread of its own
// while this thread reads on. Found by their brackets first; a short one is read at once.
class RecordLists {
public:
    explicit RecordLists(bool big) : m_big(big) {}
    ~RecordLists() { finish(); }

    template <typename T, typename Record> bool read(JsonReader& r, Shared& shared, QList<T>& out, Record record)
    {
        constexpr qsizetype kOwnThread = 512 * 1024;
        const auto reader = [record](Shared& with) {
            return [record, &with](JsonReader& sub, T& item) { return record(sub, with, item); };
        };
        QByteArrayView span;
        if (!m_big || r.peek() != '[')
            return list(r, out, reader(shared));
        if (!r.pass(span))
            return false;
        if (span.size() < kOwnThread) {
            JsonReader sub(span);
            return list(sub, out, reader(shared)) && sub.atEnd();
        }
        try {
            m_threads.emplace_back([this, span, &out, reader] {
                Shared own;
                JsonReader sub(span);
                if (!list(sub, out, reader(own)) || !sub.atEnd())
                    m_failed.store(true);
            });
        } catch (const std::system_error&) {
            JsonReader sub(span);  // a process out of threads reads it here
            return list(sub, out, reader(shared)) && sub.atEnd();
        }
        return true;
    }

    bool finish()
    {
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
        return !m_failed.load();
    }

private:
    const bool m_big;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_failed{false};
};

bool state(JsonReader& r, qsizetype size, AppState& s, qsizetype severalCoresFrom)
{
    Shared shared;
    MessageLists lists(severalCoresFrom);
    RecordLists records(size >= severalCoresFrom);
    bool listsCollected = false;
    const bool read = members(r, {"version", "mode", "account", "settings", "chats", "messages", "lots", "orders",
                                  "templates", "rules", "stock", "stats", "autoLog", "deliveries", "pausedChats"},
                              // Delivery records and paused dialogs are absent from an older file: none.
                              1u << 13 | 1u << 14, [&](size_t i) {
                                  switch (i) {
                                  case 0: return integer(r, s.version);
                                  case 1: return text(r, s.mode);
                                  case 2: return account(r, s.account);
                                  case 3: return settings(r, s.settings);
                                  case 4: return records.read(r, shared, s.chats, chat);
                                  case 5: return listsCollected = lists.collect(r);
                                  case 6: return records.read(r, shared, s.lots, lot);
                                  case 7: return records.read(r, shared, s.orders, order);
                                  case 8: return list(r, s.templates, templateRecord);
                                  case 9: return list(r, s.rules, rule);
                                  case 10: return keyed(r, s.stock, stock);
                                  case 11:
                                      return members(r, {"series"}, 0,
                                                     [&](size_t) { return list(r, s.stats.series, statPoint); });
                                  case 12:
                                      return list(r, s.autoLog, [&shared](JsonReader& reader, LogEntry& e) {
                                          return logEntry(reader, shared, e);
                                      });
                                  case 13:
                                      return list(r, s.deliveries, [&shared](JsonReader& reader, Delivery& d) {
                                          return deliveryRecord(reader, shared, d);
                                      });
                                  default:
                                      return list(r, s.pausedChats, [](JsonReader& reader, QString& node) {
                                          return reader.string(node);
                                      });
                                  }
                              });
    const bool recordsRead = records.finish();
    return read && recordsRead && listsCollected && lists.finish(s.messages) && r.atEnd();
}

}  // namespace

namespace StateReader {

std::optional<AppState> read(const QByteArray& json, qsizetype severalCoresFrom)
{
    JsonReader r(json);
    AppState s;
    if (!state(r, json.size(), s, severalCoresFrom))
        return std::nullopt;
    return s;
}

}  // namespace StateReader
