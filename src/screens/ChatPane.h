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
// only in live mode and only once per dialog).
class ChatPane : public QWidget {
    Q_OBJECT

public:
    explicit ChatPane(AppStore& store, QWidget* parent = nullptr);

    bool showsDialog() const;
    QWidget* emptyState() const { return m_empty; }
    ChatHeader* header() const { return m_header; }
    MessageListView* messages() const { return m_messages; }
    TemplateBar* templateBar() const { return m_templates; }
    Composer* composer() const { return m_composer; }
    // The dialog whose messages were last asked for, while it is on show.
    std::optional<QString> loadingFor() const { return m_loadingFor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AppStore& m_store;
    QStackedLayout* m_stack;
    QWidget* m_empty;
    QWidget* m_dialog;
    ChatHeader* m_header;
    MessageListView* m_messages;
    TemplateBar* m_templates;
    Composer* m_composer;
    std::optional<QString> m_loadingFor;
};
