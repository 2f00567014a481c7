#pragma once

class LotsList;
class QAccessibleInterface;

// The lots table for screen readers. Its rows are painted, so the toolkit alone would see one
// picture: every card header has its "Поднять раздел" button and every lot row its parts (the
// switch as a check box with its state, the price, the two amount buttons and the row menu), each
// with a role, a name and its state, and each control with the action a click would do. The list
// around them is the painted lists' own (PaintedRowListAccessible).
namespace LotsListAccessible {

// The interface of a lot row or a card header, kept by the model's key, so it stays the same
// object while the rows around it change.
QAccessibleInterface* rowItem(LotsList* list, int row);
// The row such an interface stands for, or -1 for any other interface.
int rowOfItem(const LotsList* list, const QAccessibleInterface* item);

}  // namespace LotsListAccessible
