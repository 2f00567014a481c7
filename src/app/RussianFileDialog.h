#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The file dialogs of the program. The toolkit's own dialog writes the files' dates and sizes in
// the machine's locale, which may be English or "C" under a Russian interface; here they are
// written in Russian like everything else in the window. A desktop's native dialog keeps its own.
namespace RussianFileDialog {

// Asks where to save; an empty text when the user cancels.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter);
// Asks which existing file to open; an empty text when the user cancels.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

// Gives `dialog` the Russian dates and sizes (used by both questions, and by tests).
void applyTo(QFileDialog& dialog);

}  // namespace RussianFileDialog
