#include "store/AppStore.h"

#include "common/Clock.h"
#include "storage/FirstState.h"
#include "storage/StateWriter.h"
#include "storage/Storage.h"

#include <QCoreApplication>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The argument after the first occurrence of `flag`, if any.
std::optional<QString> argumentAfter(const QStringList& arguments, const QString& flag)
{
    const qsizetype at = arguments.indexOf(flag);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

}  // namespace

QStringList AppStore::defaultArguments()
{
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

AppStore::AppStore(const QStringList& arguments, QObject* parent) : QObject(parent)
{
    // The file this run reads and writes is fixed at start, so every save of the session lands
    // in one place.
    m_stateFile = Storage::stateFilePath();
    FirstState first = FirstState::choose(arguments);
    m_state = std::move(first.state);
    m_writer = new StateWriter(m_stateFile, this);
    if (!first.loadedStateFile)
        m_writer->setKeepAsideLabel(first.stateFileBroken ? Storage::asideLabel(first.stateFile)
                                                          : QStringLiteral("before-demo"));
    connect(m_writer, &StateWriter::finished, this, [this](quint64 revision, bool written) {
        if (written) {
            m_writtenRevision = std::max(m_writtenRevision, revision);
            m_saveFailing = false;
            ++m_retryGeneration;
            return;
        }
        // One message per streak of failures; the store keeps trying with every change and on a
        // timer, so a folder that becomes writable again (space freed, drive back) gets the latest state.
        if (!m_saveFailing)
            notify(QStringLiteral("Не удалось сохранить изменения"), QStringLiteral("exclamationmark.triangle.fill"),
                   Tint::red);
        m_saveFailing = true;
        retryLater(this, ++m_retryGeneration);
    });

    if (const auto raw = argumentAfter(arguments, QStringLiteral("--section")))
        if (const auto section = appSectionFromRaw(*raw))
            m_section = *section;
    if (!m_state.chats.isEmpty())
        m_selectedChat = m_state.chats.constFirst().node;
    if (const auto theme = argumentAfter(arguments, QStringLiteral("--theme")))
        m_state.settings.theme = *theme;

    // The demo shop must not pass for the seller's own data: the broken file is kept at once
    // and the seller is told where.
    if (first.stateFileBroken)
        keepBrokenStateFile(first.stateFile);
    else if (first.newerVersion)
        keepNewerStateFile(*first.newerVersion);
}

AppStore::~AppStore()
{
    // Whatever is still waiting for its save, or was never asked to be saved, reaches the file.
    // A store on its way out tells nobody about a write that failed.
    m_writer->disconnect(this);
    writeLatest(false);
}

void AppStore::setSelectedChat(std::optional<QString> node)
{
    if (m_selectedChat == node)
        return;
    // An AI draft belongs to the dialog it was asked for.
    stopAIDraft();
    const QString draft = m_drafts.switchDialog(m_selectedChat, m_composer, node);
    m_selectedChat = std::move(node);
    if (m_composer != draft) {
        m_composer = draft;
        Q_EMIT composerChanged();
    }
    Q_EMIT selectedChatChanged();
}

void AppStore::setChatFilter(ChatFilter filter)
{
    if (m_chatFilter == filter)
        return;
    m_chatFilter = filter;
    m_keptInUnreadFilter.clear();
    Q_EMIT chatFilterChanged();
}

void AppStore::setOrderFilter(OrderFilter filter)
{
    if (m_orderFilter == filter)
        return;
    m_orderFilter = filter;
    Q_EMIT orderFilterChanged();
}

void AppStore::setSearch(const QString& text)
{
    if (m_search == text)
        return;
    m_search = text;
    m_keptInUnreadFilter.clear();
    Q_EMIT searchChanged();
}

void AppStore::setComposer(const QString& text)
{
    if (m_composer == text)
        return;
    m_composer = text;
    Q_EMIT composerChanged();
}

void AppStore::setShowOrder(std::optional<Order> order)
{
    m_showOrder = std::move(order);
    Q_EMIT sheetsChanged();
}

void AppStore::openRuleEditor(std::optional<Rule> rule)
{
    m_editingRule = std::move(rule);
    m_showRuleEditor = true;
    Q_EMIT sheetsChanged();
}

void AppStore::closeRuleEditor()
{
    m_editingRule.reset();
    m_showRuleEditor = false;
    Q_EMIT sheetsChanged();
}

void AppStore::openTemplateEditor(std::optional<Template> templ)
{
    m_editingTemplate = std::move(templ);
    m_showTemplateEditor = true;
    Q_EMIT sheetsChanged();
}

void AppStore::closeTemplateEditor()
{
    m_editingTemplate.reset();
    m_showTemplateEditor = false;
    Q_EMIT sheetsChanged();
}

void AppStore::editSettings(const std::function<void(Settings&)>& edit, bool save)
{
    modifyState(StatePart::Settings, [&](AppState& state) { edit(state.settings); });
    if (save)
        persist();
}

bool AppStore::editChat(const QString& node, const std::function<void(Chat&)>& edit)
{
    const auto at = std::find_if(m_state.chats.cbegin(), m_state.chats.cend(),
                                 [&](const Chat& chat) { return chat.node == node; }) -
                    m_state.chats.cbegin();
    if (at == m_state.chats.size())
        return false;
    modifyState(StatePart::Chats, [&](AppState& state) { edit(state.chats[at]); });
    persist();
    return true;
}

void AppStore::modifyState(StateParts parts, const std::function<void(AppState&)>& edit)
{
    edit(m_state);
    ++m_revision;
    Q_EMIT stateChanged(parts);
}

void AppStore::replaceState(AppState state)
{
    m_state = std::move(state);
    ++m_revision;
    Q_EMIT stateChanged(StatePart::Everything);
}

void AppStore::setLoginState(LoginState state)
{
    if (m_loginState == state)
        return;
    m_loginState = std::move(state);
    Q_EMIT loginStateChanged();
}

void AppStore::setLiveMode(LiveMode mode)
{
    if (m_liveMode == mode)
        return;
    m_liveMode = std::move(mode);
    Q_EMIT liveModeChanged();
}

void AppStore::select(AppSection section)
{
    if (m_section == section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

void AppStore::notify(const QString& text, const QString& icon, const QString& tint)
{
    m_toastIcon = icon;
    m_toastTint = tint;
    m_toast = text;
    Q_EMIT toastChanged();
    hideToastLater(this, ++m_toastGeneration);
}

QCoro::Task<> AppStore::hideToastLater(QPointer<AppStore> self, quint64 generation)
{
    co_await Clock::current().sleep(2600ms);
    if (!self || self->m_toastGeneration != generation)
        co_return;
    self->m_toast.reset();
    Q_EMIT self->toastChanged();
}

QString AppStore::staysLocalText()
{
    return QStringLiteral("Изменение сохранено только здесь — подключитесь, чтобы отправить на FunPay");
}

QString AppStore::offlineLiveText()
{
    return QStringLiteral("Не подключено · данные прошлого сеанса");
}

void AppStore::noteStaysLocal()
{
    notify(staysLocalText(), QStringLiteral("exclamationmark.triangle.fill"), Tint::amber);
}

QString AppStore::marketplaceUrl(const QString& path) const
{
    return marketplaceOrigin() + path;
}

void AppStore::leaveLiveSessionFor(AppState state)
{
    // Results of live calls still on their way, and price saves still waiting, belong to the data
    // that is replaced now.
    ++m_sessionGeneration;
    if (m_liveMode.kind != LiveMode::Kind::Demo) {
        setLiveMode(LiveMode::demo());
        setLoginState(LoginState::idle());
    }
    replaceState(std::move(state));
    setSelectedChat(m_state.chats.isEmpty() ? std::nullopt : std::optional<QString>(m_state.chats.constFirst().node));
}
