#include "screens/orders/OrdersView.h"

#include "screens/orders/OrdersList.h"
#include "screens/orders/OrdersModel.h"
#include "screens/orders/OrdersOverview.h"
#include "store/AppStore.h"

#include <QScrollBar>
#include <QVBoxLayout>

OrdersView::OrdersView(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("ordersView"));
    m_model = new OrdersModel(store, this);
    m_overview = new OrdersOverview(store);
    m_list = new OrdersList(store, m_model, m_overview, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    // The header block lives inside the list's viewport, which would put it last in the focus
    // chain; the keyboard meets it first, as the eye does.
    QList<QWidget*> chain = m_overview->focusOrder();
    chain.append(m_list);
    QWidget* previous = nullptr;
    for (QWidget* control : std::as_const(chain)) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    connect(&store, &AppStore::stateChanged, this, &OrdersView::onStateChanged);
    connect(&store, &AppStore::orderFilterChanged, this, [this] {
        m_overview->refresh();
        syncRows();
    });
}

void OrdersView::onStateChanged(StateParts parts)
{
    // The accent colours the chosen chip and the primary button.
    if (parts & (StatePart::Orders | StatePart::Settings))
        m_overview->refresh();
    if (parts & StatePart::Orders)
        syncRows();
}

void OrdersView::syncRows()
{
    const int scroll = m_list->verticalScrollBar()->value();
    if (m_model->sync() == OrdersModel::Change::Structure)
        m_list->restoreScroll(scroll);
}
