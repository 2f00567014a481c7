/*
 * Binds the auto-reply settings in the store to a column of controls. User input travels one way:
 * a widget signal runs a small edit on the Settings held by the store. Stored values come back the
 * other way through refresh(), which copies them into the widgets. Nothing here listens to the
 * store, so a change made elsewhere shows up after the next refresh() call. The rules themselves
 * are edited in the rule editor; this card counts them and can open a blank one.
 */
#include "screens/automation/AutoReplyCard.h"

#include "widgets/FilledLineEdit.h"
#include "widgets/FilledTextEdit.h"
#include "screens/editors/RuleEditorView.h"
#include "widgets/SettingStepper.h"
#include "screens/automation/SettingsBlock.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/PillToggleStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

AutoReplyCard::AutoReplyCard(AppStore& store, QWidget* parent)
    : AutomationCard(QStringLiteral("wand.and.stars"), QStringLiteral("Автоответчик"),
                     QStringLiteral("Отвечает на частые вопросы покупателей"), Palette::Role::blue, parent),
      m_store(store)
{
    setObjectName(QStringLiteral("autoReplyCard"));
    // The base constructor has already built the switch, so it can be renamed here to tell this
    // card's switch from those of other cards.
    toggle()->setObjectName(QStringLiteral("autoReplySwitch"));
    // The switch reports clicks and not setChecked(), so setOn() in refresh() does not write the
    // flag back to the store.
    connect(this, &AutomationCard::toggleRequested, this,
            [this](bool on) { m_store.editSettings([on](Settings& s) { s.autoresponder.enabled = on; }); });

    auto* block = new SettingsBlock(this);
    // The formatter adds the unit for display, so 15 reads "15 мин", while the setting stays a
    // plain number of minutes.
    m_cooldown = new SettingStepper(
        QStringLiteral("Кулдаун на диалог"), 0, 240, 5,
        [](qint64 v) { return QString::number(v) + QStringLiteral(" мин"); }, block);
    m_cooldown->setObjectName(QStringLiteral("autoReplyCooldown"));
    connect(m_cooldown, &SettingStepper::valueRequested, this,
            [this](qint64 v) { m_store.editSettings([v](Settings& s) { s.autoresponder.cooldownMin = v; }); });
    block->addRow(QStringLiteral("Кулдаун на диалог"), m_cooldown);

    m_greeting = new StyledButton(PillToggleStyle(Palette::Role::blue), QString(), QString(), block);
    m_greeting->setObjectName(QStringLiteral("autoReplyGreeting"));
    m_greeting->setAccessibleName(QStringLiteral("Приветствие на первое сообщение"));
    connect(m_greeting, &QAbstractButton::clicked, this,
            [this](bool on) { m_store.editSettings([on](Settings& s) { s.autoresponder.firstMessage = on; }); });
    block->addRow(QStringLiteral("Приветствие на первое сообщение"), m_greeting);

    m_from = FilledLineEdit::hourField(QStringLiteral("10:00"), QStringLiteral("Часы работы: с"), block);
    m_from->setObjectName(QStringLiteral("autoReplyFrom"));
    // textEdited fires on the user's edits and not on setText(). The text is stored as it stands
    // after each edit, with no parsing here, so code reading workingFrom or workingTo can meet a
    // half-typed hour such as "1".
    connect(m_from, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_store.editSettings([text](Settings& s) { s.autoresponder.workingFrom = text; });
    });
    m_to = FilledLineEdit::hourField(QStringLiteral("23:00"), QStringLiteral("Часы работы: до"), block);
    m_to->setObjectName(QStringLiteral("autoReplyTo"));
    connect(m_to, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_store.editSettings([text](Settings& s) { s.autoresponder.workingTo = text; });
    });
    // A settings row takes one widget, so both hour fields and the dash are wrapped in a
    // container. Its margins are zero because a layout's default margins would push the fields out
    // of line with the other rows.
    auto* hours = new QWidget(block);
    auto* hoursRow = new QHBoxLayout(hours);
    hoursRow->setContentsMargins(0, 0, 0, 0);
    hoursRow->setSpacing(5);
    hoursRow->addWidget(m_from);
    hoursRow->addWidget(new TextLabel(QStringLiteral("—"), Fonts::text(10.5), Palette::Role::textMuted, hours));
    hoursRow->addWidget(m_to);
    block->addRow(QStringLiteral("Часы работы"), hours);
    body()->addWidget(block);

    // What the greeting says; placeholders such as {username} are filled in.
    m_greetingText = addTextSetting(QStringLiteral("autoReplyGreetingText"), QStringLiteral("Текст приветствия"),
                                    QStringLiteral("Текст приветствия, например: Здравствуйте, {username}!"), 3,
                                    [this](const QString& text) {
                                        m_store.editSettings([text](Settings& s) { s.autoresponder.greeting = text; });
                                    });

    m_rules = new TextLabel(QString(), Fonts::text(9.5), Palette::Role::textMuted, this);
    m_rules->setObjectName(QStringLiteral("autoReplyRuleCount"));
    m_addRule = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QStringLiteral("Добавить правило"),
                                 QStringLiteral("plus"), this);
    m_addRule->setObjectName(QStringLiteral("autoReplyAddRule"));
    m_addRule->setAccessibleName(m_addRule->text());
    // Opens the editor on a blank rule; nothing is added to the rule list by the click itself.
    connect(m_addRule, &QAbstractButton::clicked, this,
            [this] { m_store.openRuleEditor(RuleEditorView::blankRule()); });
    auto* footer = new QHBoxLayout;
    footer->addWidget(m_rules);
    footer->addStretch(1);
    footer->addWidget(m_addRule);
    body()->addLayout(footer);
    // Takes up spare height, so the controls stay at the top if the card is made taller than its
    // content.
    body()->addStretch(1);
    refresh();
}

// Runs at the end of the constructor too, so it must come after the creation of all the widgets it
// fills in.
void AutoReplyCard::refresh()
{
    const AppState& state = m_store.state();
    const AutoResponder& responder = state.settings.autoresponder;
    setOn(responder.enabled);
    m_cooldown->setValue(responder.cooldownMin);
    m_greeting->setChecked(responder.firstMessage);
    m_greetingText->showText(responder.greeting);
    m_from->showText(responder.workingFrom);
    m_to->showText(responder.workingTo);
    // Counts switched-on rules against the whole list: two enabled out of three gives "Правил: 2
    // из 3", and an empty list gives "Правил: 0 из 0".
    const auto enabled =
        std::count_if(state.rules.cbegin(), state.rules.cend(), [](const Rule& rule) { return rule.enabled; });
    m_rules->setText(QStringLiteral("Правил: ") + QString::number(enabled) + QStringLiteral(" из ") +
                     QString::number(state.rules.size()));
}
