#pragma once

class AppStore;
class QWidget;

enum class SheetKind { OrderDetail, RuleEditor, TemplateEditor };

// The widget shown inside the sheet for each kind. Each sheet reads what it shows from the store
// (the order in showOrder, the rule in editingRule, the template in editingTemplate) and closes
// itself through the store (SheetHost::closeSheet). The host draws the sheet's rounded frame and
// background and sizes it from the widget's sizeHint(), so a sheet paints no background of its own.
// This is the one place that knows which widget that is.
namespace SheetFactory {

QWidget* create(SheetKind kind, AppStore& store, QWidget* parent);

} // namespace SheetFactory
