#include "app/SheetFactory.h"

#include "app/PlaceholderSheet.h"
#include "screens/OrderDetailView.h"
#include "store/AppStore.h"

QWidget* SheetFactory::create(SheetKind kind, AppStore& store, QWidget* parent)
{
    switch (kind) {
    case SheetKind::OrderDetail:
        return new OrderDetailView(store, parent);
    case SheetKind::RuleEditor:
        break;
    case SheetKind::TemplateEditor:
        break;
    }
    return new PlaceholderSheet(kind, store, parent);
}
