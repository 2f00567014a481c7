/*
 * Builds a large application state of a chosen size for tests. Every field is computed from the
 * item's index and the shape's `now`, with no random numbers or clock reads, so failures can be
 * repeated. Remainders with different divisors mix the cases, such as unread, pinned, inactive or
 * reviewed items. The four add functions fill separate lists of one state; chats and their
 * messages are tied by the chat's node, and lots and orders by lot ids counted from 500000.
 */
#include "BigStateFixture.h"

#include "model/Fmt.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr qint64 kSellerId = 7401337;
// Buyer ids count up from here and would meet the seller's id only at dialog 7301337.
constexpr qint64 kFirstBuyerId = 100000;

// Plain text rather than a static Qt container: nothing here may outlive the application object.
constexpr const char16_t* kGames[] = {u"Dota 2",
                                      u"Counter-Strike 2",
                                      u"Genshin Impact",
                                      u"World of Warcraft",
                                      u"Steam",
                                      u"Rust",
                                      u"Valorant",
                                      u"Minecraft",
                                      u"Fortnite",
                                      u"Roblox",
                                      u"Apex Legends",
                                      u"PUBG",
                                      u"League of Legends",
                                      u"Escape from Tarkov",
                                      u"Path of Exile",
                                      u"Lost Ark",
                                      u"Hearthstone",
                                      u"Overwatch 2",
                                      u"Warframe",
                                      u"Albion Online",
                                      u"EVE Online",
                                      u"Brawl Stars",
                                      u"Clash Royale",
                                      u"Honkai: Star Rail",
                                      u"Diablo IV"};

// Keeps the divisor used below between 1 and the 25 names in the table: 0 games becomes 1, 100
// becomes 25.
int gameCount(const BigStateShape& shape)
{
    return std::clamp(shape.games, 1, int(std::size(kGames)));
}

QString gameOf(const BigStateShape& shape, int i)
{
    return QString::fromUtf16(kGames[i % gameCount(shape)]);
}

// Oldest message first, seven minutes apart: with a count of 10 the first is 70 minutes before
// `now` and the last 7. Message ids start at 1 in every dialog, so they are unique only within
// one.
QList<Message> history(const BigStateShape& shape, const Chat& chat, int dialog, int count)
{
    QList<Message> list;
    list.reserve(count);
    for (int m = 0; m < count; ++m) {
        // The seller writes messages 1, 4, 7 and so on; the buyer opens the dialog.
        const bool own = m % 3 == 1;
        QString text = QStringLiteral("Сообщение %1-%2: ").arg(dialog).arg(m);
        // Varies the text length: a cycle of 4 adds 0, 1, 2, 3 phrases and starts over. A cycle of
        // 0 adds none and avoids a remainder by zero.
        const int words = shape.wordsCycle > 0 ? m % shape.wordsCycle : 0;
        for (int w = 0; w < words; ++w)
            text += QStringLiteral("ещё немного слов для переноса строки ");
        // Now and then an order notice, never the first message, which short dialogs all share.
        const QString kind = m > 0 && m % 97 == 0 ? QStringLiteral("order") : QStringLiteral("text");
        list.append(Message{m + 1, own ? kSellerId : kFirstBuyerId + dialog, chat.name, text,
                            Fmt::isoString(shape.now.addSecs(-60LL * (count - m) * 7)), own, kind});
    }
    return list;
}

void addDialogs(AppState& state, const BigStateShape& shape)
{
    state.chats.reserve(shape.dialogs);
    for (int i = 0; i < shape.dialogs; ++i) {
        Chat c;
        c.node = QString::number(kFirstBuyerId + i);
        c.name = QStringLiteral("Покупатель %1").arg(i);
        // The unsigned product wraps around, which is well defined, and spreads neighbouring
        // indexes over distant colours: 0 gives #000000, 1 gives #3779b1. The zero padding keeps
        // six digits.
        c.color = QStringLiteral("#%1").arg((i * 2654435761u) & 0xFFFFFF, 6, 16, QChar(u'0'));
        c.online = i % 3 == 0;
        c.game = gameOf(shape, i);
        c.lastMessage = QStringLiteral("Здравствуйте, есть в наличии? Номер %1").arg(i);
        // Scatters the times so that the chats are not stored in time order: dialog 1 is 7919
        // minutes old, dialog 13 only 2947.
        c.lastAt = Fmt::isoString(shape.now.addSecs(-60LL * ((i * 7919) % 100000)));
        // Some of the chosen dialogs still come out as read: 4 has four unread messages, 28 has
        // none.
        c.unread = i % 4 == 0 ? i % 7 : 0;
        c.pinned = i % 211 == 0;
        const int count = shape.longDialogs.contains(i) ? shape.longDialogMessages : shape.messagesPerDialog;
        // A dialog with no messages gets no entry in the map at all, rather than an empty list.
        if (count > 0)
            state.messages.insert(c.node, history(shape, c, i, count));
        state.chats.append(c);
    }
}

void addLots(AppState& state, const BigStateShape& shape)
{
    state.lots.reserve(shape.lots);
    for (int i = 0; i < shape.lots; ++i) {
        Lot l;
        l.id = QString::number(500000 + i);
        // Uses the same remainder as the game name, so lots of one game share one node.
        l.node = QString::number(80 + i % gameCount(shape));
        l.game = gameOf(shape, i);
        // Keeps title order apart from id order: with 300 lots, lot 1 is titled 31 and lot 10 is
        // titled 10.
        l.title = QStringLiteral("Лот %1 — редкий предмет с длинным названием для проверки обрезки")
                      .arg((i * 31) % shape.lots);
        l.price = 100 + i;
        // Stock and the active flag are independent, so lot 7 is active with nothing left.
        l.amount = i % 7;
        l.active = i % 4 != 0;
        l.autoDelivery = i % 3 == 0;
        l.views = i * 3;
        l.raisedAt = Fmt::isoString(shape.now.addSecs(-60LL * (i % 3000)));
        l.createdAt = Fmt::isoString(shape.now.addDays(-(i % 400)));
        l.sold = i % 50;
        state.lots.append(l);
    }
}

void addOrders(AppState& state, const BigStateShape& shape)
{
    // "completed" stands twice, so it gets two orders in every six.
    static const char* const statuses[] = {"paid", "delivered", "completed", "completed", "refunded", "dispute"};
    state.orders.reserve(shape.orders);
    for (int i = 0; i < shape.orders; ++i) {
        Order o;
        // Base 36 padded to seven places: order 35 becomes K000000Z and order 36 K0000010.
        o.id = QStringLiteral("K%1").arg(i, 7, 36, QLatin1Char('0')).toUpper();
        // Refers to ids 500000 to 500299 whatever the number of lots, so with fewer than 300 some
        // orders name a lot that is not in the state.
        o.lotId = QString::number(500000 + i % 300);
        o.game = gameOf(shape, i);
        o.title = QStringLiteral("Лот %1 — редкий предмет с длинным названием для проверки обрезки").arg(i % 300);
        o.price = 100 + (i * 37) % 5000;
        o.fee = o.price / 10;
        o.buyer = QStringLiteral("покупатель_%1").arg(i % 800);
        o.status = QString::fromLatin1(statuses[i % 6]);
        // Newest first, ten minutes apart.
        o.createdAt = Fmt::isoString(shape.now.addSecs(-600LL * i));
        // Every fourth order has a review: order 4 gets rating 5 with the last field false, order
        // 8 rating 4 with it true.
        if (i % 4 == 0)
            o.review = Review{1 + i % 5, QStringLiteral("Всё хорошо"), i % 8 == 0};
        state.orders.append(o);
    }
}

void addAutomation(AppState& state, const BigStateShape& shape)
{
    // Counts down so that the series runs from the oldest day to today: three days give 1074, 1037
    // and 1000. The log below runs the other way, newest first.
    for (int d = shape.statDays - 1; d >= 0; --d)
        state.stats.series.append(
            StatPoint{shape.now.addDays(-d).toString(QStringLiteral("yyyy-MM-dd")), 1000.0 + d * 37, 3 + d % 5, 800});
    for (int i = 0; i < shape.logEntries; ++i)
        state.autoLog.append(LogEntry{Fmt::isoString(shape.now.addSecs(-600LL * i)), QStringLiteral("raise"),
                                      QStringLiteral("Поднято лотов: %1").arg(i % 9)});
    for (int i = 0; i < shape.rules; ++i) {
        Rule r;
        r.id = QStringLiteral("r%1").arg(i);
        r.match = QStringLiteral("цена|сколько %1").arg(i);
        r.reply = QStringLiteral("Цена указана в лоте");
        state.rules.append(r);
    }
    for (int i = 0; i < shape.templates; ++i) {
        Template t;
        t.id = QStringLiteral("t%1").arg(i);
        t.title = QStringLiteral("Шаблон %1").arg(i + 1);
        t.text = QStringLiteral("Здравствуйте! Спасибо за заказ.");
        // Only the first nine templates get a digit, 1 to 9; the others have an empty hotkey.
        t.hotkey = i < 9 ? QString::number(i + 1) : QString();
        state.templates.append(t);
    }
}

}  // namespace

// Starts from the empty state, so whatever is not set here or in the add functions keeps its value
// from there.
AppState bigState(const BigStateShape& shape)
{
    AppState state = AppState::empty();
    state.account.id = kSellerId;
    state.account.username = QStringLiteral("seller");
    state.account.displayName = QStringLiteral("Продавец");
    state.account.balance = 125000;
    addDialogs(state, shape);
    addLots(state, shape);
    addOrders(state, shape);
    addAutomation(state, shape);
    return state;
}
