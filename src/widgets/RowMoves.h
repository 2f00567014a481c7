#pragma once

#include <QList>
#include <QStringList>

#include <limits>
#include <optional>

class QAbstractItemModel;

// The few steps that turn one list of keyed rows into another: rows that went are removed, rows
// that stayed but changed place are moved, new rows are inserted. A view keeps its current row,
// selection, open editors and scroll position through such steps, where a replacement of every
// row would lose them. Keys are unique within each list.
namespace RowMoves {

struct Step {
    enum class Kind { Remove, Move, Insert };
    Kind kind = Kind::Remove;
    // Remove: the first row and how many go. Insert: where the first new row goes (its place in
    // the new list, whose rows from `row` on are inserted) and how many. Move: the row moved.
    int row = 0;
    int count = 1;
    // Move: the row it goes before, counted before the move (as QAbstractItemModel::beginMoveRows
    // takes it; the list's size for the end).
    int before = 0;

    bool operator==(const Step&) const = default;
};

// The steps, each counted on the rows as the steps before it have left them; none when more than
// `limit` steps would be needed, for which a replacement of the rows is the cheaper change.
std::optional<QList<Step>> plan(const QStringList& current, const QStringList& next, int limit);

// Where a moved row ends up in a QList after a move step (QList::move takes the final place).
inline int movedTo(const Step& move)
{
    return move.before > move.row ? move.before - 1 : move.before;
}

// The rows whose record differs between two lists of the same keys, counted from `firstRow` (the
// model's row of the lists' first record).
template <typename Record>
QList<int> changedRows(const QList<Record>& before, const QList<Record>& after, int firstRow = 0)
{
    QList<int> rows;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (!(after.at(i) == before.at(i)))
            rows.append(firstRow + int(i));
    return rows;
}

// Tells the views of `model` that `rows` (in ascending order) changed in place: up to `separately`
// of them one by one, so that only they repaint, and more as one span from the first to the last.
void reportChanged(QAbstractItemModel& model, const QList<int>& rows,
                   qsizetype separately = std::numeric_limits<qsizetype>::max());

}  // namespace RowMoves
