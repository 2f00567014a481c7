/*
 * Walks the accessibility tree under a widget depth first and hands each visible node, with its
 * path from the top, to a callback. The listing, the search for unnamed controls and the lookup by
 * role and name all rest on this one walk. A budget shared by the whole recursion limits the
 * number of nodes visited.
 */
#include "AccessibleTree.h"

#include <QWidget>

#include <functional>

namespace AccessibleTree {

namespace {

// Hexadecimal, as Qt's headers write the role values: QAccessible::Button gives "2b".
QString roleName(QAccessible::Role role)
{
    return QString::number(int(role), 16);
}

void visit(QAccessibleInterface* node, const QString& path, int& budget,
           const std::function<void(QAccessibleInterface*, const QString&)>& each)
{
    if (node == nullptr || !node->isValid() || budget <= 0)
        return;
    // Leaves out the whole subtree, so visible children of an invisible node are not reported
    // either.
    if (node->state().invisible)
        return;
    // Held by reference, so siblings and children draw on the same count.
    --budget;
    const QString here = path + QStringLiteral(" / ") + roleName(node->role()) + u':' + node->text(QAccessible::Name);
    each(node, here);
    const int count = node->childCount();
    for (int i = 0; i < count && budget > 0; ++i)
        visit(node->child(i), here, budget, each);
}

}  // namespace

QList<Node> walk(QWidget* root, int limit)
{
    QList<Node> nodes;
    int budget = limit;
    visit(QAccessible::queryAccessibleInterface(root), QString(), budget,
          [&](QAccessibleInterface* node, const QString& path) {
              nodes.append({node->role(), node->text(QAccessible::Name), node->state(), path});
          });
    return nodes;
}

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Heading:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Link: return true;
    default: return false;
    }
}

QStringList unnamedControls(QWidget* root)
{
    QStringList paths;
    for (const Node& node : walk(root))
        if (isControl(node.role) && node.name.trimmed().isEmpty())
            paths.append(node.path);
    return paths;
}

QAccessibleInterface* find(QWidget* root, QAccessible::Role role, const QString& text)
{
    QAccessibleInterface* found = nullptr;
    int budget = 4000;
    visit(QAccessible::queryAccessibleInterface(root), QString(), budget,
          [&](QAccessibleInterface* node, const QString&) {
              // The walk goes on after a match, and the null check keeps the first one. Empty text
              // matches any name.
              if (found == nullptr && node->role() == role && node->text(QAccessible::Name).contains(text))
                  found = node;
          });
    return found;
}

}  // namespace AccessibleTree
