/*
 * Builds the review card in a single pass, and review.answered decides which of two forms it
 * takes. An answered review shows its badge and any kept answer, and the constructor then returns
 * early. An unanswered one gets the reply box and a send button that is enabled by canSend().
 * Clicks on the send and page buttons are not connected here; the owner reaches the buttons
 * through the getters. Nothing is updated from the order later, so a changed order needs a new
 * card.
 */
#include "screens/orders/OrderDetailReview.h"

#include "screens/orders/OrderDetailReplyEdit.h"
#include "screens/orders/OrderDetailStars.h"
#include "theme/Badge.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

OrderDetailReview::OrderDetailReview(const Order& order, bool onMarketplace, QWidget* parent)
    : Card(14, 12, false, parent)
{
    // An order without a review is drawn from a default Review, which spares the code below a
    // check at each use.
    const Review review = order.review.value_or(Review());
    setObjectName(QStringLiteral("orderReview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);  // the card's padding is its own margin
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    head->addWidget(new TextLabel(QStringLiteral("Отзыв покупателя"), Fonts::text(11, QFont::DemiBold),
                                  Palette::Role::textSecondary));
    m_stars = new OrderDetailStars(review.rating, this);
    head->addWidget(m_stars);
    if (review.answered) {
        auto* answered = new Badge(QStringLiteral("отвечен"), Palette::Role::green, false, this);
        answered->setObjectName(QStringLiteral("orderReviewAnswered"));
        head->addWidget(answered);
    }
    head->addStretch(1);
    column->addLayout(head);

    auto* text = new TextLabel(review.text, Fonts::text(12), Palette::Role::textSecondary, this);
    text->setObjectName(QStringLiteral("orderReviewText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);

    if (review.answered) {
        // Without a kept answer the card ends after the review text. The note and the page button
        // are nested here too, so they appear only below an answer that can be published.
        if (order.reply && !order.reply->isEmpty()) {
            column->addWidget(new TextLabel(QStringLiteral("Ваш ответ"), Fonts::text(10, QFont::DemiBold),
                                            Palette::Role::textMuted, this));
            auto* answer = new TextLabel(*order.reply, Fonts::text(12), Palette::Role::text, this);
            answer->setObjectName(QStringLiteral("orderReplyText"));
            answer->setWordWrap(true);
            answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(answer);
            if (onMarketplace) {
                auto* note = new TextLabel(publishNote(), Fonts::text(10.5), Palette::Role::amber, this);
                note->setObjectName(QStringLiteral("orderReplyNote"));
                note->setWordWrap(true);
                column->addWidget(note);
                m_openPage = new StyledButton(GhostButtonStyle(Palette::Role::blue, true),
                                              QStringLiteral("Открыть заказ на FunPay"), QString(), this);
                m_openPage->setObjectName(QStringLiteral("orderOpenPage"));
                m_openPage->setAccessibleDescription(publishNote());
                auto* actions = new QHBoxLayout;
                actions->setContentsMargins(0, 0, 0, 0);
                actions->addWidget(m_openPage);
                actions->addStretch(1);
                column->addLayout(actions);
            }
        }
        // Leaves m_reply and m_send null, so callers must check replyEdit() and sendButton()
        // before using them.
        return;
    }
    m_reply = new OrderDetailReplyEdit(this);
    column->addWidget(m_reply);
    m_send = new StyledButton(GhostButtonStyle(Palette::Role::amber, true), QStringLiteral("Отправить ответ"),
                              QString(), this);
    m_send->setObjectName(QStringLiteral("orderSendReply"));
    // The box starts empty and has not sent textChanged() yet, so the button is given the state
    // that canSend() returns for an empty string.
    m_send->setEnabled(false);
    connect(m_reply, &OrderDetailReplyEdit::textChanged, this, [this] { m_send->setEnabled(canSend(reply())); });
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch(1);
    actions->addWidget(m_send);
    column->addLayout(actions);
}

QString OrderDetailReview::publishNote()
{
    return QStringLiteral("Ответ сохранён здесь — опубликуйте его на странице заказа");
}

QString OrderDetailReview::reply() const
{
    // An answered review has no reply box and yields an empty string, which canSend() rejects.
    return m_reply ? m_reply->text() : QString();
}

bool OrderDetailReview::canSend(const QString& reply)
{
    // Moves both ends inward without copying the string. For two spaces, "ok" and a tab, begin
    // stops at 2 and end drops from 5 to 4, so something is left. For two spaces alone begin meets
    // end at 2 and the result is false.
    qsizetype begin = 0;
    qsizetype end = reply.size();
    // Only the plain space and the tab are blank here. A no-break space counts as content, which
    // is why OrderDetailReplyEdit::text() preserves it.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(reply.at(begin)))
        ++begin;
    while (end > begin && blank(reply.at(end - 1)))
        --end;
    return end > begin;
}
