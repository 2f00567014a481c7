#pragma once

// Pages shaped to make a backtracking pattern search quadratic: an opening that repeats and
// whose closing text never follows, or follows only at the very end. Each shape repeats one
// unit up to about `chars` characters and says which reader it is for and what that reader must
// still make of it. Used by the reader tests (at a size they read in milliseconds), by
// bench/BenchPageReaders (at 4 MB) and as fuzzing seeds.
#include <QList>
#include <QString>

struct HostileShape {
    enum class Reader { Chats, Lots, Orders, History, Form };
    QString name;
    Reader reader;
    QString text;
    QString expected;  // the reader's result in the summary form of TestFunPayReaders
};

inline QList<HostileShape> hostileShapes(qsizetype chars)
{
    using R = HostileShape::Reader;
    const auto fill = [chars](const QString& head, const QString& unit, const QString& tail) {
        return head + unit.repeated(std::max<qsizetype>(1, (chars - head.size() - tail.size()) / unit.size())) + tail;
    };
    // A history answer with one message whose HTML is `html`.
    const auto history = [](const QString& html) {
        QString escaped = html;
        escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return QStringLiteral("{\"chat\":{\"messages\":[{\"id\":7,\"author\":55,\"html\":\"") + escaped +
               QStringLiteral("\"}]}}");
    };
    const QString item = QStringLiteral("<a class=\"tc-item\" href=\"/orders/AB12CD34/?id=1\">");
    const QString form = QStringLiteral("<form class=\"form-offer-editor\"><input name=\"a\" value=\"1\">");
    return {
        {QStringLiteral("message text never closed"), R::History,
         history(fill({}, QStringLiteral("<div class=\"chat-msg-text\">x"), {})), QStringLiteral("1|Покупатель|0|now")},
        {QStringLiteral("message text closed only at the end"), R::History,
         history(fill({}, QStringLiteral("<p class=\"chat-msg-text\" "), QStringLiteral("</div>"))),
         QStringLiteral("1|Покупатель|0|now")},
        {QStringLiteral("message author never closed"), R::History,
         history(fill({}, QStringLiteral("<a class=\"chat-msg-author-link\">y"), {})),
         QStringLiteral("1|Покупатель|0|now")},
        {QStringLiteral("message date tags never ended"), R::History,
         history(fill({}, QStringLiteral("<div "), QStringLiteral("class=\"chat-msg-date\" title=\"12 мая, 10:20\""))),
         QStringLiteral("1|Покупатель|0|now")},
        {QStringLiteral("message text of unended tags"), R::History,
         history(fill(QStringLiteral("<div class=\"chat-msg-text\">"), QStringLiteral("<img <b "),
                      QStringLiteral("</div>"))),
         QStringLiteral("1|Покупатель|%1|now").arg(std::max<qsizetype>(1, (chars - 33) / 8) * 8 - 1)},
        {QStringLiteral("order description whose inner div never closes"), R::Orders,
         fill(item + QStringLiteral("<div class=\"order-desc\">"), QStringLiteral("<div "),
              QStringLiteral("</div></a>")),
         QStringLiteral("1|Заказ|0|")},
        {QStringLiteral("order contents closed only at the end"), R::Orders,
         fill(item, QStringLiteral("<i class=\"tc-price media-user-name tc-status\" "), QStringLiteral("</a>")),
         QStringLiteral("1|Заказ|0|")},
        {QStringLiteral("lot contents closed only at the end"), R::Lots,
         fill(item, QStringLiteral("<i class=\"tc-desc-text tc-price tc-amount\" data-s"), QStringLiteral("</a>")),
         QStringLiteral("1|Лот|0|0")},
        {QStringLiteral("price of endless digits"), R::Lots,
         fill(item + QStringLiteral("<div class=\"tc-price\">"), QStringLiteral("1"), QStringLiteral("x</div></a>")),
         QStringLiteral("1|Лот|0|0")},
        {QStringLiteral("dialog contents closed only at the end"), R::Chats,
         fill(QStringLiteral("<a class=\"contact-item\" data-id=\"5\">"),
              QStringLiteral("<i class=\"media-user-name contact-item-message\" "), QStringLiteral("</a>")),
         QStringLiteral("1|5|Нет сообщений")},
        {QStringLiteral("form textareas never closed"), R::Form,
         fill(form, QStringLiteral("<textarea name=\"d\">t"), QStringLiteral("</form>")), QStringLiteral("a=1")},
        {QStringLiteral("form textarea tags never ended"), R::Form,
         fill(form, QStringLiteral("<textarea "), QStringLiteral("name=\"d\" </textarea></form>")),
         QStringLiteral("a=1")},
        {QStringLiteral("form selects never closed"), R::Form,
         fill(form, QStringLiteral("<select name=\"s\"><option value=\"1\">o"), QStringLiteral("</form>")),
         QStringLiteral("a=1")},
        {QStringLiteral("form options never closed"), R::Form,
         fill(form + QStringLiteral("<select name=\"s\">"), QStringLiteral("<option value=\"1\">o"),
              QStringLiteral("</select></form>")),
         QStringLiteral("a=1&s=")},
        {QStringLiteral("form references without end"),
         R::Form,
         fill(form + QStringLiteral("<textarea name=\"d\">"), QStringLiteral("&#&x&amp"),
              QStringLiteral("</textarea></form>")),
         {}},
    };
}
