#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The lots table for screen readers. Its rows are painted, so the toolkit alone would see one
// picture: this exposes the overview block, then every card header with its "Поднять раздел"
// button and every lot row with its parts (the switch as a check box with its state, the price,
// the two amount buttons and the row menu), each with a role, a name and its state, and each
// control with the action a click would do. The factory is installed when the program starts, before
// any list exists (AccessibleFactories).
namespace LotsListAccessible {

QAccessibleInterface* factory(const QString& className, QObject* object);

}  // namespace LotsListAccessible
