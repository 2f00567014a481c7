#pragma once

#include "model/AppState.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppStore;
class FilledLineEdit;
class FilledTextEdit;
class StyledButton;
class TextLabel;

// The sheet that creates or edits a reply template: title, hotkey, category and text, loaded
// once from the template it is given and handed to the store only on "Сохранить".
class TemplateEditorView : public QWidget {
    Q_OBJECT

public:
    TemplateEditorView(AppStore& store, std::optional<Template> templ, std::function<void()> dismiss,
                       QWidget* parent = nullptr);

    // Title and text must not be empty; whitespace is not trimmed, so one space is a title.
    static bool canSave(const QString& title, const QString& text);
    // The template "Сохранить" hands to the store: the edited one's id, or none for a new one.
    Template edited() const;

    TextLabel* title() const { return m_title; }
    FilledLineEdit* titleInput() const { return m_titleInput; }
    FilledLineEdit* hotkey() const { return m_hotkey; }
    FilledLineEdit* category() const { return m_category; }
    FilledTextEdit* text() const { return m_text; }
    StyledButton* saveButton() const { return m_save; }
    StyledButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

    static constexpr int kWidth = 520;

private:
    void changed();
    void save();

    AppStore& m_store;
    std::optional<Template> m_template;
    std::function<void()> m_dismiss;
    TextLabel* m_title;
    FilledLineEdit* m_titleInput;
    FilledLineEdit* m_hotkey;
    FilledLineEdit* m_category;
    FilledTextEdit* m_text;
    StyledButton* m_cancel;
    StyledButton* m_save;
};
