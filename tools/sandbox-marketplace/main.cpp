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
#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"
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

    SandboxControl control(server, seller);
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
