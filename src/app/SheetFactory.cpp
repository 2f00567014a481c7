/*
 * Builds the widget for each kind of sheet. The order view gets just the store, while the two
 * editors also get the item being edited and a callback for closing.
 */
#include "app/SheetFactory.h"

#include "app/PlaceholderSheet.h"
#include "app/SheetHost.h"
#include "screens/orders/OrderDetailView.h"
#include "screens/editors/RuleEditorView.h"
#include "screens/editors/TemplateEditorView.h"
#include "store/AppStore.h"

QWidget* SheetFactory::create(SheetKind kind, AppStore& store, QWidget* parent)
{
    switch (kind) {
    case SheetKind::OrderDetail:
        return new OrderDetailView(store, parent);
    case SheetKind::RuleEditor:
        // The callback holds the store by reference, so the store must outlive the sheet. It asks
        // for closing through the store and does not delete the widget itself.
        return new RuleEditorView(
            store, store.editingRule(), [&store] { SheetHost::closeSheet(store, SheetKind::RuleEditor); }, parent);
    case SheetKind::TemplateEditor:
        return new TemplateEditorView(
            store, store.editingTemplate(), [&store] { SheetHost::closeSheet(store, SheetKind::TemplateEditor); },
            parent);
    }
    return new PlaceholderSheet(kind, store, parent);
}
