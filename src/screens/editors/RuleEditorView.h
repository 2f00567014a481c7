#pragma once

#include "model/AppState.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppStore;
class FilledLineEdit;
class FilledTextEdit;
class SettingStepper;
class StyledButton;
class TextLabel;

// The sheet that creates or edits an auto-reply rule. It works on a private copy, loaded once
// from the rule it is given, and hands it to the store only on "Сохранить".
class RuleEditorView : public QWidget {
    Q_OBJECT

public:
    RuleEditorView(AppStore& store, std::optional<Rule> rule, std::function<void()> dismiss, QWidget* parent = nullptr);

    // What a new rule starts as: no id, on, empty phrases and reply, every message, 15 minutes.
    static Rule blankRule();
    // Phrases and reply must each keep a character once spaces and tabs are cut from their ends.
    static bool canSave(const Rule& draft);

    const Rule& draft() const { return m_draft; }
    TextLabel* title() const { return m_title; }
    StyledButton* enabledSwitch() const { return m_enabled; }
    FilledLineEdit* match() const { return m_match; }
    FilledTextEdit* reply() const { return m_reply; }
    StyledButton* onlyFirst() const { return m_onlyFirst; }
    SettingStepper* cooldown() const { return m_cooldown; }
    StyledButton* saveButton() const { return m_save; }
    StyledButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

    static constexpr int kWidth = 520;
    static constexpr qint64 kCooldownMax = 1440;
    static constexpr qint64 kCooldownStep = 5;

private:
    void changed();
    void save();

    AppStore& m_store;
    std::function<void()> m_dismiss;
    Rule m_draft;
    TextLabel* m_title;
    StyledButton* m_enabled;
    FilledLineEdit* m_match;
    FilledTextEdit* m_reply;
    StyledButton* m_onlyFirst;
    SettingStepper* m_cooldown;
    StyledButton* m_cancel;
    StyledButton* m_save;
};
