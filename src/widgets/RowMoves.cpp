#include "widgets/RowMoves.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace RowMoves {

namespace {

// Marks the rows of `targets` that form a longest increasing run: those rows keep their place,
// and every other row is moved around them.
std::vector<bool> longestIncreasing(const std::vector<int>& targets)
{
    const int n = int(targets.size());
    std::vector<int> tails;  // index into targets of the smallest tail of each run length
    std::vector<int> previous(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), targets[size_t(i)],
                                         [&](int index, int value) { return targets[size_t(index)] < value; });
        if (at != tails.begin())
            previous[size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> kept(size_t(n), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[size_t(i)])
        kept[size_t(i)] = true;
    return kept;
}

}  // namespace

std::optional<QList<Step>> plan(const QStringList& current, const QStringList& next, int limit)
{
    QHash<QString, int> placeInNext;
    placeInNext.reserve(next.size());
    for (int i = 0; i < next.size(); ++i)
        placeInNext.insert(next.at(i), i);

    QList<Step> steps;
    // Removals first, from the bottom, so each range is counted on rows not yet touched.
    QStringList rows = current;
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        if (placeInNext.contains(rows.at(i)))
            continue;
        int first = i;
        while (first > 0 && !placeInNext.contains(rows.at(first - 1)))
            --first;
        steps.append(Step{Step::Kind::Remove, first, i - first + 1, 0});
        if (steps.size() > limit)
            return std::nullopt;
        rows.remove(first, i - first + 1);
        i = first;
    }

    // The rows that keep their order stay; each other one goes before the next staying row that
    // follows it in the new list, in the new list's order, so they end up in order between them.
    std::vector<int> targets;
    targets.reserve(size_t(rows.size()));
    for (const QString& key : std::as_const(rows))
        targets.push_back(placeInNext.value(key));
    const std::vector<bool> kept = longestIncreasing(targets);
    QList<int> movers;   // places in the new list
    QList<int> anchors;  // places in the new list of the staying rows, ascending
    for (size_t i = 0; i < targets.size(); ++i)
        (kept[i] ? anchors : movers).append(targets[i]);
    if (steps.size() + movers.size() > limit)
        return std::nullopt;
    std::sort(movers.begin(), movers.end());
    for (const int target : std::as_const(movers)) {
        const QString& key = next.at(target);
        const int from = int(rows.indexOf(key));
        const auto anchor = std::upper_bound(anchors.cbegin(), anchors.cend(), target);
        const int before = anchor == anchors.cend() ? int(rows.size()) : int(rows.indexOf(next.at(*anchor)));
        if (before == from || before == from + 1)
            continue;
        const Step move{Step::Kind::Move, from, 1, before};
        steps.append(move);
        rows.move(from, movedTo(move));
    }

    // Everything there is now in order; what is missing is new, inserted where it stands.
    const QSet<QString> there(rows.cbegin(), rows.cend());
    for (int i = 0; i < next.size(); ++i) {
        if (i < rows.size() && rows.at(i) == next.at(i))
            continue;
        int end = i;
        while (end < next.size() && !there.contains(next.at(end)))
            ++end;
        if (end == i)
            return std::nullopt;  // keys that are not unique
        steps.append(Step{Step::Kind::Insert, i, end - i, 0});
        if (steps.size() > limit)
            return std::nullopt;
        rows = rows.mid(0, i) + next.mid(i, end - i) + rows.mid(i);
        i = end - 1;
    }
    return steps;
}

void reportChanged(QAbstractItemModel& model, const QList<int>& rows, qsizetype separately)
{
    if (rows.isEmpty())
        return;
    if (rows.size() <= separately) {
        for (const int row : rows)
            Q_EMIT model.dataChanged(model.index(row, 0), model.index(row, 0));
    } else {
        Q_EMIT model.dataChanged(model.index(rows.constFirst(), 0), model.index(rows.constLast(), 0));
    }
}

}  // namespace RowMoves
