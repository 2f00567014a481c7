#pragma once

#include "store/StoreTypes.h"

class AppStore;
class QWidget;

// The screen shown for each section. This is the one place that maps a section to its widget;
// a new screen is one line here. The root view builds a fresh screen each time the section changes.
namespace ScreenFactory {

QWidget* create(AppSection section, AppStore& store, QWidget* parent);

// The screen's title, shown by the placeholder of a section whose screen is not built yet.
QString title(AppSection section);

} // namespace ScreenFactory
