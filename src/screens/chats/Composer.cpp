/*
 * Edits and sends the message text held by the store. Typing goes from the field to the store, and
 * the store's change signal comes back through a sync that writes to the field only when the texts
 * differ, which stops the two from chasing each other. AI draft pieces take the same way back but
 * are merged into one undo step. A flag marks writes that come from the store, so that they aren't
 * mistaken for typing, which would stop the draft. Buttons, notes and window-wide shortcuts are
 * all derived again from the store's state whenever it signals a change.
 */
#include "screens/chats/Composer.h"

#include "model/Fmt.h"
#include "screens/chats/ComposerEdit.h"
#include "screens/chats/ComposerPlaceholderHighlighter.h"
#include "screens/chats/ComposerSendButtonStyle.h"
#include "screens/chats/ComposerWarning.h"
#include "store/AppStore.h"
#include "store/TemplatePlaceholders.h"
#include "theme/FocusRing.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "theme/ThemeColor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr qreal kFieldRadius = 10.0;

// The rounded well around the text field; it carries the focus ring while the field has the focus.
class ComposerWell : public QWidget {
public:
    explicit ComposerWell(QWidget* parent) : QWidget(parent)
    {
        connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    }

    // The field is borrowed, not owned, and has to be set for the focus ring to appear; until then
    // paintEvent draws the well unfocused.
    void setField(QWidget* field)
    {
        m_field = field;
        field->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FocusRing::paintWell(painter, QRectF(rect()), kFieldRadius, Palette::fill(), Palette::stroke(),
                             m_field && m_field->hasFocus());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter only observes. It schedules a repaint and lets the event go on to the field.
        if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            update();
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget* m_field = nullptr;
};

// Copies the current colours into the field's palette, so it is called again on each palette
// change. The transparent base leaves the well behind the text visible.
void applyEditColours(ComposerEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Palette::text());
    palette.setColor(QPalette::PlaceholderText, Palette::textMuted());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, Palette::withOpacity(Palette::accountAccent(), 0.45));
    palette.setColor(QPalette::HighlightedText, Palette::text());
    edit->setPalette(palette);
}

} // namespace

Composer::Composer(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("composerBar"));

    m_attach = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QString(), QStringLiteral("paperclip"),
                                this);
    m_attach->setObjectName(QStringLiteral("attachButton"));
    m_attach->setFixedSize(30, 30);
    m_attach->setToolTip(QStringLiteral("Вложение"));
    m_attach->setAccessibleName(m_attach->toolTip());

    auto* well = new ComposerWell(this);
    m_edit = new ComposerEdit(well);
    well->setField(m_edit);
    m_edit->setPlaceholderText(QStringLiteral("Написать сообщение…  ") + sendKeysText() + QStringLiteral(" отправить"));
    m_edit->setAccessibleName(QStringLiteral("Сообщение"));
    // The highlighter is parented to the document, which owns and deletes it, so no pointer is
    // kept.
    new ComposerPlaceholderHighlighter(m_edit->document());
    // Filled before textChanged is connected further down, so loading the stored text isn't
    // reported back as an edit.
    m_edit->setPlainText(m_store.composer());
    applyEditColours(m_edit);
    auto* wellLayout = new QHBoxLayout(well);
    wellLayout->setContentsMargins(10, 9, 10, 9);
    wellLayout->addWidget(m_edit);

    m_send = new StyledButton(ComposerSendButtonStyle(), QStringLiteral("Отправить"), QStringLiteral("paperplane.fill"),
                              this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setToolTip(QStringLiteral("Отправить (") + sendKeysText() + u')');

    m_ai = new StyledButton(GhostButtonStyle(ThemeColor::named(m_store.accountAccent()), true),
                            QStringLiteral("Черновик ИИ"), QStringLiteral("sparkles"), this);
    m_ai->setObjectName(QStringLiteral("aiDraftButton"));
    m_ai->setCheckable(true);
    m_ai->setFixedHeight(30);

    m_warning = new ComposerWarning(this);
    m_warning->hide();
    m_aiNotice = new ComposerWarning(this);
    m_aiNotice->setObjectName(QStringLiteral("aiNotice"));
    m_aiNotice->hide();
    m_count = new TextLabel(QString(), Fonts::text(10, QFont::Medium), Palette::Role::textMuted, this);
    m_count->setObjectName(QStringLiteral("composerCount"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_count->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    column->addWidget(m_warning);
    column->addWidget(m_aiNotice);
    column->addWidget(m_count);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    row->setSpacing(8);
    row->addWidget(m_attach, 0, Qt::AlignBottom);
    row->addWidget(well, 1);
    row->addWidget(m_ai, 0, Qt::AlignBottom);
    row->addWidget(m_send, 0, Qt::AlignBottom);
    // The keyboard goes along the row as it is drawn.
    setTabOrder(m_edit, m_ai);
    setTabOrder(m_ai, m_send);

    // Window-wide, as a button's shortcut is: they work wherever the focus is on this screen.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &Composer::send);
        m_sendShortcuts.append(shortcut);
    }

    m_aiShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space), this);
    m_aiShortcut->setObjectName(QStringLiteral("aiDraftShortcut"));
    m_aiShortcut->setContext(Qt::WindowShortcut);
    connect(m_aiShortcut, &QShortcut::activated, &m_store, &AppStore::requestAIDraft);
    m_stopShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_stopShortcut->setObjectName(QStringLiteral("aiDraftStop"));
    m_stopShortcut->setContext(Qt::WindowShortcut);
    connect(m_stopShortcut, &QShortcut::activated, &m_store, &AppStore::stopAIDraft);
    // A checkable button flips itself on click, before this handler runs. The checked state is
    // therefore set again from the store, or a request that started nothing would leave the button
    // looking pressed.
    connect(m_ai, &QAbstractButton::clicked, this, [this] {
        m_store.requestAIDraft();
        m_ai->setChecked(m_store.aiDraft().running);  // the store decides, not the click
    });
    connect(&m_store, &AppStore::aiDraftChanged, this, &Composer::syncAIDraft);

    connect(m_attach, &QAbstractButton::clicked, this, [this] {
        m_store.notify(QStringLiteral("Вложения появятся в следующем обновлении"), QStringLiteral("paperclip"),
                       Tint::blue);
    });
    connect(m_send, &QAbstractButton::clicked, this, &Composer::send);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        // The seller's own keys take over from a draft being written.
        if (!m_syncing && m_store.aiDraft().running)
            m_store.stopAIDraft();
        m_store.setComposer(m_edit->toPlainText());
    });
    connect(&m_store, &AppStore::composerChanged, this, &Composer::syncFromStore);
    connect(&m_store, &AppStore::selectedChatChanged, this, &Composer::dropWarning);
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        // Only the parts that changed are rebuilt: shortcuts follow the number of templates, while
        // the AI button's visibility follows the settings.
        if (parts.testFlag(StatePart::Templates))
            rebuildTemplateShortcuts();
        if (parts.testFlag(StatePart::Settings)) {
            m_send->update();
            syncAIDraft();
        }
    });
    connect(&m_store, &AppStore::sheetsChanged, this, &Composer::updateShortcutsEnabled);
    connect(&Palette::instance(), &Palette::changed, this, [this] {
        applyEditColours(m_edit);
        update();
    });
    // These three calls bring the new widgets to the store's present state. They come last because
    // they reach updateShortcutsEnabled, which uses both the AI and the stop shortcut.
    syncFromStore();
    rebuildTemplateShortcuts();
    syncAIDraft();
}

// Trimming is for the test only: "  \n " gives false and " a " gives true, while the text itself
// is left as written.
bool Composer::canSend(const QString& composer)
{
    return !composer.trimmed().isEmpty();
}

QString Composer::sendKeysText()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText);
}

// Shared by the button and both shortcuts. With a known variable in the text, the first call shows
// the note and returns; a second call with the identical text finds it equal to m_warnedText and
// sends. If the text was edited in between, syncFromStore has dropped the note, so a variable
// still left in it asks again.
void Composer::send()
{
    // Without something to send the button is disabled, and its shortcut does nothing either.
    if (!m_send->isEnabled())
        return;
    // A template variable left in the text asks once more; the same text sent again goes as it is.
    const QStringList left = TemplatePlaceholders::knownIn(m_store.composer());
    // An empty optional compares unequal to every string, so the first attempt always takes this
    // branch when a variable is left.
    if (!left.isEmpty() && m_warnedText != m_store.composer()) {
        m_warnedText = m_store.composer();
        m_warning->setText(TemplatePlaceholders::warning(left));
        m_warning->show();
        m_edit->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // Forgets the confirmed text as well, so the same text written again later asks once more.
    dropWarning();
    // What is sent is what the seller sees: a draft still being written stops here.
    m_store.stopAIDraft();
    // Comes after the draft is stopped, so no further piece is expected in the field once the
    // message has gone.
    m_store.send();
    m_edit->setFocus(Qt::ShortcutFocusReason);
}

// Tests the note's own hidden flag rather than isVisible(), which would also be false while a
// parent isn't on screen.
bool Composer::isWarning() const
{
    return !m_warning->isHidden();
}

QString Composer::warningText() const
{
    return isWarning() ? m_warning->text() : QString();
}

// The remembered text and the visible note go together: hiding the note alone would let that text
// be sent later without asking.
void Composer::dropWarning()
{
    m_warnedText.reset();
    m_warning->hide();
}

// Brings the field, the send button, the length count and the note into line with the store's
// text. It runs after typing too; the texts are then equal, so the field is left alone while the
// rest is still refreshed.
void Composer::syncFromStore()
{
    const QString& text = m_store.composer();
    // Only a different text is written into the field (a sent message, an inserted template), so
    // the seller's own typing never has its cursor or undo history reset under them.
    if (m_edit->toPlainText() != text) {
        // textChanged is emitted during the write itself, so the flag has to be up before it. The
        // rollback puts the old value back when the block ends, whichever branch was taken.
        const QScopedValueRollback syncing(m_syncing, true);
        if (m_store.aiDraft().running) {
            streamIntoField(text);
        } else {
            // setPlainText discards the undo history and moves the cursor to the start, hence the
            // move to the end. A running draft takes the other branch to keep its undo step.
            m_edit->setPlainText(text);
            m_edit->moveCursor(QTextCursor::End);
        }
    }
    m_send->setEnabled(canSend(text));
    // The count appears at kComposerCountFrom and turns red at kComposerMaxLength; below the first
    // threshold its old text stays but is hidden.
    const bool nearLimit = text.size() >= AppStore::kComposerCountFrom;
    if (nearLimit) {
        const bool full = text.size() >= AppStore::kComposerMaxLength;
        m_count->setText(Fmt::groupDigits(text.size()) + QStringLiteral(" / ") +
                         Fmt::groupDigits(AppStore::kComposerMaxLength));
        m_count->setTint(full ? Palette::Role::red : Palette::Role::textMuted);
        m_count->setAccessibleName(full ? QStringLiteral("Достигнут предел длины сообщения")
                                        : QStringLiteral("Символов в сообщении: ") + m_count->text());
    }
    m_count->setVisible(nearLimit);
    // The note was about a text that is no longer there.
    if (m_warnedText && *m_warnedText != text)
        dropWarning();
}

// Takes the whole draft so far, not just the new piece. With "Hi" in the field, the first text
// "Hel" replaces it in a new edit block; the next, "Hello", starts with what is shown, so only
// "lo" is added and joined to that block. One undo then brings back "Hi".
void Composer::streamIntoField(const QString& text)
{
    QTextCursor cursor(m_edit->document());
    const QString shown = m_edit->toPlainText();
    // Joining is right only when the last edit was this draft's own, which m_draftEditOpen
    // records. The first piece has to open a block of its own, or undo would also take back the
    // seller's previous edit.
    if (m_draftEditOpen)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    // A later text that doesn't continue the shown one falls to the other branch and replaces
    // everything, still within the same undo step.
    if (m_draftEditOpen && text.startsWith(shown)) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text.mid(shown.size()));
    } else {
        // The first piece takes the place of what was there: the seller's text being rewritten.
        cursor.select(QTextCursor::Document);
        // Inserting over a selection is an undoable edit, unlike setPlainText, so the replaced
        // text can come back.
        cursor.insertText(text);
    }
    cursor.endEditBlock();
    m_draftEditOpen = true;
    m_edit->moveCursor(QTextCursor::End);
}

// Derives the whole look of the AI button, the notice and the shortcuts from the store, so it can
// be called at any time and as often as needed.
void Composer::syncAIDraft()
{
    const AIDraftState& draft = m_store.aiDraft();
    // Once the draft has ended, the next one must open a new undo step instead of joining this
    // one.
    if (!draft.running)
        m_draftEditOpen = false;
    const bool enabled = m_store.state().settings.ai.enabled;
    m_ai->setVisible(enabled);
    m_ai->setLook(GhostButtonStyle(ThemeColor::named(m_store.accountAccent()), true));
    m_ai->setChecked(draft.running);
    m_ai->setText(draft.running ? QStringLiteral("Остановить") : QStringLiteral("Черновик ИИ"));
    m_ai->setSymbol(draft.running ? QStringLiteral("xmark.circle.fill") : QStringLiteral("sparkles"));
    const QString keys = m_aiShortcut->key().toString(QKeySequence::NativeText);
    m_ai->setToolTip(draft.running ? QStringLiteral("Остановить черновик (Esc)")
                                   : QStringLiteral("Черновик ответа от ИИ (") + keys + u')');
    m_ai->setAccessibleName(draft.running ? QStringLiteral("Остановить черновик ИИ") : QStringLiteral("Черновик ИИ"));
    m_ai->setAccessibleDescription(m_ai->toolTip());
    m_aiNotice->setText(draft.notice);
    m_aiNotice->setToolTip(draft.notice);
    m_aiNotice->setVisible(!draft.notice.isEmpty());
    // The Escape shortcut depends on whether a draft is running, so it has to be worked out again
    // here.
    updateShortcutsEnabled();
}

bool Composer::isAINotice() const
{
    return !m_aiNotice->isHidden();
}

// Throws the old shortcuts away and makes new ones, numbered from 1: three templates give Alt+1 to
// Alt+3, and twelve stop at Alt+8. With no templates the list stays empty.
void Composer::rebuildTemplateShortcuts()
{
    qDeleteAll(m_templateShortcuts);
    // qDeleteAll frees the objects but leaves their pointers in the list, so it has to be cleared
    // before anything walks it again.
    m_templateShortcuts.clear();
    const int count = std::min<int>(kMaxTemplateShortcuts, int(m_store.state().templates.size()));
    for (int i = 0; i < count; ++i) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setObjectName(QStringLiteral("templateShortcut_%1").arg(i + 1));
        // The index is captured by value: i = 0 belongs to Alt+1 and inserts the first template.
        connect(shortcut, &QShortcut::activated, this, [this, i] { m_store.insertTemplate(i); });
        m_templateShortcuts.append(shortcut);
    }
    // New shortcuts start out enabled, so one made while a sheet is open has to be switched off
    // here.
    updateShortcutsEnabled();
}

// Has to run after each change it depends on: the sheets, the AI setting, the draft's running
// state, and a rebuilt template list. Its callers cover these.
void Composer::updateShortcutsEnabled()
{
    // An open sheet has the seller's attention: keys typed there must not send or insert here.
    const bool sheetOpen = m_store.showOrder().has_value() || m_store.showTemplateEditor() || m_store.showRuleEditor();
    for (QShortcut* shortcut : m_sendShortcuts)
        shortcut->setEnabled(!sheetOpen);
    for (QShortcut* shortcut : m_templateShortcuts)
        shortcut->setEnabled(!sheetOpen);
    // Hiding the AI button doesn't affect this shortcut, so the setting is tested here as well.
    m_aiShortcut->setEnabled(!sheetOpen && m_store.state().settings.ai.enabled);
    // Escape belongs to whatever else is open unless a draft is being written here.
    m_stopShortcut->setEnabled(!sheetOpen && m_store.aiDraft().running);
}

void Composer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
