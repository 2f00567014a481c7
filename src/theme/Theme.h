#pragma once

class QApplication;
class QPalette;

// Application-wide look: the embedded fonts, the Fusion style and a QPalette built from Palette,
// so the toolkit's own widgets (text fields, menus, tooltips, scroll bars) match the painted ones.
namespace Theme {

// Loads the fonts, sets the style and the base font, and keeps the application palette in step
// with Palette::changed() from now on.
void install(QApplication& app);

// The toolkit palette for the current appearance and accent.
QPalette toolkitPalette();

} // namespace Theme
