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
// text, and the send button, with a count of what the text may still grow by near its limit. It also carries the
// keyboard: Ctrl+Return sends, and Alt+1 … Alt+8 insert the templates in the bar's order, one shortcut per template and
// never more than eight.
class Composer : public QWidget {
    Q_OBJECT

public:
    explicit Composer(AppStore& store, QWidget* parent = nullptr);

    ComposerEdit* edit() const { return m_edit; }
    StyledButton* sendButton() const { return m_send; }
    StyledButton* attachButton() const { return m_attach; }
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
    void rebuildTemplateShortcuts();
    void updateShortcutsEnabled();
    void dropWarning();

    AppStore& m_store;
    StyledButton* m_attach;
    ComposerEdit* m_edit;
    StyledButton* m_send;
    ComposerWarning* m_warning;
    TextLabel* m_count;
    // The text the note was shown for; sending exactly it again sends.
    std::optional<QString> m_warnedText;
    QList<QShortcut*> m_sendShortcuts;
    QList<QShortcut*> m_templateShortcuts;
};
