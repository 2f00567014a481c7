// The quick state reader against the tree decoder it stands in for: random states survive the
// round trip byte for byte, what the quick reader leaves alone gets the tree's answer, and a broken
// state fails exactly as the tree says.

#include "BigStateFixture.h"
#include "StateFixtures.h"
#include "model/AppState.h"
#include "model/StateReader.h"
#include "model/StateTreeDecoder.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <random>

namespace {

// Deterministic random states: every record kind, texts of every awkward sort, numbers of every
// size the writer writes.
class RandomState {
public:
    // One seed gives one sequence of draws, so a failure that names its seed can be repeated in
    // the same build.
    explicit RandomState(quint64 seed) : m_random(seed) {}

    // Every field draws from the same generator, so adding, removing or moving a draw changes all
    // that follows it for every seed. Within braces the draws run from left to right, as the
    // language guarantees for braced lists.
    AppState make()
    {
        AppState s = AppState::empty();
        s.version = integer();
        s.mode = text();
        // The braces fill members by position. A member inserted into one of these structs shifts
        // the values behind it, so these lists have to follow the declarations.
        s.account = Account{integer(), text(), text(), text(), real(), real(), real(), integer(), integer(),
                            flag(), text(), flag()};
        Settings& t = s.settings;
        t.theme = maybe();
        t.accent = text();
        t.notifications = flag();
        t.sound = flag();
        t.density = text();
        t.budgetAlert = real();
        t.autobump = AutoBump{flag(), integer(), integer(), flag(), maybe()};
        t.autoresponder = AutoResponder{flag(), flag(), flag(), integer(), text(), text(), text()};
        t.autodelivery = AutoDelivery{flag(), text(), text()};
        t.afk = AFK{flag(), text(), text(), text()};
        t.ai = AISettings{flag(), text(), text(), text(), text(), text(), maybe()};
        t.notifications_channel = Channels{text(), text()};
        t.runInBackground = flag();
        t.connectAtStart = flag();
        t.automationMode = text();
        t.automationSince = maybe();
        // The count is drawn once, in the loop's start, and gives 0 to 5 chats. Empty lists are
        // thus among the cases, here and in the loops below.
        for (int i = below(6); i > 0; --i) {
            const Chat c{text(), text(), text(), flag(), text(), text(), text(), text(), text(), integer(), flag()};
            s.chats.append(c);
            QList<Message> list;
            // Authors and kinds repeat, as they do in a dialog: shared texts must stay apart.
            const QString authors[] = {text(), text()};
            for (int m = below(8); m > 0; --m) {
                Message message{integer(), integer(), authors[below(2)], text(), text(), flag(),
                                below(2) ? QStringLiteral("text") : text()};
                // Now and then one of the seller's messages still on its way, or refused.
                if (below(4) == 0)
                    message.delivery = Message::Delivery(below(4));
                list.append(message);
            }
            // About one chat in four gets no entry under messages at all, which is not the same as
            // an empty list. Random nodes may coincide, and insert() then replaces the earlier
            // list.
            if (below(4) != 0)
                s.messages.insert(c.node, list);
        }
        for (int i = below(5); i > 0; --i) {
            Lot lot{text(), text(), text(), text(), real(), integer(), flag(), flag(), integer(), text(),
                    text(), integer()};
            // Half of the lots keep the flags at their defaults, so lots with no "unknown" key
            // stand beside lots that may have one.
            if (below(2)) {
                lot.viewsUnknown = flag();
                lot.soldUnknown = flag();
                lot.createdUnknown = flag();
                lot.raisedUnknown = flag();
            }
            s.lots.append(lot);
        }
        for (int i = below(5); i > 0; --i) {
            // The order starts without a review, and the two draws below add review and reply
            // independently, so all four combinations can occur.
            Order o{text(), text(), text(), text(), real(), real(), text(), text(), text(), std::nullopt};
            if (below(2))
                o.review = Review{integer(), text(), flag()};
            if (below(2))
                o.reply = text();
            s.orders.append(o);
        }
        for (int i = below(3); i > 0; --i)
            s.templates.append(Template{text(), text(), text(), text(), text()});
        for (int i = below(3); i > 0; --i)
            s.rules.append(Rule{text(), flag(), text(), text(), flag(), integer()});
        for (int i = below(3); i > 0; --i) {
            Stock stock{integer(), {}};
            for (int k = below(4); k > 0; --k)
                stock.keys.append(text());
            // The lot key is a random text and may be empty or repeat. A repeated one replaces the
            // earlier stock, so the map can end up smaller than the number of passes.
            s.stock.insert(text(), stock);
        }
        for (int i = below(4); i > 0; --i)
            s.stats.series.append(StatPoint{text(), real(), integer(), real()});
        // QString() is null while text() may return an empty text. The two compare equal in Qt, so
        // the round trip need not keep them apart.
        for (int i = below(4); i > 0; --i)
            s.autoLog.append(LogEntry{text(), text(), text(), below(2) ? text() : QString(),
                                      below(2) ? text() : QString()});
        for (int i = below(3); i > 0; --i) {
            Delivery delivery{text(), text(), {}, text(), text(), text()};
            for (int k = below(3); k > 0; --k)
                delivery.keys.append(text());
            s.deliveries.append(delivery);
        }
        for (int i = below(3); i > 0; --i)
            s.pausedChats.append(text());
        return s;
    }

private:
    // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
    int below(int n) { return int(m_random() % quint64(n)); }
    bool flag() { return below(2) == 1; }

    // Shifting the 64 random bits right by one leaves at most 9223372036854775807, so the cast
    // stays positive and the change of sign cannot overflow. The ordinary branches stay below the
    // nineteen digits that quickForm looks for.
    qint64 integer()
    {
        // Now and then 19 digits, which only the tree reads.
        if (below(300) == 0)
            return qint64(m_random() >> 1) * (flag() ? 1 : -1);
        switch (below(3)) {
        case 0: return below(100);
        case 1: return -qint64(m_random() % 1000000);
        default: return qint64(m_random() % 100000000000000000LL);
        }
    }

    // ldexp(m, e) is m times 2^e, and m below 2^53 fits a double exactly, so full-precision values
    // arise without rounding. In the rare branch the exponent runs from -50 to 29, which reaches
    // both very small and very large numbers.
    double real()
    {
        // Now and then one the writer writes with an exponent, which only the tree reads.
        if (below(300) == 0)
            return std::ldexp(double(m_random() % (1ULL << 53)), below(80) - 50);
        switch (below(4)) {
        case 0: return below(100000);
        // Amounts with cents: a draw of 1234 gives 12.34, which has no exact binary form and must
        // still come back as the same double.
        case 1: return below(100000) / 100.0;
        case 2: return std::ldexp(double(m_random() % (1ULL << 53)), -below(53));
        // Sevenths never end in binary unless the division comes out whole, so these use all the
        // digits the writer has. A draw of 0 gives -0.0.
        default: return -double(m_random() % 1000000) / 7.0;
        }
    }

    QString text()
    {
        // Pieces are joined at random, so awkward neighbours arise, such as a backslash directly
        // before a quote. fromUtf16 is given no length and stops at the terminating zero, so a
        // piece cannot contain U+0000.
        static const char16_t* const pieces[] = {
            u"",        u"a",         u"Привет",   u"ключ-KEY-1", u"\"",     u"\\",     u"/",      u"\n",
            u"\t\r\b\f", u"\u0001",   u"\u001f",   u"\u007f",     u"🔑",     u"👩‍💻",     u"é",      u"e\u0301",
            u"₽",       u"\u00a0",    u"\u2028",   u"2026-03-01T14:05:09Z",    u"#A1B2C3D4", u"{\"id\":1}",
            u"\U0010FFFD"};
        QString out;
        // Up to four pieces are joined. The bound comes from the table's own size, so a piece can
        // be added without touching this line.
        for (int i = below(5); i > 0; --i)
            out += QString::fromUtf16(pieces[below(int(std::size(pieces)))]);
        // Now and then a noncharacter, which only the tree reads.
        if (below(500) == 0)
            out += below(2) ? u'\uffff' : u'\ufdd0';
        return out;
    }

    // A present value may itself be an empty text, so the readers must tell an absent key from an
    // empty one.
    std::optional<QString> maybe() { return flag() ? std::optional<QString>(text()) : std::nullopt; }

    // Each helper advances this generator, which is why they are not const.
    std::mt19937_64 m_random;
};

// A state the writer writes with none of the texts the quick reader leaves to the tree.
bool quickForm(const AppState& s)
{
    // Looks for nineteen digits in a row or an exponent anywhere in the encoding, texts included.
    // A chance match inside a text only excuses the state from having to be read quickly, it never
    // demands more. Being static, the pattern is compiled once for all the seeds.
    static const QRegularExpression longNumber(QStringLiteral("[0-9]{19}|e[+-]"));
    // The byte sequences searched for below are the UTF-8 forms of U+FFFF and U+FDD0, the two
    // noncharacters text() appends. Another one added there needs its bytes here, or the
    // round-trip test would demand a quick read of it.
    const QByteArray bytes = s.encode();
    return !bytes.contains("\xef\xbf\xbf") && !bytes.contains("\xef\xb7\x90") &&
           !longNumber.match(QString::fromUtf8(bytes)).hasMatch();
}

// A failed QCOMPARE returns from this helper only, not from the slot that called it. The failure
// is still recorded, but the caller goes on, so the slots call it as their last step.
void compareWithTree(const QByteArray& json)
{
    QString error;
    QString treeError;
    const auto decoded = AppState::decode(json, &error);
    const auto tree = StateTreeDecoder::decode(json, &treeError);
    QCOMPARE(decoded.has_value(), tree.has_value());
    if (tree)
        QCOMPARE(*decoded, *tree);
    // Runs after a success as well, so both decoders must leave the same error text in that case
    // too.
    QCOMPARE(error, treeError);
}

// Changes the first occurrence only and works on its own copy. When the text is not found the
// result is empty, which leftToTheTree rejects, so a changed fixture cannot quietly turn a row
// into a test of the unedited state.
QByteArray replaced(QByteArray json, const char* from, const char* to)
{
    const qsizetype at = json.indexOf(from);
    return at < 0 ? QByteArray() : json.replace(at, qsizetype(qstrlen(from)), to);
}

}  // namespace

class TestStateReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void randomStatesRoundTrip_data()
    {
        QTest::addColumn<bool>("severalCores");
        QTest::newRow("one core") << false;
        QTest::newRow("several cores") << true;
    }

    void randomStatesRoundTrip()
    {
        QFETCH(bool, severalCores);
        int quick = 0;
        for (quint64 seed = 1; seed <= 400; ++seed) {
            const AppState original = RandomState(seed).make();
            const QByteArray bytes = original.encode();
            const auto decoded = AppState::decode(bytes);
            QVERIFY2(decoded, qPrintable(QStringLiteral("seed %1").arg(seed)));
            QCOMPARE(*decoded, original);
            // Comparing bytes as well as states catches a difference that the equality operator
            // overlooks but the writer shows.
            QCOMPARE(decoded->encode(), bytes);

            // The second argument is the size from which the work is split. Zero puts even these
            // small states on the several-cores path, while the constant keeps them under the
            // limit.
            const auto read = StateReader::read(bytes, severalCores ? 0 : StateReader::kSeveralCoresFrom);
            // The demand goes one way: a state in quick form must be read, any other may be
            // declined. Whatever is read has to be right, which the block after this one checks.
            if (quickForm(original)) {
                QVERIFY2(read, qPrintable(QStringLiteral("seed %1 was left to the tree").arg(seed)));
                ++quick;
            }
            if (read) {
                QCOMPARE(*read, original);
                QCOMPARE(read->encode(), bytes);
            }
        }
        // The table of texts leaves most states in the quick reader's hands.
        QVERIFY2(quick > 100, qPrintable(QString::number(quick)));
    }

    // A shop whose messages, dialogs and orders are each read on threads of their own.
    void bigShopOnSeveralCores()
    {
        const AppState shop = bigState({.dialogs = 3000, .messagesPerDialog = 8, .longDialogs = {7},
                                        .longDialogMessages = 400, .lots = 2000, .orders = 3000, .templates = 3,
                                        .rules = 3, .logEntries = 20, .statDays = 5});
        const QByteArray bytes = shop.encode();
        // Guards the purpose of the test: a shop below the limit would be read on one core, and
        // the checks after this would pass without touching the threads.
        QVERIFY(bytes.size() > StateReader::kSeveralCoresFrom);
        const auto read = StateReader::read(bytes);
        QVERIFY(read);
        QCOMPARE(*read, shop);
        QCOMPARE(read->encode(), bytes);
    }

    // Forms of JSON the quick reader does not read: the tree decides, as it always did.
    void leftToTheTree_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The rows carry no expected outcome, because the test only asks that the quick reader
        // declines and that AppState::decode agrees with the tree. Edits match compact text such
        // as "reviews":128, so they depend on the sample's values and on the writer adding no
        // spaces.
        const QByteArray good = sampleState().encode();
        QTest::newRow("byte order mark") << "\xef\xbb\xbf" + good;
        QTest::newRow("whole fraction for an integer") << replaced(good, "\"reviews\":128", "\"reviews\":128.0");
        QTest::newRow("fraction for an integer") << replaced(good, "\"reviews\":128", "\"reviews\":128.5");
        // 4.99e2 is 499, the same value in another spelling.
        QTest::newRow("exponent") << replaced(good, "\"price\":499", "\"price\":4.99e2");
        QTest::newRow("point without digits") << replaced(good, "\"price\":499", "\"price\":499.");
        QTest::newRow("leading zero") << replaced(good, "\"price\":499", "\"price\":0499");
        // Nineteen digits can still fit, as this number does, since the largest qint64 is
        // 9223372036854775807. The twenty digits of the next row are beyond it.
        QTest::newRow("nineteen digits") << replaced(good, "\"id\":7401337", "\"id\":1234567890123456789");
        QTest::newRow("beyond 64 bits") << replaced(good, "\"id\":7401337", "\"id\":12345678901234567890");
        QTest::newRow("escaped key") << replaced(good, "\"username\"", "\"user\\u006eame\"");
        // The two escapes together are one character, the key emoji. The next row has the first
        // half alone, which is no character.
        QTest::newRow("surrogate pair escape") << replaced(good, "\"seller\"", "\"\\ud83d\\udd11\"");
        QTest::newRow("lone surrogate escape") << replaced(good, "\"seller\"", "\"\\ud83d\"");
        QTest::newRow("noncharacter") << replaced(good, "\"seller\"", "\"\xef\xbf\xbe\"");
        // This row and the next put the good and the bad value in opposite orders, so a decoder
        // that kept the first instead of the last would give itself away in both.
        QTest::newRow("key twice, last good") << replaced(good, "\"username\":\"seller\"",
                                                          "\"username\":5,\"username\":\"seller\"");
        QTest::newRow("key twice, last broken") << replaced(good, "\"username\":\"seller\"",
                                                            "\"username\":\"seller\",\"username\":5");
        // An empty n1 goes in front of the real one, so the dialog stands twice in the object. The
        // next row does the same with lot L1 in the stock.
        QTest::newRow("dialog twice") << replaced(good, "\"messages\":{", "\"messages\":{\"n1\":[],");
        QTest::newRow("stock twice") << replaced(good, "\"stock\":{", "\"stock\":{\"L1\":{\"delivered\":1,\"keys\":[]},");
        QTest::newRow("garbage after") << good + "x";
        QTest::newRow("blanks after") << good + " \n";
        // 0xc0 0xaf spells a slash in two bytes where one is enough, which UTF-8 forbids.
        QTest::newRow("overlong UTF-8") << replaced(good, "\"seller\"", "\"\xc0\xaf\"");
        // The tab is a raw byte inside the text, not an escape, and JSON does not allow that.
        QTest::newRow("control character") << replaced(good, "\"seller\"", "\"a\tb\"");
        // A key the quick reader has not learnt (a newer build's, or one only the tree reads) must
        // not be dropped by it on the way.
        QTest::newRow("unknown key") << replaced(good, "\"username\":", "\"nickname\":\"x\",\"username\":");
        QTest::newRow("unknown delivery") << replaced(good, "\"kind\":\"text\"", "\"kind\":\"text\",\"delivery\":\"lost\"");
        QTest::newRow("unknown figure name") << replaced(good, "\"sold\":", "\"unknown\":[\"rating\"],\"sold\":");
    }

    void leftToTheTree()
    {
        QFETCH(QByteArray, json);
        // Catches a row whose replaced() found nothing to change.
        QVERIFY(!json.isEmpty());
        if (json.endsWith(" \n"))
            QVERIFY(StateReader::read(json));  // blanks are plain JSON
        else
            QVERIFY(!StateReader::read(json));
        compareWithTree(json);
    }

    // Files written before the background settings existed, or with them null, read as their
    // defaults in both readers; anything but a boolean is refused.
    void backgroundSettingsAreOptional_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("runInBackground");
        QTest::addColumn<bool>("connectAtStart");
        // Both settings are set against their defaults, which are true for runInBackground and
        // false for connectAtStart. A value taken from the file can so be told from one filled in.
        AppState flipped = sampleState();
        flipped.settings.runInBackground = false;
        flipped.settings.connectAtStart = true;
        const QByteArray good = flipped.encode();
        const auto edit = [&](const QByteArray& json, const char* path, const QJsonValue& v, bool remove = false) {
            return editJson(json, QString::fromLatin1(path), v, remove);
        };
        const QByteArray neither =
            edit(edit(good, "settings.runInBackground", {}, true), "settings.connectAtStart", {}, true);
        QTest::newRow("as written") << good << false << true;
        QTest::newRow("neither key") << neither << true << false;
        // runInBackground falls back to true, while connectAtStart keeps the true from the file
        // rather than its default of false.
        QTest::newRow("only connectAtStart") << edit(good, "settings.runInBackground", {}, true) << true << true;
        QTest::newRow("null") << edit(good, "settings.connectAtStart", QJsonValue::Null) << false << false;
    }

    void backgroundSettingsAreOptional()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, runInBackground);
        QFETCH(bool, connectAtStart);
        // Asks the quick reader directly: it must handle missing and null keys itself, not hand
        // them to the tree.
        const auto read = StateReader::read(json);
        QVERIFY(read);
        QCOMPARE(read->settings.runInBackground, runInBackground);
        QCOMPARE(read->settings.connectAtStart, connectAtStart);
        compareWithTree(json);
    }

    // Broken states: the quick reader reads none of them, and the failure is the tree's, word for word.
    void brokenStatesFailAsTheTreeSays_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        const QByteArray good = sampleState().encode();
        const auto edit = [&](const char* path, const QJsonValue& v, bool remove = false) {
            return editJson(good, QString::fromLatin1(path), v, remove);
        };
        // An error names the place from the root $, with keys after dots and list positions in
        // brackets, then the reason in parentheses. The texts are compared whole, so rewording one
        // breaks its row.
        QTest::newRow("settings.ai missing") << edit("settings.ai", {}, true) << "$.settings.ai (missing)";
        QTest::newRow("afk missing") << edit("settings.afk", {}, true) << "$.settings.afk (missing)";
        QTest::newRow("deep key missing") << edit("settings.autobump.intervalMin", {}, true)
                                          << "$.settings.autobump.intervalMin (missing)";
        QTest::newRow("message id a text") << edit("messages.n1[0].id", "1") << "$.messages.n1[0].id (not integer)";
        QTest::newRow("message not an object") << edit("messages.n1[0]", 1) << "$.messages.n1[0] (not an object)";
        QTest::newRow("messages not a list") << edit("messages.n1", "x") << "$.messages.n1 (not an array)";
        QTest::newRow("review key missing") << edit("orders[0].review.answered", {}, true)
                                            << "$.orders[0].review.answered (missing)";
        QTest::newRow("review not an object") << edit("orders[0].review", 5) << "$.orders[0].review (not an object)";
        QTest::newRow("stock key a number") << edit("stock.L1.keys[0]", 7) << "$.stock.L1.keys[0] (not a text)";
        QTest::newRow("theme a flag") << edit("settings.theme", true) << "$.settings.theme (not text)";
        QTest::newRow("runInBackground a text")
            << edit("settings.runInBackground", "yes") << "$.settings.runInBackground (not boolean)";
        QTest::newRow("connectAtStart a number")
            << edit("settings.connectAtStart", 1) << "$.settings.connectAtStart (not boolean)";
        // A top-level list is reported as "not array", but a dialog's own list above as "not an
        // array". Both wordings are fixed by these rows.
        QTest::newRow("list an object") << edit("chats", QJsonObject()) << "$.chats (not array)";
        QTest::newRow("version missing") << edit("version", {}, true) << "$.version (missing)";
        // autoLog is missing and version is a text, and the expected answer shows that version is
        // checked first. The replacement must find "version":1 in the edited JSON, otherwise
        // autoLog would be the fault reported.
        QTest::newRow("two faults: the tree's first") << edit("autoLog", {}, true).replace("\"version\":1", "\"version\":\"1\"")
                                                      << "$.version (not integer)";
        // Cut inside a text, wherever the encoder puts that text.
        QTest::newRow("truncated") << good.left(good.indexOf("\"seller\"") + 3) << "unterminated string";
        QTest::newRow("empty") << QByteArray() << "illegal value";
        QTest::newRow("a list") << QByteArray("[]") << "$ (not an object)";
    }

    void brokenStatesFailAsTheTreeSays()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QVERIFY(!StateReader::read(json));
        QString named;
        QVERIFY(!AppState::decode(json, &named));
        QCOMPARE(named, error);
        compareWithTree(json);
    }

    // The texts a big shop repeats are one text in memory, and every list is no longer than it is.
    void repeatedTextsAreShared()
    {
        // With i from 2 to 50 the loop adds 49 messages, so the sample's n1 must hold exactly one
        // for the total of 50. That first message must also have the same author and kind, as the
        // rest are compared with it.
        AppState s = sampleState();
        QList<Message>& list = s.messages["n1"];
        for (int i = 2; i <= 50; ++i)
            list.append(Message{i, 42, QStringLiteral("иван"), QStringLiteral("текст %1").arg(i),
                                QStringLiteral("2026-03-01T11:00:00Z"), false, QStringLiteral("text")});
        const auto read = StateReader::read(s.encode());
        QVERIFY(read);
        // value() returns a list that shares its storage with the one in the map, so the capacity
        // seen is the reader's own. Binding it to a const reference keeps it alive and prevents a
        // detach.
        const QList<Message>& got = read->messages.value(QStringLiteral("n1"));
        QCOMPARE(got.size(), 50);
        // A list grown by appending usually has room to spare, so equal numbers mean that none was
        // left over.
        QCOMPARE(got.capacity(), got.size());
        for (const Message& m : got) {
            // Compares addresses, not characters: equal texts in separate buffers would fail here.
            QCOMPARE(m.author.constData(), got.first().author.constData());
            QCOMPARE(m.kind.constData(), got.first().kind.constData());
        }
        // These are the bodies numbered 2 and 3, which differ, so sharing must not have merged
        // them.
        QVERIFY(got.at(1).text.constData() != got.at(2).text.constData());
    }
};

QTEST_GUILESS_MAIN(TestStateReader)
#include "TestStateReader.moc"
