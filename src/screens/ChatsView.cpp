/*
 * Places the chat list and the open dialog side by side with a one-pixel line between them, and
 * hands both panes the same store. The panes are not connected to each other here, so a choice
 * made in one reaches the other through that store.
 */
#include "screens/ChatsView.h"

#include "screens/ChatListPane.h"
#include "screens/ChatPane.h"
#include "theme/Palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

class PaneDivider : public QWidget {
public:
    explicit PaneDivider(QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(1);
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::stroke());
    }
};

} // namespace

ChatsView::ChatsView(AppStore& store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chatsView"));
    m_list = new ChatListPane(store, this);
    m_pane = new ChatPane(store, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list);
    row->addWidget(new PaneDivider(this));
    // The list has a fixed width, so this stretch gives the dialog pane all the remaining width.
    row->addWidget(m_pane, 1);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void ChatsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
