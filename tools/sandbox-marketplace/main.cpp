// sandbox-marketplace: a pretend FunPay for trying live mode without the real site.
//
//     build/sandbox-marketplace [--port 8765] [--key KEY] [--reply-delay-ms 2500] [--quiet]
//     TARVELLO_ORIGIN=http://127.0.0.1:8765 build/tarvello
//
// It prints the origin and a golden_key to paste into the settings, then serves one seller
// account: dialogs whose buyers answer, lots whose offer form saves price, amount and active,
// raises (the first of each game asks to choose categories), and orders that complete and refund.
// Commands typed on its standard input (or posted to /sandbox) move the shop on: a paid order,
// an outage, the end of the session; `help` lists them (see SandboxControl).
//
// Beside the shop it serves a pretend Telegram Bot API (a bot token and a chat id to type on the
// automation screen; what the bot sends is printed, and `phone TEXT` writes to it as the seller's
// phone) and a model server that streams a ready answer word by word, as Ollama and as an
// OpenAI-compatible server.
#include "FakeAIServer.h"
#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"
#include "FakeTelegram.h"
#include "SandboxControl.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sandbox-marketplace"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A pretend FunPay seller account on loopback."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("The golden_key the account accepts."),
        QStringLiteral("key"));
    const QCommandLineOption delayOption(QStringLiteral("reply-delay-ms"),
        QStringLiteral("How long buyers take to answer a message."), QStringLiteral("ms"), QStringLiteral("2500"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not print every request."));
    parser.addOption(portOption);
    parser.addOption(keyOption);
    parser.addOption(delayOption);
    parser.addOption(quietOption);
    parser.process(app);

    FakeMarketplace server;
    bool portOk = false;
    const quint16 port = quint16(parser.value(portOption).toUInt(&portOk));
    if (!portOk || !server.listen(QHostAddress::LocalHost, port)) {
        say(QStringLiteral("sandbox-marketplace: cannot listen on 127.0.0.1:%1").arg(parser.value(portOption)));
        return 1;
    }

    FakeMarketplaceSeller seller(server);
    seller.key = parser.isSet(keyOption) ? parser.value(keyOption) : SandboxControl::randomKey();
    seller.replyDelayMs = parser.value(delayOption).toInt();

    say(QStringLiteral("Sandbox marketplace at %1").arg(server.origin()));
    say(QStringLiteral("golden_key: %1").arg(seller.key));
    say(QStringLiteral("Run the client with: TARVELLO_ORIGIN=%1 build/tarvello").arg(server.origin()));

    FakeTelegram telegram;
    FakeAIServer model;
    model.answer(200, FakeAIServer::models(1));
    // The answer goes word by word, as a model writes it.
    QStringList answer = QStringLiteral("Здравствуйте! Спасибо за заказ — ключ придёт в этот чат в течение пары минут. "
                                        "Если что-то пойдёт не так, напишите, я на связи.")
                             .split(u' ');
    for (qsizetype i = 1; i < answer.size(); ++i)
        answer[i].prepend(u' ');
    model.streamReply(answer, 6, 25);
    say(QStringLiteral("Sandbox Telegram at %1 — bot token: %2, chat_id: %3")
            .arg(telegram.origin(), telegram.token, QString::number(telegram.chatId)));
    say(QStringLiteral("Sandbox model server at %1 (Ollama and OpenAI-compatible; any model name)")
            .arg(model.address()));
    say(QStringLiteral("Run the client with: TARVELLO_ORIGIN=%1 TARVELLO_TELEGRAM_ORIGIN=%2 build/tarvello")
            .arg(server.origin(), telegram.origin()));
    QObject::connect(&telegram, &FakeTelegram::received, &telegram, [](const QString& text) {
        say(QStringLiteral("telegram → ") + QString(text).replace(u'\n', QStringLiteral(" ⏎ ")));
    });

    SandboxControl control(server, seller);
    control.add({QStringLiteral("phone"), QStringLiteral("phone TEXT"),
                 QStringLiteral("the seller's phone writes TEXT to the bot (/status, /raise, /pause, /resume)"),
                 [&telegram](const QStringList& words) {
                     telegram.write(telegram.chatId, words.join(u' '));
                     return QStringLiteral("phone → ") + words.join(u' ');
                 }});
    control.add({QStringLiteral("stranger"), QStringLiteral("stranger TEXT"),
                 QStringLiteral("someone else's chat writes TEXT to the bot"), [&telegram](const QStringList& words) {
                     telegram.write(777000, words.join(u' '), QStringLiteral("stranger"));
                     return QStringLiteral("stranger → ") + words.join(u' ');
                 }});
    control.add({QStringLiteral("balance"), QStringLiteral("balance TEXT"),
                 QStringLiteral("the balance in the site's header, e.g. balance 15 200 ₽"),
                 [&seller](const QStringList& words) {
                     seller.balanceText = words.join(u' ');
                     return QStringLiteral("balance: ") + seller.balanceText;
                 }});
    control.listenOnStandardInput();
    say(control.run(QStringLiteral("help")));

    if (!parser.isSet(quietOption)) {
        QObject::connect(&server, &FakeMarketplace::requestReceived, &server, [](const FakeRequest& request) {
            if (!request.path.startsWith(QStringLiteral("/sandbox")))
                say(QString::fromLatin1(request.method) + u' ' + request.path);
        });
    }
    return app.exec();
}
