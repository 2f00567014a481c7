// What the AI drafts read and send, without a network: both streamed wire formats, whatever
// the packets' cuts, their ends and errors; and the prompt the model gets from a dialog.

#include "channels/AIPrompt.h"
#include "channels/AIStreamReader.h"
#include "channels/KeyScrub.h"

#include <QJsonArray>
#include <QTest>

namespace {

// One JSON object per line, the text in message.content. The last line adds no text and ends the
// answer with done set to true.
const QByteArray kOllama =
    "{\"model\":\"llama3.2\",\"message\":{\"role\":\"assistant\",\"content\":\"Здравствуйте\"},\"done\":false}\n"
    "{\"model\":\"llama3.2\",\"message\":{\"role\":\"assistant\",\"content\":\", ключ уже в пути\"},\"done\":false}\n"
    "{\"model\":\"llama3.2\",\"message\":{\"role\":\"assistant\",\"content\":\"\"},\"done\":true,\"eval_count\":2}\n";
// The stream mixes what a reader must accept: a comment line starting with a colon, CRLF and bare
// LF breaks, an event field, and "data:" with and without a space. The packets holding only a role
// or a finish reason have no content and must add nothing to the text.
const QByteArray kEvents =
    ": keep-alive\r\n\r\n"
    "data: {\"choices\":[{\"index\":0,\"delta\":{\"role\":\"assistant\"}}]}\r\n\r\n"
    "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"Здравствуйте\"}}]}\r\n\r\n"
    "event: message\ndata:{\"choices\":[{\"index\":0,\"delta\":{\"content\":\", ключ уже в пути\"}}]}\n\n"
    "data: {\"choices\":[{\"index\":0,\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n"
    "data: [DONE]\n\n";

// Feeds `bytes` in pieces of `piece` bytes (0: at once) and returns the text, finishing at the end.
QString readAll(AIStreamReader& reader, const QByteArray& bytes, int piece)
{
    QString text;
    // Empty input with piece 0 makes the step 0, but the loop is then never entered, so it can't
    // spin.
    const int step = piece > 0 ? piece : int(bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += step)
        text += reader.feed(bytes.mid(at, step));
    // The reader holds back a line until its break arrives; finish() hands over what is left, so
    // its text belongs to the result too.
    return text + reader.finish();
}

// The own flag also picks the author's number and name, so the three can't disagree. The kind is
// separate: an "order" message keeps the buyer's name here and still counts as the marketplace's.
Message message(qint64 id, bool own, const QString& text, const QString& kind = QStringLiteral("text"))
{
    return Message{id,
                   own ? 1 : 2,
                   own ? QStringLiteral("seller") : QStringLiteral("Kirill_PRO"),
                   text,
                   QStringLiteral("2026-03-01T12:00:00Z"),
                   own,
                   kind};
}

// One dialog, linked step by step: the chat names the order, the order names the lot, and the
// stock is kept under the lot's id. The prompt's order line follows these links, so tests break a
// link by clearing one id.
AppState dialogState()
{
    AppState state = AppState::empty();
    state.account.username = QStringLiteral("NightShop");
    Chat chat;
    chat.node = QStringLiteral("501");
    chat.name = QStringLiteral("Kirill_PRO");
    chat.orderId = QStringLiteral("KD7QX2M4");
    state.chats = {chat};
    Lot lot;
    lot.id = QStringLiteral("k1");
    lot.title = QStringLiteral("Ключ Cyberpunk 2077");
    lot.price = 1190;
    state.lots = {lot};
    Order order;
    order.id = QStringLiteral("KD7QX2M4");
    order.lotId = QStringLiteral("k1");
    order.title = QStringLiteral("Ключ Cyberpunk 2077");
    state.orders = {order};
    state.stock.insert(QStringLiteral("k1"),
                       Stock{1, {QStringLiteral("AAAAA-BBBBB-CCCCC"), QStringLiteral("DDDDD-EEEEE")}});
    QList<Message> messages;
    // Even ids are the seller's and odd ones the buyer's. With the two messages added below, the
    // dialog has 27, more than the prompt takes.
    for (int i = 1; i <= 25; ++i)
        messages.append(message(i, i % 2 == 0, QStringLiteral("сообщение %1").arg(i)));
    messages.append(message(26, false, QStringLiteral("Покупатель оплатил заказ #KD7QX2M4"), QStringLiteral("order")));
    // The buyer quotes the second key of the stock above, so hiding has to cover incoming messages
    // too.
    messages.append(message(27, false, QStringLiteral("Мне пришёл не тот ключ? Вот: DDDDD-EEEEE")));
    state.messages.insert(QStringLiteral("501"), messages);
    return state;
}

}  // namespace

// The stream tests push fixed bytes through an AIStreamReader and compare text, done and error.
// The prompt tests build turns from dialogState() and check that the needed facts are there and
// the keys are not.
class TestAIStream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Cut anywhere, even inside a Cyrillic letter's two bytes, the text comes out whole.
    void streamsReadWhateverTheCuts_data()
    {
        QTest::addColumn<AIStreamReader::Format>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("piece");
        // 0 feeds everything at once. Pieces of 1 split each Cyrillic letter and each CRLF, and
        // the other sizes move the cuts to different places in the lines.
        for (const int piece : {0, 1, 3, 7, 64}) {
            QTest::addRow("NDJSON lines, pieces of %d", piece)
                << AIStreamReader::Format::OllamaLines << kOllama << piece;
            QTest::addRow("server-sent events, pieces of %d", piece)
                << AIStreamReader::Format::ServerSentEvents << kEvents << piece;
        }
    }
    void streamsReadWhateverTheCuts()
    {
        QFETCH(AIStreamReader::Format, format);
        QFETCH(QByteArray, bytes);
        QFETCH(int, piece);
        // A reader keeps the unfinished line, the end mark and the error between calls, so each
        // row needs a new one.
        AIStreamReader reader(format);
        QCOMPARE(readAll(reader, bytes, piece), QStringLiteral("Здравствуйте, ключ уже в пути"));
        QVERIFY(reader.done());
        QCOMPARE(reader.error(), QString());
    }

    void endsAndErrors_data()
    {
        QTest::addColumn<AIStreamReader::Format>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("error");
        const auto lines = AIStreamReader::Format::OllamaLines;
        const auto events = AIStreamReader::Format::ServerSentEvents;
        // Without a line break this object is complete only when finish() is called, which must
        // read both its text and its done mark.
        QTest::newRow("a last line without its break")
            << lines << QByteArray("{\"message\":{\"content\":\"Да\"},\"done\":true}") << "Да" << true << "";
        // The text received so far is kept and no error is set; done() staying false is the one
        // sign that the answer was cut short.
        QTest::newRow("cut off before the end")
            << lines << QByteArray("{\"message\":{\"content\":\"Да\"},\"done\":false}\n") << "Да" << false << "";
        // The message is taken from parsed JSON, so the escaped quotes come out as plain ones.
        QTest::newRow("Ollama's error line")
            << lines << QByteArray("{\"error\":\"model \\\"x\\\" not found, try pulling it first\"}\n") << "" << false
            << "model \"x\" not found, try pulling it first";
        // Input in the other format must give an error that points to the provider setting, since
        // an empty text alone would look like a model with nothing to say.
        QTest::newRow("events sent to the Ollama reader")
            << lines << QByteArray("data: {\"choices\":[]}\n\n") << "" << false
            << "ответ не похож на поток Ollama — проверьте провайдера";
        QTest::newRow("nothing after [DONE] counts")
            << events << QByteArray("data: [DONE]\n\ndata: {\"choices\":[{\"delta\":{\"content\":\"лишнее\"}}]}\n\n")
            << "" << true << "";
        // Here the error is an object with its text under "message", while the Ollama line above
        // has a plain string.
        QTest::newRow("an error event") << events
                                        << QByteArray("data: {\"error\":{\"message\":\"Rate limit reached\"}}\n\n")
                                        << "" << false << "Rate limit reached";
        QTest::newRow("NDJSON sent to the events reader")
            << events << QByteArray("{\"message\":{\"content\":\"Да\"},\"done\":true}\n") << "" << false
            << "ответ не похож на поток OpenAI-совместимого сервера — проверьте провайдера";
    }
    void endsAndErrors()
    {
        QFETCH(AIStreamReader::Format, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, done);
        QFETCH(QString, error);
        AIStreamReader reader(format);
        // Pieces of 5 bytes cut every row's input inside a line, so errors and ends are also
        // recognised across cuts.
        QCOMPARE(readAll(reader, bytes, 5), text);
        QCOMPARE(reader.done(), done);
        QCOMPARE(reader.error(), error);
    }

    // The last twenty messages with their authors, the order's lot, the style, the language and
    // the seller; the task; and no key from the stock, even one the buyer quoted.
    void thePromptHoldsTheDialogAndNoKey_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("task");
        // An empty draft asks for a reply to the buyer's last message; otherwise the task is a
        // rewrite, with the draft on a line of its own after it.
        QTest::newRow("a reply") << ""
                                 << "Напиши ответ продавца на последнее сообщение покупателя.";
        QTest::newRow("a rewrite") << "ключ щас скину"
                                   << "Перепиши черновик продавца в нужном стиле, сохранив смысл:\nключ щас скину";
    }
    void thePromptHoldsTheDialogAndNoKey()
    {
        QFETCH(QString, draft);
        QFETCH(QString, task);
        AppState state = dialogState();
        // The settings hold short codes, and the prompt has them in words: "formal" becomes
        // "официально и вежливо" and "en" becomes "по-английски".
        state.settings.ai.style = QStringLiteral("formal");
        state.settings.ai.language = QStringLiteral("en");
        const QList<AIPrompt::Turn> turns = AIPrompt::build(state, QStringLiteral("501"), draft);
        // A wrong count stops the test here, before the turns are indexed.
        QCOMPARE(turns.size(), 2);
        QCOMPARE(turns[0].role, QStringLiteral("system"));
        // The whole instruction is compared, so any change of wording must be made here as well.
        // The lot's price 1190 appears with its thousands grouped.
        QCOMPARE(turns[0].content,
                 QStringLiteral("Ты помогаешь продавцу на маркетплейсе FunPay отвечать покупателям в чате. Продавец: "
                                "NightShop. Пиши официально и вежливо, по-английски. Пиши только текст сообщения, без "
                                "пояснений и кавычек. Покупатель оплатил заказ #KD7QX2M4 на лот «Ключ Cyberpunk 2077» "
                                "за 1 190 ₽."));
        QCOMPARE(turns[1].role, QStringLiteral("user"));
        const QStringList lines = turns[1].content.split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("Переписка с покупателем Kirill_PRO, старые сообщения выше:"));
        // Messages 8 to 27: the last twenty.
        QCOMPARE(lines.at(1), QStringLiteral("Продавец: сообщение 8"));
        QCOMPARE(lines.at(2), QStringLiteral("Покупатель Kirill_PRO: сообщение 9"));
        // Message 26 was built with the buyer's name; its kind "order" is what gives it the
        // marketplace's label.
        QCOMPARE(lines.at(19), QStringLiteral("FunPay: Покупатель оплатил заказ #KD7QX2M4"));
        QCOMPARE(lines.at(20),
                 QStringLiteral("Покупатель Kirill_PRO: Мне пришёл не тот ключ? Вот: ") + KeyScrub::kHidden);
        // The task comes last. Its end is compared, not a line number, since a rewrite task takes
        // two lines.
        QVERIFY(turns[1].content.endsWith(u'\n' + task));
        // Both turns are searched for every key of the lot, since either one would carry a key to
        // the model.
        for (const AIPrompt::Turn& turn : turns)
            for (const QString& key : state.stock.value(QStringLiteral("k1")).keys)
                QVERIFY(!turn.content.contains(key));

        // The body asks for a streamed answer, the form AIStreamReader reads, and holds one
        // message per turn.
        const QJsonObject body = AIPrompt::body(QStringLiteral("llama3.2"), turns);
        QCOMPARE(body.value(QStringLiteral("model")).toString(), QStringLiteral("llama3.2"));
        QCOMPARE(body.value(QStringLiteral("stream")).toBool(), true);
        QCOMPARE(body.value(QStringLiteral("messages")).toArray().size(), 2);
    }

    // A dialog without an order, or whose order matched no lot, has no order line.
    void noOrderNoLotLine()
    {
        AppState state = dialogState();
        state.orders[0].lotId.clear();
        // Only the system turn is searched: message 26 in the user turn contains the same word and
        // stays there.
        QVERIFY(!AIPrompt::build(state, QStringLiteral("501"), {})[0].content.contains(QStringLiteral("заказ")));
        state.chats[0].orderId.clear();
        QVERIFY(!AIPrompt::build(state, QStringLiteral("501"), {})[0].content.contains(QStringLiteral("заказ")));
    }

    // An issued key has left the queue, but the seller's message that carried it is in the dialog.
    void anIssuedKeyStaysOutOfThePrompt()
    {
        AppState state = dialogState();
        const QString issued = QStringLiteral("ZZZZZ-YYYYY");
        // The issued key is absent from the stock, so this delivery is where the scrubber can
        // learn it.
        state.deliveries = {Delivery{QStringLiteral("KD7QX2M4"),
                                     QStringLiteral("k1"),
                                     {issued},
                                     QStringLiteral("501"),
                                     QStringLiteral("sent"),
                                     QStringLiteral("2026-03-01T12:00:00Z")}};
        state.messages[QStringLiteral("501")].append(message(28, true, QStringLiteral("Ваш ключ:\n") + issued));
        const QList<AIPrompt::Turn> turns = AIPrompt::build(state, QStringLiteral("501"), {});
        // The line break inside the seller's message is kept, and just the key after it is
        // replaced.
        QVERIFY(turns[1].content.contains(QStringLiteral("Продавец: Ваш ключ:\n") + KeyScrub::kHidden));
        for (const AIPrompt::Turn& turn : turns)
            QVERIFY(!turn.content.contains(issued));
    }

    // Keys are hidden longest first, so a key inside a longer one is not left half shown; too short
    // a "key" is left alone.
    void keysAreHiddenWhole()
    {
        // Hiding ABCD first would turn ABCD-EFGH into "[ключ скрыт]-EFGH" and leave half of it
        // readable. The two-letter "xy" stays, as replacing so short a string would also damage
        // ordinary words.
        AppState state;
        state.stock.insert(QStringLiteral("a"),
                           Stock{0, {QStringLiteral("ABCD"), QStringLiteral("ABCD-EFGH"), QStringLiteral("xy")}});
        QCOMPARE(KeyScrub::hide(QStringLiteral("ABCD-EFGH и ABCD, xy"), KeyScrub::keysOf(state)),
                 QStringLiteral("[ключ скрыт] и [ключ скрыт], xy"));
    }
};

QTEST_GUILESS_MAIN(TestAIStream)
#include "TestAIStream.moc"
