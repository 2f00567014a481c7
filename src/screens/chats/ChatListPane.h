#pragma once

#include "screens/chats/ChatListView.h"
#include "store/StoreTypes.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class AppStore;
class ChatListModel;
class ChatSearchField;
class QListView;
class StyledButton;
class TextLabel;

// The left pane of the chats screen: the title with the counts over all dialogs, the new-dialog
// button, the search row, the three filter pills and the dialog list.
class ChatListPane : public QWidget {
    Q_OBJECT

public:
    explicit ChatListPane(AppStore& store, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    ChatListModel* model() const { return m_model; }
    ChatSearchField* searchField() const { return m_search; }
    StyledButton* pill(ChatFilter filter) const { return m_pills.value(filter); }
    StyledButton* newDialogButton() const { return m_newDialog; }
    QString countsText() const;
    TextLabel* nothingFound() const { return m_nothingFound; }

    static constexpr int kWidth = 328;
    static constexpr std::chrono::milliseconds kPreviewDelay{1000};

Q_SIGNALS:
    // Return on the list: the seller wants to write to the open dialog.
    void composeRequested();
    // The keys moved onto a dialog: it is shown at once, but read and loaded only once it has been
    // on show for kPreviewDelay or Return is pressed (dialogOpened), so arrowing past dialogs
    // leaves them as they were.
    void previewStarted(const QString& node);
    // A dialog was opened for reading (a click, or a preview that stayed): it is marked read.
    void dialogOpened(const QString& node);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshCounts();
    void refreshPills();
    void openRow(const QModelIndex& index);
    void preview(const QModelIndex& index);
    void settle(const QString& node);
    static QCoro::Task<> settleLater(QPointer<ChatListPane> self, quint64 generation, QString node);
    void syncCurrentRow();
    void refreshNothingFound();
    // Up/Down, Page Up/Down, Home/End show the dialog they land on (preview).
    bool moveSelection(int key);

    AppStore& m_store;
    TextLabel* m_counts;
    TextLabel* m_nothingFound;
    StyledButton* m_newDialog;
    ChatSearchField* m_search;
    QMap<ChatFilter, StyledButton*> m_pills;
    ChatListView* m_list;
    ChatListModel* m_model;
    int m_savedScroll = 0;
    // The dialog the list last showed as open.
    QString m_shownSelected;
    // The dialog the keys showed and that is not yet read; a newer preview or a click ends it.
    std::optional<QString> m_previewing;
    quint64 m_previewGeneration = 0;
};
