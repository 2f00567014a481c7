/*
 * Six public functions each build one large document in memory, five HTML pages and one JSON
 * answer, and pair it with the count a correct reader returns. Each starts its own generator from
 * a fixed seed. The HTML ones produce head, header and footer first, so that what remains of the
 * requested UTF-8 size can go to the body, which grows in a loop while a running byte total stays
 * under a limit. The generator is the shared state: the markup helpers draw from it by reference,
 * so adding, dropping or moving one draw changes what is generated after it.
 */
#pragma once

// Generated marketplace pages of a chosen size, written the way the live site writes them: a head
// full of stylesheets, preloads and inline scripts, a header whose game menu links to hundreds
// of categories, banners, hints and hidden dialogs between the lists, a footer with an inline
// icon sprite, and lists whose texts carry entities, Cyrillic, emoji and line breaks. Each page
// knows how many records its reader must find, so a benchmark never reports a fast wrong answer.
// Deterministic: the same size always gives the same page.
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ReaderPages {

// The size asked for is counted in UTF-8 bytes while the text is held as UTF-16, so text.size()
// comes out smaller than the request where Cyrillic appears. The size is a target, not a limit:
// nothing is cut to fit, and the fixed parts are written even when they alone exceed it.
struct Page {
    QString text;
    // Counts one kind of record and leaves lookalikes on the same page out: the messages of the
    // open dialog, the reviews of a profile, the links of the game menu. Whoever adds markup that
    // a reader would accept as a record has to raise this count with it.
    qsizetype expected = 0;  // dialogs, messages, lots, map entries, form fields or orders
};

namespace detail {

// A 64-bit xorshift generator. A state of zero would stay zero for good, since shifting and xoring
// zero gives zero; the + 1 in the constructor makes seed 0 start from 1 instead. Plain unsigned
// 64-bit arithmetic wraps the same way on each platform, which the standard library's
// distributions do not promise.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // Drops the low 11 bits and keeps the next 32, so the result is bits 11 to 42 of the
        // state.
        return uint32_t(m_state >> 11);
    }
    // Gives 0 to n - 1. n must be positive, because zero would divide by zero. Callers also use it
    // as a chance: r.below(6) ? a : b takes b about one time in six, when the draw is 0.
    int below(int n) { return int(next() % uint32_t(n)); }
    // The array is taken by reference so that N is deduced and a table can grow without a count to
    // update; a plain pointer does not compile here. A longer table changes the modulo, and with
    // it which entries the same seed picks.
    template <typename T, size_t N> const T& pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    uint64_t m_state;
};

// Entries of these tables go into the markup as they stand, so an ampersand or a quote has to be
// written as an entity already. They are read back with QString::fromUtf8, which needs the
// compiler to store narrow literals as UTF-8. Keep a percent sign followed by a digit out of them:
// later arg() calls would take it for a place marker.
inline const char* const kGames[] = {
    "Genshin Impact", "Counter-Strike 2",  "Dota&nbsp;2",    "World of Warcraft",  "Steam",
    "Roblox",         "Brawl Stars",       "Minecraft",      "Fortnite",           "PUBG Mobile",
    "Path of Exile",  "Honkai: Star Rail", "Lineage&nbsp;2", "Escape from Tarkov", "Valorant",
    "Clash of Clans", "Albion Online",     "Rust",           "EVE Online",         "Diablo IV"};
inline const char* const kCategories[] = {"Аккаунты", "Предметы", "Услуги",    "Ключи",    "Валюта", "Прокачка",
                                          "Донат",    "Скины",    "Кристаллы", "Подписки", "Буст",   "Прочее"};
inline const char* const kWords[] = {
    "быстрая",           "выдача",         "гарантия", "аккаунт", "ключ", "региона", "RU",    "&laquo;премиум&raquo;",
    "без&nbsp;привязки", "&mdash;",        "полный",   "доступ",  "🔥",    "скидка",  "24/7",  "&amp;",
    "лучшая цена",       "подарок",        "✅",        "уровень", "ранг", "Global",  "Steam", "оплата",
    "моментально",       "&quot;VIP&quot;"};
inline const char* const kNames[] = {"Kirill&nbsp;PRO",  "мария_смирнова", "DarkKnight", "Алексей",
                                     "buyer&amp;seller", "ShadowFox",      "Наталья",    "gamer2007",
                                     "Иван Петров",      "Zeus",           "Оля 🌸",      "Max_Power"};
// Some entries hold real tags, so a message text is not one plain run of characters: a reader has
// to cope with a br and an img inside it. The quotes and slash of the img also give the JSON
// escaping in history() something to do. One entry names an order number, so a number alone does
// not mark a system message.
inline const char* const kMessages[] = {"Здравствуйте!<br>Когда будет выдача?",
                                        "Спасибо, всё пришло &#128077;",
                                        "Подскажите, аккаунт с почтой?",
                                        "Оплатил заказ #A1B2C3D4, жду",
                                        "ок",
                                        "Можно скидку, если возьму 3 штуки?",
                                        "Фото: <img src=\"/img/x.png\">",
                                        "Добрый вечер &mdash; вы на месте?",
                                        "&laquo;Ключ&raquo; не активируется :(",
                                        "Всё супер, оставил отзыв ⭐⭐⭐⭐⭐"};

// Joins count picks with single spaces; a count of 0 gives an empty string and draws nothing. The
// count is of table entries, not of words or characters, as one entry may hold two words or just
// an emoji.
inline QString words(Random& r, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += u' ';
        text += QString::fromUtf8(r.pick(kWords));
    }
    return text;
}

// Works out the UTF-8 length without building the converted copy. An ASCII letter counts 1, a
// Cyrillic letter 2, the rouble sign 3. An emoji outside the basic plane is two surrogates in
// UTF-16, and 2 for each half adds up to the 4 bytes it takes in UTF-8.
inline qsizetype utf8Size(const QString& text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    return bytes;
}

// Writes everything up to the closing head tag. Its length does not depend on the requested page
// size, so it is overhead that the page functions measure and subtract before they share out the
// rest.
inline QString head(Random& r, const QString& title)
{
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"ru\" class=\"no-js\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>%1 / FunPay</title>\n"
            "<meta name=\"description\" content=\"Биржа игровых ценностей &mdash; покупайте и продавайте аккаунты, "
            "предметы, валюту и услуги безопасно.\">\n<meta property=\"og:title\" content=\"%1\">\n"
            "<meta property=\"og:image\" content=\"https://funpay.com/img/layout/og.png\">\n")
            .arg(title);
    for (int i = 0; i < 12; ++i)
        html += QStringLiteral("<link rel=\"stylesheet\" href=\"/690/css/%1.css?v=%2\">\n")
                    .arg(QStringLiteral("part%1").arg(i), QString::number(r.next() % 100000));
    for (int i = 0; i < 4; ++i)
        html += QStringLiteral("<link rel=\"preload\" href=\"/fonts/roboto-%1.woff2\" as=\"font\" crossorigin>\n")
                    .arg(i * 100 + 300);
    html += QStringLiteral("<style>\n");
    static const char* const selectors[] = {".navbar", ".dropdown-menu",   ".promo-games",  ".btn-primary",
                                            ".modal",  ".content-with-cd", ".badge",        ".user-link",
                                            ".media",  ".footer",          ".form-control", ".table",
                                            ".label",  ".pagination",      ".breadcrumb"};
    // One arg() call fills each copy of its marker, which is how the selector and the number
    // repeat within a rule: with .modal picked and i = 7, both selectors start with .modal-7. The
    // colour is padded with zeros to six hex digits so that a small draw still gives a full
    // colour.
    for (int i = 0; i < 260; ++i)
        html += QStringLiteral("%1-%2 > .item:hover,%1-%2:focus{margin:0 %3px;padding:%4px 8px;color:#%5;"
                               "background:url(\"/img/layout/bg-%2.png\") no-repeat;transition:all .2s ease}\n")
                    .arg(QString::fromUtf8(r.pick(selectors)))
                    .arg(i)
                    .arg(r.below(40))
                    .arg(r.below(20))
                    .arg(r.next() % 0xFFFFFF, 6, 16, QLatin1Char('0'));
    // Script content is raw text in HTML, but this one holds div and tr tags inside JavaScript
    // strings, and bare angle brackets further on. A reader that looks for tags without skipping
    // scripts would go astray here, before it reaches the body.
    html += QStringLiteral(
        "</style>\n<script>\nwindow.dataLayer=window.dataLayer||[];"
        "function gtag(){dataLayer.push(arguments);}gtag('js',new Date());\n"
        "var templates={toast:'<div class=\"toast toast-%s\"><span class=\"toast-text\">%s</span></div>',"
        "row:'<tr class=\"row\"><td>%s</td></tr>'};\nvar config=");
    html += QStringLiteral("{\"locale\":\"ru\",\"currency\":\"rub\",\"features\":[");
    // The comma goes in front of each entry but the first, so the array stays valid JSON without a
    // trailing comma.
    for (int i = 0; i < 300; ++i)
        html += QStringLiteral("%1{\"id\":%2,\"name\":\"feature_%2\",\"on\":%3,\"label\":\"Функция %2 < > &\"}")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(i)
                    .arg(r.below(2) ? QStringLiteral("true") : QStringLiteral("false"));
    html += QStringLiteral("]};\nif(a<b&&b>c){document.documentElement.className='js';}\n</script>\n"
                           "<script src=\"/690/js/app.js?v=1715500000\" defer></script>\n</head>\n");
    return html;
}

// The header: user menu and the game menu with every category of every game.
inline QString header(Random& r)
{
    // Opens two blocks that it leaves open, the wrapper here and the content block in its last
    // lines. footer() closes both, so the two belong together and the body written between them
    // has to balance its own tags.
    QString html = QStringLiteral(
        "<body data-app-data=\"{&quot;locale&quot;:&quot;ru&quot;,&quot;csrf-token&quot;:&quot;f3Vx9kQm2Lp7Rt&quot;,"
        "&quot;userId&quot;:7401337,&quot;webpush&quot;:{&quot;app&quot;:&quot;BEx&quot;}}\">\n"
        "<div class=\"wrapper\">\n<header><nav class=\"navbar navbar-default navbar-fixed-top\" role=\"navigation\">\n"
        "<div class=\"container-fluid\"><div class=\"navbar-header\"><a class=\"navbar-brand\" "
        "href=\"https://funpay.com/\">"
        "<img src=\"/img/layout/logo.png\" alt=\"FunPay\" width=\"120\" height=\"32\"></a></div>\n"
        "<form class=\"navbar-form\" action=\"/games/\" method=\"get\"><input type=\"text\" name=\"query\" "
        "class=\"form-control games-filter\" placeholder=\"Поиск игры\" autocomplete=\"off\"></form>\n"
        "<ul class=\"nav navbar-nav\"><li class=\"dropdown\"><a href=\"#\" class=\"dropdown-toggle\" "
        "data-toggle=\"dropdown\">Игры <span class=\"caret\"></span></a>\n<div class=\"dropdown-menu menu-games\">\n");
    // The table repeats with a growing number after the name, which keeps the titles distinct. For
    // g = 47 the index is 47 % 20 = 7 and the number 47 / 20 + 1 = 3, giving "Minecraft 3".
    for (int g = 0; g < 360; ++g) {
        html += QStringLiteral("<div class=\"menu-game\"><div class=\"menu-game-title\">%1 %2</div><ul>")
                    .arg(QString::fromUtf8(kGames[g % std::size(kGames)]))
                    .arg(g / int(std::size(kGames)) + 1);
        // Two to six categories, so c is at most 5 and the step of 8 in the link ids keeps games
        // apart: game 0 uses ids from 100 to at most 105, game 1 starts at 108. The ids end below
        // 3000, clear of the ones front() counts, which start at 100000.
        const int categories = 2 + r.below(5);
        for (int c = 0; c < categories; ++c)
            html += QStringLiteral("<li><a href=\"https://funpay.com/%1/%2/\" class=\"menu-item\">%3</a></li>")
                        .arg(r.below(4) ? QStringLiteral("lots") : QStringLiteral("chips"))
                        .arg(100 + g * 8 + c)
                        .arg(QString::fromUtf8(r.pick(kCategories)));
        html += QStringLiteral("</ul></div>\n");
    }
    html += QStringLiteral(
        "</div></li>\n<li><a href=\"https://funpay.com/chat/\">Сообщения <span class=\"badge "
        "badge-chat\">3</span></a></li>\n"
        "<li><a href=\"https://funpay.com/orders/\">Покупки</a></li><li><a href=\"https://funpay.com/orders/trade\">"
        "Продажи <span class=\"badge badge-trade\">1</span></a></li>\n"
        "<li class=\"dropdown user-menu\"><a href=\"#\" class=\"dropdown-toggle\"><div class=\"user-link-photo\" "
        "style=\"background-image: url(/img/layout/avatar.png);\"></div><div "
        "class=\"user-link-name\">TarvelloSeller</div>"
        "<span class=\"badge badge-balance\">12&nbsp;345 ₽</span></a><ul class=\"dropdown-menu\">"
        "<li><a href=\"https://funpay.com/users/7401337/\">Профиль</a></li><li><a "
        "href=\"https://funpay.com/account/balance\">"
        "Баланс</a></li><li><a href=\"https://funpay.com/account/settings\">Настройки</a></li>"
        "<li><a href=\"https://funpay.com/account/logout\" class=\"menu-item-logout\">Выйти</a></li></ul></li></ul>\n"
        "</div></nav></header>\n<div class=\"content content-with-cd\">\n"
        "<ol class=\"breadcrumb\"><li><a href=\"https://funpay.com/\">Главная</a></li><li "
        "class=\"active\">Раздел</li></ol>\n");
    return html;
}

// Unrelated markup a list carries between its items now and then: banners, hints, hidden dialogs.
inline QString filler(Random& r)
{
    // One draw picks the variant and the chosen branch draws its own values, so the number of
    // draws differs from call to call. Each variant closes the tags it opens and can stand between
    // two items. None is counted as a record, though the first two carry links.
    switch (r.below(3)) {
    case 0:
        return QStringLiteral(
                   "<div class=\"banner banner-%1\" data-banner=\"%1\"><a href=\"https://funpay.com/promo/%1/\" "
                   "target=\"_blank\" rel=\"noopener\"><img src=\"/img/banners/%1.jpg\" alt=\"Акция %1\" "
                   "loading=\"lazy\"></a><p class=\"banner-text\">%2</p></div>\n")
            .arg(r.next() % 1000)
            .arg(words(r, 12));
    case 1:
        return QStringLiteral(
                   "<div class=\"alert alert-info hint\" role=\"alert\"><button type=\"button\" class=\"close\" "
                   "data-dismiss=\"alert\" aria-label=\"Закрыть\"><span aria-hidden=\"true\">&times;</span></button>"
                   "<strong>Совет:</strong> %1 <a href=\"https://funpay.com/help/%2\">Подробнее</a></div>\n")
            .arg(words(r, 20))
            .arg(r.next() % 500);
    default:
        return QStringLiteral(
                   "<div class=\"modal fade\" id=\"modal-%1\" tabindex=\"-1\" role=\"dialog\" aria-hidden=\"true\">"
                   "<div class=\"modal-dialog\"><div class=\"modal-content\"><div class=\"modal-header\">"
                   "<h4 class=\"modal-title\">Подтверждение</h4></div><div class=\"modal-body\"><p>%2</p></div>"
                   "<div class=\"modal-footer\"><button class=\"btn btn-default\" data-dismiss=\"modal\">Отмена"
                   "</button><button class=\"btn btn-primary js-confirm\">Да</button></div></div></div></div>\n")
            .arg(r.next() % 100000)
            .arg(words(r, 16));
    }
}

// Closes the content block at its start and the wrapper near its end, both opened by header(). The
// page functions call it before they write the body, as its length has to be known for the budget,
// and append the result last.
inline QString footer(Random& r)
{
    QString html = QStringLiteral("</div>\n<footer class=\"footer\"><div class=\"container\"><div class=\"row\">\n");
    static const char* const columns[] = {"О проекте", "Помощь", "Продавцам", "Правила"};
    for (const char* column : columns) {
        html += QStringLiteral("<div class=\"col-sm-3\"><h5 class=\"footer-title\">%1</h5><ul class=\"footer-links\">")
                    .arg(QString::fromUtf8(column));
        // These links share the host with the category links but have "page" where those have
        // "lots" or "chips", so a reader that checks the path can tell them apart.
        for (int i = 0; i < 8; ++i)
            html += QStringLiteral("<li><a href=\"https://funpay.com/%1/%2\">%3</a></li>")
                        .arg(QStringLiteral("page"))
                        .arg(r.next() % 1000)
                        .arg(words(r, 2));
        html += QStringLiteral("</ul></div>\n");
    }
    html += QStringLiteral("</div><svg xmlns=\"http://www.w3.org/2000/svg\" style=\"display:none\">");
    for (int i = 0; i < 24; ++i) {
        html += QStringLiteral("<symbol id=\"icon-%1\" viewBox=\"0 0 24 24\"><path d=\"M").arg(i);
        // Sixty groups of two coordinates make each path one attribute value of several hundred
        // characters, a long stretch that holds no tags but still has to be scanned.
        for (int k = 0; k < 60; ++k)
            html +=
                QStringLiteral("%1.%2 %3.%4 ").arg(r.below(24)).arg(r.below(100)).arg(r.below(24)).arg(r.below(100));
        html += QStringLiteral("Z\"/></symbol>");
    }
    html +=
        QStringLiteral("</svg>\n<p class=\"copyright\">&copy; 2015&ndash;2024 FunPay. Все права защищены.</p>"
                       "</div></footer>\n</div>\n<script>\n$(function(){App.init({\"lang\":\"ru\",\"ts\":1715500000});"
                       "if(window.innerWidth<768&&!App.mobile){App.mobile=true;}});\n</script>\n</body>\n</html>\n");
    return html;
}

// Writes one entry of the dialog list; i is its position and makes the dialog id unique, 90000000
// + i. The chained arg() calls run from left to right under C++17, which std::size already
// requires, so the draws happen in the order of the chain.
inline QString dialogItem(Random& r, int i)
{
    const int nodeMsg = 5000 + i * 7;
    // About four times in five the two message ids are equal; otherwise the user's lags by 1 to
    // 30. For i = 3 the node id is 5021, and a second draw of 4 gives 5021 - 1 - 4 = 5016. The
    // unread class below comes from a separate draw, so it can appear with equal ids and be
    // missing with different ones.
    const int userMsg = r.below(5) ? nodeMsg : nodeMsg - 1 - r.below(30);
    static const char* const times[] = {"10:05",    "23:59",          "вчера",   "11.05.24",
                                        "03.01.24", "сегодня, 08:15", "27.12.23"};
    return QStringLiteral(
               "<a href=\"https://funpay.com/chat/?node=%1\" class=\"contact-item%2\" data-id=\"%1\" "
               "data-node-msg=\"%3\" "
               "data-user-msg=\"%4\">\n  <div class=\"contact-item-photo\"><div class=\"avatar-photo\" "
               "style=\"background-image: "
               "url(/img/avatars/%5.jpg);\"></div></div>\n  <div class=\"media-user-name\">%6</div>\n"
               "  <div class=\"contact-item-message\">%7</div>\n  <div class=\"contact-item-time\">%8</div>\n</a>\n")
        .arg(90000000 + i)
        .arg(r.below(6) ? QString() : QStringLiteral(" unread"))
        .arg(nodeMsg)
        .arg(userMsg)
        .arg(r.next() % 100000)
        .arg(QString::fromUtf8(r.pick(kNames)))
        .arg(QString::fromUtf8(r.pick(kMessages)))
        .arg(QString::fromUtf8(r.pick(times)));
}

// One message block of a dialog, as the list in the page and the history answer carry it.
inline QString messageBlock(Random& r, int id, int author)
{
    // Hours and minutes are padded to two digits, so the time is exactly the last five characters:
    // "7 мая, 08:05" gives "08:05". The date.right(5) at the end of this function relies on that
    // width.
    const QString date = QStringLiteral("%1 мая, %2:%3")
                             .arg(1 + r.below(28))
                             .arg(r.below(24), 2, 10, QLatin1Char('0'))
                             .arg(r.below(60), 2, 10, QLatin1Char('0'));
    // Author 0 is the system: it gets the payment notice with an order code built from the id, so
    // id 100001 becomes A0100001. Other authors get a random message and up to nine more words.
    // Their name is drawn anew for each message, so one author id turns up under several names.
    const QString text = author == 0 ? QStringLiteral("Покупатель оплатил заказ #%1. %2")
                                           .arg(QStringLiteral("A%1").arg(id % 10000000, 7, 10, QLatin1Char('0')))
                                           .arg(words(r, 6))
                                     : QString::fromUtf8(r.pick(kMessages)) + u' ' + words(r, r.below(10));
    // The block holds no line break, and that matters: history() puts it inside a JSON string,
    // where a raw line break is not allowed and where its escaping would not catch one. dialogs()
    // adds its own line break after each block.
    return QStringLiteral(
               "<div class=\"chat-msg-item chat-msg-with-head\" id=\"message-%1\"><div class=\"chat-message\">"
               "<div class=\"media media-user\"><div class=\"media-left\"><a href=\"https://funpay.com/users/%2/\" "
               "class=\"avatar-photo\" style=\"background-image: url(/img/avatars/%2.jpg);\"></a></div><div "
               "class=\"media-body\">"
               "<div class=\"media-user-name\"><a href=\"https://funpay.com/users/%2/\" "
               "class=\"chat-msg-author-link\">%3</a>"
               "<span class=\"chat-msg-author-label label label-default\">%4</span><div class=\"chat-msg-date\" "
               "title=\"%5\">%6</div>"
               "</div><div class=\"chat-msg-body\"><div class=\"chat-msg-text\">%7</div></div></div></div></div></div>")
        .arg(id)
        .arg(author)
        .arg(author == 0 ? QStringLiteral("FunPay") : QString::fromUtf8(r.pick(kNames)))
        .arg(author == 0 ? QStringLiteral("оповещение") : QStringLiteral("покупатель"))
        .arg(date, date.right(5), text);
}

}  // namespace detail

// The dialog list page: the list on the left, the open dialog's messages and its form on the right.
inline Page dialogs(qsizetype bytes)
{
    detail::Random r(11);
    Page page;
    QString html = detail::head(r, QStringLiteral("Сообщения")) + detail::header(r);
    // Built now and appended at the end, so its bytes can be taken off the budget before the list
    // is written.
    const QString tail = detail::footer(r);
    html += QStringLiteral("<div class=\"chat-full\"><div class=\"chat-contacts\"><div class=\"contact-search\"><input "
                           "type=\"text\" class=\"form-control\" placeholder=\"Поиск\"></div>\n"
                           "<div class=\"contact-list custom-scroll\" data-activity=\"1\">\n");
    // Four parts of list to one part of the open dialog.
    qsizetype used = detail::utf8Size(html) + detail::utf8Size(tail);
    // With 1,000,000 bytes asked for and 200,000 taken by the fixed parts, the list gets 800,000 *
    // 4 / 5 = 640,000. If the fixed parts already exceed the request, the budget is zero or
    // negative, the loop does not run and the page expects no dialogs.
    const qsizetype listBudget = (bytes - used) * 4 / 5;
    int i = 0;
    qsizetype listBytes = 0;
    while (listBytes < listBudget) {
        QString item = detail::dialogItem(r, i++);
        // i has already moved on, so it is the number of items written: the filler follows the
        // 40th, the 80th and so on. It counts towards the bytes but not towards the expected
        // number.
        if (i % 40 == 0)
            item += detail::filler(r);
        listBytes += detail::utf8Size(item);
        html += item;
        ++page.expected;
    }
    // The open dialog repeats the id of the first list entry, and its header and messages use the
    // media-user-name class that list entries use too. A reader has to stay within the contact
    // items to arrive at the expected count.
    html += QStringLiteral(
        "</div></div>\n<div class=\"chat\" data-id=\"90000000\"><div class=\"chat-header\">"
        "<div class=\"media-user-name\">Kirill&nbsp;PRO</div></div>\n<div class=\"chat-message-list\">\n");
    // Measures the whole text once, now that the list is in it. The loop then adds only the size
    // of each new block, as scanning the growing page every time would make the cost quadratic.
    used = detail::utf8Size(html) + detail::utf8Size(tail);
    int id = 1;
    // Stops 600 bytes short to leave room for the closing tags and the form, which the running
    // total does not include. The messages are not added to the expected count.
    while (used < bytes - 600) {
        const QString block = detail::messageBlock(r, id++, r.below(4) ? 55 + r.below(3) : 0) + u'\n';
        used += detail::utf8Size(block);
        html += block;
    }
    html += QStringLiteral("</div><form class=\"chat-form\" action=\"/chat/message\" method=\"post\"><textarea "
                           "class=\"form-control chat-form-input\" name=\"content\" rows=\"2\"></textarea>"
                           "<button type=\"submit\" class=\"btn btn-round\">Отправить</button></form></div></div>\n");
    page.text = html + tail;
    return page;
}

// A history answer: every message block JSON-escaped the way the site's encoder writes it.
inline Page history(qsizetype bytes)
{
    detail::Random r(23);
    Page page;
    QString json = QStringLiteral("{\"chat\":{\"node\":{\"id\":90000000,\"name\":\"users-55-7401337\",\"silent\":false,"
                                  "\"users\":[{\"id\":55,\"name\":\"Kirill PRO\"},{\"id\":7401337,\"name\":"
                                  "\"TarvelloSeller\"}]},\"messages\":[");
    int id = 100000;
    qsizetype used = detail::utf8Size(json);
    // There is no head or footer here, so nearly the whole size goes to messages. A very small
    // request still ends as valid JSON, with an empty messages array and an expected count of 0.
    while (used < bytes - 300) {
        // One message in five comes from the system, and the rest are split evenly between the two
        // users named at the top of the answer.
        const int author = r.below(5) == 0 ? 0 : r.below(2) ? 55 : 7401337;
        QString html = detail::messageBlock(r, ++id, author);
        // The backslash has to go first. Were the quote escaped before it, the backslash just
        // added would be doubled, and the quote would then end the JSON string early. Escaping the
        // slash is optional in JSON, and a parser turns it back into a plain slash.
        html.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'"', QStringLiteral("\\\""))
            .replace(u'/', QStringLiteral("\\/"));
        // The count is raised after this, so it is still 0 for the first message, which therefore
        // gets no comma. The html goes in before the tag is filled, so a "%5" inside a message
        // would be replaced by the tag as well.
        const QString message = QStringLiteral("%1{\"id\":%2,\"author\":%3,\"html\":\"%4\",\"tag\":\"%5\"}")
                                    .arg(page.expected ? QStringLiteral(",") : QString())
                                    .arg(id)
                                    .arg(author)
                                    .arg(html)
                                    .arg(r.next() % 100000000, 8, 16, QLatin1Char('0'));
        used += detail::utf8Size(message);
        json += message;
        ++page.expected;
    }
    json += QStringLiteral("]}}");
    page.text = json;
    return page;
}

// The seller's profile: the offers by category, then the reviews.
inline Page profile(qsizetype bytes)
{
    detail::Random r(37);
    Page page;
    QString html = detail::head(r, QStringLiteral("Пользователь TarvelloSeller")) + detail::header(r);
    const QString tail = detail::footer(r);
    html += QStringLiteral(
        "<div class=\"profile-header\"><div class=\"avatar-photo\" style=\"background-image: "
        "url(/img/avatars/7401337.jpg)"
        "\"></div><h1 class=\"mb40\"><span class=\"mr4\">TarvelloSeller</span> <span class=\"label "
        "label-success\">онлайн"
        "</span></h1><div class=\"rating-value\"><span class=\"big\">4.9</span></div><div class=\"rating-full-count\">"
        "<span class=\"rating-mini-count\">1 234</span> отзыва</div><div class=\"text-muted\">На сайте 3 "
        "года</div></div>\n"
        "<ul class=\"nav nav-tabs\"><li class=\"active\"><a href=\"#offers\">Предложения</a></li><li><a "
        "href=\"#reviews\">"
        "Отзывы</a></li></ul>\n<div class=\"mb20\">\n");
    const qsizetype fixed = detail::utf8Size(html) + detail::utf8Size(tail);
    // Unlike in dialogs(), the running total below starts at 0 and holds the offers alone, so it
    // is compared with their share and not with the whole page size.
    const qsizetype offersBudget = (bytes - fixed) * 4 / 5;
    qsizetype used = 0;
    int lot = 0, section = 0;
    // The budget is checked between sections, not between offers, so the last section is written
    // in full and can run past it.
    while (used < offersBudget) {
        // After 20 sections the games start again under a new link. Section 23 shows game index 3
        // with data-game-id 4 and links to 1023, so a game can own several sections and only the
        // link tells them apart.
        const QString game = QString::fromUtf8(detail::kGames[section % std::size(detail::kGames)]);
        QString block =
            QStringLiteral(
                "<div class=\"offer-list-title-container\" data-game-id=\"%1\"><div class=\"offer-list-title\">"
                "<h3><a href=\"https://funpay.com/%2/%3/\">%4</a></h3><div class=\"text-muted\">%5</div></div>"
                "<a class=\"btn btn-default btn-sm\" "
                "href=\"https://funpay.com/lots/%3/trade\">Редактировать</a></div>\n"
                "<div class=\"offer\"><div class=\"offer-tc-container\">\n")
                .arg(section % std::size(detail::kGames) + 1)
                .arg(r.below(4) ? QStringLiteral("lots") : QStringLiteral("chips"))
                .arg(1000 + section)
                .arg(game, QString::fromUtf8(r.pick(detail::kCategories)));
        const int count = 5 + r.below(40);
        // lot runs on across sections while k starts again in each, which keeps the offer ids from
        // 20000 upwards unique on the page.
        for (int k = 0; k < count; ++k, ++lot) {
            const int price = 50 + r.below(20000);
            const bool auto_ = r.below(3) == 0;
            // The price stands here twice: data-s holds the bare number and the text groups
            // thousands, so 12050 reads "12 050" and 1005 reads "1 005", thanks to the padding to
            // three digits. About one amount in four is grouped too, so it cannot be parsed as a
            // plain integer. An extra class may follow tc-item, so comparing the whole attribute
            // would miss those offers.
            block += QStringLiteral(
                         "<a href=\"https://funpay.com/lots/offer?id=%1\" class=\"tc-item%2\" data-online=\"1\"%3>\n"
                         "<div class=\"tc-desc\"><div class=\"tc-desc-text\">%4</div>%5</div>\n"
                         "<div class=\"tc-amount\">%6</div>\n"
                         "<div class=\"tc-price\" data-s=\"%7\"><div>%8&nbsp;<span "
                         "class=\"unit\">₽</span></div></div>\n</a>\n")
                         .arg(20000 + lot)
                         .arg(r.below(8) ? QString() : QStringLiteral(" warning"))
                         .arg(auto_ ? QStringLiteral(" data-auto=\"1\"") : QString())
                         .arg(detail::words(r, 4 + r.below(12)))
                         .arg(auto_ ? QStringLiteral("<span class=\"auto-dlv-icon\" title=\"Автовыдача\"></span>")
                                    : QString())
                         .arg(r.below(4) ? QString::number(1 + r.below(500)) : QStringLiteral("1 200"))
                         .arg(price)
                         .arg(price >= 1000
                                  ? QStringLiteral("%1 %2").arg(price / 1000).arg(price % 1000, 3, 10, QLatin1Char('0'))
                                  : QString::number(price));
            ++page.expected;
            if (r.below(30) == 0)
                block += detail::filler(r);
        }
        block += QStringLiteral("</div></div>\n");
        used += detail::utf8Size(block);
        html += block;
        ++section;
    }
    html += QStringLiteral("</div>\n<div class=\"reviews\" id=\"reviews\"><h2>Отзывы</h2>\n");
    // Now the total covers the whole page, as the reviews fill whatever the offers left. They are
    // not counted, so the reader has to pass over about a fifth of the variable part without
    // finding a record.
    used = detail::utf8Size(html) + detail::utf8Size(tail);
    while (used < bytes - 200) {
        const QString review =
            QStringLiteral(
                "<div class=\"review-container\"><div class=\"review-item\"><div class=\"review-item-photo\"><img "
                "src=\"/img/"
                "avatars/%1.jpg\" alt=\"\"></div><div class=\"review-item-user\"><div class=\"review-item-date\">%2 "
                "мая 2024"
                "</div><div class=\"review-item-detail\">%3, %4 ₽</div></div><div class=\"review-item-rating\"><div "
                "class=\"rating"
                "\"><div class=\"rating%5\"></div></div></div><div class=\"review-item-text\">%6</div></div></div>\n")
                .arg(r.next() % 100000)
                .arg(1 + r.below(28))
                .arg(QString::fromUtf8(r.pick(detail::kGames)))
                .arg(100 + r.below(5000))
                .arg(1 + r.below(5))
                .arg(detail::words(r, 8 + r.below(20)));
        used += detail::utf8Size(review);
        html += review;
    }
    page.text = html + QStringLiteral("</div>\n") + tail;
    return page;
}

// The front page: every game with the links of its categories.
inline Page front(qsizetype bytes)
{
    detail::Random r(41);
    Page page;
    QString html = detail::head(r, QStringLiteral("Биржа игровых ценностей")) + detail::header(r);
    const QString tail = detail::footer(r);
    html += QStringLiteral("<div class=\"promo-games\"><h1>Игры</h1><div class=\"promo-game-list\">\n");
    // Collects distinct category ids, because the title of a game and its first list entry point
    // to the same one. Counting links would give too many.
    QSet<int> nodes;
    qsizetype used = detail::utf8Size(html) + detail::utf8Size(tail);
    int game = 0;
    while (used < bytes - 300) {
        // A game has two to nine categories, so c stays at 8 or below and a step of 10 keeps the
        // ids of neighbouring games from meeting.
        const int first = 100000 + game * 10;
        QString block =
            QStringLiteral("<div class=\"promo-game-item\"><div class=\"game-title\" data-id=\"%1\"><a href="
                           "\"https://funpay.com/lots/%2/\">%3</a></div><ul class=\"list-inline\">")
                .arg(game + 1)
                .arg(first)
                .arg(QString::fromUtf8(detail::kGames[game % std::size(detail::kGames)]));
        nodes.insert(first);
        const int categories = 2 + r.below(8);
        for (int c = 0; c < categories; ++c) {
            block += QStringLiteral("<li><a href=\"https://funpay.com/%1/%2/\">%3</a></li>")
                         .arg(c % 3 == 2 ? QStringLiteral("chips") : QStringLiteral("lots"))
                         .arg(first + c)
                         .arg(QString::fromUtf8(r.pick(detail::kCategories)));
            // Every third link goes to "chips" and is left out of the count. A game with four
            // categories has lots links for first, first again, first + 1 and first + 3, with
            // first + 2 under chips, and so adds 3 to the set.
            if (c % 3 != 2)
                nodes.insert(first + c);
        }
        block += QStringLiteral("</ul></div>\n");
        // The filler comes after the 25th game, the 50th and so on, outside the game's own block,
        // and its links add nothing to the set.
        if (game % 25 == 24)
            block += detail::filler(r);
        used += detail::utf8Size(block);
        html += block;
        ++game;
    }
    page.text = html + QStringLiteral("</div></div>\n") + tail;
    // The footer's links lie after the last heading but name no category.
    page.expected = nodes.size();
    return page;
}

// The offer editor: the form with its long lists (servers, the goods handed out automatically).
inline Page offerForm(qsizetype bytes)
{
    detail::Random r(53);
    Page page;
    QString html = detail::head(r, QStringLiteral("Редактирование предложения")) + detail::header(r);
    const QString tail = detail::footer(r);
    html += QStringLiteral(
        "<div class=\"page-content\"><h1 class=\"page-header\">Редактирование предложения</h1>\n"
        "<form action=\"https://funpay.com/lots/offerSave\" method=\"post\" class=\"form-offer-editor\">\n"
        "<input type=\"hidden\" name=\"csrf_token\" value=\"f3Vx9kQm2Lp7Rt\">\n<input type=\"hidden\" "
        "name=\"form_created_at\" "
        "value=\"1715500000\">\n<input type=\"hidden\" name=\"offer_id\" value=\"20001\">\n<input type=\"hidden\" "
        "name=\"node_id\" value=\"696\">\n<input type=\"hidden\" name=\"location\" value=\"trade\">\n"
        "<div class=\"form-group\"><label class=\"control-label\">Краткое описание</label><input type=\"text\" "
        "class=\"form-control\" name=\"fields[summary][ru]\" value=\"Аккаунт AR&nbsp;58 &laquo;Фурина&raquo; &amp; "
        "C2\">"
        "</div>\n<div class=\"form-group\"><input type=\"text\" class=\"form-control\" name=\"fields[summary][en]\" "
        "value=\"Account AR 58 &quot;Furina&quot;\"></div>\n"
        "<div class=\"form-group\"><textarea class=\"form-control\" name=\"fields[desc][ru]\" rows=\"7\">\n");
    // Five hidden inputs and the two summary fields. The search box in the page header is an input
    // with a name as well, but it belongs to another form and is not counted.
    page.expected = 7;
    // An HTML parser drops a line break that directly follows the opening textarea tag, so the
    // description starts with the first word and not with an empty line. The same holds for the
    // goods further down.
    html += detail::words(r, 300) +
            QStringLiteral("</textarea></div>\n<div class=\"form-group\"><select name=\"fields[server]\" "
                           "class=\"form-control\"><option value=\"\">Сервер</option>");
    ++page.expected;
    // The list makes the select long but stays one field. Exactly one option is selected, the one
    // with value 41 at s = 40, so a reader that takes the first option would get the empty
    // placeholder instead.
    for (int s = 0; s < 120; ++s)
        html += QStringLiteral("<option value=\"%1\"%2>%3 &mdash; %1</option>")
                    .arg(s + 1)
                    .arg(s == 40 ? QStringLiteral(" selected") : QString())
                    .arg(QString::fromUtf8(r.pick(detail::kGames)));
    html += QStringLiteral(
        "</select></div>\n<div class=\"form-group\"><div class=\"checkbox\"><label><input type=\"checkbox\" "
        "name=\"auto_delivery\" value=\"on\" checked> Автовыдача</label></div></div>\n"
        "<div class=\"form-group\"><label>Товары для автовыдачи, по одному в строке</label><textarea "
        "class=\"form-control\" "
        "name=\"secrets\" rows=\"10\">\n");
    page.expected += 3;  // the select, the checkbox, the goods
    const QString rest = QStringLiteral(
        "</textarea></div>\n<div class=\"form-group\"><label>Цена</label><input type=\"text\" class=\"form-control\" "
        "name=\"price\" value=\"1500\"></div>\n<div class=\"form-group\"><label>Наличие</label><input type=\"text\" "
        "class=\"form-control\" name=\"amount\" value=\"12\"></div>\n<div class=\"checkbox\"><label><input "
        "type=\"checkbox\" "
        "name=\"active\" checked> Активное</label></div>\n<div class=\"checkbox\"><label><input type=\"checkbox\" "
        "name=\"deactivate_after_sale\"> Деактивировать после продажи</label></div>\n"
        "<button type=\"submit\" class=\"btn btn-primary js-btn-save\">Сохранить</button> <input type=\"submit\" "
        "name=\"delete\" value=\"Удалить\" class=\"btn btn-danger\">\n</form>\n</div>\n");
    // The total is now 15 and stays there for any size, as the loop below lengthens one field and
    // adds none. A control added to the form needs its count raised by hand.
    page.expected += 4;
    // Everything that follows the goods is already included, so the loop needs no margin: the page
    // ends at the requested size or less than one line beyond it, unless the fixed parts are
    // larger by themselves.
    qsizetype used = detail::utf8Size(html) + detail::utf8Size(rest) + detail::utf8Size(tail);
    while (used < bytes) {
        // Each line holds entities, so the value has to be decoded before it is split or compared.
        // The password part is below 36 to the fifth power and has at most five digits; the width
        // of 6 therefore puts at least one extra space in front of it.
        const QString line = QStringLiteral("%1-%2-%3 &lt;Steam&gt; логин: user%4 пароль: %5&amp;%6\n")
                                 .arg(r.next() % 0xFFFFF, 5, 16, QLatin1Char('0'))
                                 .arg(r.next() % 0xFFFFF, 5, 16, QLatin1Char('0'))
                                 .arg(r.next() % 0xFFFFF, 5, 16, QLatin1Char('0'))
                                 .arg(r.next() % 100000)
                                 .arg(r.next() % 0xFFFFFF, 6, 36)
                                 .arg(r.next() % 1000);
        used += detail::utf8Size(line);
        html += line;
    }
    page.text = html + rest + tail;
    return page;
}

// The seller's trade page: the filters, then the orders table.
inline Page trade(qsizetype bytes)
{
    detail::Random r(67);
    Page page;
    QString html = detail::head(r, QStringLiteral("Продажи")) + detail::header(r);
    const QString tail = detail::footer(r);
    html += QStringLiteral(
        "<h1 class=\"page-header\">Продажи</h1>\n<form class=\"form-inline orders-filter\" method=\"get\">"
        "<select name=\"game\" class=\"form-control\"><option value=\"\">Все игры</option>");
    // The filter puts 360 more options between the header and the table; they carry game names
    // just like the order rows but are not orders.
    for (int g = 0; g < 360; ++g)
        html += QStringLiteral("<option value=\"%1\">%2</option>")
                    .arg(g + 1)
                    .arg(QString::fromUtf8(detail::kGames[g % std::size(detail::kGames)]));
    // The heading row uses the same cell classes as the orders, such as tc-date and tc-price, but
    // is no tc-item. Counting cells instead of items would give one too many.
    html += QStringLiteral(
        "</select><input type=\"text\" name=\"buyer\" class=\"form-control\" placeholder=\"Покупатель\">"
        "<button class=\"btn btn-default\">Показать</button></form>\n"
        "<div class=\"tc table-hover table-clickable tc-selling\">\n<div class=\"tc-header\"><div "
        "class=\"tc-date\">Дата</div><div class=\"tc-order\">Заказ</div><div class=\"tc-user\">"
        "Покупатель</div><div class=\"tc-status\">Статус</div><div class=\"tc-price\">Сумма</div></div>\n");
    static const char* const statuses[] = {"Оплачен", "Закрыт", "Возврат", "Выдан", "Завершён"};
    qsizetype used = detail::utf8Size(html) + detail::utf8Size(tail);
    int i = 0;
    while (used < bytes - 400) {
        // The multiplication wraps at 32 bits and scatters neighbouring rows, and the added base
        // keeps the value at six base-36 digits, padded to eight with zeros. For i = 0 the value
        // is 0x10000000 and the code is 004FTI4G.
        const QString code = QStringLiteral("%1")
                                 .arg(uint(0x10000000u + uint(i) * 2654435761u % 0x7FFFFFF), 8, 36, QLatin1Char('0'))
                                 .toUpper()
                                 .right(8);
        const int price = 100 + r.below(30000);
        // arg() reads markers of up to two digits, so filling %1 leaves %10 to %13 alone. The row
        // class follows the position: row 7 gets warning, while row 21 gets info because the test
        // for 3 comes first. It is not tied to the status text, which is drawn separately.
        QString item =
            QStringLiteral(
                "<a href=\"https://funpay.com/orders/%1/\" class=\"tc-item%2\">\n<div class=\"tc-date\"><div "
                "class=\"tc-date-time\">%3 мая, %4:%5</div><div class=\"tc-date-left\">%6 дней назад</div></div>\n"
                "<div class=\"tc-order\">#%1</div>\n<div class=\"order-desc\"><div>%7</div><div "
                "class=\"text-muted\">%8, "
                "%9</div></div>\n<div class=\"tc-user\"><div class=\"media media-user offline\"><div "
                "class=\"media-left\"><div "
                "class=\"avatar-photo\" style=\"background-image: url(/img/avatars/%10.jpg);\"></div></div><div "
                "class=\"media-body\"><div class=\"media-user-name\"><span class=\"pseudo-a\" "
                "data-href=\"https://funpay.com/"
                "users/%10/\">%11</span></div><div class=\"media-user-status\">был 2 часа "
                "назад</div></div></div></div>\n"
                "<div class=\"tc-status text-primary\">%12</div>\n<div class=\"tc-price text-nowrap "
                "tc-seller-sum\">%13&nbsp;"
                "<span class=\"unit\">₽</span></div>\n</a>\n")
                .arg(code)
                .arg(i % 3 == 0   ? QStringLiteral(" info")
                     : i % 7 == 0 ? QStringLiteral(" warning")
                                  : QString())
                .arg(1 + r.below(28))
                .arg(r.below(24), 2, 10, QLatin1Char('0'))
                .arg(r.below(60), 2, 10, QLatin1Char('0'))
                .arg(1 + r.below(30))
                .arg(detail::words(r, 5 + r.below(10)))
                .arg(QString::fromUtf8(r.pick(detail::kGames)), QString::fromUtf8(r.pick(detail::kCategories)))
                .arg(r.next() % 1000000)
                .arg(QString::fromUtf8(r.pick(detail::kNames)))
                .arg(QString::fromUtf8(r.pick(statuses)))
                .arg(price >= 1000
                         ? QStringLiteral("%1 %2").arg(price / 1000).arg(price % 1000, 3, 10, QLatin1Char('0'))
                         : QString::number(price));
        // Raised here, after the row has used its own index, so the filler follows the 50th order,
        // the 100th and so on. It is measured with the item but does not count as an order.
        if (++i % 50 == 0)
            item += detail::filler(r);
        used += detail::utf8Size(item);
        html += item;
        ++page.expected;
    }
    page.text = html +
                QStringLiteral("</div>\n<ul class=\"pagination\"><li class=\"active\"><a href=\"?page=1\">1</a></li>"
                               "<li><a href=\"?page=2\">2</a></li></ul>\n") +
                tail;
    return page;
}

}  // namespace ReaderPages
