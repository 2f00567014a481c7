#pragma once

#include "store/StoreTypes.h"

#include <QWidget>

class AppStore;
class LotsList;
class LotsModel;
class LotsOverview;

// The lots screen: every lot of the seller grouped by game, as an editable table under the shop's
// headline figures. It keeps nothing of its own but hover and an open editor; every change goes
// through the store, and every store change is mirrored in place.
class LotsView : public QWidget {
    Q_OBJECT

public:
    explicit LotsView(AppStore& store, QWidget* parent = nullptr);
    ~LotsView() override;

    LotsList* list() const { return m_list; }
    LotsModel* model() const { return m_model; }
    LotsOverview* overview() const { return m_overview; }

private:
    void onStateChanged(StateParts parts);

    AppStore& m_store;
    LotsModel* m_model;
    LotsOverview* m_overview;
    LotsList* m_list;
};
