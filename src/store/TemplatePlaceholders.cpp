#include "store/TemplatePlaceholders.h"

#include <QRegularExpression>

#include <algorithm>

namespace TemplatePlaceholders {

namespace {

const QRegularExpression& pattern()
{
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
        if (known().contains(name) && !found.contains(name))
            found.append(name);
    }
    return found;
}

QString fill(const QString& text, const Values& values)
{
    const QList<std::pair<QString, QString>> known = {{QStringLiteral("{username}"), values.username},
                                                      {QStringLiteral("{order_id}"), values.orderId},
                                                      {QStringLiteral("{lot}"), values.lot},
                                                      {QStringLiteral("{price}"), values.price}};
    // One pass over the text, so a value that itself reads like a placeholder stays as it came.
    QString filled;
    qsizetype from = 0;
    for (const Span& span : spans(text)) {
        const QStringView name = QStringView(text).mid(span.start, span.length);
        const auto it = std::find_if(known.cbegin(), known.cend(),
                                     [&](const auto& entry) { return entry.first == name && !entry.second.isEmpty(); });
        if (it == known.cend())
            continue;
        filled += QStringView(text).mid(from, span.start - from);
        filled += it->second;
        from = span.start + span.length;
    }
    filled += QStringView(text).mid(from);
    return filled;
}

QString fillAutomatic(const QString& text, const Values& values)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const Span& span : spans(text)) {
        const QStringView name = QStringView(text).sliced(span.start, span.length);
        const QString* value = name == u"{username}" ? &values.username
                               : name == u"{order_id}" ? &values.orderId
                               : name == u"{lot}"      ? &values.lot
                               : name == u"{price}"    ? &values.price
                               : name == u"{key}"      ? &values.key
                                                       : nullptr;
        if (!value)
            continue;  // an unknown one is left as written
        out += QStringView(text).sliced(from, span.start - from);
        out += *value;
        from = span.start + span.length;
    }
    out += QStringView(text).sliced(from);
    return out;
}

QString warning(const QStringList& found)
{
    return QStringLiteral("В тексте остались переменные: ") + found.join(QStringLiteral(", ")) +
           QStringLiteral(" — нажмите ещё раз, чтобы отправить");
}

}  // namespace TemplatePlaceholders
