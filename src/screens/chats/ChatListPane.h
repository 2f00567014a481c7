#pragma once

#include "screens/chats/ChatListView.h"
#include "store/StoreTypes.h"

#include <QMap>
#include <QWidget>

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

Q_SIGNALS:
    // Return on the list: the seller wants to write to the open dialog.
    void composeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshCounts();
    void refreshPills();
    void openRow(const QModelIndex& index);
    void syncCurrentRow();
    void refreshNothingFound();
    // Up/Down, Page Up/Down, Home/End open the dialog they land on, as a click does.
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
};
