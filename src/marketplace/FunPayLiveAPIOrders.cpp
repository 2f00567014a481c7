#include "marketplace/FPMoscow.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/PageScan.h"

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

}  // namespace

QList<Order> FunPayLiveAPI::parseOrders(const QString& html) const
{
    static const QRegularExpression codeRe(QStringLiteral(R"re(/orders/([A-Z0-9]+)/)re"), HTML::defaultOptions());
    static const QRegularExpression linkRe(QStringLiteral(R"re(href="(/orders/[A-Z0-9]+/)")re"),
                                           HTML::defaultOptions());

    const QDateTime now = Clock::current().now();
    const QStringView page(html);
    QList<Order> orders;
    for (const PageScan::Span& span : PageScan::tagBlocks(page, u"a", u"tc-item", u"</a>")) {
        const QString item = page.sliced(span.start, span.end - span.start).toString();
        const auto code = HTML::first(item, codeRe);
        if (!code)
            continue;
        Order order;
        order.id = *code;
        order.lotId = HTML::first(item, linkRe).value_or(QString());
        order.game = QString();
        order.title =
            HTML::clean(textOf(PageScan::classInnerDiv(item, u"order-desc")).value_or(QStringLiteral("Заказ")));

        QString p = HTML::clean(textOf(PageScan::classContent(item, u"tc-price", u"</")).value_or(QString()));
        if (!HTML::number(p))
            p = textOf(PageScan::classNumberAttr(item, u"tc-price", u"data-s")).value_or(QStringLiteral("0"));
        order.price = HTML::number(p).value_or(0);
        order.fee = std::round(order.price * 0.1);  // halves away from zero

        order.buyer = HTML::clean(textOf(PageScan::classContent(item, u"media-user-name", u"</")).value_or(QString()));
        const QString dateText =
            HTML::clean(textOf(PageScan::classContent(item, u"tc-date-time", u"</")).value_or(QString()));
        order.createdAt = Fmt::isoString(FPMoscow::parse(dateText, now).value_or(now));

        const QString status =
            HTML::clean(textOf(PageScan::classContent(item, u"tc-status", u"</")).value_or(QString()));
        const QString lower = item.toLower();
        if (status.contains(QStringLiteral("Оплачен")))
            order.status = QStringLiteral("paid");
        else if (status.contains(QStringLiteral("Выдан")))
            order.status = QStringLiteral("delivered");
        else if (status.contains(QStringLiteral("Заверш")))
            order.status = QStringLiteral("completed");
        else if (status.contains(QStringLiteral("Возврат")))
            order.status = QStringLiteral("refunded");
        else if (lower.contains(QStringLiteral("warning")))
            order.status = QStringLiteral("refunded");
        else if (lower.contains(QStringLiteral("tc-item info")))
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
    const auto reader = [userId = m_userId](const QString& html) {
        return FunPayLiveAPI(ReaderOnly{}, userId).parseOrders(html);
    };
    QList<Order> orders = co_await readPage(QStringLiteral("/orders/trade"), reader);
    if (!orders.isEmpty())
        co_return orders;
    co_return co_await readPage(QStringLiteral("/orders/trade?state=paid"), reader);
}

QCoro::Task<> FunPayLiveAPI::orderAction(QString orderId, QString action)
{
    const QString body = encode({{QStringLiteral("csrf_token"), m_csrf}, {QStringLiteral("id"), orderId}});
    const QString answer = co_await postForm(QStringLiteral("/orders/") + action, body);
    // Only the marketplace's JSON verdict counts: a sign-in page reached through a redirect, or
    // bytes that are not text, mean the order was not touched and the seller must hear so.
    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8());
    if (!doc.isObject())
        throw FunPayError::parse(QStringLiteral("FunPay отклонил действие"));
    const QJsonObject object = doc.object();
    if (!object.contains(QStringLiteral("error")))
        co_return;
    const QString flag = textForm(object.value(QStringLiteral("error")));
    if (flag == u"0" || flag == u"false")
        co_return;
    const QJsonValue msg = object.value(QStringLiteral("msg"));
    throw FunPayError::parse(msg.isString() ? msg.toString() : QStringLiteral("FunPay отклонил действие"));
}
