#include "marketplace/FormFields.h"

#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/PageScan.h"

#include <QRegularExpression>

std::optional<FormFields> FormFields::fromHtml(const QString& html)
{
    static const QRegularExpression input(QStringLiteral(R"re(<input\b[^>]*>)re"), HTML::defaultOptions());
    static const QRegularExpression textarea(
        QStringLiteral(R"re(<textarea\b[^>]*name="([^"]+)"[^>]*>([\s\S]*?)</textarea>)re"), HTML::defaultOptions());
    static const QRegularExpression select(
        QStringLiteral(R"re(<select\b[^>]*name="([^"]+)"[^>]*>([\s\S]*?)</select>)re"), HTML::defaultOptions());
    static const QRegularExpression option(
        QStringLiteral(R"re(<option\b[^>]*value="([^"]*)"[^>]*>([\s\S]*?)</option>)re"), HTML::defaultOptions());
    static const QRegularExpression selectedOption(
        QStringLiteral(R"re(<option\b[^>]*selected[^>]*value="([^"]*)")re"), HTML::defaultOptions());

    std::optional<PageScan::Span> span = PageScan::offerEditorForm(html);
    if (!span)
        span = PageScan::nodeForm(html);
    if (!span)
        return std::nullopt;
    const QString form = html.mid(span->start, span->end - span->start);

    FormFields result;
    for (const QStringList& m : HTML::all(form, input)) {
        const QString& tag = m[0];
        const QString name = HTML::attr(tag, QStringLiteral("name")).value_or(QString());
        if (name.isEmpty())
            continue;
        const QString type = HTML::attr(tag, QStringLiteral("type")).value_or(QStringLiteral("text")).toLower();
        if (type == u"submit" || type == u"button" || type == u"file" || type == u"image" || type == u"reset")
            continue;
        const QString value = HTML::decode(HTML::attr(tag, QStringLiteral("value")).value_or(QString()));
        const bool checked = tag.toLower().contains(QStringLiteral("checked"));
        if (type == u"checkbox" || type == u"radio") {
            const QString submitted = !checked ? QString() : value.isEmpty() ? QStringLiteral("on") : value;
            result.m_fields.append({name, submitted, QStringLiteral("checkbox"), {}});
        } else if (type == u"hidden") {
            result.m_fields.append({name, value, QStringLiteral("hidden"), {}});
        } else {
            result.m_fields.append({name, value, QStringLiteral("input"), {}});
        }
    }
    for (const QStringList& m : HTML::all(form, textarea))
        result.m_fields.append({m[1], HTML::decode(m[2]), QStringLiteral("textarea"), {}});
    for (const QStringList& m : HTML::all(form, select)) {
        Field field{m[1], QString(), QStringLiteral("select"), {}};
        for (const QStringList& o : HTML::all(m[2], option))
            field.options.append({HTML::decode(o[1]), HTML::clean(o[2])});
        if (const auto chosen = HTML::first(m[2], selectedOption))
            field.value = HTML::decode(*chosen);
        else if (!field.options.isEmpty())
            field.value = field.options.first().first;
        result.m_fields.append(field);
    }
    return result;
}

void FormFields::set(const QString& name, const QString& value)
{
    for (Field& field : m_fields) {
        if (field.name != name)
            continue;
        if (field.kind == u"checkbox")
            field.value = value.isEmpty() ? QString() : QStringLiteral("on");
        else if (field.kind == u"hidden" && value == u"on")
            field.value = QString();
        else
            field.value = value;
    }
}

std::optional<QString> FormFields::lastValue(const QString& name) const
{
    for (auto it = m_fields.crbegin(); it != m_fields.crend(); ++it) {
        if (it->name == name)
            return it->value;
    }
    return std::nullopt;
}

bool FormFields::has(const QString& name) const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(), [&](const Field& f) { return f.name == name; });
}

QString FormFields::encoded() const
{
    QList<QPair<QString, QString>> pairs;
    for (const Field& field : m_fields) {
        if (field.name.startsWith(QStringLiteral("cc-option")) || field.name == u"query")
            continue;
        pairs.append({field.name, field.value});
    }
    return FunPayLiveAPI::encode(pairs);
}
