/*
 * Switches between a prompt and the open dialog, following the store's active chat. refresh()
 * decides what is on show: it reads the chat anew, builds the dialog widgets if needed, turns the
 * stack and asks the store for messages. m_loadingFor keeps repeated refreshes from asking again
 * for the same dialog, while m_held puts the request off until loadHeld() names the same node. For
 * a hold to work, holdLoading() has to come before the selection change that leads to refresh().
 */
#include "screens/chats/ChatPane.h"

#include "screens/chats/ChatHeader.h"
#include "screens/chats/Composer.h"
#include "screens/chats/MessageListView.h"
#include "screens/chats/TemplateBar.h"
#include "store/AppStore.h"
#include "theme/DividerLine.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/TextLabel.h"

#include <QKeySequence>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The big thin symbol of the empty pane.
class EmptyGlyph : public QWidget {
public:
    explicit EmptyGlyph(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(56, 44);
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Icons::paint(painter, QRectF(rect()), u"bubble.left.and.bubble.right", Palette::textMuted(), 40.0);
    }
};

// The dialog side is drawn on the window colour, apart from the softer list pane.
class DialogSurface : public QWidget {
public:
    explicit DialogSurface(QWidget* parent) : QWidget(parent)
    {
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::bg());
    }
};

}  // namespace

ChatPane::ChatPane(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("chatPane"));

    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("chatEmptyState"));
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(14);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new EmptyGlyph(m_empty), 0, Qt::AlignHCenter);
    emptyColumn->addWidget(new TextLabel(QStringLiteral("Выберите диалог"), Fonts::text(15, QFont::DemiBold),
                                         Palette::Role::textSecondary, m_empty),
                           0, Qt::AlignHCenter);
    emptyColumn->addWidget(new TextLabel(QStringLiteral("Слева — все переписки FunPay. ") +
                                             QKeySequence(Qt::ALT | Qt::Key_1).toString(QKeySequence::NativeText) +
                                             QStringLiteral("…8 вставляет шаблон."),
                                         Fonts::text(12), Palette::Role::textMuted, m_empty),
                           0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);

    m_stack = new QStackedLayout(this);
    m_stack->addWidget(m_empty);

    connect(&m_store, &AppStore::selectedChatChanged, this, &ChatPane::refresh);
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        // The chats can change while the selection stays, so the header needs the new data;
        // m_loadingFor stops a second request.
        if (parts.testFlag(StatePart::Chats))
            refresh();
    });
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    // The store may already have an active chat, which no signal would announce here.
    refresh();
}

bool ChatPane::showsDialog() const
{
    // Being built is not enough: header() and the other accessors can build the dialog side behind
    // the prompt.
    return m_dialog != nullptr && m_stack->currentWidget() == m_dialog;
}

void ChatPane::ensureDialogSide()
{
    // m_dialog doubles as the built flag, so repeated calls are harmless and dialogSideBuilt is
    // emitted once.
    if (m_dialog != nullptr)
        return;
    m_dialog = new DialogSurface(this);
    m_dialog->setObjectName(QStringLiteral("chatDialog"));
    m_header = new ChatHeader(m_store, m_dialog);
    m_messages = new MessageListView(m_store, m_dialog);
    m_templates = new TemplateBar(m_store, m_dialog);
    m_composer = new Composer(m_store, m_dialog);
    auto* column = new QVBoxLayout(m_dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(new DividerLine(m_dialog));
    column->addWidget(m_messages, 1);
    column->addWidget(new DividerLine(m_dialog));
    column->addWidget(m_templates);
    column->addWidget(m_composer);
    // The prompt stays on show until refresh() turns the stack.
    m_stack->addWidget(m_dialog);
    Q_EMIT dialogSideBuilt();
}

ChatHeader* ChatPane::header()
{
    ensureDialogSide();
    return m_header;
}

MessageListView* ChatPane::messages()
{
    ensureDialogSide();
    return m_messages;
}

TemplateBar* ChatPane::templateBar()
{
    ensureDialogSide();
    return m_templates;
}

Composer* ChatPane::composer()
{
    ensureDialogSide();
    return m_composer;
}

void ChatPane::refresh()
{
    const std::optional<Chat> chat = m_store.activeChat();
    if (!chat) {
        // Once forgotten, even the same dialog is asked for again when it next opens.
        m_loadingFor.reset();
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // A hold is for the dialog the keys are on; any other one shown ends it.
    if (m_held != chat->node)
        m_held.reset();
    ensureDialogSide();
    m_header->setChat(*chat);
    m_stack->setCurrentWidget(m_dialog);
    // With A loaded and B held, selecting B shows it but leaves m_loadingFor at A. loadHeld(B)
    // then requests B; going back to A instead drops the hold and requests nothing.
    if (m_loadingFor != chat->node && m_held != chat->node) {
        // One load per opened dialog: a new selection replaces the one before. The store keeps a
        // late answer for the dialog it was asked about, so nothing here waits for it.
        m_loadingFor = chat->node;
        m_store.ensureMessages(chat->node, false);
    }
}

void ChatPane::holdLoading(const QString& node)
{
    // A refresh() for another dialog before the selection follows would drop this hold.
    m_held = node;
}

void ChatPane::loadHeld(const QString& node)
{
    // A late call, for a dialog already left or a hold already ended, does nothing.
    if (m_held != node)
        return;
    m_held.reset();
    // The hold must be cleared first, or refresh() would skip the request again.
    refresh();
}

void ChatPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
