#include "marketplace/FormFields.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/PageScan.h"
#include "marketplace/QueryEncoding.h"
#include "marketplace/TextScan.h"

#include "common/Clock.h"
#include "model/Fmt.h"

#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Position of the first occurrence of each matched text in the page. Matches come left to right
// and do not overlap, so an earlier identical match is the first occurrence; remembering them
// answers in one pass what a search from the page start per match would answer in n passes.
class FirstOccurrence {
public:
    qsizetype of(QStringView text, qsizetype ownStart)
    {
        const auto it = m_seen.constFind(text);
        if (it != m_seen.constEnd())
            return *it;
        m_seen.insert(text, ownStart);
        return ownStart;
    }

private:
    QHash<QStringView, qsizetype> m_seen;
};

std::optional<QString> textOf(std::optional<QStringView> view)
{
    return view ? std::optional<QString>(view->toString()) : std::nullopt;
}

struct Section {
    qsizetype range = 0;
    QString game;
    QString gameId;
    QString node;
};

bool isIdChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'-';
}

bool endsWithCI(QStringView text, qsizetype end, QStringView word)
{
    return end >= word.size() && text.sliced(end - word.size(), word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Group 1 of (?:offer=|id=)([0-9A-Za-z-]+). A case-insensitive class also takes the odd
// characters that fold into it (U+017F, U+212A): where a non-ASCII character borders the id, the
// pattern itself decides.
std::optional<QString> offerIdOf(QStringView item)
{
    static const QRegularExpression pattern(QStringLiteral(R"re((?:offer=|id=)([0-9A-Za-z-]+))re"),
                                            HTML::defaultOptions());
    const auto byPattern = [&] {
        const QRegularExpressionMatch m = pattern.match(item);
        return m.hasMatch() ? std::optional<QString>(m.captured(1)) : std::nullopt;
    };
    if (!TextScan::isValidUtf16(item))
        return byPattern();
    for (qsizetype eq = item.indexOf(u'='); eq >= 0; eq = item.indexOf(u'=', eq + 1)) {
        // Only one of the two words can end here, and starts come in the order of their '='. No
        // character beyond ASCII folds into the letters of either.
        if (!endsWithCI(item, eq, u"offer") && !endsWithCI(item, eq, u"id"))
            continue;
        qsizetype end = eq + 1;
        while (end < item.size() && isIdChar(item[end]))
            ++end;
        if (end < item.size() && item[end].unicode() >= 0x80)
            return byPattern();
        if (end > eq + 1)
            return item.sliced(eq + 1, end - eq - 1).toString();
    }
    return std::nullopt;
}

// The first run of digits of the amount text, as a number, or 0.
qint64 amountOf(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral(R"re((\d+))re"), HTML::defaultOptions());
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    QString run;
    if (ascii) {
        const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        const auto from = std::find_if(text.begin(), text.end(), isDigit);
        run = QStringView(from, std::find_if_not(from, text.end(), isDigit)).toString();
    } else {
        // \d stands for every decimal digit of Unicode here.
        run = HTML::first(text, digits).value_or(QString());
    }
    bool ok = false;
    const qint64 amount = run.toLongLong(&ok);
    return ok ? amount : 0;
}

}  // namespace

QList<Lot> FunPayLiveAPI::parseLots(const QString& html, QStringList* categoryNodes,
                                    QList<RaiseGroup>* raiseGroups) const
{
    const QStringView page(html);

    // Sections: category headings with their game.
    std::vector<Section> sections;
    {
        FirstOccurrence first;
        for (const PageScan::Section& s : PageScan::sections(html)) {
            const QStringView text = page.sliced(s.span.start, s.span.end - s.span.start);
            sections.push_back({first.of(text, s.span.start), HTML::clean(s.titleHtml),
                                HTML::attr(text, u"data-game-id").value_or(QString()), s.node});
        }
    }

    categoryNodes->clear();
    for (const Section& s : sections)
        categoryNodes->append(s.node);
    QList<RaiseGroup> groups;
    QHash<QString, qsizetype> groupOfGame;  // title -> index in groups, or -1 for a title without game id
    for (const Section& s : sections) {
        const auto it = groupOfGame.constFind(s.game);
        if (it == groupOfGame.constEnd()) {
            if (s.gameId.isEmpty()) {
                groupOfGame.insert(s.game, -1);
            } else {
                groupOfGame.insert(s.game, groups.size());
                groups.append({s.gameId, {s.node}});
            }
        } else if (*it >= 0 && !groups[*it].nodes.contains(s.node)) {
            groups[*it].nodes.append(s.node);
        }
    }
    *raiseGroups = groups;

    // "The last section (in page order) whose heading lies before the item": sections sorted by
    // position with the running maximum of their page-order index.
    std::vector<std::pair<qsizetype, qsizetype>> byRange;  // (range, best index so far)
    {
        std::vector<std::pair<qsizetype, qsizetype>> order;
        for (qsizetype i = 0; i < qsizetype(sections.size()); ++i)
            order.emplace_back(sections[i].range, i);
        std::sort(order.begin(), order.end());
        qsizetype best = -1;
        for (const auto& [range, index] : order) {
            best = std::max(best, index);
            byRange.emplace_back(range, best);
        }
    }
    const auto sectionBefore = [&](qsizetype position) -> const Section* {
        const auto it =
            std::lower_bound(byRange.begin(), byRange.end(), position,
                             [](const std::pair<qsizetype, qsizetype>& e, qsizetype v) { return e.first < v; });
        if (it == byRange.begin())
            return nullptr;
        return &sections[std::prev(it)->second];
    };

    const QDateTime now = Clock::current().now();
    const QString raisedAt = Fmt::isoString(now.addSecs(-3600));
    const QString createdAt = Fmt::isoString(now);

    QList<Lot> lots;
    FirstOccurrence firstItem;
    for (const PageScan::Span& span : PageScan::classBlocks(page, u"a", u"tc-item", u"</a>")) {
        const QStringView itemView = page.sliced(span.start, span.end - span.start);
        const qsizetype position = firstItem.of(itemView, span.start);
        const QStringView item = itemView;
        const auto id = offerIdOf(item);
        if (!id)
            continue;
        const Section* section = sectionBefore(position);

        const PageScan::ClassAttributes classes = PageScan::classAttributes(item);
        Lot lot;
        lot.id = *id;
        lot.node = section ? section->node : QString();
        lot.game = section ? section->game : QStringLiteral("Прочее");
        lot.title =
            HTML::clean(textOf(PageScan::classContent(item, classes, u"tc-desc-text", u"</")).value_or(QString()));
        if (lot.title.isEmpty())  // an empty description element too: the row needs a title to show
            lot.title = QStringLiteral("Лот");

        QString p = HTML::clean(textOf(PageScan::classContent(item, classes, u"tc-price", u"</")).value_or(QString()));
        std::optional<double> price = HTML::number(p);
        if (!price)
            price = HTML::number(
                textOf(PageScan::classNumberAttr(item, classes, u"tc-price", u"data-s")).value_or(QStringLiteral("0")));
        lot.price = price.value_or(0);

        lot.amount =
            amountOf(textOf(PageScan::classContent(item, classes, u"tc-amount", u"</")).value_or(QStringLiteral("0")));

        lot.active = !TextScan::containsLowered(item, u"warning");
        lot.autoDelivery = TextScan::containsLowered(item, u"auto-dlv") ||
                           TextScan::containsLowered(item, u"auto_delivery") ||
                           TextScan::containsLowered(item, u"auto-delivery");
        lot.views = 0;
        lot.raisedAt = raisedAt;
        lot.createdAt = createdAt;
        lot.sold = 0;
        lots.append(lot);
    }
    return lots;
}

QList<Lot> FunPayLiveAPI::parseLots(const QString& html)
{
    QStringList categoryNodes;
    QList<RaiseGroup> raiseGroups;
    QList<Lot> lots = parseLots(html, &categoryNodes, &raiseGroups);
    m_categoryNodes = categoryNodes;
    m_raiseGroups = raiseGroups;
    return lots;
}

QCoro::Task<QList<Lot>> FunPayLiveAPI::readLots(QString html)
{
    struct Read {
        QList<Lot> lots;
        QStringList categoryNodes;
        QList<RaiseGroup> raiseGroups;
    };
    const auto reader = [html, userId = m_userId] {
        Read result;
        result.lots = FunPayLiveAPI(ReaderOnly{}, userId).parseLots(html, &result.categoryNodes, &result.raiseGroups);
        return result;
    };
    Read read = co_await OffThread::read(reader);
    m_categoryNodes = read.categoryNodes;
    m_raiseGroups = read.raiseGroups;
    co_return read.lots;
}

QCoro::Task<> FunPayLiveAPI::saveOffer(QString offerId, std::function<void(FormFields&)> mutator)
{
    const auto read = [](const QString& html) { return FormFields::fromHtml(html); };
    std::optional<FormFields> fields = co_await readPage(
        QStringLiteral("/lots/offerEdit?offer=") + QueryEncoding::value(offerId) + QStringLiteral("&setlocale=ru"),
        read);
    if (!fields)
        throw FunPayError::parse(QStringLiteral("форма лота не найдена"));
    fields->set(QStringLiteral("csrf_token"), m_csrf);
    if (!fields->has(QStringLiteral("offer_id")))
        fields->append({QStringLiteral("offer_id"), offerId, QStringLiteral("hidden"), {}});
    if (mutator)
        mutator(*fields);

    const QString answer = co_await postForm(QStringLiteral("/lots/offerSave"), fields->encoded());
    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8());
    if (!doc.isObject())
        throw FunPayError::parse(QStringLiteral("ответ offerSave"));
    const QJsonObject object = doc.object();
    const QJsonValue error = object.value(QStringLiteral("error"));
    const bool saved = (error.isBool() && !error.toBool()) || (error.isDouble() && error.toDouble() == 0);
    if (!saved) {
        const QJsonValue msg = object.value(QStringLiteral("msg"));
        throw FunPayError::parse(msg.isString() ? msg.toString() : QStringLiteral("FunPay не сохранил лот"));
    }
}

QCoro::Task<> FunPayLiveAPI::setActive(QString offerId, bool active)
{
    co_await saveOffer(offerId, [active](FormFields& fields) {
        fields.set(QStringLiteral("active"), active ? QStringLiteral("on") : QString());
        if (active && fields.lastValue(QStringLiteral("amount")).value_or(QStringLiteral("0")) == u"0")
            fields.set(QStringLiteral("amount"), QStringLiteral("1"));
    });
}

QCoro::Task<> FunPayLiveAPI::updateOffer(QString offerId, std::optional<double> price, std::optional<qint64> amount)
{
    std::optional<qint64> whole;
    if (price) {
        const double cut = std::trunc(*price);
        if (!std::isfinite(cut) || cut < -9.2233720368547748e18 || cut >= 9.2233720368547758e18)
            throw FunPayError::parse(QStringLiteral("цена вне допустимого диапазона"));
        whole = qint64(cut);
    }
    co_await saveOffer(offerId, [whole, amount](FormFields& fields) {
        if (whole)
            fields.set(QStringLiteral("price"), QString::number(*whole));
        if (amount)
            fields.set(QStringLiteral("amount"), QString::number(*amount));
    });
}

// ---------------------------------------------------------------------------------------------
// Raising

QMap<QString, QString> FunPayLiveAPI::parseHomeGames(const QString& html)
{
    static const QRegularExpression lotLink(QStringLiteral(R"re(/lots/(\d+)/)re"), HTML::defaultOptions());
    const QStringView page(html);
    const bool valid = TextScan::isValidUtf16(page);
    QList<PageScan::Heading> headings = PageScan::gameHeadings(html, valid);
    const auto byPosition = [](const PageScan::Heading& a, const PageScan::Heading& b) {
        return a.position < b.position;
    };
    if (!std::is_sorted(headings.cbegin(), headings.cend(), byPosition))
        std::stable_sort(headings.begin(), headings.end(), byPosition);
    QMap<QString, QString> games;
    if (headings.isEmpty())
        return games;
    // A link never spans a heading's start ('<' cannot be part of it), so one pass over the page
    // from the first heading gives the same links as a search inside each heading's segment.
    struct Link {
        quint64 key;  // see below
        QStringView node;
        qsizetype heading;
    };
    qsizetype current = 0;
    std::vector<Link> links;  // in page order
    bool keyed = true;
    const auto link = [&](qsizetype start, QStringView node) {
        while (current + 1 < headings.size() && headings[current + 1].position <= start)
            ++current;
        // Up to 18 ASCII digits, each one more than its value, in base 11 from the left: the
        // numbers order as the texts do under QString's operator< (a text before any longer one
        // it begins), and equal numbers mean equal texts.
        quint64 key = 0;
        keyed = keyed && node.size() <= 18;
        for (qsizetype i = 0; keyed && i < 18; ++i) {
            quint64 digit = 0;  // past the end
            if (i < node.size()) {
                const char16_t c = node[i].unicode();
                keyed = c >= u'0' && c <= u'9';
                digit = quint64(c - u'0') + 1;
            }
            key = key * 11 + digit;
        }
        links.push_back({key, node, current});
    };
    // Into the map in key order, the last link of each node winning: a tree built from sorted
    // keys never searches, and only the nodes kept become strings. Sorting on the numbers reads
    // no page memory: on a 4 MB page the texts lie far apart.
    const auto mapped = [&] {
        const auto units = [](QStringView v) { return std::u16string_view(v.utf16(), size_t(v.size())); };
        const auto same = [&](const Link& a, const Link& b) {
            return keyed ? a.key == b.key : units(a.node) == units(b.node);
        };
        if (keyed)
            std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.key < b.key; });
        else
            std::stable_sort(links.begin(), links.end(),
                             [&](const Link& a, const Link& b) { return units(a.node) < units(b.node); });
        for (size_t i = 0; i < links.size(); ++i) {
            if (i + 1 == links.size() || !same(links[i + 1], links[i]))
                games.insert(games.cend(), links[i].node.toString(), headings[links[i].heading].gameId);
        }
        return games;
    };
    QList<QString> nodes;  // the pattern's captures, which the links view
    const auto byPattern = [&] {
        links.clear();
        current = 0;
        keyed = true;
        for (auto it = lotLink.globalMatch(html, headings.first().position); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            nodes.append(m.captured(1));
            link(m.capturedStart(0), nodes.last());
        }
        return mapped();
    };
    // The links by hand; where \d might meet a digit of another script, or the text is one no
    // pattern matches in, the pattern itself.
    if (!valid)
        return byPattern();
    qsizetype pos = headings.first().position;
    for (qsizetype at = TextScan::indexOfCI(page, u"/lots/", pos); at >= 0;
         at = TextScan::indexOfCI(page, u"/lots/", pos)) {
        const qsizetype digits = at + 6;
        qsizetype end = digits;
        while (end < page.size() && page[end] >= u'0' && page[end] <= u'9')
            ++end;
        if (end < page.size() && page[end].unicode() >= 0x80)
            return byPattern();
        if (end > digits && end < page.size() && page[end] == u'/') {
            link(at, page.sliced(digits, end - digits));
            pos = end + 1;  // matches do not overlap
        } else {
            pos = at + 1;
        }
    }
    return mapped();
}

QCoro::Task<> FunPayLiveAPI::learnRaiseGroups()
{
    if (!m_raiseGroups.isEmpty())
        co_return;
    const QString profile = co_await get(QStringLiteral("/users/") + QString::number(m_userId) + QStringLiteral("/"));
    co_await readLots(profile);
    if (!m_raiseGroups.isEmpty())
        co_return;
    const QMap<QString, QString> games = co_await readPage(QStringLiteral("/"), &parseHomeGames);
    QList<RaiseGroup> groups;
    for (const QString& node : std::as_const(m_categoryNodes)) {
        const auto game = games.constFind(node);
        if (game == games.constEnd())
            continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const RaiseGroup& g) { return g.gameId == *game; });
        if (group == groups.end())
            groups.append({*game, {node}});
        else
            group->nodes.append(node);
    }
    m_raiseGroups = groups;
}

QCoro::Task<QStringList> FunPayLiveAPI::raiseGroup(RaiseGroup group)
{
    static const QRegularExpression modalValue(QStringLiteral(R"re(value="(\d+)")re"), HTML::defaultOptions());
    static const QRegularExpression rawMsg(QStringLiteral(R"re("msg"\s*:\s*"([^"]*)")re"), HTML::defaultOptions());

    QStringList messages;
    QList<QPair<QString, QString>> pairs{
        {QStringLiteral("game_id"), group.gameId},
        {QStringLiteral("node_id"), group.nodes.isEmpty() ? QString() : group.nodes.first()}};
    for (const QString& node : std::as_const(group.nodes))
        pairs.append({QStringLiteral("node_ids[]"), node});
    const QString answer = co_await postForm(QStringLiteral("/lots/raise"), encode(pairs));

    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8());
    if (!doc.isObject())
        co_return messages;
    const QJsonObject object = doc.object();
    const QJsonValue msg = object.value(QStringLiteral("msg"));
    if (msg.isString() && !msg.toString().isEmpty())
        messages.append(msg.toString());
    if (object.contains(QStringLiteral("modal"))) {
        const QJsonValue modal = object.value(QStringLiteral("modal"));
        QStringList ids;
        for (const QStringList& m : HTML::all(modal.isString() ? modal.toString() : QString(), modalValue))
            ids.append(m[1]);
        if (!ids.isEmpty()) {
            QList<QPair<QString, QString>> again{{QStringLiteral("game_id"), group.gameId},
                                                 {QStringLiteral("node_id"), ids.first()}};
            for (const QString& id : std::as_const(ids))
                again.append({QStringLiteral("node_ids[]"), id});
            const QString second = co_await postForm(QStringLiteral("/lots/raise"), encode(again));
            if (const auto text = HTML::first(second, rawMsg))
                messages.append(*text);
        }
    }
    co_return messages;
}

QCoro::Task<QStringList> FunPayLiveAPI::raiseAll()
{
    co_await learnRaiseGroups();
    QStringList messages;
    // A copy: a profile read during the pauses may replace the groups.
    const QList<RaiseGroup> groups = m_raiseGroups;
    for (const RaiseGroup& group : groups) {
        messages.append(co_await raiseGroup(group));
        co_await Clock::current().sleep(std::chrono::milliseconds(1200));
    }
    co_return messages;
}

QCoro::Task<QStringList> FunPayLiveAPI::raiseGame(QStringList nodes)
{
    co_await learnRaiseGroups();
    // The marketplace raises a game with all its categories at once: the group that holds one of
    // the game's categories is the game's. One group is posted, so no pause follows it.
    const QList<RaiseGroup> groups = m_raiseGroups;
    const auto group = std::find_if(groups.cbegin(), groups.cend(), [&](const RaiseGroup& candidate) {
        return std::any_of(nodes.cbegin(), nodes.cend(),
                           [&](const QString& node) { return !node.isEmpty() && candidate.nodes.contains(node); });
    });
    if (group == groups.cend())
        throw FunPayError::parse(QStringLiteral("раздел не найден среди лотов на FunPay"));
    co_return co_await raiseGroup(*group);
}
