#include "screens/settings/SettingsView.h"

#include "screens/settings/SettingsAboutCard.h"
#include "screens/settings/SettingsAccountCard.h"
#include "screens/settings/SettingsAppearanceCard.h"
#include "screens/settings/SettingsBackgroundCard.h"
#include "screens/settings/SettingsConnectionCard.h"
#include "screens/settings/SettingsConnectionPanel.h"
#include "screens/settings/SettingsDataCard.h"
#include "screens/settings/SettingsNotificationsCard.h"
#include "store/AppStore.h"
#include "theme/Badge.h"
#include "theme/ScreenHeader.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

SettingsView::SettingsView(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("settingsView"));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Not a stop of its own for Tab (it would show no ring): the keyboard goes from control to
    // control, and the area scrolls to whichever of its controls takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window paints the background; the column lies on it.
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    // The column goes into the scroll area before it is filled: handed over full, it would be laid
    // out once at a new scroll area's default width of a hundred pixels, every wrapped text broken
    // into lines, only to be laid out again at the width it is shown at.
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget() turns it on
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);

    auto* header =
        new ScreenHeader(QStringLiteral("Настройки"), QStringLiteral("Аккаунт, внешний вид и данные приложения"));
    header->addTrailing(new Badge(QStringLiteral("Tarvello 0.1 · native"), ThemeColor::accent(), false));
    column->addWidget(header);

    m_account = new SettingsAccountCard(store);
    m_connection = new SettingsConnectionCard(store);
    m_connectionPanel = new SettingsConnectionPanel(store);
    m_appearance = new SettingsAppearanceCard(store);
    m_notifications = new SettingsNotificationsCard(store);
    m_data = new SettingsDataCard(store);
    m_about = new SettingsAboutCard;
    m_background = new SettingsBackgroundCard(store);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(14);
    auto* left = new QVBoxLayout;
    left->setSpacing(14);
    left->addWidget(m_account);
    left->addWidget(m_connection);
    left->addWidget(m_connectionPanel);
    left->addWidget(m_background);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    for (QWidget* card : {static_cast<QWidget*>(m_appearance), static_cast<QWidget*>(m_notifications),
                          static_cast<QWidget*>(m_data), static_cast<QWidget*>(m_about)})
        right->addWidget(card);
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    column->addLayout(columns);
    column->addStretch(1);

    connect(&store, &AppStore::stateChanged, this, &SettingsView::onStateChanged);
    connect(&store, &AppStore::liveModeChanged, m_account, &SettingsAccountCard::refresh);
}

void SettingsView::onStateChanged(StateParts parts)
{
    if (parts & (StatePart::Account | StatePart::Mode | StatePart::Lots | StatePart::Orders | StatePart::Settings))
        m_account->refresh();
    if (parts & StatePart::Settings) {
        m_appearance->refresh();
        m_notifications->refresh();
        m_background->refresh();
    }
}
