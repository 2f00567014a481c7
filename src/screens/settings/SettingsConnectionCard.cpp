/*
 * Lets the seller enter a key, connect or leave live mode, and follow what the connection is
 * doing. The buttons only call the store; its signals for mode, health, login and state lead back
 * to refresh(), which derives the texts, button states and status line from the store. The stored
 * key is looked up asynchronously, once to fill an empty field when the card is shown and once to
 * warn when a live connection's key was not kept. Both lookups check the situation again when the
 * answer arrives.
 */
#include "screens/settings/SettingsConnectionCard.h"

#include "common/Clock.h"
#include "screens/settings/SettingsSpinner.h"
#include "screens/settings/SettingsTextField.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/IconButtonStyle.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// The polling intervals are plain words in this text, so a change to the real rhythm has to be
// copied here by hand.
const QString kLiveText = QStringLiteral(
    "Живой режим: чаты, лоты и сделки читаются с FunPay. Отправка сообщений, поднятие лотов и правка цен уходят "
    "на сайт. Опрос чата — раз в 5 секунд, а когда окно свёрнуто или вас нет 10 минут — раз в 30 секунд.");
const QString kDemoText = QStringLiteral(
    "Демо-режим: действия локальны. Вставьте golden_key, чтобы подключить реальный аккаунт — чаты, лоты и сделки "
    "подтянутся с FunPay.");
// The data of an earlier session, at a start that has not connected: it is not the demo's, and
// nothing of it reaches the marketplace until the seller connects.
const QString kOfflineText = QStringLiteral(
    "Не подключено: показаны данные прошлого сеанса, изменения остаются здесь. Вставьте golden_key и подключитесь, "
    "чтобы снова работать с FunPay.");

}  // namespace

SettingsConnectionCard::SettingsConnectionCard(AppStore& store, QWidget* parent)
    : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("settingsConnection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new TextLabel(QStringLiteral("Подключение к FunPay"), Fonts::text(13, QFont::DemiBold)));

    // The origin is read once, at construction; refresh() does not update this hint.
    m_hint = new TextLabel(keyHint(store.marketplaceOrigin()), Fonts::text(10), Palette::Role::textMuted);
    m_hint->setObjectName(QStringLiteral("settingsKeyHint"));
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);

    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(6);
    m_key = new SettingsTextField(Fonts::mono(10.5), 7, 7);
    m_key->setObjectName(QStringLiteral("settingsKeyField"));
    m_key->setAccessibleName(QStringLiteral("golden_key"));
    m_key->setPlaceholderText(QStringLiteral("golden_key"));
    m_key->setEchoMode(QLineEdit::Password);
    m_revealButton = new StyledButton(IconButtonStyle(false, Palette::Role::textSecondary), {}, QStringLiteral("eye"));
    m_revealButton->setObjectName(QStringLiteral("settingsRevealKey"));
    connect(m_revealButton, &QAbstractButton::clicked, this, [this] { setRevealKey(!m_reveal); });
    m_paste =
        new StyledButton(IconButtonStyle(false, Palette::Role::textSecondary), {}, QStringLiteral("doc.on.clipboard"));
    m_paste->setObjectName(QStringLiteral("settingsPasteKey"));
    m_paste->setToolTip(QStringLiteral("Вставить из буфера обмена"));
    m_paste->setAccessibleName(m_paste->toolTip());
    connect(m_paste, &QAbstractButton::clicked, this, &SettingsConnectionCard::pasteKey);
    keyRow->addWidget(m_key, 1);
    keyRow->addWidget(m_revealButton);
    keyRow->addWidget(m_paste);
    column->addLayout(keyRow);

    m_modeText = new TextLabel({}, Fonts::text(9), Palette::Role::textMuted);
    m_modeText->setObjectName(QStringLiteral("settingsModeText"));
    m_modeText->setWordWrap(true);
    column->addWidget(m_modeText);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_connect = new StyledButton(PrimaryButtonStyle(ThemeColor::accent(), true), {});
    m_connect->setObjectName(QStringLiteral("settingsConnect"));
    // The key goes to the store exactly as typed: cleaning it is the sign-in's job.
    connect(m_connect, &QAbstractButton::clicked, this, [this] { m_store.connectLive(m_key->text()); });
    // Return in the field goes through the button, so it follows the same path as a click and does
    // nothing while refresh() keeps the button disabled during connecting.
    connect(m_key, &QLineEdit::returnPressed, this, [this] {
        if (m_connect->isEnabled())
            m_connect->click();
    });
    m_spinner = new SettingsSpinner;
    m_spinner->setObjectName(QStringLiteral("settingsSpinner"));
    m_disconnect = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QStringLiteral("Выйти в демо"));
    m_disconnect->setObjectName(QStringLiteral("settingsDisconnect"));
    m_disconnect->setAccessibleName(m_disconnect->text());
    connect(m_disconnect, &QAbstractButton::clicked, this, [this] { m_store.disconnectLive(); });
    m_status = new TextLabel({}, Fonts::text(10.5));
    m_status->setObjectName(QStringLiteral("settingsStatus"));
    // Lets the status take the width the buttons leave over, which gives a long message room
    // before it wraps or is cut.
    m_status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    actions->addWidget(m_connect, 0, Qt::AlignVCenter);
    actions->addWidget(m_spinner, 0, Qt::AlignVCenter);
    actions->addWidget(m_disconnect, 0, Qt::AlignVCenter);
    actions->addWidget(m_status, 1, Qt::AlignVCenter);
    actions->addStretch(0);  // keeps the buttons at the leading edge while no status shows
    column->addLayout(actions);

    m_notStored = new TextLabel(QStringLiteral("Ключ не сохранён: системное хранилище паролей недоступно. После "
                                               "перезапуска его придётся вставить снова."),
                                Fonts::text(9.5), Palette::Role::amber);
    m_notStored->setObjectName(QStringLiteral("settingsKeyNotStored"));
    m_notStored->setWordWrap(true);
    m_notStored->hide();
    column->addWidget(m_notStored);

    // A health change can set or clear the retry time, and refresh() starts or stops the
    // one-second tick accordingly.
    connect(&store, &AppStore::liveHealthChanged, this, &SettingsConnectionCard::refresh);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &SettingsConnectionCard::refresh);
    // Only a mode change, besides construction, can alter whether the missing-key warning applies,
    // so the key lookup is repeated here and not on every refresh().
    connect(&store, &AppStore::liveModeChanged, this, [this] {
        refresh();
        checkKeyKept();
    });
    connect(&store, &AppStore::loginStateChanged, this, &SettingsConnectionCard::refresh);
    // Whose data is on show (the demo's, or an earlier session's) is part of what the card says.
    connect(&store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts.testFlag(StatePart::Mode))
            refresh();
    });
    // Also gives the reveal button its first symbol, tooltip and accessible name, which the
    // constructor leaves unset.
    setRevealKey(false);
    refresh();
    checkKeyKept();
}

QString SettingsConnectionCard::keyHint(const QString& origin)
{
    return QStringLiteral("Ключ берётся из cookie ") + origin +
           QStringLiteral(" (DevTools → Application → Cookies → golden_key). Хранится в системном хранилище паролей.");
}

// Returns the text as typed, even while the field shows it masked.
QString SettingsConnectionCard::goldenKey() const
{
    return m_key->text();
}

// Echo mode, symbol, tooltip and accessible name change together. The symbol and tooltip describe
// what the next click does: with the key visible they offer to hide it.
void SettingsConnectionCard::setRevealKey(bool reveal)
{
    m_reveal = reveal;
    m_key->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
    m_revealButton->setSymbol(reveal ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_revealButton->setToolTip(reveal ? QStringLiteral("Скрыть ключ") : QStringLiteral("Показать ключ"));
    m_revealButton->setAccessibleName(m_revealButton->toolTip());
}

// Replaces the whole field rather than inserting at the cursor. A clipboard may claim to have text
// and still yield an empty string; that case is left out too, so a key already typed is not wiped.
void SettingsConnectionCard::pasteKey()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText())
        return;
    const QString text = mime->text();
    if (text.isEmpty())
        return;
    m_key->setText(text);
}

// Runs at every show, not just the first, so a field that was left empty is filled again when the
// card comes back.
void SettingsConnectionCard::showEvent(QShowEvent* event)
{
    Card::showEvent(event);
    prefill();
}

// The field is tested twice: here, to skip the lookup when there is already text, and again in the
// callback, because the user can type while the lookup is running. With the card as context, the
// callback is dropped if the card is destroyed first.
void SettingsConnectionCard::prefill()
{
    if (!m_key->text().isEmpty())
        return;
    QCoro::connect(m_store.storedKey(), this, [this](const std::optional<QString>& stored) {
        // A key the user began typing meanwhile is theirs; the stored one never replaces it.
        if (stored && m_key->text().isEmpty())
            m_key->setText(*stored);
    });
}

// Shows the warning only for a live connection whose key cannot be read back. Outside live mode it
// is hidden at once, without a lookup.
void SettingsConnectionCard::checkKeyKept()
{
    if (!m_store.liveMode().isLive()) {
        m_notStored->hide();
        return;
    }
    // Connecting works without a credential store, but the seller should know the key is gone
    // at the next start.
    QCoro::connect(m_store.storedKey(), this, [this](const std::optional<QString>& stored) {
        // Live mode is tested again because the connection may have ended during the lookup; a
        // late answer would otherwise bring the warning back.
        m_notStored->setVisible(m_store.liveMode().isLive() && !stored);
    });
}

// Works out everything from the store each time, keeping no state of its own between calls, so any
// signal may trigger it in any order. It leaves the key field alone.
void SettingsConnectionCard::refresh()
{
    const LiveMode& mode = m_store.liveMode();
    const LoginState& login = m_store.loginState();
    const bool live = mode.isLive();
    const bool connecting = mode.kind == LiveMode::Kind::Connecting;

    // Live comes first, then data from an earlier session that is not connected, and the demo text
    // is what remains.
    m_modeText->setText(live ? kLiveText : m_store.liveData() ? kOfflineText : kDemoText);
    m_connect->setText(live ? QStringLiteral("Переподключиться") : QStringLiteral("Войти и синхронизировать"));
    m_connect->setAccessibleName(m_connect->text());
    m_connect->setEnabled(!connecting);
    // The two captions differ in length, so the layout has to ask for the button's size again.
    m_connect->updateGeometry();
    m_spinner->setVisible(connecting);
    m_disconnect->setVisible(live);

    // Stays empty when no case below has anything to say, which hides the status label at the end.
    QString status;
    ThemeColor tint = Palette::Role::textMuted;
    QFont font = Fonts::text(10.5);
    bool oneLine = false;
    switch (mode.kind) {
    case LiveMode::Kind::Live:
        // While the marketplace does not answer, that is what the seller needs to know.
        if (const QString notice = m_store.liveHealth().notice(Clock::current().now()); !notice.isEmpty()) {
            // Leaving the switch here keeps the notice in place of the green LIVE line, in the
            // normal font and allowed to wrap.
            status = notice;
            tint = Palette::Role::amber;
            break;
        }
        status = QStringLiteral("LIVE · ") + mode.text;
        tint = Palette::Role::green;
        font = Fonts::text(10.5, QFont::DemiBold);
        oneLine = true;
        break;
    case LiveMode::Kind::Error:
        status = mode.text;
        tint = Palette::Role::red;
        break;
    case LiveMode::Kind::Connecting: status = QStringLiteral("Читаю чаты, лоты и сделки…"); break;
    // The demo has no status of its own, so this line reports a failed login and otherwise stays
    // empty.
    case LiveMode::Kind::Demo:
        if (login.kind == LoginState::Kind::Failed) {
            status = login.text;
            tint = Palette::Role::red;
        }
        break;
    }
    m_status->setText(status);
    m_status->setTint(tint);
    m_status->setFont(font);
    m_status->setToolTip(status);
    m_status->setAccessibleName(status);
    // The LIVE line stays on one line and is elided. Other messages wrap under a height limit
    // taken from the font set just above: a line spacing of 14 gives 14 * 2 + 2 = 30 pixels.
    m_status->setWordWrap(!oneLine);
    m_status->setElide(Qt::ElideRight);
    // A long failure message gets two lines and is cut after them; the tooltip keeps all of it.
    m_status->setMaximumHeight(oneLine ? QWIDGETSIZE_MAX : m_status->fontMetrics().lineSpacing() * 2 + 2);
    m_status->setVisible(!status.isEmpty());
    // The notice is computed from the current time, so it has to be redrawn each second while a
    // retry is pending. Without one the timer stops, and the signals alone drive updates.
    if (live && m_store.liveHealth().retryAt)
        m_tick.start();
    else
        m_tick.stop();
}
