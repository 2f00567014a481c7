// The store's side of the outside channels: what the notifications card and the composer ask of
// the Telegram bot and the AI model server, and what those report back. The store never talks to
// either; the engines in channels/ hear the requests and call the reports.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

#include <QHostAddress>
#include <QUrl>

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
    setComposer(text);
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
    const Settings& s = m_state.settings;
    const AutomationSwitches on{s.autobump.enabled, s.autoresponder.enabled, s.autodelivery.enabled, s.afk.enabled};
    if (!on.any())
        return false;
    // A second pause keeps what the first one switched off.
    AutomationSwitches remembered = m_pausedAutomation.value_or(AutomationSwitches{});
    remembered = {remembered.autobump || on.autobump, remembered.autoresponder || on.autoresponder,
                  remembered.autodelivery || on.autodelivery, remembered.afk || on.afk};
    m_pausedAutomation = remembered;
    editSettings([](Settings& settings) {
        settings.autobump.enabled = false;
        settings.autoresponder.enabled = false;
        settings.autodelivery.enabled = false;
        settings.afk.enabled = false;
    });
    return true;
}

bool AppStore::resumeAutomation()
{
    if (!m_pausedAutomation)
        return false;
    const AutomationSwitches back = *m_pausedAutomation;
    m_pausedAutomation.reset();
    // What the seller switched on meanwhile stays on.
    editSettings([&](Settings& settings) {
        settings.autobump.enabled = settings.autobump.enabled || back.autobump;
        settings.autoresponder.enabled = settings.autoresponder.enabled || back.autoresponder;
        settings.autodelivery.enabled = settings.autodelivery.enabled || back.autodelivery;
        settings.afk.enabled = settings.afk.enabled || back.afk;
    });
    return true;
}
