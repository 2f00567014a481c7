#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What screen readers learn about the painted components: the mini switch is a check box with its
// on/off state and a toggle action, a statistic card is a text with its title, value and hint, a
// badge is a text. The factory is installed when the program starts, before any component exists
// (AccessibleFactories): one asked for later would find the toolkit's plain interface cached.
namespace ThemeAccessibility {

QAccessibleInterface* factory(const QString& className, QObject* object);

}  // namespace ThemeAccessibility
