#include "screens/automation/AutomationView.h"

#include "channels/AIConnectionCheck.h"
#include "screens/automation/AIAssistantCard.h"
#include "screens/automation/AutoDeliveryCard.h"
#include "screens/automation/AutoRaiseCard.h"
#include "screens/automation/AutoReplyCard.h"
#include "screens/automation/AutomationConfirmSheet.h"
#include "screens/automation/AutomationStatusCard.h"
#include "screens/automation/AutomationLogCard.h"
#include "screens/automation/AutomationRulesCard.h"
#include "screens/automation/AwayReplyCard.h"
#include "screens/automation/NotificationsCard.h"
#include "widgets/SegmentedChoice.h"
#include "widgets/StatusPill.h"
#include "screens/editors/StockEditorOverlay.h"
#include "screens/editors/StockEditorSheet.h"
#include "store/AppStore.h"
#include "theme/Palette.h"
#include "theme/ScreenHeader.h"
#include "theme/StyledButton.h"

#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

AutomationView::AutomationView(AppStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_check(new AIConnectionCheck(this))
{
    setObjectName(QStringLiteral("automationView"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("automationContent"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("automationScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own for Tab (it would show no ring): the keyboard goes from control to
    // control, and the area scrolls to whichever of its controls takes the focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The column goes into the scroll area before it is filled: handed over full, it would be laid
    // out once at a new scroll area's default width of a hundred pixels, every wrapped text broken
    // into lines, only to be laid out again at the width it is shown at.
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget() turns it on
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);

    auto* header = new ScreenHeader(QStringLiteral("Автоматизация"), subtitle(), content);
    m_raisePill = new StatusPill(QStringLiteral("Автоподнятие"));
    m_raisePill->setObjectName(QStringLiteral("pillAutoRaise"));
    m_replyPill = new StatusPill(QStringLiteral("Автоответчик"));
    m_replyPill->setObjectName(QStringLiteral("pillAutoReply"));
    m_deliveryPill = new StatusPill(QStringLiteral("Автовыдача"));
    m_deliveryPill->setObjectName(QStringLiteral("pillAutoDelivery"));
    m_modePicker = new SegmentedChoice(QStringLiteral("Автоматизация"),
                                       {{QStringLiteral("off"), QStringLiteral("Выключена")},
                                        {QStringLiteral("trial"), QStringLiteral("Пробный режим")},
                                        {QStringLiteral("on"), QStringLiteral("Действует")}},
                                       {}, header);
    m_modePicker->setObjectName(QStringLiteral("automationModePicker"));
    connect(m_modePicker, &SegmentedChoice::valueRequested, this, &AutomationView::requestMode);
    header->trailingLayout()->setSpacing(8);
    header->addTrailing(m_modePicker);
    header->trailingLayout()->addSpacing(8);
    header->addTrailing(m_raisePill);
    header->addTrailing(m_replyPill);
    header->addTrailing(m_deliveryPill);
    column->addWidget(header);
    m_status = new AutomationStatusCard(store, content);
    column->addWidget(m_status);

    m_raise = new AutoRaiseCard(store, content);
    m_reply = new AutoReplyCard(store, content);
    m_delivery = new AutoDeliveryCard(store, content);
    m_away = new AwayReplyCard(store, content);
    m_ai = new AIAssistantCard(store, content);
    m_notifications = new NotificationsCard(store, content);
    auto* grid = new QGridLayout;
    grid->setSpacing(14);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 10);
    grid->setColumnMinimumWidth(1, 10);
    grid->addWidget(m_raise, 0, 0);
    grid->addWidget(m_reply, 0, 1);
    grid->addWidget(m_delivery, 1, 0);
    grid->addWidget(m_away, 1, 1);
    grid->addWidget(m_ai, 2, 0);
    grid->addWidget(m_notifications, 2, 1);
    column->addLayout(grid);

    m_rules = new AutomationRulesCard(store, content);
    column->addWidget(m_rules);
    m_log = new AutomationLogCard(store, content);
    column->addWidget(m_log);
    column->addStretch(1);

    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->verticalScrollBar()->setSingleStep(24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    connect(m_delivery, &AutoDeliveryCard::stockEditorRequested, this, &AutomationView::openStockEditor);
    connect(m_ai, &AIAssistantCard::checkRequested, this, &AutomationView::checkAI);
    connect(m_check, &AIConnectionCheck::statusChanged, m_ai, &AIAssistantCard::showStatus);
    connect(&store, &AppStore::stateChanged, this, &AutomationView::onStateChanged);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    onStateChanged(StatePart::Everything);
}

AutomationView::~AutomationView()
{
    // The sheets lie over the window, outside this screen; they go with the screen.
    delete m_stockOverlay.data();
    delete m_confirmOverlay.data();
    // Closing fields hand their last edits to the store, which then announces the change: this
    // screen is already half gone by then and must not hear it.
    disconnect(&m_store, nullptr, this, nullptr);
}

QString AutomationView::subtitle()
{
    return QStringLiteral("Поднятие лотов, автоответы и выдача работают локально на этом компьютере");
}

void AutomationView::checkAI()
{
    m_check->checkAI(m_store.state().settings.ai.url);
}

QString AutomationView::aiStatus() const
{
    return m_check->status();
}

void AutomationView::openStockEditor(const Lot& lot)
{
    closeStockEditor();
    m_stockLot = lot;
    auto* sheet = new StockEditorSheet(m_store, lot, [this] { closeStockEditor(); });
    m_stockOverlay = new StockEditorOverlay(window(), sheet);
    connect(m_stockOverlay, &StockEditorOverlay::closeRequested, this, &AutomationView::closeStockEditor);
}

void AutomationView::closeStockEditor()
{
    m_stockLot.reset();
    if (m_stockOverlay) {
        // Later: the sheet's own button may be the one that asked.
        m_stockOverlay->hide();
        m_stockOverlay->deleteLater();
        m_stockOverlay = nullptr;
    }
}

StockEditorSheet* AutomationView::stockEditor() const
{
    return m_stockOverlay ? static_cast<StockEditorSheet*>(m_stockOverlay->sheet()) : nullptr;
}

void AutomationView::requestMode(const QString& mode)
{
    if (mode != u"on" || m_store.automationConfirmed()) {
        m_store.setAutomationMode(mode);
        return;
    }
    closeConfirm();
    auto* sheet = new AutomationConfirmSheet(
        [this] {
            m_store.confirmAutomation();
            m_store.setAutomationMode(QStringLiteral("on"));
            closeConfirm();
        },
        [this] { closeConfirm(); });
    m_confirmOverlay = new StockEditorOverlay(window(), sheet);
    connect(m_confirmOverlay, &StockEditorOverlay::closeRequested, this, &AutomationView::closeConfirm);
}

AutomationConfirmSheet* AutomationView::confirmSheet() const
{
    return m_confirmOverlay ? static_cast<AutomationConfirmSheet*>(m_confirmOverlay->sheet()) : nullptr;
}

void AutomationView::closeConfirm()
{
    if (!m_confirmOverlay)
        return;
    m_confirmOverlay->hide();
    m_confirmOverlay->deleteLater();
    m_confirmOverlay = nullptr;
    // The picker goes back to what is stored, and the keyboard to the picker.
    m_modePicker->setValue(AppStore::automationModeOf(m_store.state().settings.automationMode));
    if (StyledButton* chosen = m_modePicker->segment(m_modePicker->value()))
        chosen->setFocus(Qt::OtherFocusReason);
}

void AutomationView::onStateChanged(StateParts parts)
{
    if (parts & (StatePart::Settings | StatePart::Log | StatePart::Chats))
        m_status->refresh();
    if (parts & StatePart::Settings) {
        const Settings& settings = m_store.state().settings;
        m_modePicker->setValue(AppStore::automationModeOf(settings.automationMode));
        m_raisePill->setOn(settings.autobump.enabled);
        m_replyPill->setOn(settings.autoresponder.enabled);
        m_deliveryPill->setOn(settings.autodelivery.enabled);
        m_away->refresh();
        m_ai->refresh();
        m_notifications->refresh();
    }
    if (parts & (StatePart::Settings | StatePart::Lots))
        m_raise->refresh();
    if (parts & (StatePart::Settings | StatePart::Rules))
        m_reply->refresh();
    if (parts & (StatePart::Settings | StatePart::Lots | StatePart::Stock))
        m_delivery->refresh();
    if (parts & StatePart::Rules)
        m_rules->refresh();
    if (parts & (StatePart::Log | StatePart::Settings))
        m_log->refresh();
}

void AutomationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bg());
}
