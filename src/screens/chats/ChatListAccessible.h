#pragma once

#include "widgets/RowListAccessible.h"

class ChatListView;

// The dialog list for screen readers: a list that takes the focus, one item per dialog, the open
// dialog selected, a press opening a dialog as a click does.
class ChatListAccessible : public RowListAccessible {
public:
    explicit ChatListAccessible(ChatListView* list);

    // Installed when the program starts (AccessibleFactories).
    static QAccessibleInterface* factory(const QString& className, QObject* object);

    bool isSelected(int row) const override;
    void activate(int row) override;

private:
    ChatListView* list() const;
};
