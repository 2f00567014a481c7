/*
 * Builds the captions, inputs and rows of an editor sheet, setting fonts, spacing and accessible
 * names in one place. The functions keep no state: widgets are made under the parent the caller
 * passes, and field() and buttons() return layouts that arrange widgets made beforehand.
 */
#include "screens/editors/SheetForm.h"

#include "widgets/ConfirmKeys.h"
#include "widgets/FilledLineEdit.h"
#include "widgets/FilledTextEdit.h"
#include "theme/Fonts.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace SheetForm {

QVBoxLayout* field(const QString& caption, QWidget* input, QWidget* parent)
{
    // Made without a parent, so the caller must add it to a layout of the sheet, which then owns
    // it.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    auto* label = new TextLabel(caption, Fonts::text(10, QFont::DemiBold), Palette::Role::textMuted, parent);
    label->setBuddy(input);
    column->addWidget(label);
    column->addWidget(input);
    // A FilledTextEdit wraps the editor that is typed in, so the caption has to name that inner
    // editor for a screen reader to announce it.
    if (auto* text = qobject_cast<FilledTextEdit*>(input))
        text->editor()->setAccessibleName(caption);
    else
        input->setAccessibleName(caption);
    return column;
}

FilledLineEdit* lineInput(const QString& placeholder, QWidget* parent)
{
    auto* input = new FilledLineEdit(Fonts::text(12), 8, 8, true, parent);
    input->setPlaceholderText(placeholder);
    return input;
}

FilledTextEdit* textInput(int height, QWidget* parent)
{
    auto* input = new FilledTextEdit(Fonts::text(12), 6, 8, parent);
    input->setFixedEditorHeight(height);
    return input;
}

TextLabel* title(const QString& text, qreal size, QWidget* parent)
{
    auto* label = new TextLabel(text, Fonts::text(size, QFont::Bold), Palette::Role::text, parent);
    label->setElide(Qt::ElideRight);
    // Ignoring the label's own width lets a long title shrink and end in an ellipsis instead of
    // widening the sheet.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

TextLabel* help(const QString& text, qreal size, QWidget* parent)
{
    auto* label = new TextLabel(text, Fonts::text(size), Palette::Role::textMuted, parent);
    label->setWordWrap(true);
    return label;
}

QHBoxLayout* buttons(StyledButton* cancel, StyledButton* confirm)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(confirm);
    // The names are copied once, so both buttons need their texts before this call, and a later
    // change of text must set the name again.
    cancel->setAccessibleName(cancel->text());
    confirm->setAccessibleName(confirm->text());
    // The buttons belong to the sheet, which they are made in; Ctrl+Return anywhere in it confirms.
    if (QWidget* sheet = confirm->parentWidget())
        ConfirmKeys::attach(sheet, confirm);
    return row;
}

}  // namespace SheetForm
