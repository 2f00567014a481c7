// Saving what the rule and template editors hand back: replace by identifier, or append with a
// fresh one.

#include "store/AppStore.h"

#include "common/Random.h"

#include <QSet>

namespace {

// After this many draws that all hit a stored identifier, the free suffixes are taken in order.
constexpr int kRandomDraws = 32;

// prefix + (records before the insertion + 1) + "-" + three random digits, e.g. "r3-512", drawn
// again while a stored record has it: two records with one identifier would be edited and deleted
// together.
template <typename Record> QString newIdentifier(const QList<Record>& list, const QString& prefix)
{
    QSet<QString> used;
    for (const Record& record : list)
        used.insert(record.id);
    const auto form = [&](qsizetype n, qint64 k) { return prefix + QString::number(n) + u'-' + QString::number(k); };
    const qsizetype n = list.size() + 1;
    for (int draw = 0; draw < kRandomDraws; ++draw) {
        const QString id = form(n, Random::current().between(100, 999));
        if (!used.contains(id))
            return id;
    }
    // Only a list crowded with this number gets here; a later number always has room.
    for (qsizetype m = n;; ++m)
        for (qint64 k = 100; k <= 999; ++k)
            if (const QString id = form(m, k); !used.contains(id))
                return id;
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
    added.id = newIdentifier(list, prefix);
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
