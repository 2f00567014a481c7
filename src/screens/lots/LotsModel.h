#pragma once

#include "model/AppState.h"
#include "store/StoreTypes.h"

#include <QAbstractListModel>

namespace RowMoves {
struct Step;
}

class AppStore;

// The lots screen as one flat list: the overview block on top, then for every game a header band,
// the column titles, the lot rows and a gap. Keeping the items stable across store changes (only
// their data changes when nothing is added or removed) keeps an open price editor and the scroll
// position untouched while the store moves on.
class LotsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { Overview, GroupHeader, ColumnHeader, Lot, Spacer };

    struct Entry {
        Kind kind = Kind::Spacer;
        QString key;  // identity across refreshes
        QString game;
        ::Lot lot;         // the row's copy of its lot
        int lotCount = 0;  // group header: lots of the game
        int activeCount = 0;
        bool ruleBelow = false;
        bool lastInCard = false;
        qreal spacing = 0;  // spacer height

        bool operator==(const Entry&) const = default;
    };

    enum Role {
        KindRole = Qt::UserRole + 1,
        LotIdRole,
        GameRole,
        RuleBelowRole,
        LotCountRole,
        ActiveCountRole,
        PriceRole,  // writing it commits a price through the store
    };

    // What a refresh did to the rows, so the view knows whether its geometry moved.
    enum class Change { None, Data, Structure };

    static constexpr qreal kGroupGap = 16;
    static constexpr qreal kBottomMargin = 22;
    // Up to this many changed rows are announced one by one; more as one range. Rows that come,
    // go or move are announced step by step up to this many steps; more replace the rows.
    static constexpr int kRowwiseChanges = 16;

    explicit LotsModel(AppStore& store, QObject* parent = nullptr);

    // Re-reads the store's lots.
    Change sync();
    static QList<Entry> entriesFor(const QList<LotGroup>& groups);

    const Entry& entry(int row) const { return m_entries.at(row); }
    int rowOf(const QString& lotId) const;  // the first row showing that lot, or -1
    int rowOfKey(const QString& key) const;
    // What a screen reader says for an item: a lot row's state, a card header's counts.
    static QString accessibleText(const Entry& entry);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static QStringList keysOf(const QList<Entry>& entries);
    void apply(const RowMoves::Step& step, const QList<Entry>& next);

    AppStore& m_store;
    QList<Entry> m_entries;
};
