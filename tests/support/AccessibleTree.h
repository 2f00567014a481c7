#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

// A walk over what a screen reader sees under a widget, for checking that every control there
// has a name (and a role and state to go with it).
namespace AccessibleTree {

struct Node {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
    QString path;  // role names and names from the top, for failure messages
};

// Every visible node under `root` (the root included), depth first, at most `limit` of them.
QList<Node> walk(QWidget* root, int limit = 4000);
// The nodes a user acts on or reads as an item: buttons, check boxes, text fields, lists, their
// items, headings, menus.
bool isControl(QAccessible::Role role);
// Paths of the controls that have no name.
QStringList unnamedControls(QWidget* root);
// The first node with this role whose name contains `text`.
QAccessibleInterface* find(QWidget* root, QAccessible::Role role, const QString& text);

}  // namespace AccessibleTree
