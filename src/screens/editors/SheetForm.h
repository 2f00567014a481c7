#pragma once

#include <QString>

class FilledLineEdit;
class FilledTextEdit;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class StyledButton;
class TextLabel;

// The parts the editor sheets share, so the three look alike: a caption over its input, the
// inputs themselves, the muted help line and the button row.
namespace SheetForm {

// Caption (semibold 10, muted) 5 points above `input`; the input takes the caption as its name.
QVBoxLayout* field(const QString& caption, QWidget* input, QWidget* parent);
// A one-line input: 12 points, inner margin 8, on `fill` with an outline.
FilledLineEdit* lineInput(const QString& placeholder, QWidget* parent);
// A multi-line editor of a fixed height on the same background, inner margin 6.
FilledTextEdit* textInput(int height, QWidget* parent);
TextLabel* title(const QString& text, qreal size, QWidget* parent);
TextLabel* help(const QString& text, qreal size, QWidget* parent);
// Flexible space, then the cancel and the confirm buttons; Ctrl+Return in the sheet that holds
// them (the buttons' parent) presses the confirm button.
QHBoxLayout* buttons(StyledButton* cancel, StyledButton* confirm);

}  // namespace SheetForm
