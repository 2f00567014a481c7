/*
 * Turns the store's lots, grouped by game, into one flat list of rows and keeps it in step with
 * the store. entriesFor builds the rows from scratch; sync compares them with the current ones by
 * key and picks the gentlest update: changed data only, single steps, or replacing all but the
 * first row. Edits run the other way: setData passes a price to the store and leaves m_entries
 * alone, so the new value shows after a later sync. Row 0 is the overview block throughout.
 */
#include "screens/lots/LotsModel.h"

#include "screens/lots/LotRow.h"
#include "widgets/RowMoves.h"
#include "store/AppStore.h"

#include <QHash>

#include <algorithm>

LotsModel::LotsModel(AppStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store)
{
    // Filled without insert signals, since nothing can be attached yet. From here on there is at
    // least the overview row, which the replacing branch of sync() relies on.
    m_entries = entriesFor(m_store.lotsByGame());
}

// A game takes three rows besides its lots, so two games with 2 and 0 lots give 1 + 5 + 3 = 9
// rows.
QList<LotsModel::Entry> LotsModel::entriesFor(const QList<LotGroup>& groups)
{
    QList<Entry> entries;
    Entry overview;
    overview.kind = Kind::Overview;
    overview.key = QStringLiteral("overview");
    entries.append(overview);

    for (qsizetype g = 0; g < groups.size(); ++g) {
        const LotGroup& group = groups.at(g);
        Entry header;
        header.kind = Kind::GroupHeader;
        header.key = QStringLiteral("group\x1f") + group.game;
        header.game = group.game;
        header.lotCount = int(group.lots.size());
        header.activeCount =
            int(std::count_if(group.lots.cbegin(), group.lots.cend(), [](const ::Lot& lot) { return lot.active; }));
        entries.append(header);

        Entry columns;
        columns.kind = Kind::ColumnHeader;
        columns.key = QStringLiteral("columns\x1f") + group.game;
        columns.game = group.game;
        // A game without lots ends its card at the column titles.
        columns.lastInCard = group.lots.isEmpty();
        entries.append(columns);

        // The rule goes under every row but the last one's; a row that shares the last lot's id
        // counts as the last one too.
        const QString lastId = group.lots.isEmpty() ? QString() : group.lots.constLast().id;
        QHash<QString, int> seen;
        for (qsizetype i = 0; i < group.lots.size(); ++i) {
            const ::Lot& lot = group.lots.at(i);
            Entry row;
            row.kind = Kind::Lot;
            // Numbers repeats of an id within the game so that their keys differ: ids A, B, A get
            // 0, 0, 1. The game is part of the key too, so a lot that changes game counts as a
            // different row.
            const int occurrence = seen[lot.id]++;
            row.key = QStringLiteral("lot\x1f") + group.game + QLatin1Char('\x1f') + lot.id + QLatin1Char('\x1f') +
                      QString::number(occurrence);
            row.game = group.game;
            row.lot = lot;
            row.ruleBelow = lot.id != lastId;
            row.lastInCard = i == group.lots.size() - 1;
            entries.append(row);
        }

        Entry gap;
        gap.kind = Kind::Spacer;
        gap.key = QStringLiteral("gap\x1f") + group.game;
        // Three games give gaps of 16, 16 and 22.
        gap.spacing = g == groups.size() - 1 ? kBottomMargin : kGroupGap;
        entries.append(gap);
    }
    return entries;
}

LotsModel::Change LotsModel::sync()
{
    QList<Entry> next = entriesFor(m_store.lotsByGame());
    // The size test comes first because std::equal reads as many entries from m_entries as next
    // has. The same keys in another order count as a structural change.
    const bool sameRows =
        next.size() == m_entries.size() && std::equal(next.cbegin(), next.cend(), m_entries.cbegin(),
                                                      [](const Entry& a, const Entry& b) { return a.key == b.key; });
    if (sameRows) {
        const QList<int> changed = RowMoves::changedRows(m_entries, next);
        if (changed.isEmpty())
            return Change::None;
        m_entries = std::move(next);
        // One toggled lot repaints its row and its group header, not the whole screen.
        RowMoves::reportChanged(*this, changed, kRowwiseChanges);
        return Change::Data;
    }

    // Lots that came, went or changed group move only their own rows, so the keyboard's row, an
    // open price editor and the scroll position stay with the lots they belong to.
    if (const auto steps = RowMoves::plan(keysOf(m_entries), keysOf(next), kRowwiseChanges)) {
        for (const RowMoves::Step& step : *steps)
            apply(step, next);
        // After the steps both lists have the same keys row by row, so they can be compared.
        // Inserted rows already hold their new contents; what can still differ are rows that
        // stayed, such as a header whose lot count went from 3 to 4.
        const QList<int> changed = RowMoves::changedRows(m_entries, next);
        m_entries = std::move(next);
        RowMoves::reportChanged(*this, changed);
        return Change::Structure;
    }

    // Too much changed to be worth telling row by row. The overview row stays, so its widget (and
    // any focus inside it) survives; everything below it is replaced.
    const int oldCount = int(m_entries.size());
    if (oldCount > 1) {
        beginRemoveRows(QModelIndex(), 1, oldCount - 1);
        m_entries.resize(1);
        endRemoveRows();
    }
    // Row 0 needs no update, since an overview entry carries no store data and equals the new one.
    if (next.size() > 1) {
        beginInsertRows(QModelIndex(), 1, int(next.size()) - 1);
        m_entries = std::move(next);
        endInsertRows();
    }
    return Change::Structure;
}

QStringList LotsModel::keysOf(const QList<Entry>& entries)
{
    QStringList keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries)
        keys.append(entry.key);
    return keys;
}

void LotsModel::apply(const RowMoves::Step& step, const QList<Entry>& next)
{
    switch (step.kind) {
    case RowMoves::Step::Kind::Remove:
        beginRemoveRows(QModelIndex(), step.row, step.row + step.count - 1);
        m_entries.remove(step.row, step.count);
        endRemoveRows();
        break;
    case RowMoves::Step::Kind::Move:
        // Qt wants the row to land before, counted with the moving row still in place, while
        // QList::move wants the final index: row 2 going before row 5 ends at 4.
        beginMoveRows(QModelIndex(), step.row, step.row, QModelIndex(), step.before);
        m_entries.move(step.row, RowMoves::movedTo(step));
        endMoveRows();
        break;
    case RowMoves::Step::Kind::Insert:
        beginInsertRows(QModelIndex(), step.row, step.row + step.count - 1);
        // The same step.row indexes both lists, so an insert must name the rows' position in next,
        // and the steps must run in the order planned.
        m_entries = m_entries.mid(0, step.row) + next.mid(step.row, step.count) + m_entries.mid(step.row);
        endInsertRows();
        break;
    }
}

int LotsModel::rowOf(const QString& lotId) const
{
    for (int row = 0; row < m_entries.size(); ++row)
        if (m_entries.at(row).kind == Kind::Lot && m_entries.at(row).lot.id == lotId)
            return row;
    return -1;
}

int LotsModel::rowOfKey(const QString& key) const
{
    for (int row = 0; row < m_entries.size(); ++row)
        if (m_entries.at(row).key == key)
            return row;
    return -1;
}

QString LotsModel::accessibleText(const Entry& entry)
{
    switch (entry.kind) {
    case Kind::Lot: return LotRow::accessibleText(entry.lot);
    case Kind::GroupHeader:
        return entry.game + QStringLiteral(", лотов: ") + QString::number(entry.lotCount) +
               QStringLiteral(", активны: ") + QString::number(entry.activeCount);
    case Kind::Overview: return QStringLiteral("Мои лоты");
    case Kind::ColumnHeader:
    case Kind::Spacer: break;
    }
    return {};
}

int LotsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant LotsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry& e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return e.kind == Kind::Lot ? e.lot.title : e.game;
    case Qt::AccessibleTextRole: return accessibleText(e);
    case KindRole: return int(e.kind);
    // Other kinds give an invalid value, so a caller can tell them from a lot; PriceRole does the
    // same.
    case LotIdRole: return e.kind == Kind::Lot ? QVariant(e.lot.id) : QVariant();
    case GameRole: return e.game;
    case RuleBelowRole: return e.ruleBelow;
    case LotCountRole: return e.lotCount;
    case ActiveCountRole: return e.activeCount;
    case PriceRole: return e.kind == Kind::Lot ? QVariant(e.lot.price) : QVariant();
    default: return {};
    }
}

bool LotsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != PriceRole || !index.isValid() || index.row() >= m_entries.size())
        return false;
    const Entry& e = m_entries.at(index.row());
    if (e.kind != Kind::Lot)
        return false;
    bool ok = false;
    const double price = value.toDouble(&ok);
    if (!ok)
        return false;
    // The store rounds and clamps; the screen passes the number as the user wrote it.
    const QString id = e.lot.id;
    // The id is a copy because e would dangle if setPrice led to a sync(), which replaces
    // m_entries. Returning true means the number was handed on, not that the price now equals it.
    m_store.setPrice(id, price);
    return true;
}

Qt::ItemFlags LotsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return Qt::NoItemFlags;
    // Rows other than lots are enabled but not editable, matching what setData() accepts.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (m_entries.at(index.row()).kind == Kind::Lot)
        flags |= Qt::ItemIsEditable;
    return flags;
}
