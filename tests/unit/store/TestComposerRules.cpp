// The store's rules behind the composer and the dialog list: template variables left in a text,
// one draft per dialog, and a dialog read under the unread filter staying listed.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "store/ComposerDrafts.h"
#include "store/TemplatePlaceholders.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Dialogs share one lastAt, so time can't decide their order and the expected lists follow the
// order in threeDialogs().
Chat chat(const QString& node, qint64 unread)
{
    Chat c;
    c.node = node;
    c.name = QStringLiteral("Покупатель ") + node;
    c.lastAt = QStringLiteral("2026-03-01T10:00:00Z");
    c.unread = unread;
    return c;
}

// "200" and "300" are unread and "100" is read, so the unread filter has two dialogs to show and
// one to hide.
AppState threeDialogs()
{
    AppState state = AppState::empty();
    state.account.id = 1;
    state.chats = {chat("100", 0), chat("200", 2), chat("300", 1)};
    return state;
}

// Reduces dialogs to their nodes, so comparisons check which are listed and in what order, not
// their unread counts.
QStringList nodes(const QList<Chat>& chats)
{
    QStringList list;
    for (const Chat& c : chats)
        list << c.node;
    return list;
}

}  // namespace

class TestComposerRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // known holds each recognised variable once, in order of first appearance; marked counts
    // spans, so repeats and unknown names count too. "{key} … {username} … {key}" gives two names
    // but three spans. Names are case-sensitive: {Key} is marked but not known.
    void placeholdersLeftInAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<int>("marked");
        QTest::newRow("none") << "Спасибо за покупку!" << QStringList() << 0;
        QTest::newRow("one") << "Привет, {username}" << QStringList{"{username}"} << 1;
        QTest::newRow("every known one") << "{username} {order_id} {lot} {price} {key}"
                                         << QStringList{"{username}", "{order_id}", "{lot}", "{price}", "{key}"} << 5;
        QTest::newRow("each named once, in order")
            << "{key} и ещё {username}, снова {key}" << QStringList{"{key}", "{username}"} << 3;
        QTest::newRow("unknown braces are marked only") << "Код {смайлик} и {Key}" << QStringList() << 2;
        QTest::newRow("empty braces are not a variable") << "{} {  }" << QStringList() << 0;
        QTest::newRow("a brace never closed") << "{username" << QStringList() << 0;
        QTest::newRow("nested braces mark the inner one") << "{{lot}}" << QStringList{"{lot}"} << 1;
    }
    void placeholdersLeftInAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, known);
        QFETCH(int, marked);
        QCOMPARE(TemplatePlaceholders::knownIn(text), known);
        const QList<TemplatePlaceholders::Span> spans = TemplatePlaceholders::spans(text);
        QCOMPARE(int(spans.size()), marked);
        // A span includes both braces, so its last character is at start + length - 1. In
        // "{{lot}}" the span starts at 1 with length 5 and ends at index 5, leaving the outer
        // braces out.
        for (const TemplatePlaceholders::Span& span : spans) {
            QCOMPARE(text.at(span.start), u'{');
            QCOMPARE(text.at(span.start + span.length - 1), u'}');
        }
    }

    void warningNamesWhatIsLeft()
    {
        QCOMPARE(TemplatePlaceholders::warning({"{username}"}),
                 QStringLiteral("В тексте остались переменные: {username} — нажмите ещё раз, чтобы отправить"));
        QCOMPARE(TemplatePlaceholders::warning({"{lot}", "{key}"}),
                 QStringLiteral("В тексте остались переменные: {lot}, {key} — нажмите ещё раз, чтобы отправить"));
    }

    // switchDialog() takes the dialog being left, its current text and the dialog being opened,
    // and returns the draft to show. Leaving "a" stores its text; returning to "a" hands it back
    // and removes it from the store.
    void draftsBookkeeping()
    {
        ComposerDrafts drafts;
        QCOMPARE(drafts.switchDialog(std::nullopt, QString(), QStringLiteral("a")), QString());
        QCOMPARE(drafts.switchDialog(QStringLiteral("a"), QStringLiteral("для a"), QStringLiteral("b")), QString());
        QCOMPARE(drafts.switchDialog(QStringLiteral("b"), QStringLiteral("  \n"), QStringLiteral("a")),
                 QStringLiteral("для a"));
        QCOMPARE(drafts.size(), 0);  // a blank draft is no draft; the restored one left the store
        // Going to no dialog still stores the text of the one being left.
        QCOMPARE(drafts.switchDialog(QStringLiteral("a"), QStringLiteral("ещё"), std::nullopt), QString());
        QCOMPARE(drafts.draftOf(QStringLiteral("a")), QStringLiteral("ещё"));
    }

    // The composer text belongs to the dialog it was written in.
    void theStoreKeepsOneDraftPerDialog()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(threeDialogs());
        // The store opens the first dialog by itself, so the text set next belongs to "100".
        QCOMPARE(store.selectedChat(), std::optional<QString>("100"));
        store.setComposer(QStringLiteral("ключ ABC-123"));
        // Created after setComposer(), so the single signal counted is the one caused by switching
        // dialogs.
        QSignalSpy composer(&store, &AppStore::composerChanged);
        store.setSelectedChat(QStringLiteral("200"));
        QCOMPARE(store.composer(), QString());
        QCOMPARE(composer.size(), 1);
        store.send();  // nothing to send in this dialog
        QVERIFY(store.state().messages.value("200").isEmpty());
        QVERIFY(store.state().messages.value("100").isEmpty());

        store.setComposer(QStringLiteral("здравствуйте"));
        store.setSelectedChat(QStringLiteral("100"));
        QCOMPARE(store.composer(), QStringLiteral("ключ ABC-123"));
        store.send();
        QCOMPARE(store.state().messages.value("100").size(), 1);
        QCOMPARE(store.state().messages.value("100").constFirst().text, QStringLiteral("ключ ABC-123"));
        QVERIFY(store.state().messages.value("200").isEmpty());
        // The draft of "200" was put away before the send in "100" and must not be touched by it.
        store.setSelectedChat(QStringLiteral("200"));
        QCOMPARE(store.composer(), QStringLiteral("здравствуйте"));
        // Closing the dialog empties the composer but keeps its text as the draft, which reopening
        // brings back.
        store.setSelectedChat(std::nullopt);
        QCOMPARE(store.composer(), QString());
        store.setSelectedChat(QStringLiteral("200"));
        QCOMPARE(store.composer(), QStringLiteral("здравствуйте"));
    }

    void aDialogReadUnderTheUnreadFilterStaysListed()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(threeDialogs());
        store.setChatFilter(ChatFilter::Unread);
        QCOMPARE(nodes(store.chats()), (QStringList{"200", "300"}));
        // The unread count is now 0, yet the dialog keeps its place, so the list doesn't shift
        // under the reader.
        store.markRead(QStringLiteral("200"));
        QCOMPARE(nodes(store.chats()), (QStringList{"200", "300"}));
        store.markRead(QStringLiteral("300"));
        QCOMPARE(nodes(store.chats()), (QStringList{"200", "300"}));
        // All three names contain this word, so the search itself excludes nobody. The list is
        // empty because changing the search releases the dialogs that were kept, and none is
        // unread any more.
        store.setSearch(QStringLiteral("Покупатель"));
        QCOMPARE(nodes(store.chats()), QStringList());

        // Read under another filter, a dialog is not kept when the unread filter comes back.
        store.setSearch(QString());
        // Makes "300" unread again, so that markRead() under the All filter has something to
        // clear.
        store.editChat(QStringLiteral("300"), [](Chat& c) { c.unread = 5; });
        store.setChatFilter(ChatFilter::All);
        store.markRead(QStringLiteral("300"));
        store.setChatFilter(ChatFilter::Unread);
        QCOMPARE(nodes(store.chats()), QStringList());
    }
};

// Starts a GUI or widgets application when those modules are linked, unlike the guiless main in
// TestChatActions.
QTEST_MAIN(TestComposerRules)
#include "TestComposerRules.moc"
