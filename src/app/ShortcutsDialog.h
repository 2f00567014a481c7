#pragma once

#include <QDialog>

class QTreeWidget;

// "Справка → Сочетания клавиш": every key the program answers, grouped by where it works, as a
// list a keyboard and a screen reader can walk.
class ShortcutsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ShortcutsDialog(QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }

    struct Entry {
        QString keys;
        QString action;
    };
    struct Group {
        QString title;
        QList<Entry> entries;
    };
    static QList<Group> groups();

private:
    QTreeWidget* m_list;
};
