#pragma once

#include <QList>
#include <QWidget>

class AppStore;
class ComposerEdit;
class QShortcut;
class StyledButton;

// The message composer: the attachment button, the growing field bound to the store's composer
// text, and the send button. It also carries the keyboard: Ctrl+Return sends, and Alt+1 … Alt+8
// insert the templates in the bar's order, one shortcut per template and never more than eight.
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

    static constexpr int kMaxTemplateShortcuts = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncFromStore();
    void rebuildTemplateShortcuts();
    void updateShortcutsEnabled();

    AppStore& m_store;
    StyledButton* m_attach;
    ComposerEdit* m_edit;
    StyledButton* m_send;
    QList<QShortcut*> m_sendShortcuts;
    QList<QShortcut*> m_templateShortcuts;
};
