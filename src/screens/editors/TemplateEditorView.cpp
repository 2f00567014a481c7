/*
 * Builds a form for one reply template and writes it to the store when confirmed. The optional
 * template decides the mode: with a value its fields are loaded for editing, without one the form
 * starts from defaults and yields an empty id. Edits live only in the input widgets; changed()
 * uses them to enable the save button, and save() gathers them through edited(), hands the result
 * over and dismisses the sheet. Cancelling dismisses it without a call to the store.
 */
#include "screens/editors/TemplateEditorView.h"

#include "widgets/FilledLineEdit.h"
#include "widgets/FilledTextEdit.h"
#include "screens/editors/SheetForm.h"
#include "store/AppStore.h"
#include "theme/GhostButtonStyle.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TemplateEditorView::TemplateEditorView(AppStore& store, std::optional<Template> templ, std::function<void()> dismiss,
                                       QWidget* parent)
    : QWidget(parent), m_store(store), m_template(std::move(templ)), m_dismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("templateEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    m_title = SheetForm::title(m_template ? QStringLiteral("Шаблон") : QStringLiteral("Новый шаблон"), 16, this);
    m_title->setObjectName(QStringLiteral("templateEditorTitle"));
    column->addWidget(m_title);

    m_titleInput = SheetForm::lineInput(QStringLiteral("Выдача"), this);
    m_titleInput->setObjectName(QStringLiteral("templateTitleInput"));
    m_hotkey = SheetForm::lineInput(QStringLiteral("1"), this);
    m_hotkey->setObjectName(QStringLiteral("templateHotkeyInput"));
    m_hotkey->setFixedWidth(60);
    m_category = SheetForm::lineInput(QStringLiteral("Основное"), this);
    m_category->setObjectName(QStringLiteral("templateCategoryInput"));
    // A new template starts with an empty title but a ready hotkey and category, so only the title
    // and the text still have to be filled in.
    m_titleInput->setText(m_template ? m_template->title : QString());
    m_hotkey->setText(m_template ? m_template->hotkey : QStringLiteral("1"));
    m_category->setText(m_template ? m_template->category : QStringLiteral("Основное"));
    auto* fields = new QHBoxLayout;
    fields->setSpacing(10);
    fields->addLayout(SheetForm::field(QStringLiteral("Название"), m_titleInput, this), 1);
    fields->addLayout(SheetForm::field(QStringLiteral("Горячая клавиша"), m_hotkey, this));
    fields->addLayout(SheetForm::field(QStringLiteral("Категория"), m_category, this), 1);
    column->addLayout(fields);

    m_text = SheetForm::textInput(100, this);
    m_text->setObjectName(QStringLiteral("templateTextInput"));
    m_text->showText(m_template ? m_template->text : QString());
    column->addLayout(SheetForm::field(QStringLiteral("Текст"), m_text, this));

    column->addWidget(
        SheetForm::help(QStringLiteral("Переменные: {order_id}, {lot}, {price}, {username}, {key}."), 10, this));

    m_cancel = new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Отмена"), QString(), this);
    // The shell finds a sheet's own close button by this name.
    m_cancel->setObjectName(QStringLiteral("sheetClose"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_dismiss(); });
    // The accent is read once, when the sheet is built.
    m_save = new StyledButton(PrimaryButtonStyle(ThemeColor::named(store.accountAccent())), QStringLiteral("Сохранить"),
                              QString(), this);
    m_save->setObjectName(QStringLiteral("templateSave"));
    connect(m_save, &QAbstractButton::clicked, this, &TemplateEditorView::save);
    column->addLayout(SheetForm::buttons(m_cancel, m_save));

    // Connected after the fields are filled and m_save exists, so loading a template does not run
    // changed() early. Enter in a one-line field saves, while the text box gets no such shortcut.
    for (FilledLineEdit* input : {m_titleInput, m_hotkey, m_category}) {
        connect(input, &QLineEdit::textChanged, this, &TemplateEditorView::changed);
        connect(input, &QLineEdit::returnPressed, this, &TemplateEditorView::save);
    }
    connect(m_text, &FilledTextEdit::textEdited, this, &TemplateEditorView::changed);
    // Sets the button's first state: disabled for a new template, whose title and text are empty.
    changed();
}

bool TemplateEditorView::canSave(const QString& title, const QString& text)
{
    // The hotkey and the category may be left empty; they take no part in the check.
    return !title.isEmpty() && !text.isEmpty();
}

Template TemplateEditorView::edited() const
{
    // Starts from a default Template and leaves m_template untouched. A field added to Template
    // must be copied here too, or editing would reset it to its default.
    Template result;
    result.id = m_template ? m_template->id : QString();
    result.title = m_titleInput->text();
    result.text = m_text->text();
    result.hotkey = m_hotkey->text();
    result.category = m_category->text();
    return result;
}

QSize TemplateEditorView::sizeHint() const
{
    // Fixes the width and leaves the height to the layout.
    return QSize(kWidth, QWidget::sizeHint().height());
}

void TemplateEditorView::changed()
{
    m_save->setEnabled(canSave(m_titleInput->text(), m_text->text()));
}

void TemplateEditorView::save()
{
    // The check is needed although the button is disabled for an incomplete form, because Enter in
    // a field calls this method directly.
    if (!canSave(m_titleInput->text(), m_text->text()))
        return;
    m_store.saveTemplate(edited());
    m_dismiss();
}
