#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class FakeMarketplace;
class FakeMarketplaceSeller;
class QSocketNotifier;

// The sandbox's controls, for a person trying live mode by hand: the shop moves on (a new paid
// order, an order completed on the site), the site goes down and comes back, the session ends.
// Commands are lines, typed on the standard input or posted to the sandbox's own address:
//
//     order [buyer] [lot number] [pieces]     curl -d 'order Kirill_PRO 2' http://127.0.0.1:PORT/sandbox
//
// The site's outage and the end of a session never touch the /sandbox path. A new command is one
// more entry in the table (see add()).
class SandboxControl : public QObject {
    Q_OBJECT

public:
    SandboxControl(FakeMarketplace& server, FakeMarketplaceSeller& seller, QObject* parent = nullptr);

    // Reads commands from the standard input as they are typed.
    void listenOnStandardInput();
    // Carries out one command line; the answer is what the sandbox says back.
    QString run(const QString& line);

    // A command: its name, how it is written, what it does, and what carries it out (it gets the
    // words after the name, and answers in words).
    struct Command {
        QString name;
        QString usage;
        QString help;
        std::function<QString(const QStringList& words)> run;
    };
    void add(Command command);

    static QString randomCode();
    static QString randomKey();

private:
    QString help() const;
    void comeBackAfter(int seconds);

    FakeMarketplace& m_server;
    FakeMarketplaceSeller& m_seller;
    QList<Command> m_commands;
    QSocketNotifier* m_input = nullptr;
    QString m_pending;
    int m_outage = 0;  // moves on with every change of the site's state, so an old timer does nothing
};
