// tarvello-demo-gen: writes the shipped demo data from a template of relative times.
//
//   tarvello-demo-gen <template.json> <demo.json> [--now <ISO 8601 time>]
//
// The demo has to look alive on a fresh checkout: dialogs from this morning, orders spread over
// the last month, a statistics series ending today. So the template holds no absolute times;
// every string value that starts with "@" is a marker resolved against the build moment (or
// against --now, for reproducing a build at a given time):
//
//   "@-35m", "@-3h", "@-2d"   the build moment minus 35 minutes, 3 hours, 2 days
//                              -> UTC date-time "2026-03-01T11:05:00Z"
//   "@-2d 14:05"              14:05 local time on the day two days before the build day
//                              -> UTC date-time; the day offset must be 1 or more, since a clock
//                                 time today may still lie in the future (use "@-35m" for today)
//   "@day-3"                  the local date three days before the build day -> "2026-02-27"
//   "@@text"                  the literal text "@text"
//
// "Local" is the build machine's time zone. Date-times are written in UTC with whole seconds and a
// trailing "Z", the form the client itself writes. Markers are recognised in string values only,
// never in object keys. Any other text starting with "@" is an error, as is a malformed template:
// the generator then writes nothing and exits with status 1, so the build fails loudly instead of
// shipping a demo with broken times.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdio>
#include <optional>

namespace {

// Large enough for any demo, small enough that no date arithmetic can overflow.
constexpr qint64 maxOffset = 100000;

QString isoUtc(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

std::optional<qint64> parseOffset(const QString& digits)
{
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value > maxOffset)
        return std::nullopt;
    return value;
}

// Resolves one marker text (starting with "@") against `now`, a local time with whole seconds.
// Returns nothing and sets `error` when the text is no valid marker.
std::optional<QString> resolveMarker(const QString& text, const QDateTime& now, QString* error)
{
    static const QRegularExpression relative(QStringLiteral(R"(^@-(\d{1,9})([mhd])$)"));
    static const QRegularExpression dayAndClock(QStringLiteral(R"(^@-(\d{1,9})d ([01]\d|2[0-3]):([0-5]\d)$)"));
    static const QRegularExpression dayOnly(QStringLiteral(R"(^@day-(\d{1,9})$)"));

    if (text.startsWith(QStringLiteral("@@")))
        return text.mid(1);

    if (const auto m = relative.match(text); m.hasMatch()) {
        const auto n = parseOffset(m.captured(1));
        if (!n) {
            *error = QStringLiteral("offset too large");
            return std::nullopt;
        }
        const QChar unit = m.captured(2).at(0);
        QDateTime t = now;
        if (unit == QLatin1Char('m'))
            t = now.addSecs(-*n * 60);
        else if (unit == QLatin1Char('h'))
            t = now.addSecs(-*n * 3600);
        else
            t = now.addDays(-*n);
        return isoUtc(t);
    }

    if (const auto m = dayAndClock.match(text); m.hasMatch()) {
        const auto n = parseOffset(m.captured(1));
        if (!n) {
            *error = QStringLiteral("offset too large");
            return std::nullopt;
        }
        if (*n < 1) {
            *error = QStringLiteral("a clock time needs a day offset of 1 or more; "
                                    "use \"@-<N>m\" or \"@-<N>h\" for today");
            return std::nullopt;
        }
        const QDate day = now.date().addDays(-*n);
        const QTime clock(m.captured(2).toInt(), m.captured(3).toInt());
        // A clock time skipped by a daylight-saving change comes out shifted, which is harmless;
        // only a time that cannot be formed at all is refused.
        const QDateTime t(day, clock, Qt::LocalTime);
        if (!t.isValid()) {
            *error = QStringLiteral("no such local time");
            return std::nullopt;
        }
        return isoUtc(t);
    }

    if (const auto m = dayOnly.match(text); m.hasMatch()) {
        const auto n = parseOffset(m.captured(1));
        if (!n) {
            *error = QStringLiteral("offset too large");
            return std::nullopt;
        }
        return now.date().addDays(-*n).toString(QStringLiteral("yyyy-MM-dd"));
    }

    *error = QStringLiteral("not a marker (write \"@@\" for a literal \"@\")");
    return std::nullopt;
}

// Walks the whole document; `path` names the value in error messages (such as chats[3].lastAt).
std::optional<QJsonValue> resolveValue(const QJsonValue& value, const QDateTime& now, const QString& path,
                                       QString* error)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (!text.startsWith(QLatin1Char('@')))
            return value;
        QString why;
        const auto resolved = resolveMarker(text, now, &why);
        if (!resolved) {
            *error = QStringLiteral("%1: bad marker \"%2\": %3").arg(path, text, why);
            return std::nullopt;
        }
        return QJsonValue(*resolved);
    }
    if (value.isArray()) {
        const QJsonArray in = value.toArray();
        QJsonArray out;
        for (qsizetype i = 0; i < in.size(); ++i) {
            const auto item = resolveValue(in.at(i), now, QStringLiteral("%1[%2]").arg(path).arg(i), error);
            if (!item)
                return std::nullopt;
            out.append(*item);
        }
        return QJsonValue(out);
    }
    if (value.isObject()) {
        const QJsonObject in = value.toObject();
        QJsonObject out;
        for (auto it = in.begin(); it != in.end(); ++it) {
            const QString childPath = path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key();
            const auto item = resolveValue(it.value(), now, childPath, error);
            if (!item)
                return std::nullopt;
            out.insert(it.key(), *item);
        }
        return QJsonValue(out);
    }
    return value;
}

// 1-based line and column of a byte offset, for a parse error a person can find.
QString lineAndColumn(const QByteArray& bytes, qsizetype offset)
{
    qsizetype line = 1;
    qsizetype column = 1;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

int fail(const QString& message)
{
    std::fprintf(stderr, "tarvello-demo-gen: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    QDateTime now = QDateTime::currentDateTime();
    if (const qsizetype at = args.indexOf(QStringLiteral("--now")); at >= 0) {
        if (at + 1 >= args.size())
            return fail(QStringLiteral("--now needs an ISO 8601 time"));
        now = QDateTime::fromString(args.at(at + 1), Qt::ISODate);
        if (!now.isValid())
            return fail(QStringLiteral("--now: cannot read \"%1\"").arg(args.at(at + 1)));
        now = now.toLocalTime();
        args.remove(at, 2);
    }
    if (args.size() != 2)
        return fail(QStringLiteral("usage: tarvello-demo-gen <template.json> <demo.json> [--now <ISO 8601 time>]"));
    // Whole seconds, so every resolved time has the form the client writes.
    now = now.addMSecs(-now.time().msec());

    const QString templatePath = args.at(0);
    const QString outputPath = args.at(1);

    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(templatePath, in.errorString()));
    const QByteArray bytes = in.readAll();

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1: %2 at %3")
                        .arg(templatePath, parseError.errorString(), lineAndColumn(bytes, parseError.offset)));
    if (!doc.isObject())
        return fail(QStringLiteral("%1: the top level must be an object").arg(templatePath));

    QString error;
    const auto resolved = resolveValue(doc.object(), now, QString(), &error);
    if (!resolved)
        return fail(QStringLiteral("%1: %2").arg(templatePath, error));

    // Written whole or not at all: a failed build never leaves half a demo behind.
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(outputPath, out.errorString()));
    out.write(QJsonDocument(resolved->toObject()).toJson(QJsonDocument::Compact));
    if (!out.commit())
        return fail(QStringLiteral("%1: %2").arg(outputPath, out.errorString()));
    return 0;
}
