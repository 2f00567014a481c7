/*
 * Keeps one seller's account in memory (dialogs, lots, orders) and answers a FakeMarketplace's
 * requests from it. The constructor fills in sample data unless told not to, then registers
 * handlers that read the lists afresh for every request. GET handlers render the current state as
 * HTML or JSON. POST handlers check the golden_key cookie, change the same lists and answer in
 * JSON, so the next page shows the result. Tests move the shop on from the other side through
 * payOrder, buyerWrites and endSession. The handlers capture this, so the object must stay alive
 * and in place while the server can still call them.
 */
#include "FakeMarketplaceSeller.h"

#include "common/Clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>

namespace {

// Qt escapes the ampersand, both angle brackets and the double quote but leaves the apostrophe
// alone. The offer form needs that one escaped as well and uses phpEscaped instead.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

QString money(qint64 value)
{
    // Thousands with a no-break space, as the marketplace prints prices.
    QString digits = QString::number(value);
    // Works from the right, so an inserted space never shifts a position still to be visited.
    // 1234567 gets its spaces at 4 and then 1; 329 starts at 0 and gets none, because i > 0 keeps
    // a separator from leading the number.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x00A0));
    return digits;
}

// Times on the pages follow the program's clock, so a test that moves virtual time moves them too.
// The conversion makes them the same whatever zone the machine runs in.
QDateTime moscowNow()
{
    return Clock::current().now().toTimeZone(QTimeZone("Europe/Moscow"));
}

}  // namespace

FakeMarketplaceSeller::FakeMarketplaceSeller(FakeMarketplace& server, bool empty)
{
    // An empty seller skips only the sample data; the routes are installed either way and the
    // pages then show empty lists.
    if (!empty) {
        const QString today = moscowNow().toString(QStringLiteral("HH:mm"));
        // The three dialogs cover different states. The first is seen up to 4012 while its last
        // message is 4015, so it shows as unread. The second is seen to its end. The third holds a
        // notice with author 0 and has no automatic reply, so writing to it brings no answer.
        // Message ids must rise within a dialog, because the last entry is taken as the newest.
        dialogs = {
            {QStringLiteral("90211873"), QStringLiteral("Kirill_PRO"), 5502211, 4012, today,
                {{4007, 0, {}, QStringLiteral("Покупатель Kirill_PRO оплатил заказ #KD7QX2M4. Genshin Impact, Аккаунты"),
                     QStringLiteral("12.05.2024 10:20:11")},
                    {4010, 5502211, QStringLiteral("Kirill_PRO"), QStringLiteral("Здравствуйте! Когда будет выдача?"),
                        QStringLiteral("12.05.2024 10:21:40")},
                    {4012, 7401337, QStringLiteral("TarvelloSeller"), QStringLiteral("Добрый день, уже отправляю данные."),
                        QStringLiteral("12.05.2024 10:23:02")},
                    {4015, 5502211, QStringLiteral("Kirill_PRO"), QStringLiteral("Спасибо, всё пришло & работает <3"),
                        QStringLiteral("12.05.2024 10:31:55")}},
                QStringLiteral("Спасибо, посмотрю и отвечу!")},
            {QStringLiteral("90377420"), QStringLiteral("мария смирнова"), 6120345, 3311, QStringLiteral("11.05.24"),
                {{3300, 6120345, QStringLiteral("мария смирнова"), QStringLiteral("Есть ли скидка на 5 штук?"),
                     QStringLiteral("11.05.2024 18:02:00")},
                    {3311, 7401337, QStringLiteral("TarvelloSeller"), QStringLiteral("Да, при заказе от 5 штук — 10%."),
                        QStringLiteral("11.05.2024 18:05:30")}},
                QStringLiteral("Хорошо, тогда оформлю заказ.")},
            {QStringLiteral("1"), QStringLiteral("FunPay"), 0, 1, QStringLiteral("03.05.24"),
                {{1, 0, {}, QStringLiteral("Добро пожаловать на FunPay! Правила площадки доступны в разделе помощи."),
                    QStringLiteral("03.05.2024 09:00:00")}},
                {}},
        };
        // Two games with two categories each, so grouping by game and by category both have
        // something to do. The third lot is inactive with nothing in stock, and two of the four
        // have automatic delivery. Lots of one category stand next to each other, which
        // profilePage relies on.
        lots = {
            {QStringLiteral("31337001"), QStringLiteral("696"), QStringLiteral("Genshin Impact"), QStringLiteral("41"),
                QStringLiteral("Аккаунты"), QStringLiteral("AR 58, 12 пятизвёздочных, Фурина C2"), 1500, 1, true, false},
            {QStringLiteral("31337002"), QStringLiteral("697"), QStringLiteral("Genshin Impact"), QStringLiteral("41"),
                QStringLiteral("Кристаллы"), QStringLiteral("Благословение полой луны — моментально"), 329, 48, true, true},
            {QStringLiteral("31337003"), QStringLiteral("1142"), QStringLiteral("Steam"), QStringLiteral("77"),
                QStringLiteral("Ключи"), QStringLiteral("Случайный ключ Steam «Премиум» — выдача автоматически"), 99, 0, false,
                true},
            {QStringLiteral("31337004"), QStringLiteral("1143"), QStringLiteral("Steam"), QStringLiteral("77"),
                QStringLiteral("Пополнение"), QStringLiteral("Пополнение баланса Steam, курс 1:1"), 1090, 999, true, false},
        };
        // One order in each status, newest first. Only the paid one can still be completed or
        // refunded through orderAction, and it is the order named in the first dialog's payment
        // notice.
        orders = {
            {QStringLiteral("KD7QX2M4"), QStringLiteral("AR 58, 12 пятизвёздочных, Фурина C2"),
                QStringLiteral("Genshin Impact, Аккаунты"), 1500, QStringLiteral("Kirill_PRO"), QStringLiteral("paid"),
                QStringLiteral("сегодня, 10:20")},
            {QStringLiteral("PL3N8VZ1"), QStringLiteral("Благословение полой луны — моментально"),
                QStringLiteral("Genshin Impact, Кристаллы"), 329, QStringLiteral("мария смирнова"),
                QStringLiteral("completed"), QStringLiteral("11 мая, 18:10")},
            {QStringLiteral("R9TT0C5B"), QStringLiteral("Пополнение баланса Steam, курс 1:1"),
                QStringLiteral("Steam, Пополнение"), 1090, QStringLiteral("denis_k"), QStringLiteral("refunded"),
                QStringLiteral("3 мая, 12:00")},
        };
    }
    // Tests may change the lists after this call, since handlers look at them when a request
    // arrives. userId is different: the profile route's path is built from it here.
    install(server);
}

// The date, one space, then the time: messageHtml cuts the short time out of this text at that
// space, so the format can't change in one place only.
QString FakeMarketplaceSeller::nowTitle() const
{
    return moscowNow().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// An empty key signs nobody in. Without that test a request that carries no cookie would compare
// equal to an empty key and pass as the seller.
bool FakeMarketplaceSeller::signedIn(const FakeRequest& request) const
{
    return !key.isEmpty() && request.cookie(QStringLiteral("golden_key")) == key;
}

// Returns a pointer into the list itself, so callers can change the dialog, or null for an unknown
// node. Adding or removing dialogs can invalidate it, so it must not be kept across such a change.
FakeMarketplaceSeller::Dialog* FakeMarketplaceSeller::dialog(const QString& node)
{
    for (Dialog& d : dialogs) {
        if (d.node == node)
            return &d;
    }
    return nullptr;
}

void FakeMarketplaceSeller::addMessage(Dialog& d, qint64 author, const QString& name, const QString& text)
{
    // Ids are unique across all dialogs, not just within one. With the sample data the highest id
    // is 4015, so a new message in the second dialog becomes 4016 although that dialog ended at
    // 3311. Clients ask for messages after an id they know, which works only while ids grow.
    qint64 next = 1;
    // Reading through as_const keeps this loop from detaching the list. The reference d points
    // into that list and would otherwise be left on the old copy if the data were shared.
    for (const Dialog& any : std::as_const(dialogs)) {
        for (const Message& m : any.messages)
            next = std::max(next, m.id + 1);
    }
    d.messages.append({next, author, name, text, nowTitle()});
    d.timeText = moscowNow().toString(QStringLiteral("HH:mm"));
    // Writing in a dialog counts as having read it, so the seller's own message never leaves it
    // unread. A message from the buyer or a notice leaves seenId behind, and chatPage then marks
    // the dialog.
    if (author == userId)
        d.seenId = next;
}

// ---- pages ----

QString FakeMarketplaceSeller::homePage(bool signedIn) const
{
    // The JSON sits inside a double-quoted attribute, so its own quotes must be entities or the
    // attribute would end at the first one. A visitor who isn't signed in gets userId 0 but still
    // receives the csrf token.
    const QString appData = QStringLiteral("{&quot;locale&quot;:&quot;ru&quot;,&quot;csrf-token&quot;:&quot;%1&quot;,"
                                           "&quot;userId&quot;:%2,&quot;webpush&quot;:{&quot;app&quot;:&quot;1&quot;}}")
                                .arg(esc(csrf))
                                .arg(signedIn ? userId : 0);
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Игровые ценности — FunPay</title>\n"
        "<script src=\"/cdn-cgi/challenge-platform/scripts/jsd/main.js\"></script>\n</head>\n"
        "<body data-app-data=\"%1\">\n<div class=\"wrapper\">\n<header>\n<nav class=\"navbar\">\n")
                       .arg(appData);
    if (signedIn) {
        page += signedInHeader();
    } else {
        page += QStringLiteral("<a href=\"/account/login\" class=\"menu-item-login\">Войти</a>\n");
    }
    page += QStringLiteral("</nav>\n</header>\n<div class=\"content\">\n<div class=\"promo-game-list\">\n");
    // Games with their categories, as the front page lists them.
    QList<QString> gameIds;
    // Collects each game once, in the order its first lot appears: 41 and then 77 for the sample
    // lots. The page is then built game by game, even if the lots of a game are scattered through
    // the list.
    for (const Lot& lot : lots) {
        if (!gameIds.contains(lot.gameId))
            gameIds.append(lot.gameId);
    }
    for (const QString& gameId : gameIds) {
        QString title;
        QString links;
        for (const Lot& lot : lots) {
            if (lot.gameId != gameId)
                continue;
            title = lot.game;
            const QString link = QStringLiteral("<li><a href=\"https://funpay.com/lots/%1/\">%2</a></li>")
                                     .arg(lot.node, esc(lot.category));
            // Several lots can share a category, which must be listed once. The whole link is
            // compared, so two categories are the same only if both node and name agree.
            if (!links.contains(link))
                links += link;
        }
        // The game's title leads to its first category. That node is cut back out of the finished
        // links: split at slashes, the first link has the scheme in part 0, nothing in part 1, the
        // host in part 2, "lots" in part 3 and the node, such as 696, in part 4.
        page += QStringLiteral("<div class=\"promo-game-item\">\n<div class=\"game-title\" data-id=\"%1\">"
                               "<a href=\"https://funpay.com/lots/%2/\">%3</a></div>\n<ul class=\"list-inline\">%4</ul>\n</div>\n")
                    .arg(gameId, lots.isEmpty() ? QString() : links.section(u'/', 4, 4), esc(title), links);
    }
    page += QStringLiteral("</div>\n</div>\n</div>\n</body>\n</html>\n");
    return page;
}

// Shared by the home page and the chat page. Balance and rating are ready-made texts that are only
// escaped here, so whoever sets them chooses the number format.
QString FakeMarketplaceSeller::signedInHeader() const
{
    return QStringLiteral(
               "<div class=\"user-link dropdown-toggle\"><img class=\"avatar-photo\" src=\"/img/layout/avatar.png\" "
               "alt=\"\"><div class=\"user-link-name\">%1</div></div>\n"
               "<a class=\"menu-item-balance\" href=\"/account/balance\"><span class=\"badge "
               "badge-balance\">%2</span></a>\n"
               "<div class=\"rating-mini\"><span class=\"rating-mini-count\">%3</span></div>\n")
        .arg(esc(userName), esc(balanceText), esc(ratingText));
}

QString FakeMarketplaceSeller::chatPage() const
{
    // Every page of the signed-in seller carries the site's header, balance included.
    QString page =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Сообщения — "
            "FunPay</title></head>\n"
            "<body data-app-data=\"{&quot;userId&quot;:%1}\">\n<header>\n<nav class=\"navbar\">\n%2</nav>\n</header>\n"
            "<div class=\"chat-contacts\">\n<div class=\"contact-list custom-scroll\" data-activity=\"\">\n")
            .arg(userId)
            .arg(signedInHeader());
    for (const Dialog& d : dialogs) {
        // A dialog without messages reports 0 as its last id and an empty preview, so it can't
        // count as unread.
        const qint64 last = d.messages.isEmpty() ? 0 : d.messages.last().id;
        const QString preview = d.messages.isEmpty() ? QString() : d.messages.last().text;
        // The unread class depends on seenId being below the last message id: 4012 against 4015
        // sets it, 3311 against 3311 does not. Name, preview and time go in with a single arg
        // call, so a message that happens to contain "%7" is not mistaken for a placeholder.
        page += QStringLiteral(
            "<a href=\"https://funpay.com/chat/?node=%1\" class=\"contact-item%2\" data-id=\"%1\" data-node-msg=\"%3\" "
            "data-user-msg=\"%4\">\n<div class=\"contact-item-photo\"><div class=\"avatar-photo\" "
            "style=\"background-image: url(/img/layout/avatar.png);\"></div></div>\n"
            "<div class=\"media-user-name\">%5</div>\n<div class=\"contact-item-message\">%6</div>\n"
            "<div class=\"contact-item-time\">%7</div>\n</a>\n")
                    .arg(d.node, d.seenId < last ? QStringLiteral(" unread") : QString())
                    .arg(last)
                    .arg(d.seenId)
                    .arg(esc(d.name), esc(preview), esc(d.timeText));
    }
    page += QStringLiteral("</div>\n</div>\n</body>\n</html>\n");
    return page;
}

QString FakeMarketplaceSeller::messageHtml(const Message& m)
{
    // Author 0 stands for the marketplace itself. Such a message gets a notice label where others
    // have a link to the author's profile, and its authorName is not used.
    QString head = m.author != 0
        ? QStringLiteral("<a href=\"https://funpay.com/users/%1/\" class=\"chat-msg-author-link\">%2</a>")
              .arg(m.author)
              .arg(esc(m.authorName))
        : QStringLiteral("<div class=\"chat-msg-author-label label label-success\">оповещение</div>");
    // The full date goes into the title and only hours and minutes are shown: "12.05.2024
    // 10:20:11" gives "10:20". Line breaks become br tags after escaping; in the other order the
    // tags themselves would be escaped and appear as text. The message text goes in with the last
    // arg call, so percent signs in it stay as written.
    return QStringLiteral(
        "<div class=\"chat-msg-item\" id=\"message-%1\"><div class=\"chat-message\"><div class=\"chat-msg-head\">%2 "
        "<div class=\"chat-msg-date\" title=\"%3\">%4</div></div><div class=\"chat-msg-body\">"
        "<div class=\"chat-msg-text\">%5</div></div></div></div>")
        .arg(m.id)
        .arg(head, esc(m.dateTitle), esc(m.dateTitle.section(u' ', 1, 1).left(5)),
            esc(m.text).replace(u'\n', QStringLiteral("<br>")));
}

// Gives the messages older than an id, the id itself excluded, oldest first. For node 90211873 and
// before 4012 these are 4007 and 4010. An unknown node gets an answer of the same shape with no
// messages.
QByteArray FakeMarketplaceSeller::historyJson(const QString& node, qint64 before) const
{
    QJsonArray messages;
    for (const Dialog& d : dialogs) {
        if (d.node != node)
            continue;
        QList<Message> older;
        for (const Message& m : d.messages) {
            if (m.id < before)
                older.append(m);
        }
        // Keeps the 50 newest of the older messages, so a client can page backwards by asking
        // again with the smallest id it got. With 60 candidates the first 10 are dropped; with
        // fewer than 50 the max holds the start at 0 and all are sent.
        for (const Message& m : older.mid(std::max<qsizetype>(0, older.size() - 50))) {
            messages.append(QJsonObject{{QStringLiteral("id"), m.id},
                {QStringLiteral("author"), m.author},
                {QStringLiteral("html"), messageHtml(m)}});
        }
    }
    const QJsonObject chat{{QStringLiteral("node"), QJsonObject{{QStringLiteral("id"), node}, {QStringLiteral("silent"), false}}},
        {QStringLiteral("messages"), messages}};
    return QJsonDocument(QJsonObject{{QStringLiteral("chat"), chat}}).toJson(QJsonDocument::Compact);
}

// Needs no sign-in: the route serves it to anyone. Inactive lots are listed too, told apart only
// by a class.
QString FakeMarketplaceSeller::profilePage() const
{
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Пользователь %1 — FunPay</title></head>\n"
        "<body data-app-data=\"{&quot;userId&quot;:%2}\">\n<div class=\"profile-header\"><h1 class=\"mb40\">"
        "<span class=\"mr4\">%1</span></h1></div>\n<div class=\"mb20\">\n")
                       .arg(esc(userName))
                       .arg(userId);
    // The category whose block is currently open, empty before the first. A block is opened
    // whenever the node differs from the previous lot's, so lots of one category must be adjacent
    // or it would be listed twice.
    QString node;
    for (const Lot& lot : lots) {
        if (lot.node != node) {
            if (!node.isEmpty())
                page += QStringLiteral("</div>\n</div>\n");
            node = lot.node;
            page += QStringLiteral(
                "<div class=\"offer-list-title-container\" data-game-id=\"%1\">\n<div class=\"offer-list-title\">\n"
                "<h3><a href=\"https://funpay.com/lots/%2/\">%3</a></h3>\n<div class=\"text-muted\">%4</div>\n</div>\n</div>\n"
                "<div class=\"offer\">\n<div class=\"offer-tc-container\">\n")
                        .arg(lot.gameId, lot.node, esc(lot.game), esc(lot.category));
        }
        QString classes = QStringLiteral("tc-item");
        if (!lot.active)
            classes += QStringLiteral(" warning");
        // The price appears in two forms: data-s holds the bare number, such as 1090, and the
        // visible text holds it with a no-break space between thousands. The amount exists only in
        // the spaced form.
        page += QStringLiteral(
            "<a href=\"https://funpay.com/lots/offer?id=%1\" class=\"%2\">\n<div class=\"tc-desc\">"
            "<div class=\"tc-desc-text\">%3</div></div>\n%4<div class=\"tc-amount\">%5</div>\n"
            "<div class=\"tc-price\" data-s=\"%6\"><div>%7 <span class=\"unit\">₽</span></div></div>\n</a>\n")
                    .arg(lot.id, classes, esc(lot.title),
                        lot.autoDelivery ? QStringLiteral("<i class=\"auto-dlv-icon\"></i>") : QString())
                    .arg(money(lot.amount))
                    .arg(lot.price)
                    .arg(money(lot.price));
    }
    // Closes the last open block, which no later lot would close. Without lots nothing was opened,
    // so nothing is closed.
    if (!node.isEmpty())
        page += QStringLiteral("</div>\n</div>\n");
    page += QStringLiteral("</div>\n</body>\n</html>\n");
    return page;
}

namespace {

// As PHP's htmlspecialchars with ENT_QUOTES writes a value into a page: the apostrophe becomes
// the numeric "&#039;", which a reader that knows only a few named entities gets wrong.
QString phpEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // One pass over the source characters, so the ampersands of entities already written are not
    // escaped again. Surrogate halves fall through to the default and stay paired.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#039;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

// Builds the page and the expected submission together, so the edit page a client reads and the
// values offerSave compares against can't drift apart. Both are computed from the lot's current
// state on every call.
FakeMarketplaceSeller::OfferForm FakeMarketplaceSeller::offerForm(const Lot& lot) const
{
    // Each control is written as the marketplace's template writes it and listed with the value a
    // browser sends for it when nobody touches the form.
    OfferForm form;
    // An empty name puts a control on the page without an expected value. That is used for the
    // search box, cc-option-1 and the submit button, and offerSave does not look at such fields.
    const auto control = [&form](const QString& html, const QString& name, const QString& posted) {
        form.html += html + u'\n';
        if (!name.isEmpty())
            form.posted.append({name, posted});
    };
    // The default text mixes an apostrophe, double quotes, a tag, an ampersand and line breaks, so
    // a client that decodes entities or line ends wrongly is caught when it saves. A test can set
    // its own text per lot id in descriptions.
    const QString description =
        descriptions.contains(lot.id)
            ? descriptions.value(lot.id)
            : lot.title + QStringLiteral(
                              "\n\nВыдача сразу после оплаты, it's \"instant\".\n<b>Гарантия</b> & поддержка — 24/7.");
    const QString enSummary = QStringLiteral("Seller's choice: \"%1\"").arg(lot.id);
    // This pair and the next are the same text twice: as markup with named and numeric entities,
    // and as a parser decodes it. Change one and the other must follow, or offerSave refuses a
    // correct client.
    const QString paymentHtml =
        QStringLiteral("Спасибо за покупку&hellip; Код придёт в чат &#8212; ждите&nbsp;5&nbsp;мин.");
    const QString paymentText =
        QStringLiteral("Спасибо за покупку\u2026 Код придёт в чат \u2014 ждите\u00A05\u00A0мин.");
    // Covers a hexadecimal, a named and a decimal reference. The last, 128293, is U+1F525, which
    // lies beyond 16 bits and needs a surrogate pair in a QString.
    const QString noteHtml = QStringLiteral("скидка &#x27;5%&#x27; &amp; бонус &#128293;");
    const QString noteText = QStringLiteral("скидка '5%' & бонус \U0001F525");
    // A parser reads every line break as LF; a browser posts each as CR LF.
    QString crlfDescription = description;
    // Every kind of line break is first reduced to LF, pairs before lone CRs so that a pair
    // doesn't become two breaks. Only then is each LF widened. Starting from CR LF text and
    // widening directly would give CR CR LF.
    crlfDescription.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    crlfDescription.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));

    form.html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Редактирование "
        "предложения</title></head>\n"
        "<body>\n<form action=\"https://funpay.com/lots/offerSave\" method=\"post\" class=\"form-offer-editor\">\n");
    // The page leaves the token's value empty, yet a save must carry it. The client has to take it
    // from elsewhere, such as the app data of the home page.
    control(QStringLiteral("<input type=\"hidden\" name=\"csrf_token\" value=\"\">"), QStringLiteral("csrf_token"),
            csrf);
    control(QStringLiteral("<input type=\"hidden\" name=\"offer_id\" value=\"%1\">").arg(lot.id),
            QStringLiteral("offer_id"), lot.id);
    control(QStringLiteral("<input type=\"hidden\" name=\"node_id\" value=\"%1\">").arg(lot.node),
            QStringLiteral("node_id"), lot.node);
    // Empty fields are still expected in the submission. Leaving one out is not the same as
    // sending it empty, and offerSave refuses the former.
    control(QStringLiteral("<input type=\"hidden\" name=\"location\" value=\"\">"), QStringLiteral("location"),
            QString());
    control(QStringLiteral("<input type=\"hidden\" name=\"deleted\" value=\"\">"), QStringLiteral("deleted"),
            QString());
    control(
        QStringLiteral("<input type=\"text\" class=\"form-control\" name=\"query\" value=\"\" placeholder=\"Поиск\">"),
        {}, {});
    control(QStringLiteral("<input type=\"text\" class=\"form-control\" name=\"fields[summary][ru]\" value=\"%1\">")
                .arg(phpEscaped(lot.title)),
            QStringLiteral("fields[summary][ru]"), lot.title);
    control(QStringLiteral("<input type=\"text\" class=\"form-control\" name=\"fields[summary][en]\" value=\"%1\">")
                .arg(phpEscaped(enSummary)),
            QStringLiteral("fields[summary][en]"), enSummary);
    // Price and amount are plain digits here, without the spaces that money adds, because
    // offerSave reads them back with toLongLong.
    control(QStringLiteral("<input type=\"text\" class=\"form-control\" name=\"price\" value=\"%1\">").arg(lot.price),
            QStringLiteral("price"), QString::number(lot.price));
    control(QStringLiteral("<input type=\"text\" class=\"form-control\" name=\"amount\" value=\"%1\">").arg(lot.amount),
            QStringLiteral("amount"), QString::number(lot.amount));
    // The box has no value attribute, so when ticked it sends "on", the only text offerSave takes
    // as active. In this form's list an unticked box appears with an empty value rather than being
    // left out.
    control(QStringLiteral("<input type=\"checkbox\" name=\"active\"%1>")
                .arg(lot.active ? QStringLiteral(" checked") : QString()),
            QStringLiteral("active"), lot.active ? QStringLiteral("on") : QString());
    control(QStringLiteral("<input type=\"checkbox\" name=\"deactivate_after_sale\">"),
            QStringLiteral("deactivate_after_sale"), QString());
    // Unlike the box for active, this one names its value, so ticked means "1" and not "on".
    control(QStringLiteral("<input type=\"checkbox\" name=\"auto_delivery\" value=\"1\"%1>")
                .arg(lot.autoDelivery ? QStringLiteral(" checked") : QString()),
            QStringLiteral("auto_delivery"), lot.autoDelivery ? QStringLiteral("1") : QString());
    // The note and the payment message go into the page unescaped because they are already markup;
    // escaping them again would turn their entities into visible text.
    control(QStringLiteral("<input type=\"hidden\" name=\"fields[note]\" value=\"%1\">").arg(noteHtml),
            QStringLiteral("fields[note]"), noteText);
    control(QStringLiteral("<input type=\"text\" class=\"hidden\" name=\"cc-option-1\" value=\"x\">"), {}, {});
    // The template puts a line break after the opening tag; HTML drops exactly that one.
    control(QStringLiteral("<textarea class=\"form-control\" name=\"fields[desc][ru]\" rows=\"7\">\n%1</textarea>")
                .arg(phpEscaped(description)),
            QStringLiteral("fields[desc][ru]"), crlfDescription);
    control(QStringLiteral("<textarea class=\"form-control\" name=\"fields[payment_msg][ru]\">%1</textarea>")
                .arg(paymentHtml),
            QStringLiteral("fields[payment_msg][ru]"), paymentText);
    // Must name the option that is marked selected below; both follow autoDelivery. The empty
    // first option is never the selected one.
    const QString method = lot.autoDelivery ? QStringLiteral("auto") : QStringLiteral("manual");
    control(QStringLiteral(
                "<select name=\"fields[method]\" class=\"form-control\"><option value=\"\">Способ</option>"
                "<option value=\"auto\"%1>Автоматически</option><option value=\"manual\"%2>Вручную</option></select>")
                .arg(lot.autoDelivery ? QStringLiteral(" selected") : QString(),
                     lot.autoDelivery ? QString() : QStringLiteral(" selected")),
            QStringLiteral("fields[method]"), method);
    // The selected option is not the first and is marked with the long form of the attribute, so a
    // client that takes the first option or looks only for the bare word sends "eu" and is
    // refused.
    control(QStringLiteral("<select name=\"fields[server]\" class=\"form-control\"><option value=\"eu\">Европа</option>"
                           "<option value=\"ru\" selected=\"selected\">Россия</option></select>"),
            QStringLiteral("fields[server]"), QStringLiteral("ru"));
    control(QStringLiteral("<button type=\"submit\" class=\"btn btn-primary\">Сохранить</button>"), {}, {});
    form.html += QStringLiteral("</form>\n</body>\n</html>\n");
    return form;
}

// An unknown offer gets an ordinary page without a form, not an error status, so a client must
// notice the missing form itself.
QString FakeMarketplaceSeller::offerEditPage(const QString& offerId) const
{
    for (const Lot& lot : lots) {
        if (lot.id == offerId)
            return offerForm(lot).html;
    }
    return QStringLiteral("<html><body><div class=\"alert\">Предложение не найдено</div></body></html>");
}

// Lets a test compare a client's save with the untouched form. The values follow the lot as it is
// now, so the list has to be fetched before a save that changes the lot. Unknown offers give an
// empty list.
QList<QPair<QString, QString>> FakeMarketplaceSeller::offerFormAsPosted(const QString& offerId) const
{
    for (const Lot& lot : lots) {
        if (lot.id == offerId)
            return offerForm(lot).posted;
    }
    return {};
}

QString FakeMarketplaceSeller::tradePage(const QString& state) const
{
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Мои продажи — FunPay</title></head>\n"
        "<body data-app-data=\"{&quot;userId&quot;:%1}\">\n<div class=\"orders-list\">\n<div class=\"tc table-hover\">\n")
                       .arg(userId);
    for (const Order& o : orders) {
        // An empty state lists every order; otherwise only orders with exactly that status are
        // shown, and an unknown state gives an empty list.
        if (!state.isEmpty() && o.status != state)
            continue;
        // The status is shown by row class and by word, and the two choices must stay in step.
        // Whatever is neither paid nor refunded looks like a closed order.
        const QString klass = o.status == u"paid"       ? QStringLiteral("tc-item info")
            : o.status == u"refunded"                  ? QStringLiteral("tc-item warning")
                                                       : QStringLiteral("tc-item");
        const QString word = o.status == u"paid"        ? QStringLiteral("Оплачен")
            : o.status == u"refunded"                  ? QStringLiteral("Возврат")
                                                       : QStringLiteral("Закрыт");
        page += QStringLiteral(
            "<a href=\"/orders/%1/\" class=\"%2\">\n<div class=\"tc-date\"><div class=\"tc-date-time\">%3</div>"
            "<div class=\"tc-date-left\">назад</div></div>\n<div class=\"tc-order\">#%1</div>\n"
            "<div class=\"order-desc\"><div>%4</div><div class=\"text-muted\">%5</div></div>\n"
            "<div class=\"tc-user\"><div class=\"media media-user\"><div class=\"media-body\"><div class=\"media-user-name\">"
            "<span class=\"pseudo-a\" data-href=\"https://funpay.com/users/1/\">%6</span></div></div></div></div>\n"
            "<div class=\"tc-status text-primary\">%7</div>\n"
            "<div class=\"tc-price text-nowrap tc-seller-sum\">%8 <span class=\"unit\">₽</span></div>\n</a>\n")
                    .arg(o.code, klass, esc(o.dateText), esc(o.title), esc(o.detail), esc(o.buyer), word)
                    .arg(money(o.price));
    }
    page += QStringLiteral("</div>\n</div>\n</body>\n</html>\n");
    return page;
}

// ---- actions ----

FakeResponse FakeMarketplaceSeller::runner(const FakeRequest& request)
{
    // The session is checked before the token, and the two fail differently: an unknown visitor
    // gets a bare 403, a wrong token gets status 200 with an error in the JSON.
    if (!signedIn(request))
        return FakeResponse::empty(403);
    if (request.formValue(QStringLiteral("csrf_token")) != csrf)
        return FakeResponse::json(QByteArray(R"({"error":1,"msg":"Обновите страницу и повторите попытку."})"));
    QJsonObject answer;
    const QJsonDocument requestDoc = QJsonDocument::fromJson(request.formValue(QStringLiteral("request")).toUtf8());
    // Sending is optional. When the request field is missing, isn't a JSON object or names another
    // action, the call is a plain poll, answered with false as its response and the requested
    // objects.
    if (requestDoc.isObject() && requestDoc.object().value(QStringLiteral("action")).toString() == u"chat_message") {
        const QJsonObject data = requestDoc.object().value(QStringLiteral("data")).toObject();
        Dialog* d = dialog(data.value(QStringLiteral("node")).toString());
        const QString content = data.value(QStringLiteral("content")).toString();
        // An unknown dialog or a text of nothing but white space is refused and leaves no message
        // behind. The objects below are answered all the same.
        if (!d || content.trimmed().isEmpty()) {
            answer.insert(QStringLiteral("response"),
                QJsonObject{{QStringLiteral("error"), QStringLiteral("Сообщение не отправлено.")}});
        } else {
            addMessage(*d, userId, userName, content);
            if (!d->autoReply.isEmpty()) {
                const QString node = d->node;
                // Holds the node's id rather than the pointer, because the dialog list may change
                // before a delayed reply runs. The dialog is looked up again then, and the reply
                // is dropped if it is gone. The reply text is also read at that moment.
                const auto reply = [this, node] {
                    if (Dialog* target = dialog(node))
                        addMessage(*target, target->buyerId, target->name, target->autoReply);
                };
                // Without a delay the reply is stored before the objects below are gathered, so
                // one answer can bring back both the sent message and the reply. With a delay it
                // takes real milliseconds and a running event loop, and the seller must still
                // exist when the timer fires.
                if (replyDelayMs > 0)
                    QTimer::singleShot(replyDelayMs, reply);
                else
                    reply();
            }
            answer.insert(QStringLiteral("response"), QJsonObject{{QStringLiteral("error"), QJsonValue::Null}});
        }
    } else {
        answer.insert(QStringLiteral("response"), false);
    }
    // Gathered after the sending above, so a client that sends and polls in one request finds its
    // own message in the answer.
    QJsonArray objectsOut;
    for (const QJsonValue& value : QJsonDocument::fromJson(request.formValue(QStringLiteral("objects")).toUtf8()).array()) {
        const QJsonObject object = value.toObject();
        if (object.value(QStringLiteral("type")).toString() != u"chat_node")
            continue;
        const QString node = object.value(QStringLiteral("id")).toString();
        // The client names the last id it has and gets only what is newer: 4012 in the first
        // dialog brings 4015. A missing value reads as 0 and brings the whole dialog. Fetching
        // does not touch seenId, so an unread dialog stays unread.
        const qint64 last = object.value(QStringLiteral("data")).toObject().value(QStringLiteral("last_message")).toInteger();
        QJsonArray messages;
        if (Dialog* d = dialog(node)) {
            for (const Message& m : d->messages) {
                if (m.id > last)
                    messages.append(QJsonObject{{QStringLiteral("id"), m.id},
                        {QStringLiteral("author"), m.author},
                        {QStringLiteral("html"), messageHtml(m)}});
            }
        }
        // Each requested chat gets an entry, even when the dialog is unknown or nothing is new;
        // the message list is then empty. The tag is the same every time, so it tells a client
        // nothing about changes.
        objectsOut.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("chat_node")},
            {QStringLiteral("id"), node},
            {QStringLiteral("tag"), QStringLiteral("1f2e3d4c")},
            {QStringLiteral("data"),
                QJsonObject{{QStringLiteral("node"), QJsonObject{{QStringLiteral("id"), node}}},
                    {QStringLiteral("messages"), messages}}}});
    }
    answer.insert(QStringLiteral("objects"), objectsOut);
    return FakeResponse::json(QJsonDocument(answer));
}

FakeResponse FakeMarketplaceSeller::offerSave(const FakeRequest& request)
{
    if (!signedIn(request))
        return FakeResponse::empty(403);
    if (request.formValue(QStringLiteral("csrf_token")) != csrf)
        return FakeResponse::json(QByteArray(R"({"error":true,"msg":"Обновите страницу и повторите попытку."})"));
    // Recorded once session and token are accepted but before the fields are checked, so a test
    // can also see a save that is refused further down.
    offerSaves.append(request.form());
    const QString id = request.formValue(QStringLiteral("offer_id"));
    for (Lot& lot : lots) {
        if (lot.id != id)
            continue;
        // A real site stores whatever comes back: a field the client was not asked to change must
        // come back exactly as a browser would send it, or the seller's offer is silently damaged.
        static const QStringList changeable{QStringLiteral("csrf_token"), QStringLiteral("price"),
                                            QStringLiteral("amount"), QStringLiteral("active")};
        // Compares with the form as it stood before this save, since the lot is only changed
        // below. The four changeable fields are left out here.
        for (const auto& [name, value] : offerForm(lot).posted) {
            if (changeable.contains(name))
                continue;
            // The field must come exactly once with exactly this value. A missing, repeated or
            // altered field is refused, and the message names it together with what arrived.
            if (request.formValues(name) != QStringList{value})
                return FakeResponse::json(QJsonDocument(QJsonObject{
                    {QStringLiteral("error"), true},
                    {QStringLiteral("msg"),
                     QStringLiteral("Поле %1 пришло изменённым: %2").arg(name, request.formValues(name).join(u'|'))}}));
        }
        bool priceOk = false, amountOk = false;
        const qint64 price = request.formValue(QStringLiteral("price")).toLongLong(&priceOk);
        const qint64 amount = request.formValue(QStringLiteral("amount")).toLongLong(&amountOk);
        // All refusals come before the first assignment, so a rejected save leaves the lot as it
        // was.
        if (!priceOk || price < 1)
            return FakeResponse::json(QByteArray(R"({"error":true,"msg":"Укажите цену."})"));
        lot.price = price;
        // An amount that isn't a number keeps the old stock, whereas a bad price refuses the whole
        // save. Any value of active other than "on", or none, takes the lot off sale.
        lot.amount = amountOk ? amount : lot.amount;
        lot.active = request.formValue(QStringLiteral("active")) == u"on";
        return FakeResponse::json(QByteArray(R"({"error":false,"done":true})"));
    }
    return FakeResponse::json(QByteArray(R"({"error":true,"msg":"Предложение не найдено."})"));
}

FakeResponse FakeMarketplaceSeller::raise(const FakeRequest& request)
{
    if (!signedIn(request))
        return FakeResponse::empty(403);
    const QString gameId = request.formValue(QStringLiteral("game_id"));
    const QStringList nodes = request.formValues(QStringLiteral("node_ids[]"));
    // Each signed-in attempt is recorded, also those answered with an error or the category form.
    // The node ids are kept for the test but play no part in the outcome; the game alone decides.
    raises.append({gameId, nodes});
    QStringList gameNodes;
    for (const Lot& lot : lots) {
        if (lot.gameId == gameId && !gameNodes.contains(lot.node))
            gameNodes.append(lot.node);
    }
    if (gameNodes.isEmpty())
        return FakeResponse::json(QByteArray(R"({"error":1,"msg":"Игра не найдена."})"));
    // The first attempt for a game only brings the form with its categories, all ticked. It leaves
    // m_raisedAt alone, so the client can repeat the request at once and have it count.
    if (modalOnFirstRaise && !m_modalShown.contains(gameId)) {
        m_modalShown.insert(gameId);
        QString modal = QStringLiteral("<form class=\"form-raise-offers\"><p>Выберите категории для поднятия:</p>");
        for (const QString& node : gameNodes) {
            modal += QStringLiteral("<div class=\"checkbox\"><label><input type=\"checkbox\" name=\"node_ids[]\" "
                                    "value=\"%1\" checked> <i></i>Категория %1</label></div>")
                         .arg(node);
        }
        modal += QStringLiteral("</form>");
        return FakeResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("modal"), modal}}));
    }
    // Taken from the program's clock, so a test can pass the waiting time by moving virtual time.
    const QDateTime now = Clock::current().now();
    const auto last = m_raisedAt.constFind(gameId);
    // Each game has its own hour. A refused attempt does not renew it, so asking too early never
    // makes the wait longer.
    if (last != m_raisedAt.constEnd() && last->secsTo(now) < 3600) {
        // Whole minutes, rounded down: 600 seconds after a raise leaves 3000, so 50 minutes. In
        // the last minute the division gives 0, and the max turns that into 1 so the client is
        // never told to wait zero minutes.
        const qint64 minutes = std::max<qint64>(1, (3600 - last->secsTo(now)) / 60);
        return FakeResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("error"), 1},
            {QStringLiteral("msg"), QStringLiteral("Подождите %1 мин.").arg(minutes)}}));
    }
    m_raisedAt.insert(gameId, now);
    return FakeResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("msg"), QStringLiteral("Предложения подняты.")}}));
}

// Completing and refunding are one operation with a different final status, which the route
// supplies.
FakeResponse FakeMarketplaceSeller::orderAction(const FakeRequest& request, const QString& status)
{
    // As the site does for a visitor it does not know: off to the sign-in page, which is HTML.
    if (!signedIn(request))
        return FakeResponse::redirect(QStringLiteral("/account/login"));
    if (request.formValue(QStringLiteral("csrf_token")) != csrf)
        return FakeResponse::json(QByteArray(R"({"error":1,"msg":"Обновите страницу и повторите попытку."})"));
    const QString code = request.formValue(QStringLiteral("id"));
    for (Order& order : orders) {
        if (order.code != code)
            continue;
        // Only a paid order can move, and it moves once: completing it and then refunding it gives
        // an error the second time. An order code that isn't found, further down, gets an error
        // without a message, so clients can't count on msg being there.
        if (order.status != u"paid")
            return FakeResponse::json(QByteArray(R"({"error":1,"msg":"Заказ уже закрыт."})"));
        order.status = status;
        return FakeResponse::json(QByteArray(R"({"error":0})"));
    }
    return FakeResponse::json(QByteArray(R"({"error":1})"));
}

// ---- the shop moving on while the client runs ----

FakeMarketplaceSeller::Order FakeMarketplaceSeller::payOrder(const QString& code, const QString& buyer,
                                                             qsizetype lotIndex, int pieces)
{
    // An index outside the list gives a default-constructed lot instead of failing. The lot is
    // copied and its stock is not reduced by the order.
    const Lot lot = lots.value(lotIndex);
    Order order;
    order.code = code;
    order.title = pieces > 1 ? lot.title + QStringLiteral(", %1 шт.").arg(pieces) : lot.title;
    order.detail = lot.game + QStringLiteral(", ") + lot.category;
    // Three pieces at 329 make 987. A count of zero or less is charged as one piece, and the title
    // then carries no count either.
    order.price = lot.price * std::max(1, pieces);
    order.buyer = buyer;
    order.status = QStringLiteral("paid");
    order.dateText = QStringLiteral("сегодня, ") + moscowNow().toString(QStringLiteral("HH:mm"));
    // New orders go to the front to keep the list newest first, the order in which tradePage
    // prints it.
    orders.prepend(order);

    // The buyer is matched by name alone. An existing dialog is reused and keeps its place in the
    // list, its seen mark and its automatic reply.
    Dialog* chat = nullptr;
    for (Dialog& d : dialogs)
        if (d.name == buyer)
            chat = &d;
    if (!chat) {
        // New nodes start at 90600000 and otherwise go one past the highest in use, so they can't
        // collide with existing ones. The sample nodes are lower, so the first new buyer gets
        // 90600000 and the second 90600001.
        qint64 node = 90600000;
        for (const Dialog& d : std::as_const(dialogs))
            node = std::max(node, d.node.toLongLong() + 1);
        // Everything before the marketplace's message counts as seen: it alone is unread.
        qint64 seen = 0;
        // addMessage numbers across all dialogs, so the highest id anywhere is what the coming
        // notice will exceed by one. With the sample data seen is 4015 and the notice becomes
        // 4016.
        for (const Dialog& d : std::as_const(dialogs))
            for (const Message& m : d.messages)
                seen = std::max(seen, m.id);
        // The buyer's id comes from the node's last five digits, so new buyers differ: 90600000
        // gives 8100000, 90600001 gives 8100001. The automatic reply is empty, so this buyer stays
        // silent unless buyerWrites speaks for them.
        dialogs.prepend({QString::number(node), buyer, 8100000 + node % 100000, seen, {}, {}, {}});
        chat = &dialogs.first();
    }
    // Author 0 makes this a notice of the marketplace and leaves seenId alone, so the dialog shows
    // as unread.
    addMessage(*chat, 0, QString(),
               QStringLiteral("Покупатель %1 оплатил заказ #%2. %3").arg(buyer, code, order.detail));
    // The caller gets a copy; a later change of status shows only in the orders list.
    return order;
}

// Adds the text as if the buyer had sent it, which leaves the dialog unread. An unknown node is
// ignored without a sign.
void FakeMarketplaceSeller::buyerWrites(const QString& node, const QString& text)
{
    if (Dialog* d = dialog(node))
        addMessage(*d, d->buyerId, d->name, text);
}

// Marks the current key as ended but doesn't change it. The gate keeps refusing that key, while a
// different key set afterwards works normally.
void FakeMarketplaceSeller::endSession()
{
    m_endedKeys.insert(key);
}

// Replaces any gate the server had and any earlier route with the same method and path. A test can
// override a single endpoint by setting its own route after the seller is built.
void FakeMarketplaceSeller::install(FakeMarketplace& server)
{
    // A key whose session the site has ended gets nowhere: 428 on every page and action.
    server.setGate([this](const FakeRequest& r) -> std::optional<FakeResponse> {
        // The gate is asked before the routes, so an ended key is refused even on the sign-in
        // page, which needs no session. Other requests pass through to their route.
        if (m_endedKeys.contains(r.cookie(QStringLiteral("golden_key"))))
            return FakeResponse::html(QStringLiteral("<html><body>Требуется повторный вход</body></html>"), 428);
        return std::nullopt;
    });
    server.setRoute("GET", QStringLiteral("/"), [this](const FakeRequest& r) {
        // The home page is served to everyone and only its content differs, whereas other pages
        // send an unknown visitor to sign in. The session cookie, if set, goes to visitors as
        // well.
        FakeResponse response = FakeResponse::html(homePage(signedIn(r)));
        if (!sessionCookie.isEmpty())
            response.setCookie(sessionCookie);
        return response;
    });
    server.setRoute("GET", QStringLiteral("/chat/"), [this](const FakeRequest& r) {
        return signedIn(r) ? FakeResponse::html(chatPage()) : FakeResponse::redirect(QStringLiteral("/account/login"));
    });
    // The sign-in page is the visitor's home page, even for a request with a valid key.
    server.setRoute("GET", QStringLiteral("/account/login"), [this](const FakeRequest&) {
        return FakeResponse::html(homePage(false));
    });
    server.setRoute("GET", QStringLiteral("/chat/history"), [this](const FakeRequest& r) {
        // Data requests answer an unknown visitor with a bare 403, not the redirect that the chat
        // page gives.
        if (!signedIn(r))
            return FakeResponse::empty(403);
        bool ok = false;
        const qint64 before = r.queryValue(QStringLiteral("last_message")).toLongLong(&ok);
        // A missing or unreadable last_message becomes 0. Since message ids start at 1, the
        // history is then empty rather than complete.
        return FakeResponse::json(historyJson(r.queryValue(QStringLiteral("node")), ok ? before : 0));
    });
    server.setRoute("POST", QStringLiteral("/runner/"), [this](const FakeRequest& r) { return runner(r); });
    // The path is fixed with the userId of this moment. Changing userId later alters what the
    // pages say but not where the profile is found.
    server.setRoute("GET", QStringLiteral("/users/%1/").arg(userId),
        [this](const FakeRequest&) { return FakeResponse::html(profilePage()); });
    server.setRoute("GET", QStringLiteral("/lots/offerEdit"), [this](const FakeRequest& r) {
        return signedIn(r) ? FakeResponse::html(offerEditPage(r.queryValue(QStringLiteral("offer"))))
                           : FakeResponse::redirect(QStringLiteral("/account/login"));
    });
    server.setRoute("POST", QStringLiteral("/lots/offerSave"), [this](const FakeRequest& r) { return offerSave(r); });
    server.setRoute("POST", QStringLiteral("/lots/raise"), [this](const FakeRequest& r) { return raise(r); });
    server.setRoute("GET", QStringLiteral("/orders/trade"), [this](const FakeRequest& r) {
        return signedIn(r) ? FakeResponse::html(tradePage(r.queryValue(QStringLiteral("state"))))
                           : FakeResponse::redirect(QStringLiteral("/account/login"));
    });
    server.setRoute("POST", QStringLiteral("/orders/complete"),
        [this](const FakeRequest& r) { return orderAction(r, QStringLiteral("completed")); });
    server.setRoute("POST", QStringLiteral("/orders/refund"),
        [this](const FakeRequest& r) { return orderAction(r, QStringLiteral("refunded")); });
}
