#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class AppStore;
class ComposerEdit;
class ComposerWarning;
class QShortcut;
class StyledButton;
class TextLabel;

// The message composer: the attachment button, the growing field bound to the store's composer
// text, the AI draft button (with the AI assistant on) and the send button, with the text's length
// against the limit once it nears it. It also carries the keyboard: Ctrl+Return sends,
// Alt+1 … Alt+8 insert the templates in the bar's order (one shortcut per template, never more
// than eight), Ctrl+Shift+Space asks for an AI draft, and Escape stops one that is being written.
//
// A draft streams into the field as one edit: Ctrl+Z brings back what was there before it. The
// seller's own typing, or sending, ends the draft where it stands.
class Composer : public QWidget {
    Q_OBJECT

public:
    explicit Composer(AppStore& store, QWidget* parent = nullptr);

    ComposerEdit* edit() const { return m_edit; }
    StyledButton* sendButton() const { return m_send; }
    StyledButton* attachButton() const { return m_attach; }
    StyledButton* aiButton() const { return m_ai; }
    QShortcut* aiShortcut() const { return m_aiShortcut; }
    // The note said once before the first draft leaves this computer.
    bool isAINotice() const;
    const QList<QShortcut*>& templateShortcuts() const { return m_templateShortcuts; }

    // The send rule: something other than white space and line breaks has been written.
    static bool canSend(const QString& composer);
    void send();
    // The send keys as this platform writes them ("Ctrl+Return"), for the hint and the tooltip.
    static QString sendKeysText();

    // "18 000 / 20 000": shown once the text nears the composer's limit.
    TextLabel* lengthCount() const { return m_count; }

    // The amber note shown instead of sending a text that still holds a template variable.
    bool isWarning() const;
    QString warningText() const;

    static constexpr int kMaxTemplateShortcuts = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncFromStore();
    void syncAIDraft();
    // The draft's text into the field as part of one undoable edit.
    void streamIntoField(const QString& text);
    void rebuildTemplateShortcuts();
    void updateShortcutsEnabled();
    void dropWarning();

    AppStore& m_store;
    StyledButton* m_attach;
    ComposerEdit* m_edit;
    StyledButton* m_ai;
    StyledButton* m_send;
    ComposerWarning* m_warning;
    TextLabel* m_count;
    ComposerWarning* m_aiNotice;
    QShortcut* m_aiShortcut;
    QShortcut* m_stopShortcut;
    // The field is being written from the store, not by the seller.
    bool m_syncing = false;
    // A draft's edit is open in the field's undo history: its next piece joins it.
    bool m_draftEditOpen = false;
    // The text the note was shown for; sending exactly it again sends.
    std::optional<QString> m_warnedText;
    QList<QShortcut*> m_sendShortcuts;
    QList<QShortcut*> m_templateShortcuts;
};
