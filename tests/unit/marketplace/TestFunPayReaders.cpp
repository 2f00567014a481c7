// The page readers over saved pages written as the marketplace serves them, their fallbacks, and
// hostile pages that must neither crash nor stall them.
#include "../data/pages/HostileShapes.h"
#include "ManualClock.h"
#include "TestPaths.h"
#include "marketplace/ColorFor.h"
#include "marketplace/FormFields.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

namespace {

// 12:00 in Moscow on 12 May 2024.
const QDateTime kNow(QDate(2024, 5, 12), QTime(9, 0), Qt::UTC);

// Reads a saved page from the folder given by the TEST_DATA_DIR macro, which must be a string
// literal to join with "/pages/".
QString page(const QString& name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/pages/") + name);
    // qFatal ends the whole run. Returning an empty text would instead surface later as a puzzling
    // empty list from a reader.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Wraps one message in the chat/messages nesting that debugHistory expects. Passing an undefined
// value for id or author leaves that key out altogether, which is a different case from a key
// holding null.
QString messageJson(const QJsonValue& id, const QJsonValue& author, const QString& html)
{
    QJsonObject m{{QStringLiteral("html"), html}};
    if (!id.isUndefined())
        m.insert(QStringLiteral("id"), id);
    if (!author.isUndefined())
        m.insert(QStringLiteral("author"), author);
    const QJsonObject chat{{QStringLiteral("messages"), QJsonArray{m}}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("chat"), chat}}).toJson());
}

// The front page's node-to-game map as the patterns read it: each heading's segment searched
// for lot links, later links winning.
QMap<QString, QString> homeGamesByPatterns(const QString& page)
{
    // The class must come before data-id within the same tag, and data-id must consist of digits.
    // A heading that misses either does not start a segment, so its links fall to the heading
    // before it.
    static const QRegularExpression heading(
        QStringLiteral("<div\\b[^>]*class=\"[^\"]*game-title[^\"]*\"[^>]*data-id=\"(\\d+)\""), HTML::defaultOptions());
    static const QRegularExpression link(QStringLiteral("/lots/(\\d+)/"), HTML::defaultOptions());
    QList<QPair<qsizetype, QString>> headings;
    // globalMatch goes from left to right, so the headings are collected in page order. The
    // cutting below relies on that.
    for (auto it = heading.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        headings.append({m.capturedStart(0), m.captured(1)});
    }
    QMap<QString, QString> expected;
    for (qsizetype h = 0; h < headings.size(); ++h) {
        // A segment ends where the next heading starts, and the last one runs to the end of the
        // page. Links before the first heading lie in no segment and are dropped.
        const qsizetype end = h + 1 < headings.size() ? headings[h + 1].first : page.size();
        const QString segment = page.mid(headings[h].first, end - headings[h].first);
        // QMap::insert replaces an existing key. With /lots/5/ first under game 7 and again under
        // game 8, node 5 ends up with 8.
        for (auto it = link.globalMatch(segment); it.hasNext();)
            expected.insert(it.next().captured(1), headings[h].second);
    }
    return expected;
}

}  // namespace

// The tests mostly flatten results into texts joined by "|", so that one comparison covers order,
// count and fields, and a failure prints the differing entry.
class TestFunPayReaders : public QObject {
    Q_OBJECT

private:
    // The clock is not handed to the api, but the expected times depend on it: 09:00:00Z in the
    // lists below is kNow in UTC.
    ManualClock* m_clock = nullptr;
    // Made anew for each row. parseLots leaves categories and raise groups behind in the object,
    // and these must not leak from one test into the next.
    FunPayLiveAPI* m_api = nullptr;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. The clock is
    // made before the api and deleted after it, so it is there for the api's whole life.
    void init()
    {
        m_clock = new ManualClock(kNow);
        m_api = new FunPayLiveAPI(this);
    }

    // Runs after a failed test as well. The api was given this object as its parent, but deleting
    // it here takes it off the parent's list, so it is not deleted twice.
    void cleanup()
    {
        delete m_api;
        delete m_clock;
    }

    // ---- dialogs ----

    void chatList()
    {
        // Times are expected in UTC, three hours behind the page's Moscow time: 21:00Z on 10 May
        // is midnight of 11 May in Moscow. The chat 1002 is expected to carry its node number as
        // its name and a fixed text in place of a last message.
        const QList<Chat> chats = m_api->parseChats(page(QStringLiteral("chats.html")));
        QStringList got;
        for (const Chat& c : chats)
            got.append(QStringList{c.node, c.name, c.lastMessage, c.lastAt, QString::number(c.unread)}.join(u'|'));
        // Newest first; the unreadable time counts as now and comes first.
        QCOMPARE(got,
            (QStringList{
                "1005|Anon|Фото: \U0001F5BC|2024-05-12T09:00:00Z|0",
                "1001|Kirill PRO|Здравствуйте! Когда выдача?|2024-05-12T07:05:00Z|20",
                "1004|мария & смирнова|Спасибо'!|2024-05-11T20:10:00Z|0",
                "1002|1002|Нет сообщений|2024-05-10T21:00:00Z|1",
            }));
        // These values do not vary from chat to chat, apart from the color, which follows from the
        // node number alone. Online, pinned, game and order must stay at their empty defaults.
        for (const Chat& c : chats) {
            QCOMPARE(c.tag, QStringLiteral("buyer"));
            QCOMPARE(c.color, ColorFor::node(c.node));
            QVERIFY(!c.online && !c.pinned && c.game.isEmpty() && c.orderId.isEmpty());
        }
    }

    // The count is data-node-msg minus data-user-msg, for example 120 - 100 = 20. It does not go
    // below zero (5 - 9 gives 0), and missing or unreadable ids give 0.
    void unreadCount_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<qint64>("unread");
        QTest::newRow("twenty behind") << "class=\"contact-item\" data-node-msg=\"120\" data-user-msg=\"100\"" << qint64(20);
        QTest::newRow("one behind counts one") << "class=\"contact-item\" data-node-msg=\"101\" data-user-msg=\"100\"" << qint64(1);
        // The difference is 0 here, but the "unread" class lifts the count to at least 1.
        QTest::newRow("marked unread, equal ids") << "class=\"contact-item unread\" data-node-msg=\"5\" data-user-msg=\"5\""
                                                  << qint64(1);
        QTest::newRow("user ahead") << "class=\"contact-item\" data-node-msg=\"5\" data-user-msg=\"9\"" << qint64(0);
        QTest::newRow("ids missing") << "class=\"contact-item\"" << qint64(0);
        QTest::newRow("ids not numbers") << "class=\"contact-item\" data-node-msg=\"x\" data-user-msg=\"1\"" << qint64(0);
        // The true difference is about twice the largest qint64. Signed overflow is undefined in
        // C++, so the reader has to clamp to the maximum instead of simply subtracting.
        QTest::newRow("huge gap saturates")
            << "class=\"contact-item\" data-node-msg=\"9223372036854775807\" data-user-msg=\"-9223372036854775807\""
            << std::numeric_limits<qint64>::max();
    }

    void unreadCount()
    {
        QFETCH(QString, attributes);
        QFETCH(qint64, unread);
        // The row's attributes go straight into the anchor's tag, and the time element gives the
        // chat a readable date.
        const auto chats = m_api->parseChats(QStringLiteral("<a data-id=\"7\" %1><div class=\"contact-item-time\">10:00</div></a>").arg(attributes));
        QCOMPARE(chats.size(), 1);
        QCOMPARE(chats.first().unread, unread);
    }

    void history()
    {
        // The second argument is the user id lent to the reader for this call. It decides which
        // messages are own: 4012 has author 7401337 and is expected as "own".
        const QList<Message> messages = m_api->debugHistory(page(QStringLiteral("history.json")), 7401337);
        QStringList got;
        for (const Message& m : messages) {
            got.append(QStringList{QString::number(m.id), QString::number(m.authorId), m.author, m.text, m.at,
                m.own ? "own" : "-", m.kind}
                           .join(u'|'));
        }
        QCOMPARE(got,
            (QStringList{
                "4007|0|FunPay|Покупатель Kirill_PRO оплатил заказ #KD7QX2M4. Genshin Impact, Аккаунты|2024-05-12T07:20:11Z|-|order",
                "4010|5502211|Kirill_PRO|Здравствуйте! Когда будет выдача?|2024-05-12T07:21:40Z|-|text",
                "4012|7401337|TarvelloSeller|Добрый день — уже отправляю данные.|2024-05-12T07:23:00Z|own|text",
                "4013|0|FunPay|Продавец вышел на связь. Напоминаем: не переводите деньги вне сайта.|2024-05-12T07:24:00Z|-|system",
                "4015|5502211|Kirill_PRO|Спасибо, всё пришло & работает <3 \U0001F5BC|2024-05-12T09:00:00Z|-|text",
            }));
        QCOMPARE(m_api->userId(), 0);  // the borrowed id is given back
    }

    // Author 0 or a missing author is the marketplace. Its message is "order" when the text holds
    // # and a code of eight capitals or digits, such as #AB12CD34, and "system" otherwise. A
    // message from anyone else is "text", whatever it quotes.
    void messageKinds_data()
    {
        QTest::addColumn<QJsonValue>("author");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("authorName");
        QTest::newRow("marketplace with order number") << QJsonValue(0) << "Заказ #AB12CD34 оплачен." << "order" << "FunPay";
        QTest::newRow("buyer with order number") << QJsonValue(55) << "Заказ #AB12CD34" << "text" << "Покупатель";
        QTest::newRow("marketplace without number") << QJsonValue(0) << "Напоминание" << "system" << "FunPay";
        QTest::newRow("lower-case code is no order number") << QJsonValue(0) << "Заказ #ab12cd34" << "system" << "FunPay";
        QTest::newRow("seven characters are no order number") << QJsonValue(0) << "Заказ #AB12CD3" << "system" << "FunPay";
        // messageJson drops the key for an undefined value, so this row tests a message that has
        // no author member at all.
        QTest::newRow("author missing counts as marketplace") << QJsonValue(QJsonValue::Undefined) << "Привет" << "system"
                                                              << "FunPay";
        // An author written as a string is still read as a number: 77 is not 0, so this is a
        // buyer. The message has no name element, hence the general name.
        QTest::newRow("author as text") << QJsonValue("77") << "Привет" << "text" << "Покупатель";
    }

    void messageKinds()
    {
        QFETCH(QJsonValue, author);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QString, authorName);
        // The texts in the table contain no markup or references, so they must come back unchanged
        // from the message element.
        const auto messages = m_api->debugHistory(
            messageJson(1, author, QStringLiteral("<div class=\"chat-msg-text\">%1</div>").arg(text)), 7401337);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().kind, kind);
        QCOMPARE(messages.first().author, authorName);
        QCOMPARE(messages.first().text, text);
        QCOMPARE(messages.first().at, QStringLiteral("2024-05-12T09:00:00Z"));  // no date element: now
    }

    // Answers of the wrong shape must give an empty list rather than a failure. A single message
    // without a usable id is merely skipped, and its neighbours stay.
    void historyShapes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("count");
        QTest::newRow("no chat") << "{\"messages\":[]}" << 0;
        QTest::newRow("messages not a list") << "{\"chat\":{\"messages\":{}}}" << 0;
        // One element that is not an object empties the whole answer, even though the object
        // before it has a proper id. historyReadersAgree builds its expectation on the same rule.
        QTest::newRow("a list element not an object") << "{\"chat\":{\"messages\":[{\"id\":1},2]}}" << 0;
        QTest::newRow("not json") << "<html>" << 0;
        QTest::newRow("empty") << "" << 0;
        // The ids 1 and "3" are both accepted, a number and a number written as text. The middle
        // object has no id and is dropped, which leaves 2.
        QTest::newRow("id missing is left out") << "{\"chat\":{\"messages\":[{\"id\":1},{\"author\":2},{\"id\":\"3\"}]}}" << 2;
        QTest::newRow("id unreadable is left out") << "{\"chat\":{\"messages\":[{\"id\":\"x\"},{\"id\":[1]},{\"id\":2.5}]}}" << 1;
    }

    void historyShapes()
    {
        QFETCH(QString, json);
        QFETCH(int, count);
        QCOMPARE(m_api->debugHistory(json, 1).size(), count);
    }

    // ---- lots ----

    // History answers are read by a quick reader that must agree with QJsonDocument on every
    // answer it takes, and leave the others to it: escapes, numbers of every form, repeated
    // members, nesting, other shapes.
    void historyReadersAgree()
    {
        // Proper and broken tokens are mixed on purpose. 012, tru and the \q escape are not JSON,
        // and one of them spoils the whole answer for QJsonDocument, so the quick reader may not
        // salvage part of it. The rows with 15 and 16 digits, the surrogate pair and the lone
        // surrogate probe the edges of number and escape reading.
        const QStringList values = {"1", "-0", "012", "1.5", "1e3", "123456789012345", "1234567890123456", "\"42\"",
                                    "\" 42\"", "true", "null", "{}", "[]", "[1,{\"a\":[]}]", "\"\\u0041\\/\\\"\"",
                                    "\"\\ud83d\\ude00\"", "\"\\ud800\"", "\"\\u0000\"", "\"x\ty\"", "\"Ж🙂\"",
                                    "\"\\q\"", "tru", "\"<div class=\\\"chat-msg-text\\\">hi<\\/div>\""};
        // "id" stands here twice to make repeated members likely. The last key is "id" spelled
        // with an escape: a reader that compares raw key text would miss it.
        const QStringList keys = {"id", "author", "html", "tag", "id", "chat", "messages", "i\\u0064"};
        // The seed is fixed, so each run builds the same answers and a failure can be repeated.
        // The failing text is printed by QVERIFY2 below.
        QRandomGenerator random(31337);
        // Draws keys and values independently, so members may repeat and an id may hold a list.
        // Zero members gives "{}", a valid message object without an id.
        const auto object = [&](int members) {
            QString text = "{";
            for (int i = 0; i < members; ++i)
                text += (i ? "," : "") + QStringLiteral("\"%1\":%2").arg(keys[random.bounded(int(keys.size()))],
                                                                           values[random.bounded(int(values.size()))]);
            return text + "}";
        };
        for (int round = 0; round < 3000; ++round) {
            QString messages;
            const int count = random.bounded(4);
            // About one element in twelve is a bare value instead of an object, which usually
            // makes the list unacceptable as a whole. The blanks around the comma test the
            // skipping of white space between elements.
            for (int i = 0; i < count; ++i)
                messages += (i ? QStringLiteral(" , ") : QString()) +
                            (random.bounded(12) == 0 ? values[random.bounded(int(values.size()))] : object(random.bounded(5)));
            // About one answer in six repeats "messages" with an empty list, and about one in six
            // has a further member after the chat. Which of the repeated lists counts is settled
            // by QJsonDocument, not by this test.
            QString json = QStringLiteral("{\"chat\":{\"messages\":[%1]%2}%3}")
                               .arg(messages, random.bounded(6) == 0 ? QStringLiteral(",\"messages\":[]") : QString(),
                                    random.bounded(6) == 0 ? QStringLiteral(",\"x\":") + object(2) : QString());
            // Text after the closing brace makes the answer invalid, while a line break there is
            // harmless. A reader that stops at the last brace would confuse the two.
            if (random.bounded(10) == 0)
                json += random.bounded(2) ? QStringLiteral(" x") : QStringLiteral("\n");
            // The general reader's answer, message by message.
            QList<Message> expected;
            // On a parse error the document is null. Each step that follows then yields an empty
            // object, an undefined value and an empty array, so broken answers need no branch of
            // their own.
            const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
            const QJsonValue list = doc.object().value("chat").toObject().value("messages");
            const QJsonArray array = list.toArray();
            // The shape is checked apart from the values because toObject() and toArray() silently
            // turn a wrong type into an empty one. For an empty list all_of is true, and the
            // result is empty either way.
            const bool objects = doc.isObject() && doc.object().value("chat").isObject() && list.isArray() &&
                                 std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isObject(); });
            // Leaving the loop at once keeps the expected list empty when a single element is not
            // an object.
            for (const QJsonValue& v : array) {
                if (!objects)
                    break;
                // parseMessage gives nothing for an object without a readable id, so that one
                // message is left out and the loop goes on.
                if (auto m = m_api->parseMessage(v.toObject()))
                    expected.append(*m);
            }
            // The id 0 matches the one a fresh api holds, under which parseMessage ran above.
            // Another id could mark different messages as own, and the lists would differ for that
            // reason alone. Undated messages are stamped with now on both sides, so the comparison
            // also needs a clock that stands still.
            const QList<Message> got = m_api->debugHistory(json, 0);
            QVERIFY2(got == expected, qPrintable(json));
        }
    }

    // The front page's links are found by hand: the same map as the patterns give, on pages
    // made of the pieces that could trip a hand-written scan.
    void homeGamesAsThePatternsRead()
    {
        // The odd pieces are characters on which a plain ASCII scan and a Unicode pattern can part
        // ways: U+017F, the long s, equals s when case is ignored, and U+0661 is a digit one of
        // the Arabic script. The lone "/" and digits let links form across pieces, as in "/lots/"
        // + "12" + "/".
        const QStringList pieces = {"<div class=\"game-title\" data-id=\"7\">", "<div class=\"game-title\" data-id=\"8\">",
                                    "/lots/", "/LOTS/", "/lo\u017Fts/", "12", "3", "/", "x", "\u0661", "<", "/lots/5/",
                                    "\U0001F525"};
        QRandomGenerator random(4711);
        for (int round = 0; round < 4000; ++round) {
            QString page;
            const int count = 1 + random.bounded(16);
            for (int i = 0; i < count; ++i)
                page += pieces[random.bounded(int(pieces.size()))];
            // Agreement with the patterns is the sole measure here, so pages without a heading or
            // without a whole link are useful too: both sides must give an empty map.
            QVERIFY2(FunPayLiveAPI::parseHomeGames(page) == homeGamesByPatterns(page), qPrintable(page));
        }
    }

    // Many links to nodes that sort differently as texts and as numbers ("10" before "9"), long
    // ones past what a machine word holds, the same node under several games, and digits of
    // another script that hand the page to the patterns.
    void homeGamesKeepTheOrderOfTexts()
    {
        // "/lots/" is listed twice to make links more frequent. Joined digits give texts such as
        // "01" and "1", different keys that are equal as numbers. The twenty nines exceed the
        // largest unsigned 64-bit value, 18446744073709551615, so such a node cannot be kept as a
        // machine number.
        const QStringList pieces = {"<div class=\"game-title\" data-id=\"7\">",
                                    "<div class=\"x game-title\" data-id=\"8\">",
                                    "/lots/",
                                    "/lots/",
                                    "/",
                                    "9",
                                    "10",
                                    "1",
                                    "0",
                                    "123456789",
                                    "000000000",
                                    "99999999999999999999",
                                    "\u0661",
                                    "\U0001F525",
                                    "x"};
        QRandomGenerator random(90210);
        for (int round = 0; round < 3000; ++round) {
            // Indexes 0 and 1 are the two headings. Starting with one of them means that a link
            // found later belongs to some game and is not dropped for want of a heading.
            QString page = pieces[random.bounded(2)];
            const int count = 1 + random.bounded(40);
            for (int i = 0; i < count; ++i)
                page += pieces[random.bounded(int(pieces.size()))];
            QVERIFY2(FunPayLiveAPI::parseHomeGames(page) == homeGamesByPatterns(page), qPrintable(page));
        }
    }

    void profileLots()
    {
        // The expected ids stand in the order of texts, which puts "88-7401337-1" after "30001".
        // The lot 19999 has no node and goes under the general game name.
        const QList<Lot> lots = m_api->parseLots(page(QStringLiteral("profile.html")));
        QStringList got;
        for (const Lot& l : lots) {
            got.append(QStringList{l.id, l.node, l.game, l.title, QString::number(l.price), QString::number(l.amount),
                l.active ? "on" : "off", l.autoDelivery ? "auto" : "-"}
                           .join(u'|'));
        }
        QCOMPARE(got, (QStringList{
                          "19999||Прочее|Консультация по прокачке|250|3|on|-",
                          "20001|696|Genshin Impact|Аккаунт AR 58 «Фурина» C2|1500|1|on|-",
                          "20002|696|Genshin Impact|Стартовый аккаунт, 3 легендарки|329.5|1|off|-",
                          "20003|697|Genshin Impact|Благословение полой луны — моментально|329|48|on|auto",
                          "30001|1142|Steam|Лот|0|0|on|-",
                          "88-7401337-1|88|Steam & Co|Пополнение кошелька|1.05|999|on|auto",
                      }));
        // These values are the same for every lot: raised one hour before the clock's now, created
        // at now, and no views or sales.
        for (const Lot& l : lots) {
            QCOMPARE(l.raisedAt, QStringLiteral("2024-05-12T08:00:00Z"));
            QCOMPARE(l.createdAt, QStringLiteral("2024-05-12T09:00:00Z"));
            QCOMPARE(l.views, 0);
            QCOMPARE(l.sold, 0);
        }
        // Both lists are left in the api by the parseLots call above, so they have to be read
        // after it and from the same object. Nodes do not stand in text order here, as 88 comes
        // last. Groups gather nodes by game: 41 holds 696 and 697, while 1142 is a category but
        // belongs to no group.
        QCOMPARE(m_api->categoryNodes(), (QStringList{"696", "697", "1142", "88"}));
        QCOMPARE(m_api->raiseGroups(),
            (QList<FunPayLiveAPI::RaiseGroup>{{"41", {"696", "697"}}, {"77", {"88"}}}));
    }

    // A lot is an anchor of class tc-item that is closed and has an offer id in its link. What is
    // missing inside falls back to the title "Лот", price 0, amount 0, active and no auto
    // delivery.
    void lotFallbacks_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");  // title|price|amount|active|auto, or "-" when skipped
        // The visible price has a currency sign but no digits, so the number comes from data-s:
        // 12.5.
        QTest::newRow("price only a sign, data-s used")
            << "<a class=\"tc-item\" href=\"?id=1\"><div class=\"tc-price\" data-s=\"12.5\"><div>₽</div></div></a>"
            << "Лот|12.5|0|on|-";
        QTest::newRow("neither price nor data-s") << "<a class=\"tc-item\" href=\"?id=1\"><div class=\"tc-price\">—</div></a>"
                                                  << "Лот|0|0|on|-";
        // Reading the amount stops at the blank: "2 500" gives 2, not 2500.
        QTest::newRow("thousands separator cuts the amount")
            << "<a class=\"tc-item\" href=\"?id=1\"><div class=\"tc-amount\">2 500 шт.</div></a>" << "Лот|0|2|on|-";
        QTest::newRow("auto_del is not auto delivery") << "<a class=\"tc-item auto_del\" href=\"?id=1\"></a>" << "Лот|0|0|on|-";
        QTest::newRow("auto-del is not auto delivery") << "<a class=\"tc-item auto-del\" href=\"?id=1\"></a>" << "Лот|0|0|on|-";
        QTest::newRow("auto-delivery") << "<a class=\"tc-item auto-delivery\" href=\"?id=1\"></a>" << "Лот|0|0|on|auto";
        // The word may sit on a nested element and in another letter case, and it still turns the
        // lot off.
        QTest::newRow("warning anywhere") << "<a class=\"tc-item\" href=\"?id=1\"><i class=\"Warning\"></i></a>"
                                          << "Лот|0|0|off|-";
        QTest::newRow("no offer id") << "<a class=\"tc-item\" href=\"/lots/5/\">x</a>" << "-";
        // Once the tags and blanks are removed nothing is left, which counts the same as no
        // description.
        QTest::newRow("empty description")
            << "<a class=\"tc-item\" href=\"?id=1\"><div class=\"tc-desc-text\"> <b></b> </div></a>"
            << "Лот|0|0|on|-";
        QTest::newRow("unclosed item") << "<a class=\"tc-item\" href=\"?id=1\"><div class=\"tc-desc-text\">x</div>" << "-";
    }

    void lotFallbacks()
    {
        QFETCH(QString, item);
        QFETCH(QString, expected);
        const auto lots = m_api->parseLots(item);
        if (expected == u"-") {
            QVERIFY(lots.isEmpty());
            return;
        }
        QCOMPARE(lots.size(), 1);
        const Lot& l = lots.first();
        QCOMPARE(QStringList({l.title, QString::number(l.price), QString::number(l.amount), l.active ? "on" : "off",
                     l.autoDelivery ? "auto" : "-"})
                     .join(u'|'),
            expected);
        // The items stand alone without a section title before them, so the game takes the general
        // name.
        QCOMPARE(l.game, QStringLiteral("Прочее"));
    }

    void identicalSectionsAndItemsSitWhereTheyFirstAppear()
    {
        // Two identical items: each belongs to the section before the first of them.
        const QString section = QStringLiteral(
            "<div class=\"offer-list-title-container\" data-game-id=\"%1\"><h3><a href=\"/lots/%2/\">%3</a></h3></div>");
        // Both copies are the same text down to the offer id, so nothing but their place on the
        // page could tell them apart.
        const QString item = QStringLiteral("<a class=\"tc-item\" href=\"?id=5\"><div class=\"tc-price\">1</div></a>");
        const QString html = section.arg("1", "10", "A") + item + section.arg("2", "20", "B") + item;
        const auto lots = m_api->parseLots(html);
        // Lots with equal ids are not merged: two items on the page give two lots.
        QCOMPARE(lots.size(), 2);
        QCOMPARE(lots[0].game, QStringLiteral("A"));
        QCOMPARE(lots[1].game, QStringLiteral("A"));
    }

    // ---- front page games ----

    void homeGames()
    {
        // The key is the node and the value the game's data-id. Several nodes may share a game, as
        // 1142 and 1143 do with 77.
        const auto games = FunPayLiveAPI::parseHomeGames(page(QStringLiteral("home.html")));
        QCOMPARE(games,
            (QMap<QString, QString>{{"696", "41"}, {"697", "90"}, {"1142", "77"}, {"1143", "77"}, {"2001", "90"}}));
        // A link with no heading before it has no game, so it does not enter the map.
        QVERIFY(FunPayLiveAPI::parseHomeGames(QStringLiteral("<a href=\"/lots/1/\">")).isEmpty());
    }

    // ---- orders ----

    void tradeOrders()
    {
        // The orders are not sorted by time: INFO0001, dated at now, stands fifth. Unlike the code
        // in a chat message, the number in an order's link may be in lower case, as ab12cd34
        // shows. R9TT0C5B is kept although its lotId is empty.
        const QList<Order> orders = m_api->parseOrders(page(QStringLiteral("trade.html")));
        QStringList got;
        for (const Order& o : orders) {
            got.append(QStringList{o.id, o.lotId, o.title, QString::number(o.price), QString::number(o.fee), o.buyer,
                o.status, o.createdAt}
                           .join(u'|'));
            // The reader fills neither of these from this list, so they must be left at their
            // empty defaults.
            QVERIFY(o.game.isEmpty());
            QVERIFY(!o.review);
        }
        QCOMPARE(got,
            (QStringList{
                "KD7QX2M4|/orders/KD7QX2M4/|AR 58, «Фурина» C2|149|15|Kirill_PRO|paid|2024-05-12T07:20:00Z",
                "WARNPAID|/orders/WARNPAID/|Спорный, но оплачен|1090.5|109|buyer2|paid|2024-05-11T15:10:00Z",
                "R9TT0C5B||Пополнение Steam|145|15|denis_k|refunded|2024-05-05T09:00:00Z",
                "RFND0001|/orders/RFND0001/|Ключ|144|14||refunded|2024-05-02T21:00:00Z",
                "INFO0001|/orders/INFO0001/|Без статуса|10|1||paid|2024-05-12T09:00:00Z",
                "ab12cd34|/orders/ab12cd34/|Заказ|0|0||completed|2024-05-12T09:00:00Z",
                "DLVR0001|/orders/DLVR0001/|Выданный|99.99|10||delivered|2024-05-01T06:30:00Z",
            }));
    }

    // The status is decided in two steps. A known word in the status text comes first, and without
    // one the class decides: warning means refunded, info means paid, and neither means completed.
    void orderStatus_data()
    {
        QTest::addColumn<QString>("classes");
        QTest::addColumn<QString>("statusHtml");
        QTest::addColumn<QString>("status");
        // This row fixes the order of the two steps. With the class looked at first, the order
        // would be taken as refunded.
        QTest::newRow("paid word beats warning") << "tc-item warning" << "Оплачен" << "paid";
        QTest::newRow("refund word") << "tc-item" << "Возврат" << "refunded";
        QTest::newRow("completed word") << "tc-item warning" << "Завершён" << "completed";
        QTest::newRow("warning without a word") << "tc-item warning" << "Закрыт" << "refunded";
        QTest::newRow("info without a word") << "tc-item info" << "" << "paid";
        QTest::newRow("plain without a word") << "tc-item" << "Закрыт" << "completed";
        // In lower case the word is not recognised, so the plain class decides and gives completed
        // instead of paid.
        QTest::newRow("words are case-sensitive") << "tc-item" << "оплачен" << "completed";
    }

    void orderStatus()
    {
        QFETCH(QString, classes);
        QFETCH(QString, statusHtml);
        QFETCH(QString, status);
        const auto orders = m_api->parseOrders(
            QStringLiteral("<a href=\"/orders/ABCD0001/\" class=\"%1\"><div class=\"tc-status\">%2</div></a>").arg(classes, statusHtml));
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders.first().status, status);
    }

    // The fee is a tenth of the price rounded to a whole number: 149 gives 14.9 and 15, 144 gives
    // 14.4 and 14, 4 gives 0.4 and 0.
    void orderFee_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("fee");
        QTest::newRow("149") << "149" << 15.0;
        // 14.5 tells the rounding rules apart: half to even would give 14. The row for 5 does the
        // same with 0.5, which must become 1 and not 0.
        QTest::newRow("145 rounds half away from zero") << "145" << 15.0;
        QTest::newRow("144") << "144" << 14.0;
        QTest::newRow("5") << "5" << 1.0;
        QTest::newRow("4") << "4" << 0.0;
    }

    void orderFee()
    {
        QFETCH(QString, price);
        QFETCH(double, fee);
        const auto orders = m_api->parseOrders(
            QStringLiteral("<a href=\"/orders/ABCD0001/\" class=\"tc-item\"><div class=\"tc-price\">%1 ₽</div></a>").arg(price));
        QCOMPARE(orders.first().fee, fee);
    }

    // ---- hostile pages ----

    void hostilePages_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");  // lots|orders|chats|games counts
        // Large enough that work growing with the square of the input, some ten billion steps,
        // stands out against one pass over the page.
        const int n = 100000;
        QTest::newRow("unclosed item anchors")
            << QStringLiteral("<a class=\"tc-item\" href=\"?id=1\">").repeated(n) << "0|0|0|0";
        // The first anchor reaches to the single closing tag and takes in the other 99999
        // openings. Its classes and link suit three readers at once, so each of them finds exactly
        // one item.
        QTest::newRow("unclosed anchors then one close")
            << QStringLiteral("<a class=\"tc-item contact-item\" data-id=\"1\" href=\"/orders/AAAA1111/?id=1\">")
                       .repeated(n) +
                   QStringLiteral("</a>")
            << "1|1|1|0";
        QTest::newRow("truncated tags") << QStringLiteral("<a class=\"tc-item ").repeated(n) +
                                               QStringLiteral("\">x</a>")
                                        << "0|0|0|0";
        QTest::newRow("opening tags without end")
            << QStringLiteral("<a <div <form ").repeated(n) + QStringLiteral(">") << "0|0|0|0";
        // These pages aim at the search for a part inside a section. Looking from each opening to
        // the end of the page for a heading that is not there would be quadratic.
        QTest::newRow("sections without headings")
            << QStringLiteral("<div class=\"offer-list-title-container\">").repeated(n / 2) + QStringLiteral("</a>")
            << "0|0|0|0";
        QTest::newRow("sections without links")
            << QStringLiteral("<div class=\"offer-list-title-container\"><h3>").repeated(n / 2) + QStringLiteral("</a>")
            << "0|0|0|0";
        QTest::newRow("headings without data-id")
            << QStringLiteral("<div class=\"game-title\" ").repeated(n / 2) + QStringLiteral(">") << "0|0|0|0";
        // One class attribute of two million characters: the item must still be recognised and its
        // link found behind it.
        QTest::newRow("huge attribute") << QStringLiteral("<a class=\"tc-item ") + QString(2000000, u'x') +
                                               QStringLiteral("\" href=\"?id=1\">y</a>")
                                        << "1|0|0|0";
        // fromUtf8 puts replacement characters in place of the bad bytes. The items are closed and
        // complete, so all 20000 count, again without merging equal ids.
        QTest::newRow("not utf-8")
            << QString::fromUtf8(QByteArray("<a class=\"tc-item\" href=\"?id=1\">\xff\xfe\xc0\x80</a>").repeated(20000))
            << "20000|0|0|0";
        QTest::newRow("class attributes without quotes end")
            << QStringLiteral("<a class=\"tc-item").repeated(n) << "0|0|0|0";
        QTest::newRow("forms without end")
            << QStringLiteral("<form class=\"form-offer-editor\">").repeated(n) << "0|0|0|0";
    }

    // The four readers run over each page, not just the one it was written for, since a shape
    // harmless to one may be slow for another.
    void hostilePages()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        // The ctest time limit catches a reader gone quadratic; the counts catch one that gave up.
        const auto lots = m_api->parseLots(html);
        const auto orders = m_api->parseOrders(html);
        const auto chats = m_api->parseChats(html);
        const auto games = FunPayLiveAPI::parseHomeGames(html);
        QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg(lots.size()).arg(orders.size()).arg(chats.size()).arg(games.size()),
                 expected);
    }

    // Shapes on which a backtracking search of an element's content runs in quadratic time; the
    // same shapes at 4 MB are measured by bench/BenchPageReaders.
    void hostileShapes_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The leading :: is needed: inside the class the plain name means the test slot, which
        // would hide the free function from HostileShapes.h.
        for (const HostileShape& shape : ::hostileShapes(400000)) {
            // Shapes without an expected text are passed over here. The reader travels through the
            // table as an int and is cast back in the test.
            if (!shape.expected.isEmpty())
                QTest::newRow(qPrintable(shape.name)) << int(shape.reader) << shape.text << shape.expected;
        }
    }

    void hostileShapes()
    {
        QFETCH(int, reader);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QString got;
        // Each branch writes the number of items and then fields of the first one, in the order
        // that the expected texts of HostileShapes.h use. Changing a format here means changing
        // those texts too. value(0) gives a default item for an empty list, so a reader that finds
        // nothing is reported as a difference and not as an access out of range.
        switch (HostileShape::Reader(reader)) {
        case HostileShape::Reader::Chats: {
            const auto chats = m_api->parseChats(text);
            // The two texts are filled in by a single arg() call, so a percent sign with a digit
            // in the name is not taken for a placeholder.
            got = QStringLiteral("%1|%2|%3").arg(chats.size()).arg(chats.value(0).name, chats.value(0).lastMessage);
            break;
        }
        case HostileShape::Reader::Lots: {
            const auto lots = m_api->parseLots(text);
            got = QStringLiteral("%1|%2|%3|%4")
                      .arg(lots.size())
                      .arg(lots.value(0).title)
                      .arg(lots.value(0).price)
                      .arg(lots.value(0).amount);
            break;
        }
        case HostileShape::Reader::Orders: {
            const auto orders = m_api->parseOrders(text);
            got = QStringLiteral("%1|%2|%3|%4")
                      .arg(orders.size())
                      .arg(orders.value(0).title)
                      .arg(orders.value(0).price)
                      .arg(orders.value(0).buyer);
            break;
        }
        case HostileShape::Reader::History: {
            const auto messages = m_api->debugHistory(text, 1);
            const Message m = messages.value(0);
            // The message text can be huge, so its length stands for it. A time equal to kNow is
            // written as "now", the mark of a message for which no date was read.
            got = QStringLiteral("%1|%2|%3|%4")
                      .arg(messages.size())
                      .arg(m.author)
                      .arg(m.text.size())
                      .arg(m.at == QStringLiteral("2024-05-12T09:00:00Z") ? "now" : m.at);
            break;
        }
        case HostileShape::Reader::Form: {
            const auto form = FormFields::fromHtml(text);
            // A page without an offer form gives "-", which keeps it apart from a form that was
            // found but encodes to an empty body.
            got = form ? form->encoded() : QStringLiteral("-");
            break;
        }
        }
        QCOMPARE(got, expected);
    }
};

// The readers work on texts alone, so an application object without a GUI is enough to run them.
QTEST_GUILESS_MAIN(TestFunPayReaders)
#include "TestFunPayReaders.moc"
