#include "marketplace/FormFields.h"

#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/PageScan.h"
#include "marketplace/TextScan.h"

#include <QRegularExpression>

namespace {

// The input stream of an HTML parser: every CR LF pair and every lone CR reads as one LF.
QString normalizedLines(QStringView text)
{
    if (!text.contains(u'\r'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out.append(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

// A form's entry list as a browser posts it: every line break is CR LF.
QString crlf(const QString& text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out.append(QStringLiteral("\r\n"));
            // CR LF counts as one break, so text that already uses it comes out unchanged.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

// Line breaks are folded before references are decoded, so only breaks that stand raw in the page
// are changed; one that comes out of a reference stays as decoded.
QString attributeText(const QString& raw)
{
    return HTML::decodeReferences(normalizedLines(raw), HTML::RefContext::Attribute);
}

}  // namespace

std::optional<FormFields> FormFields::fromHtml(const QString& html)
{
    static const QRegularExpression input(QStringLiteral(R"re(<input\b[^>]*>)re"), HTML::defaultOptions());
    static const QRegularExpression textarea(
        QStringLiteral(R"re(<textarea\b[^>]*name="([^"]+)"[^>]*>([\s\S]*?)</textarea>)re"), HTML::defaultOptions());
    static const QRegularExpression select(
        QStringLiteral(R"re(<select\b[^>]*name="([^"]+)"[^>]*>([\s\S]*?)</select>)re"), HTML::defaultOptions());
    static const QRegularExpression option(
        QStringLiteral(R"re(<option\b[^>]*value="([^"]*)"[^>]*>([\s\S]*?)</option>)re"), HTML::defaultOptions());
    static const QRegularExpression optionTag(QStringLiteral(R"re(<option\b[^>]*>)re"), HTML::defaultOptions());
    // The same patterns up to the end of their opening tags.
    static const QRegularExpression textareaTag(QStringLiteral(R"re(<textarea\b[^>]*name="([^"]+)"[^>]*>)re"),
                                                HTML::defaultOptions());
    static const QRegularExpression selectTag(QStringLiteral(R"re(<select\b[^>]*name="([^"]+)"[^>]*>)re"),
                                              HTML::defaultOptions());
    static const QRegularExpression valuedOptionTag(QStringLiteral(R"re(<option\b[^>]*value="([^"]*)"[^>]*>)re"),
                                                    HTML::defaultOptions());

    std::optional<PageScan::Span> span = PageScan::offerEditorForm(html);
    if (!span)
        span = PageScan::nodeForm(html);
    if (!span)
        return std::nullopt;
    const QString form = html.mid(span->start, span->end - span->start);

    // Values are what the browser would send back: every character reference resolved, not only
    // the few the display texts know, so that a field the seller never touched is posted unchanged.
    FormFields result;
    for (auto it = input.globalMatch(form); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringView tag = m.capturedView(0);
        const QString name = attributeText(HTML::attr(tag, u"name").value_or(QString()));
        if (name.isEmpty())
            continue;
        const QString type = HTML::attr(tag, u"type").value_or(QStringLiteral("text")).toLower();
        if (type == u"submit" || type == u"button" || type == u"file" || type == u"image" || type == u"reset")
            continue;
        const QString value = attributeText(HTML::attr(tag, u"value").value_or(QString()));
        const bool checked = TextScan::containsLowered(tag, u"checked");
        if (type == u"checkbox" || type == u"radio") {
            const QString submitted = !checked ? QString() : value.isEmpty() ? QStringLiteral("on") : value;
            result.m_fields.append({name, submitted, QStringLiteral("checkbox"), {}});
        } else if (type == u"hidden") {
            result.m_fields.append({name, value, QStringLiteral("hidden"), {}});
        } else {
            result.m_fields.append({name, value, QStringLiteral("input"), {}});
        }
    }
    const QStringView formView(form);
    const auto sliced = [](QStringView text, PageScan::Span part) {
        return text.sliced(part.start, part.end - part.start);
    };
    for (const PageScan::Element& m : PageScan::elements(form, u"textarea", textareaTag, textarea, u"</textarea>")) {
        // A parser drops the one line break that directly follows the opening tag.
        QString value = HTML::decodeReferences(normalizedLines(sliced(formView, m.content)));
        if (value.startsWith(u'\n'))
            value.remove(0, 1);
        result.m_fields.append({attributeText(m.groups[1]), value, QStringLiteral("textarea"), {}});
    }
    for (const PageScan::Element& m : PageScan::elements(form, u"select", selectTag, select, u"</select>")) {
        const QString content = sliced(formView, m.content).toString();
        Field field{attributeText(m.groups[1]), QString(), QStringLiteral("select"), {}};
        for (const PageScan::Element& o : PageScan::elements(content, u"option", valuedOptionTag, option, u"</option>"))
            field.options.append({attributeText(o.groups[1]), HTML::clean(sliced(content, o.content).toString())});
        // "selected" is an attribute like any other: before or after the value.
        std::optional<QString> chosen;
        for (auto it = optionTag.globalMatch(content); it.hasNext() && !chosen;) {
            const QRegularExpressionMatch o = it.next();
            if (HTML::tagHasAttribute(o.capturedView(0), u"selected"))
                chosen = HTML::attr(o.captured(0), QStringLiteral("value"));
        }
        if (chosen)
            field.value = attributeText(*chosen);
        else if (!field.options.isEmpty())
            field.value = field.options.first().first;
        result.m_fields.append(field);
    }
    return result;
}

// The kind decides what is stored. A checkbox takes "on" for any non-empty value and is emptied
// otherwise. A hidden field given "on" is emptied, so where a hidden field and a checkbox share a
// name, only the checkbox carries "on": setting such a pair to "on" leaves the hidden field "" and
// the checkbox "on".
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

// Where a hidden field is followed by a checkbox of the same name, the checkbox answers. An
// unknown name gives nullopt, which differs from a field that is present but empty.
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
        // The remaining fields are posted even when their value is empty, as "name=".
        if (field.name.startsWith(QStringLiteral("cc-option")) || field.name == u"query")
            continue;
        // crlf() is applied only here, so fields() and lastValue() give the text as it is stored.
        pairs.append({crlf(field.name), crlf(field.value)});
    }
    return FunPayLiveAPI::encode(pairs);
}
