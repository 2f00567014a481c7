#include "store/TemplatePlaceholders.h"

#include <QRegularExpression>

namespace TemplatePlaceholders {

namespace {

const QRegularExpression& pattern()
{
    // Spaces and nested braces are excluded, so "{ lot }" is ignored and "{{lot}}" matches only
    // its inner "{lot}", starting at 1.
    static const QRegularExpression braces(QStringLiteral(R"(\{[^{}\s]{1,64}\})"));
    return braces;
}

}  // namespace

const QStringList& known()
{
    static const QStringList names = {QStringLiteral("{username}"), QStringLiteral("{order_id}"),
                                      QStringLiteral("{lot}"), QStringLiteral("{price}"), QStringLiteral("{key}")};
    return names;
}

QList<Span> spans(const QString& text)
{
    QList<Span> found;
    for (auto it = pattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({match.capturedStart(), match.capturedLength()});
    }
    return found;
}

QStringList knownIn(const QString& text)
{
    QStringList found;
    for (const Span& span : spans(text)) {
        const QString name = text.mid(span.start, span.length);
        // "{key} {lot} {key}" gives "{key}", "{lot}"; the comparison is case-sensitive.
        if (known().contains(name) && !found.contains(name))
            found.append(name);
    }
    return found;
}

namespace {

// The value that takes the place of the placeholder `name`, or none where it stays. By hand, a
// value the dialog does not know leaves its placeholder for the seller, and "{key}" is never
// filled; an automatic message has nobody to fill anything in, so every known one goes.
const QString* valueFor(QStringView name, const Values& values, bool automatic)
{
    const QString* value = name == u"{username}"           ? &values.username
                           : name == u"{order_id}"         ? &values.orderId
                           : name == u"{lot}"              ? &values.lot
                           : name == u"{price}"            ? &values.price
                           : automatic && name == u"{key}" ? &values.key
                                                           : nullptr;
    return value && (automatic || !value->isEmpty()) ? value : nullptr;
}

// One pass over the text, so a value that itself reads like a placeholder (a buyer named
// "{key}") stays as it came.
QString filled(const QString& text, const Values& values, bool automatic)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const Span& span : spans(text)) {
        const QString* value = valueFor(QStringView(text).sliced(span.start, span.length), values, automatic);
        if (!value)
            continue;  // an unknown one is left as written
        out += QStringView(text).sliced(from, span.start - from);
        out += *value;
        from = span.start + span.length;
    }
    out += QStringView(text).sliced(from);
    return out;
}

}  // namespace

QString fill(const QString& text, const Values& values)
{
    return filled(text, values, false);
}

QString fillAutomatic(const QString& text, const Values& values)
{
    return filled(text, values, true);
}

QString warning(const QStringList& found)
{
    return QStringLiteral("В тексте остались переменные: ") + found.join(QStringLiteral(", ")) +
           QStringLiteral(" — нажмите ещё раз, чтобы отправить");
}

}  // namespace TemplatePlaceholders
