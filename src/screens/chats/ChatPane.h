#pragma once

#include <QWidget>

#include <optional>

class AppStore;
class ChatHeader;
class Composer;
class MessageListView;
class QStackedLayout;
class TemplateBar;

// The right pane of the chats screen: the open dialog (header, history, templates, composer), or a
// quiet prompt to choose one. Opening a dialog asks the store to load its messages (which it does
// only in live mode and only once per dialog). The dialog side is built when it is first needed:
// a screen that opens on the prompt does not pay for widgets it does not show.
class ChatPane : public QWidget {
    Q_OBJECT

public:
    explicit ChatPane(AppStore& store, QWidget* parent = nullptr);

    bool showsDialog() const;
    QWidget* emptyState() const { return m_empty; }
    // The dialog side's parts, built on the first call if no dialog has been shown yet.
    ChatHeader* header();
    MessageListView* messages();
    TemplateBar* templateBar();
    Composer* composer();
    bool hasDialogSide() const { return m_dialog != nullptr; }
    // The dialog whose messages were last asked for, while it is on show.
    std::optional<QString> loadingFor() const { return m_loadingFor; }
    // A dialog the keys are passing over: shown when selected, but its messages are asked for only
    // once loadHeld() says it has stayed on show.
    void holdLoading(const QString& node);
    void loadHeld(const QString& node);

Q_SIGNALS:
    // The dialog side has just been built (its widgets exist from now on).
    void dialogSideBuilt();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void ensureDialogSide();

    AppStore& m_store;
    QStackedLayout* m_stack;
    QWidget* m_empty;
    QWidget* m_dialog = nullptr;
    ChatHeader* m_header = nullptr;
    MessageListView* m_messages = nullptr;
    TemplateBar* m_templates = nullptr;
    Composer* m_composer = nullptr;
    std::optional<QString> m_loadingFor;
    std::optional<QString> m_held;
};
