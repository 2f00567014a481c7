#pragma once

#include "FakeMarketplace.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

// A consistent seller account on a FakeMarketplace: its front page signs in with `key`, its
// dialogs, lots and orders are served as the marketplace's pages and change when the client
// sends messages, saves offers, raises or completes and refunds orders.
//
//     FakeMarketplace server;
//     FakeMarketplaceSeller seller(server);        // the standard account, routes installed
//     api.setOrigin(server.origin());
//     co_await api.signIn(seller.key);
//
// Fields are public so a test can shape the account before (or between) requests. Times of new
// messages come from the program's clock, so they follow a test's virtual time.
class FakeMarketplaceSeller {
public:
    struct Message {
        qint64 id = 0;
        qint64 author = 0;   // 0: written by the marketplace
        QString authorName;
        QString text;
        QString dateTitle;   // the date element's title, as the marketplace writes it
    };
    struct Dialog {
        QString node;
        QString name;
        qint64 buyerId = 0;
        qint64 seenId = 0;   // last message the seller has seen (data-user-msg)
        QString timeText;    // the list's time text
        QList<Message> messages;
        QString autoReply;   // answered after every message of the seller, when not empty
    };
    struct Lot {
        QString id;
        QString node;
        QString game;
        QString gameId;
        QString category;
        QString title;
        qint64 price = 0;
        qint64 amount = 0;
        bool active = true;
        bool autoDelivery = false;
    };
    struct Order {
        QString code;
        QString title;
        QString detail;
        qint64 price = 0;
        QString buyer;
        QString status;      // "paid", "completed", "refunded"
        QString dateText;
    };

    // Installs the routes; the standard account unless `empty`.
    explicit FakeMarketplaceSeller(FakeMarketplace& server, bool empty = false);

    QString key = QStringLiteral("a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6");
    qint64 userId = 7401337;
    QString userName = QStringLiteral("TarvelloSeller");
    QString balanceText = QStringLiteral("12 450,75 ₽");
    QString ratingText = QStringLiteral("4.9");
    QString csrf = QStringLiteral("f3Vx9kQm2Lp7Rt");
    QString sessionCookie = QStringLiteral("PHPSESSID=sandbox0session; path=/; HttpOnly");
    QList<Dialog> dialogs;
    QList<Lot> lots;
    QList<Order> orders;
    // The edit form's long description of an offer, by offer id; a standard text when absent.
    QHash<QString, QString> descriptions;
    // The first raise of each game answers with a category choice (a "modal"); later ones say done.
    bool modalOnFirstRaise = true;
    // Real milliseconds before a dialog's automatic reply appears; 0 answers at once.
    int replyDelayMs = 0;

    // The pages as served; public for benchmarks and tests of the readers.
    QString homePage(bool signedIn) const;
    // The site's header of a signed-in page: the seller's name, the balance badge, the rating.
    QString signedInHeader() const;
    QString chatPage() const;
    QByteArray historyJson(const QString& node, qint64 before) const;
    QString profilePage() const;
    QString offerEditPage(const QString& offerId) const;
    // The offer's edit form as a browser would post it back untouched: (name, value) in order,
    // without the search box and the "cc-option" helpers, which the client leaves out.
    QList<QPair<QString, QString>> offerFormAsPosted(const QString& offerId) const;
    QString tradePage(const QString& state) const;
    static QString messageHtml(const Message& message);

    // The runner endpoint as installed, for a test that puts something in front of it.
    FakeResponse runner(const FakeRequest& request);

    // The raise pairs the account received, newest last: (game id, node ids).
    QList<QPair<QString, QStringList>> raises;
    // Every offer form posted to the save endpoint, whole, newest last.
    QList<QList<QPair<QString, QString>>> offerSaves;

    // While the client runs. A buyer pays for `pieces` of the lot at `lotIndex`: the order goes to
    // the front of the orders, and the marketplace says so in the buyer's dialog (a new one when
    // the buyer has none), as the site does. Returns the order.
    Order payOrder(const QString& code, const QString& buyer, qsizetype lotIndex = 0, int pieces = 1);
    // A buyer writes in the dialog `node`.
    void buyerWrites(const QString& node, const QString& text);
    // The marketplace ends the session of the current key: every request that carries it is
    // answered 428 from now on. Another key (set `key`) signs in afresh.
    void endSession();

private:
    void install(FakeMarketplace& server);
    bool signedIn(const FakeRequest& request) const;
    Dialog* dialog(const QString& node);
    void addMessage(Dialog& dialog, qint64 author, const QString& name, const QString& text);
    FakeResponse offerSave(const FakeRequest& request);
    FakeResponse raise(const FakeRequest& request);
    FakeResponse orderAction(const FakeRequest& request, const QString& status);
    QString nowTitle() const;
    struct OfferForm {
        QString html;
        QList<QPair<QString, QString>> posted;
    };
    OfferForm offerForm(const Lot& lot) const;

    QSet<QString> m_modalShown;
    QSet<QString> m_endedKeys;
    QHash<QString, QDateTime> m_raisedAt;
};
