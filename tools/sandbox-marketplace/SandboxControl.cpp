/*
 * Drives a pretend marketplace by text commands. The constructor fills a table that maps a
 * command's first word to a function acting on the server or the seller, and callers may append
 * entries later. A line reaches run() from two sides, the body of a POST to /sandbox or the
 * standard input; run() splits it, finds the entry and returns its answer as text, which goes back
 * as the response or is printed. Timed outages end through a timer, checked against a counter that
 * `down` and `up` both advance.
 */
#include "SandboxControl.h"

#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"

#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

// Each character is drawn independently, so repeats are possible. The alphabet must be non-empty
// Latin-1, since bounded(size) gives an index from 0 to size - 1.
QString pick(const char* alphabet, int length)
{
    const int size = int(qstrlen(alphabet));
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(size)]);
    return out;
}

}  // namespace

// The server and seller are held by reference, and the route and the table's functions capture
// `this`. Both objects must outlive this one, and the server must not handle a /sandbox request
// once it is gone.
SandboxControl::SandboxControl(FakeMarketplace& server, FakeMarketplaceSeller& seller, QObject* parent)
    : QObject(parent), m_server(server), m_seller(seller)
{
    m_server.setSpared(QStringLiteral("/sandbox"));
    m_server.setRoute("POST", QStringLiteral("/sandbox"), [this](const FakeRequest& request) {
        // The whole body is one command: run() turns line breaks inside it into spaces, unlike the
        // standard input, where each line runs separately.
        return FakeResponse::bytes((run(QString::fromUtf8(request.body)) + u'\n').toUtf8(),
                                   "text/plain; charset=utf-8");
    });

    add({QStringLiteral("order"), QStringLiteral("order [buyer] [lot number] [pieces]"),
         QStringLiteral(
             "a buyer pays for a lot (numbered as `lots` lists them); the site says so in the buyer's dialog"),
         [this](const QStringList& words) {
             const QString buyer = words.value(0, QStringLiteral("new_buyer"));
             bool ok = false;
             // People count lots from 1, the list from 0: "2" becomes index 1, while "0" becomes
             // -1 and is refused below. Text that is no number clears `ok`.
             const qsizetype lot = words.value(1, QStringLiteral("1")).toLongLong(&ok) - 1;
             if (!ok || lot < 0 || lot >= m_seller.lots.size())
                 return QStringLiteral("no such lot; `lots` lists them");
             // toInt() gives 0 for text that is no number, so "abc", "0" and "-3" all order one
             // piece.
             const int pieces = std::max(1, words.value(2, QStringLiteral("1")).toInt());
             const FakeMarketplaceSeller::Order order = m_seller.payOrder(randomCode(), buyer, lot, pieces);
             return QStringLiteral("paid: #%1 by %2, %3 — %4 ₽")
                 .arg(order.code, order.buyer, order.title)
                 .arg(order.price);
         }});
    add({QStringLiteral("dialogs"), QStringLiteral("dialogs"), QStringLiteral("the seller's dialogs, numbered"),
         [this](const QStringList&) {
             QStringList lines;
             for (qsizetype i = 0; i < m_seller.dialogs.size(); ++i)
                 lines << QStringLiteral("%1. %2 (node %3)")
                              .arg(i + 1)
                              .arg(m_seller.dialogs[i].name, m_seller.dialogs[i].node);
             return lines.join(u'\n');
         }});
    add({QStringLiteral("write"), QStringLiteral("write DIALOG TEXT…"),
         QStringLiteral("a buyer writes TEXT in a dialog, given by its number in `dialogs` or the buyer's name"),
         [this](const QStringList& words) {
             if (words.size() < 2)
                 return QStringLiteral("usage: write DIALOG TEXT…");
             bool isNumber = false;
             // If the first word parses as a number it is only ever taken as a position ("2" is
             // index 1), so a buyer whose name is all digits is reached by position, not by name.
             // Otherwise the first dialog with exactly that name wins.
             const qsizetype number = words.first().toLongLong(&isNumber) - 1;
             const FakeMarketplaceSeller::Dialog* target = nullptr;
             for (qsizetype i = 0; i < m_seller.dialogs.size() && !target; ++i)
                 if (isNumber ? i == number : m_seller.dialogs[i].name == words.first())
                     target = &m_seller.dialogs[i];
             // A dialog with buyerId 0 is listed by `dialogs` but cannot be written to here.
             if (!target || target->buyerId == 0)
                 return QStringLiteral("no such buyer's dialog; `dialogs` lists them");
             const QString text = words.mid(1).join(u' ');
             m_seller.buyerWrites(target->node, text);
             return QStringLiteral("%1 wrote: %2").arg(target->name, text);
         }});
    add({QStringLiteral("complete"), QStringLiteral("complete CODE"),
         QStringLiteral("the buyer confirms the order on the site"), [this](const QStringList& words) {
             // Taken by reference, so the new status lands in the seller's own list.
             for (FakeMarketplaceSeller::Order& order : m_seller.orders) {
                 // `orders` prints codes with a leading #, so both "#CODE" and "CODE" are
                 // accepted; letter case must match.
                 if (order.code == words.value(0).remove(u'#')) {
                     order.status = QStringLiteral("completed");
                     return QStringLiteral("completed: #") + order.code;
                 }
             }
             return QStringLiteral("no such order; `orders` lists them");
         }});
    add({QStringLiteral("lots"), QStringLiteral("lots"), QStringLiteral("the seller's lots, numbered"),
         [this](const QStringList&) {
             QStringList lines;
             for (qsizetype i = 0; i < m_seller.lots.size(); ++i)
                 lines << QStringLiteral("%1. %2 — %3 ₽")
                              .arg(i + 1)
                              .arg(m_seller.lots[i].title)
                              .arg(m_seller.lots[i].price);
             return lines.join(u'\n');
         }});
    add({QStringLiteral("orders"), QStringLiteral("orders"), QStringLiteral("the orders, newest first"),
         [this](const QStringList&) {
             QStringList lines;
             for (const FakeMarketplaceSeller::Order& order : m_seller.orders)
                 lines << QStringLiteral("#%1 %2 — %3 (%4)").arg(order.code, order.title, order.buyer, order.status);
             return lines.join(u'\n');
         }});
    add({QStringLiteral("down"), QStringLiteral("down [seconds]"),
         QStringLiteral("the site answers 503 to everything (for that long, or until `up`)"),
         [this](const QStringList& words) {
             m_server.setDown(true);
             // Must come before comeBackAfter(), which remembers the counter's value: raised
             // afterwards, it would make the new timer look outdated and the site would stay down.
             ++m_outage;
             // A missing or unreadable number gives 0, which means down until `up`.
             const int seconds = words.value(0).toInt();
             if (seconds > 0)
                 comeBackAfter(seconds);
             return seconds > 0 ? QStringLiteral("down for %1 s").arg(seconds) : QStringLiteral("down");
         }});
    add({QStringLiteral("up"), QStringLiteral("up"), QStringLiteral("the site answers again"),
         [this](const QStringList&) {
             m_server.setDown(false);
             // Cancels a timer still pending from `down SECONDS`, which could otherwise cut short
             // a later outage.
             ++m_outage;
             return QStringLiteral("up");
         }});
    add({QStringLiteral("end-session"), QStringLiteral("end-session"),
         QStringLiteral("the site ends the session: the key gets 428 from now on; a new key is given to connect with"),
         [this](const QStringList&) {
             m_seller.endSession();
             m_seller.key = randomKey();
             return QStringLiteral("session ended; new golden_key: ") + m_seller.key;
         }});
    add({QStringLiteral("status"), QStringLiteral("status"), QStringLiteral("the site's state and the traffic"),
         [this](const QStringList&) {
             const QDateTime minuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
             int lastMinute = 0;
             // The condition adds 1 or 0 per request; calls to /sandbox are left out, so asking
             // for the status does not raise the figure.
             for (const FakeRequest& request : m_server.requests())
                 lastMinute += request.at > minuteAgo && !request.path.startsWith(QStringLiteral("/sandbox"));
             return QStringLiteral("%1 · %2 requests in the last minute, %3 in all · golden_key: %4")
                 .arg(m_server.isDown() ? QStringLiteral("down") : QStringLiteral("up"))
                 .arg(lastMinute)
                 .arg(m_server.requests().size())
                 .arg(m_seller.key);
         }});
    // The list is built when asked for, so commands added after construction show up too.
    add({QStringLiteral("help"), QStringLiteral("help"), QStringLiteral("this list"),
         [this](const QStringList&) { return help(); }});
}

// Names are not checked for duplicates: run() stops at the first match, so a second entry with the
// same name is listed by help() but never carried out.
void SandboxControl::add(Command command)
{
    m_commands.append(std::move(command));
}

QString SandboxControl::run(const QString& line)
{
    // simplified() trims the line and folds runs of whitespace into one space, so arguments never
    // contain spaces and commands that take free text join the words again.
    QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString name = words.takeFirst();
    // A command must not call add() while it runs, as growing the list could move or destroy the
    // very function being executed.
    for (const Command& command : std::as_const(m_commands)) {
        if (command.name == name)
            return command.run(words);
    }
    return QStringLiteral("unknown command `%1`; `help` lists them").arg(name);
}

QString SandboxControl::help() const
{
    QStringList lines;
    // The negative width pads the usage on the right to 36 columns; a longer one is kept whole and
    // pushes its description along.
    for (const Command& command : m_commands)
        lines << QStringLiteral("  %1 — %2").arg(command.usage, -36).arg(command.help);
    return QStringLiteral("Commands (type them here, or POST them to /sandbox):\n") + lines.join(u'\n');
}

void SandboxControl::comeBackAfter(int seconds)
{
    // Copied now and compared when the timer fires. Say `down 30` makes the counter 1 and a plain
    // `down` then makes it 2: after 30 seconds the timer finds 1 against 2 and leaves the site
    // down.
    const int outage = m_outage;
    QTimer::singleShot(seconds * 1000, this, [this, outage] {
        if (outage != m_outage)
            return;
        m_server.setDown(false);
        std::fputs("sandbox: up again\n", stdout);
        std::fflush(stdout);
    });
}

// Works only while the event loop runs. Input arrives in chunks that need not match lines, so the
// unfinished tail waits in m_pending: after "orders\nlo", `orders` runs and "lo" is kept for the
// next read.
void SandboxControl::listenOnStandardInput()
{
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, [this] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // At end of input the descriptor stays readable, so an enabled notifier would keep
            // firing.
            m_input->setEnabled(false);  // the input was closed: the controls over HTTP remain
            return;
        }
        m_pending += QString::fromUtf8(buffer, int(got));
        for (qsizetype end = m_pending.indexOf(u'\n'); end >= 0; end = m_pending.indexOf(u'\n')) {
            const QString answer = run(m_pending.left(end));
            // The line break goes too; left in place, it would be found at position 0 again and
            // the loop would never end.
            m_pending.remove(0, end + 1);
            if (!answer.isEmpty()) {
                std::fputs((answer + u'\n').toUtf8().constData(), stdout);
                std::fflush(stdout);
            }
        }
    });
}

// The alphabet has no I, O, 0 or 1, which are easily confused when a code is typed back into
// `complete`. Its 32 symbols over 8 places give about 1.1 trillion codes, and uniqueness is left
// to chance.
QString SandboxControl::randomCode()
{
    return pick("ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 8);
}

// Serves both as the starting key when none is given on the command line and as the replacement
// after `end-session`.
QString SandboxControl::randomKey()
{
    return pick("abcdefghijklmnopqrstuvwxyz0123456789", 32);
}
