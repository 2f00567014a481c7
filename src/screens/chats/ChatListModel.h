#pragma once

#include "model/AppState.h"
#include "widgets/RowMoves.h"

#include <QAbstractListModel>

#include <vector>

class AppStore;

// The dialog rows exactly as the store's `chats` view gives them: the store filters, searches and
// sorts; this model only mirrors the result. It reports what changed (rows removed, moved,
// inserted, or only their content) instead of a reset, so the list keeps its current row, its
// selection and its scroll position.
class ChatListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NodeRole = Qt::UserRole + 1 };

    explicit ChatListModel(AppStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const Chat& chatAt(int row) const { return m_chats.at(row); }
    int rowOf(const QString& node) const;
    // What a screen reader says for a row: name, marks, unread count, game, time, last message.
    static QString accessibleText(const Chat& chat);
    QStringList nodes() const;

    // Re-reads the store's list.
    void refresh();

Q_SIGNALS:
    // Before and after rows come, go or move, so the view can keep its place across it.
    void aboutToRearrange();
    void rearranged();

private:
    // Brings the rows to the dialogs and the order of `fresh`; their content may still differ.
    void rearrange(const std::vector<const Chat*>& fresh);
    void apply(const RowMoves::Step& step, const std::vector<const Chat*>& fresh);
    // Every row at once, as one layout change that carries the view's current row and selection.
    void relayout(const std::vector<const Chat*>& fresh, const QStringList& next);

    AppStore& m_store;
    QList<Chat> m_chats;
};
