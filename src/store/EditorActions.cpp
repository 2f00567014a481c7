// Saving what the rule and template editors hand back: replace by identifier, or append with a
// fresh one.

#include "store/AppStore.h"

#include "common/Random.h"

namespace {

// prefix + (records before the insertion + 1) + "-" + three random digits, e.g. "r3-512".
QString newIdentifier(const QString& prefix, qsizetype count)
{
    return prefix + QString::number(count + 1) + u'-' + QString::number(Random::current().between(100, 999));
}

template <typename Record> void insertOrReplace(QList<Record>& list, const Record& record, const QString& prefix)
{
    for (Record& existing : list) {
        if (existing.id == record.id) {
            existing = record;
            return;
        }
    }
    Record added = record;
    added.id = newIdentifier(prefix, list.size());
    list.append(added);
}

}  // namespace

void AppStore::saveRule(const Rule& rule)
{
    modifyState(StatePart::Rules, [&](AppState& state) { insertOrReplace(state.rules, rule, QStringLiteral("r")); });
    notify(QStringLiteral("Правило автоответчика сохранено"), QStringLiteral("wand.and.stars"), accountAccent());
    persist();
}

void AppStore::saveTemplate(const Template& templ)
{
    modifyState(StatePart::Templates,
                [&](AppState& state) { insertOrReplace(state.templates, templ, QStringLiteral("tpl")); });
    notify(QStringLiteral("Шаблон сохранён"), QStringLiteral("text.badge.checkmark"), accountAccent());
    persist();
}
