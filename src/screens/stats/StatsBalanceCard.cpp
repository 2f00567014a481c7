/*
 * Shows the shop's balance, frozen sum and rating, with a button for withdrawing. The constructor
 * creates the figures' labels empty and setAccount() fills them, so they stay blank until it is
 * first called. The card moves no money itself: a click only emits withdrawRequested(), and the
 * receiver decides what follows. The text getters return what the labels currently hold.
 */
#include "screens/stats/StatsBalanceCard.h"

#include "model/Fmt.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/SymbolView.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

StatsBalanceCard::StatsBalanceCard(QWidget* parent) : Card(16, 14, false, parent)
{
    setObjectName(QStringLiteral("statsBalance"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TextLabel(QStringLiteral("Баланс магазина"), Fonts::text(13, QFont::DemiBold)));

    auto* amount = new QHBoxLayout;
    amount->setSpacing(6);
    m_balance = new TextLabel({}, Fonts::text(24, QFont::Bold));
    m_balance->setObjectName(QStringLiteral("statsBalanceAmount"));
    amount->addWidget(m_balance, 0, Qt::AlignBottom);
    auto* available = new TextLabel(QStringLiteral("доступно"), Fonts::text(9.5), Palette::Role::textMuted);
    // Bottom-aligned, the small word sits on the big figure's baseline once their descents match.
    available->setContentsMargins(0, 0, 0,
                                  std::max(0, m_balance->fontMetrics().descent() - available->fontMetrics().descent()));
    amount->addWidget(available, 0, Qt::AlignBottom);
    amount->addStretch(1);
    column->addLayout(amount);

    // Each call appends its line to the column straight away, so the frozen sum stands above the
    // rating. The returned label is the part that setAccount() changes later.
    const auto iconLine = [&](const QString& symbol, Palette::Role tint) {
        auto* line = new QHBoxLayout;
        line->setSpacing(5);
        line->addWidget(new SymbolView(symbol, 9, tint));
        auto* text = new TextLabel({}, Fonts::text(10), Palette::Role::textSecondary);
        line->addWidget(text, 1);
        column->addLayout(line);
        return text;
    };
    m_frozen = iconLine(QStringLiteral("snowflake"), Palette::Role::blue);
    m_rating = iconLine(QStringLiteral("star.fill"), Palette::Role::amber);

    column->addSpacing(4);
    m_withdraw = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QStringLiteral("Вывести средства"));
    m_withdraw->setObjectName(QStringLiteral("statsWithdraw"));
    // Taken from the button's own text, so the spoken and the visible names cannot drift apart.
    m_withdraw->setAccessibleName(m_withdraw->text());
    connect(m_withdraw, &QAbstractButton::clicked, this, &StatsBalanceCard::withdrawRequested);
    column->addWidget(m_withdraw, 0, Qt::AlignLeft);
    column->addStretch(1);
}

void StatsBalanceCard::setAccount(const Account& account)
{
    m_balance->setText(Fmt::money(account.balance));
    m_frozen->setText(QStringLiteral("Заморожено: ") + Fmt::money(account.frozen));
    // The rating has two decimals and a dot in every locale, so 4.5 reads "4.50". The three words
    // are the Russian plural forms, as used after 1, 2 and 5.
    m_rating->setText(
        QString::asprintf("%.2f", account.rating) + QStringLiteral(" · ") +
        Fmt::count(account.reviews, QStringLiteral("отзыв"), QStringLiteral("отзыва"), QStringLiteral("отзывов")));
}

QString StatsBalanceCard::balanceText() const
{
    return m_balance->text();
}

QString StatsBalanceCard::frozenText() const
{
    return m_frozen->text();
}

QString StatsBalanceCard::ratingText() const
{
    return m_rating->text();
}
