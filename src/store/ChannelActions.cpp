// The store's side of the outside channels: what the notifications card and the composer ask of
// the Telegram bot and the AI model server, and what those report back. The store never talks to
// either; the engines in channels/ hear the requests and call the reports.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

#include <QHostAddress>
#include <QUrl>

#include <utility>

namespace {

// The credential store's account for the key of an OpenAI-compatible server.
const QString kAIApiKeyAccount = QStringLiteral("ai_api_key");

}  // namespace

void AppStore::setTelegramStatus(TelegramStatus status)
{
    if (m_telegramStatus == status)
        return;
    m_telegramStatus = std::move(status);
    Q_EMIT telegramStatusChanged();
}

void AppStore::sendTelegramTest()
{
    setTelegramStatus({QStringLiteral("Отправляю…"), false, true});
    Q_EMIT telegramTestRequested();
}

QCoro::Task<std::optional<QString>> AppStore::aiApiKey()
{
    return LiveCalls::keychainRead(kAIApiKeyAccount);
}

QCoro::Task<> AppStore::setAIApiKey(QString key)
{
    co_await LiveCalls::keychainSave(std::move(key), kAIApiKeyAccount);
}

// --- AI drafts ----------------------------------------------------------------------------------

std::optional<QString> AppStore::remoteAIHost(const QString& url)
{
    const QString host = QUrl(url.trimmed()).host().toLower();
    if (host.isEmpty() || host == u"localhost" || host.endsWith(QStringLiteral(".localhost")))
        return std::nullopt;
    const QHostAddress address(host);
    if (!address.isNull() && address.isLoopback())
        return std::nullopt;
    return host;
}

void AppStore::requestAIDraft()
{
    if (m_aiDraft.running) {
        stopAIDraft();
        return;
    }
    const AISettings& ai = m_state.settings.ai;
    if (!ai.enabled || !m_selectedChat)
        return;
    // The seller learns where the conversation goes before it goes there, once for each server;
    // the next press goes ahead.
    if (const std::optional<QString> host = remoteAIHost(ai.url); host && ai.notedRemoteHost != host) {
        modifyState(StatePart::Settings, [&](AppState& state) { state.settings.ai.notedRemoteHost = host; });
        persist();
        m_aiDraft.notice = QStringLiteral("Переписка уйдёт на ") + *host +
                           QStringLiteral(", за пределы этого компьютера. Нажмите ещё раз, чтобы продолжить.");
        Q_EMIT aiDraftChanged();
        return;
    }
    m_aiDraft = AIDraftState{true, *m_selectedChat, QString()};
    Q_EMIT aiDraftChanged();
    Q_EMIT aiDraftRequested(m_aiDraft.node, m_composer.trimmed());
}

void AppStore::stopAIDraft()
{
    const bool running = m_aiDraft.running;
    if (!running && m_aiDraft.notice.isEmpty())
        return;
    m_aiDraft = AIDraftState{};
    Q_EMIT aiDraftChanged();
    if (running)
        Q_EMIT aiDraftStopRequested();
}

void AppStore::showAIDraft(const QString& node, const QString& text)
{
    // A draft goes only into the composer of the dialog it was written for.
    if (!m_aiDraft.running || m_aiDraft.node != node || m_selectedChat != node)
        return;
    setComposer(fitComposer(text));
}

void AppStore::endAIDraft(const QString& error)
{
    if (!m_aiDraft.running)
        return;
    m_aiDraft = AIDraftState{};
    Q_EMIT aiDraftChanged();
    if (!error.isEmpty())
        notify(error, QStringLiteral("sparkles"), Tint::amber);
}

// --- the phone's pause --------------------------------------------------------------------------

bool AppStore::pauseAutomation()
{
    const QString mode = automationModeOf(m_state.settings.automationMode);
    if (mode == u"off")
        return false;
    m_pausedAutomation = mode;
    setAutomationMode(QStringLiteral("off"));
    return true;
}

bool AppStore::resumeAutomation()
{
    const std::optional<QString> back = std::exchange(m_pausedAutomation, std::nullopt);
    // A mode the seller chose on the screen meanwhile stands.
    if (!back || automationModeOf(m_state.settings.automationMode) != u"off")
        return false;
    setAutomationMode(*back);
    return true;
}

bool AppStore::automationPaused() const
{
    return m_pausedAutomation && automationModeOf(m_state.settings.automationMode) == u"off";
}
