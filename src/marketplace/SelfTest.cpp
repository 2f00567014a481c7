/*
 * Feeds saved pages to the readers and turns what they return into SELFTEST report lines and an
 * exit status. run() loads each page through readText(), hands the history and user pages to the
 * given api object and the home page to a static parser, then formats counts and a sample entry.
 * An unreadable history or user page is read as empty text and still gets its lines, while an
 * unreadable home page leaves its line out.
 */
#include "marketplace/SelfTest.h"

#include "marketplace/FunPayLiveAPI.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    // Malformed UTF-8 counts as unreadable, the same result as a file that does not open.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Counts grapheme clusters, not UTF-16 units, so an emoji or a letter with a combining mark is
// never cut in half. Text with fewer than count clusters comes back whole.
QString firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype end = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
        ++seen;
    }
    return text.left(end);
}

}  // namespace

namespace SelfTest {

QString number(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("nan") : value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    const double magnitude = std::abs(value);
    // Zero is excluded because it lies below 1e-4 yet should print as "0.0"; 0.00001 gives
    // "1e-05".
    if (magnitude != 0 && (magnitude >= 1e16 || magnitude < 1e-4))
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

ModeOutput run(const QString& folder, FunPayLiveAPI& api)
{
    ModeOutput out;
    const QString history = readText(folder + QStringLiteral("/hist.json")).value_or(QString());
    const QString user = readText(folder + QStringLiteral("/user.html")).value_or(QString());
    const QList<Message> messages = api.debugHistory(history, ownUserId);
    const QList<Lot> lots = api.parseLots(user);

    const auto own = std::count_if(messages.cbegin(), messages.cend(), [](const Message& m) { return m.own; });
    const auto system = std::count_if(messages.cbegin(), messages.cend(), [](const Message& m) { return m.authorId == 0; });
    out.lines.append(QStringLiteral("SELFTEST history=%1 own=%2 system=%3").arg(messages.size()).arg(own).arg(system));
    out.lines.append(QStringLiteral("SELFTEST last=")
        + (messages.isEmpty() ? QStringLiteral("-") : firstCharacters(messages.last().text, 80)));
    if (lots.isEmpty()) {
        out.lines.append(QStringLiteral("SELFTEST lots=0 first=- price=0.0 amount=0 game=-"));
    } else {
        const Lot& lot = lots.first();
        // Concatenated, not arg()-chained: a title may itself contain "%4".
        out.lines.append(QStringLiteral("SELFTEST lots=") + QString::number(lots.size()) + QStringLiteral(" first=")
            + lot.title + QStringLiteral(" price=") + number(lot.price) + QStringLiteral(" amount=")
            + QString::number(lot.amount) + QStringLiteral(" game=") + lot.game);
    }

    // QMap sorts its keys, so the sample is the smallest key, not the first game on the page.
    if (const auto home = readText(folder + QStringLiteral("/home.html"))) {
        const QMap<QString, QString> games = FunPayLiveAPI::parseHomeGames(*home);
        const QString sample = games.isEmpty() ? QStringLiteral("-") : games.firstKey() + QStringLiteral("->") + games.first();
        out.lines.append(QStringLiteral("SELFTEST homeGames=%1 sample=%2").arg(games.size()).arg(sample));
    }
    // Home games have no say in the status.
    out.exitStatus = messages.isEmpty() || lots.isEmpty() ? 1 : 0;
    return out;
}

}  // namespace SelfTest
