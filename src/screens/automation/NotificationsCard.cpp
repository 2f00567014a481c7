#include "screens/automation/NotificationsCard.h"

#include "screens/automation/PendingSecret.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/PillToggleStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "widgets/FilledLineEdit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A caption over its field, 4 points apart.
QVBoxLayout* captioned(const QString& text, FilledLineEdit* field, QWidget* parent)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* label = new TextLabel(text, Fonts::text(9), Palette::Role::textMuted, parent);
    label->setBuddy(field);
    column->addWidget(label);
    column->addWidget(field);
    field->setAccessibleName(text);
    return column;
}

}  // namespace

NotificationsCard::NotificationsCard(AppStore& store, QWidget* parent)
    : AutomationCard(QStringLiteral("bell.badge.fill"), QStringLiteral("Уведомления"),
                     QStringLiteral("Заказы и сообщения в Telegram, команды с телефона"), Palette::Role::blue, parent),
      m_store(store)
{
    setObjectName(QStringLiteral("notificationsCard"));
    toggle()->setObjectName(QStringLiteral("notificationsSwitch"));
    connect(this, &AutomationCard::toggleRequested, this,
            [this](bool on) { m_store.editSettings([on](Settings& s) { s.notifications = on; }); });

    m_token = new FilledLineEdit(Fonts::mono(10), 6, 6, true, this);
    m_token->setObjectName(QStringLiteral("telegramBotToken"));
    m_token->setEchoMode(QLineEdit::Password);
    body()->addLayout(captioned(QStringLiteral("Telegram bot token"), m_token, this));
    m_typedToken = new PendingSecret(
        m_token, [&store](const QString& token) { store.setBotToken(token); }, this);

    m_chatId = new FilledLineEdit(Fonts::mono(10), 6, 6, true, this);
    m_chatId->setObjectName(QStringLiteral("telegramChatId"));
    body()->addLayout(captioned(QStringLiteral("Telegram chat_id"), m_chatId, this));
    // The chat id is kept in the channel field the state has always used for it.
    connect(m_chatId, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_store.editSettings([text](Settings& s) { s.notifications_channel.discord = text; });
    });

    m_sound = new StyledButton(PillToggleStyle(Palette::Role::blue), QString(), QString(), this);
    m_sound->setObjectName(QStringLiteral("notificationsSound"));
    m_sound->setAccessibleName(QStringLiteral("Звук нового сообщения"));
    connect(m_sound, &QAbstractButton::clicked, this,
            [this](bool on) { m_store.editSettings([on](Settings& s) { s.sound = on; }); });
    auto* soundRow = new QHBoxLayout;
    auto* soundLabel =
        new TextLabel(QStringLiteral("Звук нового сообщения"), Fonts::text(10.5), Palette::Role::textSecondary, this);
    soundLabel->setBuddy(m_sound);
    soundRow->addWidget(soundLabel);
    soundRow->addStretch(1);
    soundRow->addWidget(m_sound);
    body()->addLayout(soundRow);

    m_test = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QStringLiteral("Отправить тест"), QString(),
                              this);
    m_test->setObjectName(QStringLiteral("notificationsTest"));
    m_test->setAccessibleName(QStringLiteral("Отправить тестовое сообщение в Telegram"));
    // A token typed and not yet left is the one the test is for.
    connect(m_test, &QAbstractButton::clicked, this, [this] {
        m_typedToken->save();
        m_store.sendTelegramTest();
    });
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(m_test);
    testRow->addStretch(1);
    body()->addLayout(testRow);

    // What the test, or sending that keeps failing, came to.
    m_status = new TextLabel(QString(), Fonts::text(9.5), Palette::Role::textMuted, this);
    m_status->setObjectName(QStringLiteral("telegramStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->hide();
    body()->addWidget(m_status);
    connect(&m_store, &AppStore::telegramStatusChanged, this, &NotificationsCard::showStatus);
    body()->addStretch(1);

    // The token comes from the credential store (moving one an older state file still carries).
    m_typedToken->fill(m_store.botToken());
    refresh();
    showStatus();
}

void NotificationsCard::showStatus()
{
    const TelegramStatus& status = m_store.telegramStatus();
    m_status->setText(status.text);
    m_status->setAccessibleName(status.text);
    m_status->setTint(status.pending ? Palette::Role::textMuted
                      : status.ok    ? Palette::Role::green
                                     : Palette::Role::red);
    m_status->setVisible(!status.text.isEmpty());
}

void NotificationsCard::refresh()
{
    const Settings& settings = m_store.state().settings;
    setOn(settings.notifications);
    m_chatId->showText(settings.notifications_channel.discord);
    m_sound->setChecked(settings.sound);
}
