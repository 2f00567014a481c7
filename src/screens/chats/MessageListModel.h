#pragma once

#include "model/AppState.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QSet>

#include <optional>

struct MessageGroup;

class AppStore;

// The open dialog's history as rows for a painted list: a top inset, then per day group its chip
// and its messages (chat bubbles and order or system notices), then the bottom marker the list
// scrolls to. New messages at the end arrive as inserted rows; messages that only changed in place
// (a send that went through or failed) change their rows; any other change resets the rows.
class MessageListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { TopInset, DayChip, Bubble, Notice, BottomMarker };
    struct Row {
        Kind kind;
        std::optional<QDate> day;  // the local day of the row's group
        Message message;           // Bubble and Notice
        bool operator==(const Row&) const = default;
    };
    enum Role { KindRole = Qt::UserRole + 1, TextRole, AtRole, OwnRole, DayRole };

    explicit MessageListModel(AppStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const Row& rowAt(int row) const { return m_rows.at(row); }
    const Chat& chat() const { return m_chat; }
    std::optional<QString> node() const { return m_node; }
    qsizetype messageCount() const { return m_messages.size(); }
    // Day labels of the chips as of now, in order (messages of no readable day have no chip).
    QStringList dayChips() const;
    // The day the labels were last given for; the model moves on when the local date does.
    QDate labelDay() const { return m_labelDay; }

    // Re-reads the open dialog and its messages from the store.
    void refresh();

    // Long messages the reader opened in full, in the dialog on show; forgotten with the dialog.
    bool isExpanded(qint64 id) const { return m_expanded.contains(id); }
    void setExpanded(qint64 id, bool expanded);
    // The row of the message `id` (a bubble or a notice), or -1.
    int rowOf(qint64 id) const;

    static QList<Row> rowsFor(const QList<Message>& messages);
    static void appendRows(QList<Row>& rows, const QList<MessageGroup>& groups);
    // What a screen reader says for a row: the day, the notice, or who wrote what and when.
    static QString accessibleText(const Row& row);

Q_SIGNALS:
    // The dialog on show is another one (or the first one); the list starts over at its end.
    void dialogSwitched();
    // The number of messages of the same dialog changed.
    void countChanged();
    // The local date moved on: the day labels now read differently ("Сегодня" became "Вчера").
    void dayChanged();

private:
    // Wakes at each local midnight (through the program's clock) and relabels the days.
    static QCoro::Task<> followDays(QPointer<MessageListModel> self);
    void checkDay();

    AppStore& m_store;
    QDate m_labelDay;
    std::optional<QString> m_node;
    Chat m_chat;
    QList<Message> m_messages;
    QList<Row> m_rows;
    QSet<qint64> m_expanded;
};
