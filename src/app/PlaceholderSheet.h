#pragma once

#include "app/SheetFactory.h"

#include <QWidget>

class AppStore;

// Stands in for a sheet that is not built yet: its title and a close button that clears the
// store's property, as the real sheet's own close button will.
class PlaceholderSheet : public QWidget {
    Q_OBJECT

public:
    PlaceholderSheet(SheetKind kind, AppStore& store, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(520, 320); }

    static QString titleFor(SheetKind kind, const AppStore& store);
};
