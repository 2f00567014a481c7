// The derived views: plain functions of the current properties, computed on every read.

#include "store/AppStore.h"

#include "common/Clock.h"
#include "model/Fmt.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Unicode code point order of NFC texts. QString's own operator< compares UTF-16 units,
// which puts characters above the surrogate range in the wrong place.
bool codePointLess(const QString& a, const QString& b)
{
    // Walks the two texts in UTF-16 units up to the shorter length; the first differing unit
    // decides.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x == y)
            continue;
        // Lift surrogates above the rest of the basic plane, where their code points live.
        if (x >= 0xD800 && y >= 0xD800) {
            // Surrogates move from D800–DFFF to F800–FFFF and E000–FFFF moves down to D800–F7FF,
            // which swaps the two ranges. U+FF21 becomes F721 and the first half of U+1F600, D83D,
            // becomes F83D, so U+FF21 sorts first as its code point demands. When just one unit is
            // D800 or above, the plain comparison is already right.
            if (x >= 0xD800 && x <= 0xDFFF)
                x = char16_t(x + 0x2000);
            else if (x >= 0xE000)
                x = char16_t(x - 0x800);
            if (y >= 0xD800 && y <= 0xDFFF)
                y = char16_t(y + 0x2000);
            else if (y >= 0xE000)
                y = char16_t(y - 0x800);
        }
        return x < y;
    }
    // No unit differed, so one text begins with the other and the shorter goes first; equal texts
    // give false, as a sort's comparison must.
    return a.size() < b.size();
}

bool isRefunded(const Order& order)
{
    return order.status == u"refunded";
}

// The views of the lots together. A hand-edited file may hold absurd counts; the total stops at
// the largest number.
qint64 viewsOf(const QList<Lot>& lots)
{
    // On overflow the builtin leaves a wrapped sum behind, which is then overwritten with a limit.
    // Overflow needs both operands of one sign, so the sign of the lot's own count tells which
    // limit was passed.
    qint64 views = 0;
    for (const Lot& lot : lots)
        if (__builtin_add_overflow(views, lot.views, &views))
            views = lot.views > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return views;
}

}  // namespace

// What chatRows() keeps between calls so that dates are not parsed and texts not lowercased again
// on every read. Entries are matched to dialogs by position alone; comparing the source texts
// catches a dialog that moved or changed.
struct AppStore::ChatListKeys {
    struct Entry {
        // The texts the keys below were made from; a key is made again when its text differs.
        QString lastAt;
        QString name;
        QString lastMessage;
        qint64 sortKey = 0;
        QString foldedName;
        QString foldedLast;
        // These flags tell a computed key from a fresh entry. Without them an empty text in a
        // dialog would equal the entry's empty default, and the key would pass for computed.
        bool sorted = false;
        bool folded = false;
    };
    // In the order of the state's dialogs.
    std::vector<Entry> entries;
};

QList<Chat> AppStore::chats() const
{
    const QList<qsizetype> rows = chatRows();
    QList<Chat> result;
    result.reserve(rows.size());
    for (const qsizetype row : rows)
        result.append(m_state.chats.at(row));
    return result;
}

// Gives positions in the state's dialogs, not copies, so they hold only until that list changes.
// Pinned dialogs come first, then the newest.
QList<qsizetype> AppStore::chatRows() const
{
    if (!m_chatListKeys)
        m_chatListKeys = std::make_shared<ChatListKeys>();
    std::vector<ChatListKeys::Entry>& keys = m_chatListKeys->entries;
    // New entries start with both flags unset and are filled on first use below.
    keys.resize(size_t(m_state.chats.size()));

    const QString needle = m_search.toLower();
    struct Keyed {
        qint64 lastAt;
        bool pinned;
        qsizetype row;
    };
    std::vector<Keyed> kept;
    kept.reserve(size_t(m_state.chats.size()));
    for (qsizetype i = 0; i < m_state.chats.size(); ++i) {
        const Chat& chat = m_state.chats.at(i);
        // A dialog in the kept set stays listed after its unread count drops to zero, until the
        // filter or the search text changes and the set is cleared.
        if (m_chatFilter == ChatFilter::Unread && chat.unread <= 0 && !m_keptInUnreadFilter.contains(chat.node))
            continue;
        if (m_chatFilter == ChatFilter::Pinned && !chat.pinned)
            continue;
        ChatListKeys::Entry& key = keys[size_t(i)];
        // An empty needle means no search, and then no text is lowercased at all.
        if (!needle.isEmpty()) {
            if (!key.folded || key.name != chat.name || key.lastMessage != chat.lastMessage) {
                key.name = chat.name;
                key.lastMessage = chat.lastMessage;
                key.foldedName = chat.name.toLower();
                key.foldedLast = chat.lastMessage.toLower();
                key.folded = true;
            }
            if (!key.foldedName.contains(needle) && !key.foldedLast.contains(needle))
                continue;
        }
        // Done after the filters, so a dialog that is left out costs no date parsing.
        if (!key.sorted || key.lastAt != chat.lastAt) {
            key.lastAt = chat.lastAt;
            key.sortKey = Fmt::sortKey(chat.lastAt);
            key.sorted = true;
        }
        kept.push_back({key.sortKey, chat.pinned, i});
    }
    // Stable, so dialogs with the same pin and time keep the state's order. A pinned dialog with
    // key 10 comes before unpinned ones with keys 50 and 20.
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return a.lastAt > b.lastAt;
    });
    QList<qsizetype> result;
    result.reserve(qsizetype(kept.size()));
    for (const Keyed& k : kept)
        result.append(k.row);
    return result;
}

qint64 AppStore::unreadTotal() const
{
    qint64 total = 0;
    for (const Chat& chat : m_state.chats)
        total += chat.unread;
    return total;
}

// Empty both when nothing is selected and when the selected dialog is no longer in the state.
std::optional<Chat> AppStore::activeChat() const
{
    if (!m_selectedChat)
        return std::nullopt;
    for (const Chat& chat : m_state.chats)
        if (chat.node == *m_selectedChat)
            return chat;
    return std::nullopt;
}

QList<Message> AppStore::activeMessages() const
{
    if (!m_selectedChat)
        return {};
    // A dialog without stored messages gives an empty list.
    return m_state.messages.value(*m_selectedChat);
}

QList<LotGroup> AppStore::lotsByGame() const
{
    struct Keyed {
        QString game;
        QString title;
        // Points into the state's own list, which does not change while this function runs.
        const Lot* lot;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_state.lots.size());
    for (const Lot& lot : m_state.lots)
        keyed.push_back({lot.game.normalized(QString::NormalizationForm_C),
                         lot.title.normalized(QString::NormalizationForm_C), &lot});
    // The normalized texts are made once per lot beforehand instead of in every comparison.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.game != b.game)
            return codePointLess(a.game, b.game);
        // Two spellings of one name (composed and decomposed) form two groups; each stays whole
        // instead of the titles interleaving them.
        if (a.lot->game != b.lot->game)
            return codePointLess(a.lot->game, b.lot->game);
        return codePointLess(a.title, b.title);
    });
    QList<LotGroup> groups;
    for (const Keyed& k : keyed) {
        // Grouping is by the exact text; two spellings that normalize alike still form two groups.
        if (groups.isEmpty() || groups.constLast().game != k.lot->game)
            groups.append(LotGroup{k.lot->game, {}});
        // Sorting has put lots of one game next to each other, so looking at the last group alone
        // is enough.
        groups.last().lots.append(*k.lot);
    }
    return groups;
}

QList<Order> AppStore::orders() const
{
    if (m_orderFilter == OrderFilter::All)
        return m_state.orders;
    QList<Order> result;
    for (const Order& order : m_state.orders)
        if (orderInFilter(order, m_orderFilter))
            result.append(order);
    return result;
}

double AppStore::monthRevenue() const
{
    // The one figure every screen calls "Выручка за 30 дней".
    return periodRevenue(30);
}

QList<StatPoint> AppStore::revenueSeries() const
{
    // Both period totals read this list, so revenue and order counts come from the same source.
    return liveData() ? series(m_state.orders) : m_state.stats.series;
}

double AppStore::periodRevenue(int days) const
{
    const QList<StatPoint> points = revenueSeries();
    double sum = 0;
    // Takes the last `days` points, not calendar dates: with 30 points, 7 starts at index 23 and
    // 90 starts at 0. A negative number of days counts as zero and gives an empty sum.
    for (qsizetype i = std::max<qsizetype>(0, points.size() - std::max(days, 0)); i < points.size(); ++i)
        sum += points.at(i).revenue;
    return sum;
}

qint64 AppStore::periodOrders(int days) const
{
    const QList<StatPoint> points = revenueSeries();
    qint64 total = 0;
    for (qsizetype i = std::max<qsizetype>(0, points.size() - std::max(days, 0)); i < points.size(); ++i)
        // A hand-edited file may hold absurd counts; the total stops at the largest number.
        if (__builtin_add_overflow(total, points.at(i).orders, &total))
            total = points.at(i).orders > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return total;
}

// Uses the full price, with no fee taken off, unlike the revenue in series(). Prices 100 and 300
// plus a refunded 500 give 200; with no order left to count the result is 0.
double AppStore::avgCheck() const
{
    double sum = 0;
    int count = 0;
    for (const Order& order : m_state.orders) {
        if (isRefunded(order))
            continue;
        sum += order.price;
        ++count;
    }
    return count == 0 ? 0 : sum / count;
}

// Must leave out the same orders as avgCheck(), because the hint states this number as the basis
// of that average.
qint64 AppStore::avgCheckOrders() const
{
    return std::count_if(m_state.orders.cbegin(), m_state.orders.cend(),
                         [](const Order& order) { return !isRefunded(order); });
}

std::optional<qint64> AppStore::totalViews() const
{
    // One lot with unknown views makes the whole total unknown, since a partial sum would pass for
    // the real one. No lots at all give 0.
    if (std::any_of(m_state.lots.cbegin(), m_state.lots.cend(), [](const Lot& lot) { return lot.viewsUnknown; }))
        return std::nullopt;
    return viewsOf(m_state.lots);
}

std::optional<double> AppStore::knownConversion() const
{
    // Keeps "unknown" apart from a real zero, which conversion() alone cannot do.
    if (!totalViews())
        return std::nullopt;
    return conversion();
}

QString AppStore::avgCheckHint() const
{
    return Fmt::count(avgCheckOrders(), QStringLiteral("сделка"), QStringLiteral("сделки"), QStringLiteral("сделок")) +
           QStringLiteral(" без возвратов");
}

QString AppStore::conversionText() const
{
    const std::optional<double> known = knownConversion();
    return known ? QString::asprintf("%.1f%%", *known) : QStringLiteral("—");
}

std::optional<Order> AppStore::dialogOrder(const QString& node) const
{
    const auto chat = std::find_if(m_state.chats.cbegin(), m_state.chats.cend(),
                                   [&](const Chat& candidate) { return candidate.node == node; });
    // Only an order present in the state counts, so a stale id in the dialog falls through to the
    // messages, and a "#" before some other word is passed over.
    const auto known = [&](const QString& id) -> std::optional<Order> {
        for (const Order& order : m_state.orders)
            if (order.id == id)
                return order;
        return std::nullopt;
    };
    if (chat != m_state.chats.cend() && !chat->orderId.isEmpty())
        if (auto order = known(chat->orderId))
            return order;
    // The marketplace's dialogs rarely carry the order; its messages name it ("Заказ #ABC123 оплачен").
    static const QRegularExpression code(QStringLiteral(R"(#([A-Za-z0-9]+))"));
    // Held in a local because both iterators below must belong to the same list.
    const QList<Message> messages = m_state.messages.value(node);
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (!it->text.contains(u'#'))
            continue;
        // Messages are tried from the end of the list, codes within one from left to right. In
        // "#sale #ABC123" the word "sale" matches no order, so ABC123 is tried next; ids are
        // compared without the "#".
        for (auto match = code.globalMatch(it->text); match.hasNext();)
            if (auto order = known(match.next().captured(1)))
                return order;
    }
    return std::nullopt;
}

TemplatePlaceholders::Values AppStore::templateValues() const
{
    // Fields that cannot be filled keep their defaults: all of them without an active dialog, the
    // order's three when no order is found.
    TemplatePlaceholders::Values values;
    const std::optional<Chat> chat = activeChat();
    if (!chat)
        return values;
    // The marketplace's own dialog has no buyer to greet by name.
    if (!chat->isSupport())
        values.username = chat->name;
    if (const std::optional<Order> order = dialogOrder(chat->node)) {
        values.orderId = order->id;
        values.lot = order->title;
        values.price = Fmt::money(order->price);
    }
    return values;
}

double AppStore::conversion() const
{
    const qint64 views = viewsOf(m_state.lots);
    // Guards the division. Refunded orders count here too: 3 orders over 120 views give 2.5.
    if (views <= 0)
        return 0;
    return double(m_state.orders.size()) / double(views) * 100.0;
}

QString AppStore::accountAccent() const
{
    // An accent id that is not in the list falls back to the first one.
    return kAccentIds.contains(m_state.settings.accent) ? m_state.settings.accent : kAccentIds.constFirst();
}

QList<StatPoint> AppStore::series(const QList<Order>& orders)
{
    struct Parsed {
        qint64 at;
        const Order* order;
    };
    // Dates are parsed once here, as the list is walked again for each day. Orders whose date
    // cannot be parsed appear in no day.
    std::vector<Parsed> parsed;
    parsed.reserve(orders.size());
    for (const Order& order : orders)
        if (const auto at = Fmt::parseMSecs(order.createdAt))
            parsed.push_back({*at, &order});

    // Days are cut at local midnight, not UTC.
    const QDate today = Clock::current().now().toLocalTime().date();
    QList<StatPoint> points;
    points.reserve(30);
    // Oldest first: 29 days ago up to today makes 30 points, and a day without orders still gets
    // its zero point.
    for (int d = 29; d >= 0; --d) {
        const QDate day = today.addDays(-d);
        if (!day.isValid())
            continue;
        const qint64 start = day.startOfDay().toMSecsSinceEpoch();
        const QDate next = day.addDays(1);
        // The next day's own start is used rather than 24 hours later, because a day with a clock
        // change lasts 23 or 25. Without a valid next day the range is empty.
        const qint64 end = next.isValid() ? next.startOfDay().toMSecsSinceEpoch() : start;
        StatPoint point{day.toString(QStringLiteral("yyyy-MM-dd")), 0, 0, 0};
        for (const Parsed& p : parsed) {
            // The end is excluded, so an order at exactly midnight belongs to the new day alone.
            if (p.at < start || p.at >= end)
                continue;
            // A refunded order is counted but earns nothing: one sold at 100 with a fee of 10 and
            // one refunded give 2 orders and 90 revenue.
            ++point.orders;
            if (!isRefunded(*p.order))
                point.revenue += p.order->price - p.order->fee;
        }
        points.append(point);
    }
    return points;
}
