/*
 * Turns the seller's order list page into Order values, fetches that page, and posts actions on
 * single orders. parseOrders cuts the page into item blocks and reads every field from its own
 * block, so a missing field is not filled from a neighbour. fetchOrders hands readPage a reader
 * that builds a temporary FunPayLiveAPI from the user id, and asks for a second page when the
 * first gives no orders. orderAction returns normally when the answer counts as success and throws
 * otherwise.
 */
#include "marketplace/FPMoscow.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/PageScan.h"
#include "marketplace/TextScan.h"

#include "common/Clock.h"
#include "model/Fmt.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace {

std::optional<QString> textOf(std::optional<QStringView> view)
{
    return view ? std::optional<QString>(view->toString()) : std::nullopt;
}

bool isCodeChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Group 1 of the first match of PREFIX([A-Z0-9]+)SUFFIX, case-insensitive, or nothing; with
// `whole`, the match from the prefix's "/orders/" on instead. A case-insensitive class also takes
// the characters that fold into it (U+017F, U+212A), so where a non-ASCII character borders a
// code the pattern decides.
std::optional<QString> orderCode(QStringView item, QStringView prefix, QStringView suffix, bool whole,
                                 const QRegularExpression& pattern)
{
    if (!TextScan::isValidUtf16(item))
        return std::nullopt;  // as the pattern: no match at all in such a text
    // A prefix with no proper code after it only moves the search on by one character, so it
    // cannot hide a good one later in the item.
    for (qsizetype at = TextScan::indexOfCI(item, prefix); at >= 0; at = TextScan::indexOfCI(item, prefix, at + 1)) {
        const qsizetype from = at + prefix.size();
        qsizetype end = from;
        while (end < item.size() && isCodeChar(item[end]))
            ++end;
        if (end < item.size() && item[end].unicode() >= 0x80) {
            // The pattern searches the item from its beginning, not from this candidate, so its
            // answer is final either way.
            const QRegularExpressionMatch m = pattern.match(item);
            return m.hasMatch() ? std::optional<QString>(m.captured(1)) : std::nullopt;
        }
        if (end > from && item.sliced(end).startsWith(suffix)) {
            const qsizetype start = whole ? from - 8 : from;  // "/orders/" ends the prefix
            // With whole, href="/orders/AB12/" gives /orders/AB12/: the start steps back over the
            // eight characters and the end takes the slash of the suffix but not the quote.
            return item.sliced(start, end + (whole ? 1 : 0) - start).toString();
        }
    }
    return std::nullopt;
}

}  // namespace

QList<Order> FunPayLiveAPI::parseOrders(const QString& html) const
{
    // These two patterns must accept the same text as the prefix and suffix given to orderCode
    // below, which falls back on them.
    static const QRegularExpression codeRe(QStringLiteral(R"re(/orders/([A-Z0-9]+)/)re"), HTML::defaultOptions());
    static const QRegularExpression linkRe(QStringLiteral(R"re(href="(/orders/[A-Z0-9]+/)")re"),
                                           HTML::defaultOptions());

    FPMoscow::PageDates dates(Clock::current().now());
    const QStringView page(html);
    QList<Order> orders;
    for (const PageScan::Span& span : PageScan::tagBlocks(page, u"a", u"tc-item", u"</a>")) {
        const QStringView item = page.sliced(span.start, span.end - span.start);
        const auto code = orderCode(item, u"/orders/", u"/", false, codeRe);
        // The code is the one field an order cannot do without; the others get a default when they
        // are missing.
        if (!code)
            continue;
        const PageScan::ClassAttributes classes = PageScan::classAttributes(item);
        Order order;
        order.id = *code;
        // This is the link path, not a bare code, and it stays empty when the href does not begin
        // with /orders/.
        order.lotId = orderCode(item, u"href=\"/orders/", u"/\"", true, linkRe).value_or(QString());
        order.game = QString();
        order.title = HTML::clean(
            textOf(PageScan::classInnerDiv(item, classes, u"order-desc")).value_or(QStringLiteral("Заказ")));

        const QString p =
            HTML::clean(textOf(PageScan::classContent(item, classes, u"tc-price", u"</")).value_or(QString()));
        // HTML::number drops blanks and the currency sign and reads a comma as a point, so "1
        // 250,50 ₽" gives 1250.5. Other words beside the number make it fail, and then the data-s
        // attribute is tried; if that fails too, the price is 0.
        std::optional<double> price = HTML::number(p);
        if (!price)
            price = HTML::number(
                textOf(PageScan::classNumberAttr(item, classes, u"tc-price", u"data-s")).value_or(QStringLiteral("0")));
        order.price = price.value_or(0);
        // The fee is worked out as a tenth in whole units, not read from the page: 124 gives 12
        // and 126 gives 13.
        order.fee = std::round(order.price * 0.1);  // halves away from zero

        order.buyer =
            HTML::clean(textOf(PageScan::classContent(item, classes, u"media-user-name", u"</")).value_or(QString()));
        const QString dateText =
            HTML::clean(textOf(PageScan::classContent(item, classes, u"tc-date-time", u"</")).value_or(QString()));
        order.createdAt = dates.iso(dateText);

        const QString status =
            HTML::clean(textOf(PageScan::classContent(item, classes, u"tc-status", u"</")).value_or(QString()));
        // The visible label decides first, and its case matters. Only without a known label does
        // the markup of the whole block count, with "warning" tested before "tc-item info", so a
        // block that has both is refunded. With none of these signs the order is completed.
        if (status.contains(QStringLiteral("Оплачен")))
            order.status = QStringLiteral("paid");
        else if (status.contains(QStringLiteral("Выдан")))
            order.status = QStringLiteral("delivered");
        else if (status.contains(QStringLiteral("Заверш")))
            order.status = QStringLiteral("completed");
        else if (status.contains(QStringLiteral("Возврат")))
            order.status = QStringLiteral("refunded");
        else if (TextScan::containsLowered(item, u"warning"))
            order.status = QStringLiteral("refunded");
        else if (TextScan::containsLowered(item, u"tc-item info"))
            order.status = QStringLiteral("paid");
        else
            order.status = QStringLiteral("completed");
        order.review = std::nullopt;
        orders.append(order);
    }
    return orders;
}

QCoro::Task<QList<Order>> FunPayLiveAPI::fetchOrders()
{
    // The user id is copied into the reader instead of capturing this, so parsing does not touch
    // the current object.
    const auto reader = [userId = m_userId](const QString& html) {
        return FunPayLiveAPI(ReaderOnly{}, userId).parseOrders(html);
    };
    QList<Order> orders = co_await readPage(QStringLiteral("/orders/trade"), reader);
    // A non-empty first list is final. The second list is returned as it is, even when it is empty
    // too.
    if (!orders.isEmpty())
        co_return orders;
    co_return co_await readPage(QStringLiteral("/orders/trade?state=paid"), reader);
}

// The strings are taken by value, so the coroutine frame keeps its own copies across the
// suspension.
QCoro::Task<> FunPayLiveAPI::orderAction(QString orderId, QString action)
{
    const QString body = encode({{QStringLiteral("csrf_token"), m_csrf}, {QStringLiteral("id"), orderId}});
    const QString answer = co_await postForm(QStringLiteral("/orders/") + action, body);
    // Only the marketplace's JSON verdict counts: a sign-in page reached through a redirect, or
    // bytes that are not text, mean the order was not touched and the seller must hear so.
    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8());
    // Text that is not JSON gives a null document, so this one test turns away HTML, an empty
    // answer and a JSON array alike.
    if (!doc.isObject())
        throw FunPayError::parse(QStringLiteral("FunPay отклонил действие"));
    const QJsonObject object = doc.object();
    // Success is either no error member at all or one whose text form is 0 or false.
    if (!object.contains(QStringLiteral("error")))
        co_return;
    const QString flag = textForm(object.value(QStringLiteral("error")));
    if (flag == u"0" || flag == u"false")
        co_return;
    const QJsonValue msg = object.value(QStringLiteral("msg"));
    throw FunPayError::parse(msg.isString() ? msg.toString() : QStringLiteral("FunPay отклонил действие"));
}
