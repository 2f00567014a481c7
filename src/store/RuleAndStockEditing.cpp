// The automation screen's edits that are not plain saves: removing a rule from the list, and the
// key splitting the stock editor counts with and addStockKeys() applies.

#include "store/AppStore.h"

#include <QRegularExpression>

void AppStore::deleteRule(const QString& id)
{
    // The data may carry two rules with one id; the seller removed the row they saw, and a twin
    // left behind would just reappear in its place.
    const bool present =
        std::any_of(m_state.rules.cbegin(), m_state.rules.cend(), [&](const Rule& rule) { return rule.id == id; });
    if (!present)
        return;
    modifyState(StatePart::Rules,
                [&](AppState& state) { state.rules.removeIf([&](const Rule& rule) { return rule.id == id; }); });
    persist();
}

QStringList AppStore::stockKeys(const QString& text)
{
    // Every line break a paste may carry: CR LF, LF, CR, vertical tab, form feed, next line,
    // line separator and paragraph separator.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    QStringList keys;
    for (const QString& line : text.split(lineBreaks)) {
        qsizetype begin = 0, end = line.size();
        while (begin < end && (line.at(begin) == u' ' || line.at(begin) == u'\t'))
            ++begin;
        while (end > begin && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\t'))
            --end;
        if (end > begin)
            keys.append(line.mid(begin, end - begin));
    }
    return keys;
}
