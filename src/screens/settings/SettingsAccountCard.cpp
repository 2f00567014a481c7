/*
 * Builds the account card once and afterwards only rewrites its texts, colours and visibility. The
 * constructor creates the labels, badge and value cells empty and keeps pointers to them;
 * refresh() then fills them from the store's current state. Nothing here subscribes to the store,
 * so a change shows up only when refresh() is called again. The widgets are created without a
 * parent and get one through the layouts installed on the card.
 */
#include "screens/settings/SettingsAccountCard.h"

#include "model/Fmt.h"
#include "store/AppStore.h"
#include "theme/Avatar.h"
#include "theme/Badge.h"
#include "theme/Fonts.h"
#include "theme/SymbolView.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

SettingsAccountCard::SettingsAccountCard(AppStore& store, QWidget* parent) : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("settingsAccount"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    m_avatar = new Avatar({}, QColor(), 52, true);
    top->addWidget(m_avatar, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(5);
    m_name = new TextLabel({}, Fonts::text(15, QFont::Bold));
    m_name->setObjectName(QStringLiteral("settingsAccountName"));
    m_name->setElide(Qt::ElideRight);
    m_seal = new SymbolView(QStringLiteral("checkmark.seal.fill"), 10, Palette::Role::blue);
    m_seal->setAccessibleName(QStringLiteral("Проверенный продавец"));
    nameLine->addWidget(m_name);
    nameLine->addWidget(m_seal);
    nameLine->addStretch(1);
    lines->addLayout(nameLine);
    m_handle = new TextLabel({}, Fonts::text(10.5), Palette::Role::textMuted);
    m_handle->setObjectName(QStringLiteral("settingsAccountHandle"));
    m_handle->setElide(Qt::ElideRight);
    lines->addWidget(m_handle);
    auto* ratingLine = new QHBoxLayout;
    ratingLine->setSpacing(4);
    ratingLine->addWidget(new SymbolView(QStringLiteral("star.fill"), 9, Palette::Role::amber));
    m_rating = new TextLabel({}, Fonts::text(10), Palette::Role::textSecondary);
    m_rating->setObjectName(QStringLiteral("settingsAccountRating"));
    ratingLine->addWidget(m_rating, 1);
    lines->addLayout(ratingLine);
    top->addLayout(lines, 1);

    m_mode = new Badge;
    m_mode->setObjectName(QStringLiteral("settingsModeBadge"));
    top->addWidget(m_mode, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* cells = new QHBoxLayout;
    cells->setSpacing(8);
    // The order here fixes what the cells mean: refresh() writes to them by index, 0 for the
    // balance, 1 for the frozen money, 2 for lots and 3 for deals. Reordering or removing a
    // caption needs the same change there.
    const QList<QPair<QString, Palette::Role>> captions = {
        {QStringLiteral("Доступно"), Palette::Role::green},
        {QStringLiteral("Заморожено"), Palette::Role::blue},
        {QStringLiteral("Лотов"), Palette::Role::textSecondary},
        {QStringLiteral("Сделок"), Palette::Role::textSecondary},
    };
    for (const auto& [caption, colour] : captions) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(new TextLabel(caption, Fonts::text(9), Palette::Role::textMuted));
        auto* value = new TextLabel({}, Fonts::rounded(12.5, QFont::DemiBold), colour);
        value->setElide(Qt::ElideRight);
        cell->addWidget(value);
        cells->addLayout(cell, 1);
        m_cells.append(value);
    }
    column->addLayout(cells);
    // Has to come last, since refresh() uses the labels and indexes the four cells created above.
    refresh();
}

// Cuts at the first grapheme boundary rather than after one QChar, so a surrogate pair or a letter
// with a combining accent stays whole: "e" followed by a combining acute gives end = 2, and both
// units are kept. An empty name has no next boundary, the finder returns -1, and the result is an
// empty string.
QString SettingsAccountCard::initials(const QString& username)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, username);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? username.left(end).toUpper() : QString();
}

void SettingsAccountCard::refresh()
{
    const AppState& state = m_store.state();
    const Account& account = state.account;
    m_avatar->setInitials(initials(account.username));
    m_avatar->setColor(Palette::accentColor(m_store.accountAccent()));
    m_name->setText(account.displayName);
    m_seal->setVisible(account.verified);
    m_handle->setText(QStringLiteral("@") + account.username + QStringLiteral(" · ID ") + QString::number(account.id));
    // Two decimals are kept even for round ratings, so 4.9 reads "4.90". The three word forms are
    // the Russian ones for 1, 2 and 5 reviews.
    m_rating->setText(
        QString::asprintf("%.2f", account.rating) + QStringLiteral(" · ") +
        Fmt::count(account.reviews, QStringLiteral("отзыв"), QStringLiteral("отзыва"), QStringLiteral("отзывов")));
    // Live data is "live" only while connected; before that, what the seller changes stays here.
    const bool demo = !m_store.liveData();
    const bool offline = m_store.offlineLive();
    // Demo is tested before offline, so the offline text needs live data that is not connected.
    // Both cases share the amber tint; green is left for a working connection.
    m_mode->setText(demo ? QStringLiteral("демо") : offline ? AppStore::offlineLiveText() : QStringLiteral("live"));
    m_mode->setTint(demo || offline ? Palette::Role::amber : Palette::Role::green);
    m_mode->setAccessibleName(QStringLiteral("Режим: ") + m_mode->text());
    m_cells[0]->setText(Fmt::money(account.balance));
    m_cells[1]->setText(Fmt::money(account.frozen));
    m_cells[2]->setText(QString::number(state.lots.size()));
    m_cells[3]->setText(QString::number(state.orders.size()));
    setAccessibleName(QStringLiteral("Аккаунт ") + account.displayName);
}
