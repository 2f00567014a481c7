/*
 * Shows the lots marked for key issuing with their waiting keys, the message sent with the keys
 * and the total issued. The constructor creates a fixed set of rows once, and refresh fills or
 * hides them from the store's state, using the static helpers to pick lots and count keys. The
 * switch and the message write to the settings through editSettings, while a row's add request is
 * passed on as stockEditorRequested.
 */
#include "screens/automation/AutoDeliveryCard.h"

#include "screens/automation/KeyQueueRow.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "widgets/FilledTextEdit.h"


#include <QVBoxLayout>

#include <limits>

AutoDeliveryCard::AutoDeliveryCard(AppStore& store, QWidget* parent)
    : AutomationCard(QStringLiteral("key.fill"), QStringLiteral("Автовыдача"),
                     QStringLiteral("Выдаёт ключ из очереди сразу после оплаты"), Palette::Role::green, parent),
      m_store(store)
{
    setObjectName(QStringLiteral("autoDeliveryCard"));
    toggle()->setObjectName(QStringLiteral("autoDeliverySwitch"));
    connect(this, &AutomationCard::toggleRequested, this,
            [this](bool on) { m_store.editSettings([on](Settings& s) { s.autodelivery.enabled = on; }); });

    auto* list = new QVBoxLayout;
    list->setSpacing(6);
    // All kMaxRows rows are made up front and hidden, so refresh reuses them and their connections
    // survive a change of lots.
    for (int i = 0; i < kMaxRows; ++i) {
        auto* row = new KeyQueueRow(this);
        row->setObjectName(QStringLiteral("keyQueueRow%1").arg(i));
        row->hide();
        connect(row, &KeyQueueRow::addRequested, this, &AutoDeliveryCard::stockEditorRequested);
        list->addWidget(row);
        m_rows.append(row);
    }
    m_empty =
        new TextLabel(QStringLiteral("Нет лотов с автовыдачей"), Fonts::text(10.5), Palette::Role::textMuted, this);
    m_empty->setObjectName(QStringLiteral("autoDeliveryEmpty"));
    list->addWidget(m_empty);
    body()->addLayout(list);

    // What the buyer gets with the keys: {key} stands for them, one a line.
    m_message = addTextSetting(QStringLiteral("autoDeliveryMessage"), QStringLiteral("Сообщение с ключом"),
                               QStringLiteral("Сообщение с ключом; {key} — ключи заказа"), 3,
                               [this](const QString& text) {
                                   m_store.editSettings([text](Settings& s) { s.autodelivery.message = text; });
                               });

    m_delivered = new TextLabel(QString(), Fonts::text(9.5), Palette::Role::textMuted, this);
    m_delivered->setObjectName(QStringLiteral("autoDeliveryTotal"));
    body()->addWidget(m_delivered);
    body()->addStretch(1);
    refresh();
}

QList<Lot> AutoDeliveryCard::shownLots(const AppState& state)
{
    QList<Lot> lots;
    for (const Lot& lot : state.lots) {
        // The limit is tested before the lot, so the loop ends once four are found: with five
        // marked lots the fifth is left out, and unmarked lots do not use up places.
        if (lots.size() == kMaxRows)
            break;
        if (lot.autoDelivery)
            lots.append(lot);
    }
    return lots;
}

qint64 AutoDeliveryCard::waitingKeys(const AppState& state, const QString& lotId)
{
    // constFind looks the lot up without adding an entry, and the end test must precede the access
    // to keys.
    const auto it = state.stock.constFind(lotId);
    return it == state.stock.cend() ? 0 : it->keys.size();
}

qint64 AutoDeliveryCard::deliveredTotal(const AppState& state)
{
    // The builtin reports overflow and leaves a wrapped value in total, which is then replaced. A
    // sum can overflow only when both parts have the same sign, so the sign of delivered picks the
    // limit: the maximum plus 5 stays at the maximum.
    qint64 total = 0;
    for (const Stock& stock : state.stock)
        // A hostile file may hold absurd counts; the total stops at the largest number.
        if (__builtin_add_overflow(total, stock.delivered, &total))
            total = stock.delivered > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return total;
}

void AutoDeliveryCard::refresh()
{
    const AppState& state = m_store.state();
    setOn(state.settings.autodelivery.enabled);
    const QList<Lot> lots = shownLots(state);
    // Walks every row and not just the lots, because an earlier refresh may have filled more:
    // going from 4 lots to 2 has to hide rows 2 and 3.
    for (int i = 0; i < kMaxRows; ++i) {
        if (i < lots.size())
            m_rows[i]->show(lots[i], waitingKeys(state, lots[i].id));
        else
            m_rows[i]->hide();
    }
    m_empty->setVisible(lots.isEmpty());
    m_message->showText(state.settings.autodelivery.message);
    m_delivered->setText(QStringLiteral("Выдано всего: ") + QString::number(deliveredTotal(state)) +
                         QStringLiteral(" ключей"));
}
