/*
 * Builds the form for one auto-reply rule and keeps m_draft in step with it. Each input writes its
 * own field of the draft and then calls changed(), which enables the save button by canSave().
 * save(), reached from the button or from Return in the phrases, hands the draft to the store and
 * then dismisses the sheet. Cancel only dismisses, so the edits are dropped with the draft.
 */
#include "screens/editors/RuleEditorView.h"

#include "widgets/FilledLineEdit.h"
#include "widgets/FilledTextEdit.h"
#include "widgets/SettingStepper.h"
#include "screens/editors/SheetForm.h"
#include "store/AppStore.h"
#include "theme/GhostButtonStyle.h"
#include "theme/PillToggleStyle.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// True when `text` keeps a character once spaces and tabs are cut from both ends; line breaks
// count as characters here.
bool filled(const QString& text)
{
    // One such character anywhere means the trimmed text is not empty, so no trimmed copy is
    // needed: " a " passes, while an empty string or a space and a tab fail.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != u' ' && c != u'\t'; });
}

}  // namespace

// `rule` is copied into the draft, or replaced by blankRule() when there is none; after that it
// only picks the title. `dismiss` must be callable, since it is invoked unchecked and an empty
// std::function throws.
RuleEditorView::RuleEditorView(AppStore& store, std::optional<Rule> rule, std::function<void()> dismiss,
                               QWidget* parent)
    : QWidget(parent), m_store(store), m_dismiss(std::move(dismiss)), m_draft(rule.value_or(blankRule()))
{
    setObjectName(QStringLiteral("ruleEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    m_title =
        SheetForm::title(rule ? QStringLiteral("Правило автоответчика") : QStringLiteral("Новое правило"), 16, this);
    m_title->setObjectName(QStringLiteral("ruleEditorTitle"));
    // The phrases come first in the sheet's children, so the sheet opens with the cursor in them.
    m_match = SheetForm::lineInput(QStringLiteral("например: цена|сколько стоит"), this);
    m_match->setObjectName(QStringLiteral("ruleMatchInput"));
    m_match->setText(m_draft.match);
    // textEdited reports only the user's typing, not setText(), so loading the draft does not run
    // this.
    connect(m_match, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.match = text;
        changed();
    });
    connect(m_match, &QLineEdit::returnPressed, this, &RuleEditorView::save);
    m_enabled = new StyledButton(PillToggleStyle(Palette::Role::green), QStringLiteral("Включено"), QString(), this);
    m_enabled->setObjectName(QStringLiteral("ruleEnabled"));
    m_enabled->setAccessibleName(m_enabled->text());
    // Set before `toggled` is connected: the other way round, a rule that is on would run
    // changed() while m_save does not exist yet. The switch for the first message below keeps the
    // same order.
    m_enabled->setChecked(m_draft.enabled);
    connect(m_enabled, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.enabled = on;
        changed();
    });
    auto* titleRow = new QHBoxLayout;
    // The stretch gives the title all the width the switch leaves; the title has no width of its
    // own to ask for (see SheetForm::title).
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_enabled);
    column->addLayout(titleRow);

    column->addLayout(SheetForm::field(QStringLiteral("Фразы покупателя (через |)"), m_match, this));

    m_reply = SheetForm::textInput(76, this);
    m_reply->setObjectName(QStringLiteral("ruleReplyInput"));
    m_reply->showText(m_draft.reply);
    connect(m_reply, &FilledTextEdit::textEdited, this, [this](const QString& text) {
        m_draft.reply = text;
        changed();
    });
    column->addLayout(SheetForm::field(QStringLiteral("Ответ"), m_reply, this));

    m_onlyFirst = new StyledButton(PillToggleStyle(Palette::Role::blue),
                                   QStringLiteral("Отвечать только на первое сообщение"), QString(), this);
    m_onlyFirst->setObjectName(QStringLiteral("ruleOnlyFirst"));
    m_onlyFirst->setAccessibleName(m_onlyFirst->text());
    m_onlyFirst->setChecked(m_draft.onlyFirst);
    connect(m_onlyFirst, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.onlyFirst = on;
        changed();
    });
    // The value is in minutes, from 0 to 1440 (a full day) with a step of 5.
    m_cooldown = new SettingStepper(
        QStringLiteral("Кулдаун"), 0, kCooldownMax, kCooldownStep,
        [](qint64 v) { return QStringLiteral("Кулдаун: ") + QString::number(v) + QStringLiteral(" мин"); }, this);
    m_cooldown->setObjectName(QStringLiteral("ruleCooldownStepper"));
    m_cooldown->setValue(m_draft.cooldownMin);
    connect(m_cooldown, &SettingStepper::valueRequested, this, [this](qint64 v) {
        m_draft.cooldownMin = v;
        // The requested value is put back into the stepper, so that it shows what the draft holds
        // and what will be saved.
        m_cooldown->setValue(v);
        changed();
    });
    auto* optionsRow = new QHBoxLayout;
    optionsRow->setSpacing(12);
    optionsRow->addWidget(m_onlyFirst);
    optionsRow->addStretch(1);
    optionsRow->addWidget(m_cooldown);
    column->addLayout(optionsRow);

    column->addWidget(SheetForm::help(QStringLiteral("Совпадение ищется по вхождению любой из фраз без учёта регистра. "
                                                     "Переменные: {username}, {order_id}, {lot}."),
                                      10, this));

    m_cancel = new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Отмена"), QString(), this);
    // The shell finds a sheet's own close button by this name.
    m_cancel->setObjectName(QStringLiteral("sheetClose"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_dismiss(); });
    // The accent is read once, when the sheet is made.
    m_save = new StyledButton(PrimaryButtonStyle(ThemeColor::named(store.accountAccent())), QStringLiteral("Сохранить"),
                              QString(), this);
    m_save->setObjectName(QStringLiteral("ruleSave"));
    connect(m_save, &QAbstractButton::clicked, this, &RuleEditorView::save);
    column->addLayout(SheetForm::buttons(m_cancel, m_save));
    // Tab walks the sheet top to bottom, the switch in the title line first.
    QWidget::setTabOrder(m_enabled, m_match);
    // Each call puts its second widget right after its first, so the pairs must stay in this order
    // to form one chain. They name the inner editor and the two stepper buttons, which take the
    // keyboard, rather than the widgets around them.
    QWidget::setTabOrder(m_match, m_reply->editor());
    QWidget::setTabOrder(m_reply->editor(), m_onlyFirst);
    QWidget::setTabOrder(m_onlyFirst, m_cooldown->minusButton());
    QWidget::setTabOrder(m_cooldown->minusButton(), m_cooldown->plusButton());
    QWidget::setTabOrder(m_cooldown->plusButton(), m_cancel);
    QWidget::setTabOrder(m_cancel, m_save);
    // Gives the save button its first state, so it has to come after m_save is made. A new rule
    // opens with the button disabled, as its phrases and reply are empty.
    changed();
}

Rule RuleEditorView::blankRule()
{
    Rule rule;
    rule.id = QString();
    rule.enabled = true;
    rule.match = QString();
    rule.reply = QString();
    rule.onlyFirst = false;
    rule.cooldownMin = 15;
    return rule;
}

// Only the two texts can hold a rule back; the switches and the cooldown are valid at any value
// the form offers.
bool RuleEditorView::canSave(const Rule& draft)
{
    return filled(draft.match) && filled(draft.reply);
}

// The width stays at 520 whatever the texts ask for; only the height follows the layout.
QSize RuleEditorView::sizeHint() const
{
    return QSize(kWidth, QWidget::sizeHint().height());
}

void RuleEditorView::changed()
{
    m_save->setEnabled(canSave(m_draft));
}

void RuleEditorView::save()
{
    // Return in the phrases field comes here directly, whatever the state of the save button, so
    // the check is repeated.
    if (!canSave(m_draft))
        return;
    m_store.saveRule(m_draft);
    // Kept last: no member is touched after it, so the callback is free to close the sheet.
    m_dismiss();
}
