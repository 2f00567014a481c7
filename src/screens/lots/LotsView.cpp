#include "screens/lots/LotsView.h"

#include "screens/lots/BulkPriceBar.h"
#include "screens/lots/LotsList.h"
#include "screens/lots/LotsModel.h"
#include "screens/lots/LotsOverview.h"
#include "store/AppStore.h"
#include "theme/StyledButton.h"

#include <QScrollBar>
#include <QVBoxLayout>

LotsView::LotsView(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("lotsView"));
    m_model = new LotsModel(store, this);
    m_overview = new LotsOverview(store);
    m_list = new LotsList(store, m_model, m_overview, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    connect(&store, &AppStore::stateChanged, this, &LotsView::onStateChanged);

    // Tab in reading order: the header's buttons, the bulk buttons, then the table (whose rows
    // the arrows walk). The overview sits inside the table's viewport, so the order is set here.
    QList<QWidget*> order;
    for (const char* name : {"lotsRaiseAll"})
        if (auto* button = m_overview->findChild<QWidget*>(QString::fromLatin1(name)))
            order << button;
    for (int i = 0; m_overview->bulkBar()->button(i) != nullptr; ++i)
        order << m_overview->bulkBar()->button(i);
    order << m_list;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

LotsView::~LotsView()
{
    // An open price editor commits as it goes down with the list, and the store then announces the
    // change: this screen is already half gone by then and must not hear it.
    disconnect(&m_store, nullptr, this, nullptr);
}

void LotsView::onStateChanged(StateParts parts)
{
    if (parts & (StatePart::Lots | StatePart::Orders | StatePart::Settings))
        m_overview->refresh();
    if (parts & StatePart::Lots) {
        const int scroll = m_list->verticalScrollBar()->value();
        if (m_model->sync() == LotsModel::Change::Structure)
            m_list->restoreScroll(scroll);
    }
}
