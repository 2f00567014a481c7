/*
 * Lays out the navigation column from the logo down to the account button and keeps it in step
 * with the store. A click never changes the rail directly: it asks the store to select a section,
 * and the highlight moves when sectionChanged comes back. Badge, user name and marks are read
 * afresh from the store on every state or live-mode change. Only the hovered section is the rail's
 * own state, shared out to the items so that at most one shows it.
 */
#include "app/Rail.h"

#include "app/AccountButton.h"
#include "app/DemoMark.h"
#include "app/LogoMark.h"
#include "app/RailItem.h"
#include "app/RailLiveStatus.h"
#include "store/AppStore.h"
#include "theme/IconButtonStyle.h"
#include "theme/Palette.h"
#include "theme/StyledButton.h"

#include <QPainter>
#include <QVBoxLayout>

Rail::Rail(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("rail"));
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSideMargin, 0, kSideMargin, kBottomMargin);
    column->setSpacing(0);

    // The logo's widget carries room for its shadow; the margins below subtract it so the tile
    // itself sits at the designed distances.
    m_logo = new LogoMark(this);
    const int shadowRoom = int(LogoMark::kShadowRoom);
    column->addSpacing(kLogoTop - shadowRoom);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    // The first item has empty headroom above its visible part, so that is taken off as well as
    // the logo's shadow room.
    column->addSpacing(kLogoGap - shadowRoom - int(RailItem::kHeadroom));

    for (const AppSection section : kAllSections) {
        auto* item = new RailItem(section, this);
        m_items.append(item);
        // The first item is skipped because the gap under the logo has already allowed for its
        // headroom. Between items only one headroom is subtracted, that of the lower item.
        if (section != kAllSections[0])
            column->addSpacing(kSpacing - int(RailItem::kHeadroom));
        column->addWidget(item);
        connect(item, &QAbstractButton::clicked, this, [this, section] { m_store.select(section); });
        connect(item, &RailItem::hoverChanged, this, [this, section](bool inside) {
            // Enter and leave may arrive in either order when the pointer crosses from one item to
            // the next. If the new item reports first, m_hovered already names it, and the old
            // item's late leave fails the comparison below and does not clear the new hover.
            if (inside)
                setHovered(section);
            else if (m_hovered == section)
                setHovered(std::nullopt);
        });
    }

    // Under the sections, where the eye finds it: the connection, when it needs the seller.
    m_liveStatus = new RailLiveStatus(m_store, this);
    connect(m_liveStatus, &QAbstractButton::clicked, this, [this] { m_store.select(AppSection::Settings); });
    column->addSpacing(kSpacing * 2);
    column->addWidget(m_liveStatus, 0, Qt::AlignHCenter);

    column->addStretch(1);

    m_bell = new StyledButton(IconButtonStyle(false, Palette::Role::textMuted), QString(),
                              QStringLiteral("bell.badge"), this);
    m_bell->setObjectName(QStringLiteral("bellButton"));
    m_bell->setToolTip(QStringLiteral("Смоделировать входящее сообщение"));
    m_bell->setAccessibleName(m_bell->toolTip());
    connect(m_bell, &QAbstractButton::clicked, this, [this] { m_store.simulateIncoming(); });
    column->addWidget(m_bell, 0, Qt::AlignHCenter);
    column->addSpacing(kSpacing);

    // While the demo data is on show, a mark by the avatar says so; it leads to the settings.
    m_demo = new DemoMark(this);
    connect(m_demo, &QAbstractButton::clicked, this, [this] { m_store.select(AppSection::Settings); });
    column->addWidget(m_demo, 0, Qt::AlignHCenter);
    // The same kind of mark for live data without a connection: the window must not pass for
    // connected, and what the seller changes now stays here.
    m_offline = new DemoMark(this);
    m_offline->setObjectName(QStringLiteral("offlineMark"));
    m_offline->setText(QStringLiteral("Офлайн"));
    // Taken after setText(), so that the fixed size is measured for this mark's own text.
    m_offline->setFixedSize(m_offline->sizeHint());
    m_offline->setToolTip(AppStore::offlineLiveText() +
                          QStringLiteral(". Изменения остаются здесь; подключение — в настройках"));
    m_offline->setAccessibleName(AppStore::offlineLiveText());
    m_offline->setAccessibleDescription(QStringLiteral("Изменения остаются здесь. Открыть настройки"));
    connect(m_offline, &QAbstractButton::clicked, this, [this] { m_store.select(AppSection::Settings); });
    column->addWidget(m_offline, 0, Qt::AlignHCenter);
    column->addSpacing(kSpacing);

    m_account = new AccountButton(this);
    connect(m_account, &QAbstractButton::clicked, this, [this] { m_store.select(AppSection::Settings); });
    column->addWidget(m_account, 0, Qt::AlignHCenter);

    connect(&m_store, &AppStore::sectionChanged, this, &Rail::refreshSection);
    connect(&m_store, &AppStore::stateChanged, this, &Rail::refreshState);
    connect(&m_store, &AppStore::liveModeChanged, this, &Rail::refreshState);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    // The signals report only later changes, so both refreshes run once here to show the store's
    // present state. They come last because they use the items, marks and buttons made above.
    refreshSection();
    refreshState();
}

// Gives null for a section that has no item; callers check for it.
RailItem* Rail::item(AppSection section) const
{
    for (RailItem* item : m_items) {
        if (item->section() == section)
            return item;
    }
    return nullptr;
}

QSize Rail::sizeHint() const
{
    // The width is fixed by design, and only the height comes from the layout.
    return QSize(kWidth, QWidget::sizeHint().height());
}

void Rail::setHovered(std::optional<AppSection> section)
{
    m_hovered = section;
    // An empty optional equals no section, so passing std::nullopt clears the hover from every
    // item.
    for (RailItem* item : m_items)
        item->setHovered(section == item->section());
}

void Rail::refreshSection()
{
    for (RailItem* item : m_items)
        item->setCurrent(item->section() == m_store.section());
}

void Rail::refreshState()
{
    if (RailItem* chats = item(AppSection::Chats))
        chats->setBadgeCount(m_store.unreadTotal());
    m_account->setUserName(m_store.state().account.username);
    // The demo mark and the bell share one condition and so appear and vanish together. The
    // offline mark follows a separate question to the store, because live data can be on show
    // without a connection.
    m_demo->setVisible(!m_store.liveData());
    m_offline->setVisible(m_store.offlineLive());
    // A made-up buyer message has no place among real buyers' dialogs.
    m_bell->setVisible(!m_store.liveData());
    update();
}

void Rail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
