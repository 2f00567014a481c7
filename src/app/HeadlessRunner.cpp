#include "app/HeadlessRunner.h"

#include "app/CommandLine.h"
#include "app/HeadlessKey.h"
#include "app/HeadlessLines.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "automation/AutomationEngine.h"
#include "channels/OutsideChannels.h"
#include "common/Clock.h"
#include "live/LiveSession.h"
#include "marketplace/FunPayError.h"
#include "model/Fmt.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>


namespace {

void writeTo(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // A pipe (the journal, a log file) would otherwise hold the lines back for minutes.
    std::fflush(stream);
}

constexpr qsizetype kRecentLogTexts = 16;

}  // namespace

HeadlessRunner::HeadlessRunner(QStringList arguments, QObject* parent)
    : QObject(parent), m_arguments(std::move(arguments)),
      m_stampLines(!qEnvironmentVariableIsSet("JOURNAL_STREAM"))
{
}

// The live session goes before the store it drives; the store writes what is left on its way out.
HeadlessRunner::~HeadlessRunner()
{
    delete m_channels;
    m_channels = nullptr;
    delete m_automation;
    m_automation = nullptr;
    delete m_live;
    m_live = nullptr;
    m_store.reset();
}

QString HeadlessRunner::noKeyText()
{
    return QStringLiteral("Нет golden_key: подключитесь один раз в окне или передайте ключ через --key -");
}

QString HeadlessRunner::keyInArgumentText()
{
    return QStringLiteral("Ключ в аргументах виден всем в списке процессов: передайте его через --key - "
                          "в стандартный ввод");
}

QString HeadlessRunner::alreadyRunningText()
{
    return QStringLiteral("Tarvello уже запущен");
}

bool HeadlessRunner::mayGoThroughLater(const QString& description)
{
    // The texts are the marketplace connection's own, so they follow any change of its wording.
    if (description.startsWith(FunPayError::network(QString()).description()) ||
        description == FunPayError::parse(QStringLiteral("Cloudflare challenge")).description())
        return true;
    const QString status = FunPayError::badStatus(0).description().chopped(1);
    if (!description.startsWith(status))
        return false;
    bool isNumber = false;
    const int code = description.mid(status.size()).toInt(&isNumber);
    return isNumber && (code == 429 || code >= 500);
}

int HeadlessRunner::exec()
{
    // Refused before anything else happens: the key is not to be seen, nor used from there.
    if (const auto key = CommandLine::value(m_arguments, QStringLiteral("--key")); key && *key != u"-") {
        writeTo(stderr, keyInArgumentText());
        return kNoKey;
    }
    m_instance = std::make_unique<SingleInstance>(SingleInstance::defaultRuntimeFolder(), Storage::stateFilePath(),
                                                  SingleInstance::Role::Headless);
    if (m_instance->claim() != SingleInstance::Claim::Primary) {
        writeTo(stderr, alreadyRunningText());
        return kFailed;
    }
    // This is now the one process that saves: what an earlier one left half-saved can go.
    Storage::removeInterruptedSaves();
    m_store = std::make_unique<AppStore>(m_arguments);
    watchStore();

    auto* quitSignals = new QuitSignals(this);
    connect(quitSignals, &QuitSignals::received, this, [this] { stop(kStopped); });
    // Inside the event loop, so that every end of the run, even at once, leaves the loop.
    QTimer::singleShot(0, this, [this] { run(this); });
    return QCoreApplication::exec();
}

QCoro::Task<> HeadlessRunner::run(QPointer<HeadlessRunner> self)
{
    std::optional<QString> key = co_await self->m_store->storedKey();
    if (!self || self->m_stopping)
        co_return;
    HeadlessKey::Source source = HeadlessKey::Source::SecretService;
    if (!key || key->trimmed().isEmpty()) {
        key = HeadlessKey::fromCredentials();
        source = HeadlessKey::Source::Credentials;
    }
    const std::optional<QString> keyOption = CommandLine::value(self->m_arguments, QStringLiteral("--key"));
    if (!key && keyOption && *keyOption == u"-") {
        key = HeadlessKey::fromStandardInput();
        source = HeadlessKey::Source::StandardInput;
    }
    if (!key) {
        self->fail(kNoKey, noKeyText());
        co_return;
    }
    self->print(HeadlessLines::starting(HeadlessKey::sourceName(source)));
    self->watchLive();
    // The automation acts here as it does beside the window: made on the same live session, and
    // in the mode the seller chose there. Automatic raising needs nothing: the live loop runs it.
    // Nobody looks at a window here, so every buyer's message goes to the phone.
    self->m_automation = new AutomationEngine(*self->m_store, *self->m_live, self);
    self->m_channels = new OutsideChannels(*self->m_store, *self->m_live, {}, self);
    self->m_channels->followAutomation(*self->m_automation);

    co_await self->m_store->connectLive(*key);
    if (!self || self->m_stopping)
        co_return;
    const LiveMode& mode = self->m_store->liveMode();
    if (!mode.isLive())
        self->fail(mayGoThroughLater(mode.text) ? kUnreachable : kFailed, mode.text);
}

void HeadlessRunner::watchStore()
{
    for (const LogEntry& entry : m_store->state().autoLog)
        m_toldEntries.insert(entry.identity());

    connect(m_store.get(), &AppStore::liveModeChanged, this, [this] {
        if (!m_store->liveMode().isLive() || m_connected)
            return;
        m_connected = true;
        const AppState& state = m_store->state();
        print(HeadlessLines::connected(state.account, state.chats.size(), state.lots.size(), state.orders.size()));
    });
    connect(m_store.get(), &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts & StatePart::Log)
            printNewLogEntries();
    });
    connect(m_store.get(), &AppStore::toastChanged, this, [this] {
        // How the connection at the start ends is told once, by its own line or its failure.
        if (!m_connected)
            return;
        const std::optional<QString>& toast = m_store->toast();
        if (toast && !m_recentLogTexts.contains(*toast))
            print(HeadlessLines::notice(*toast));
    });
}

void HeadlessRunner::watchLive()
{
    if (m_live)
        return;
    // Nobody is at a window here: the session keeps the rhythm of an unattended one.
    m_live = new LiveSession(*m_store, this);
    LiveEvents& events = m_live->events();
    connect(&events, &LiveEvents::newOrder, this, [this](const Order& order) { print(HeadlessLines::newOrder(order)); });
    connect(&events, &LiveEvents::orderChanged, this,
            [this](const Order& before, const Order& after) { print(HeadlessLines::orderChanged(before, after)); });
    connect(&events, &LiveEvents::incomingMessages, this, [this](const QString& node, const QList<Message>& list) {
        for (const Message& message : list)
            print(HeadlessLines::message(node, message));
    });
    connect(&events, &LiveEvents::unreachable, this, [this](int failures, qint64 retryInMs, const QString& reason) {
        print(HeadlessLines::unreachable(failures, retryInMs, reason));
    });
    connect(&events, &LiveEvents::reachable, this, [this] { print(HeadlessLines::reachable()); });
    // The key no longer opens the seller's pages: nothing more can happen until a new one is
    // given, so the service ends, and systemd shows it failed instead of running for nothing.
    connect(&events, &LiveEvents::sessionEnded, this, [this](const QString& text) {
        print(HeadlessLines::sessionEnded(text));
        stop(kFailed);
    });
}

void HeadlessRunner::printNewLogEntries()
{
    const QList<LogEntry>& entries = m_store->state().autoLog;
    QSet<QString> current;
    current.reserve(entries.size());
    // Newest first in the log; told oldest first, as they happened.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const QString identity = it->identity();
        current.insert(identity);
        if (m_toldEntries.contains(identity))
            continue;
        print(HeadlessLines::log(*it));
        m_recentLogTexts.append(it->text);
        if (m_recentLogTexts.size() > kRecentLogTexts)
            m_recentLogTexts.removeFirst();
    }
    // Only what the log still holds is remembered, so the set never outgrows it.
    m_toldEntries = std::move(current);
}

void HeadlessRunner::print(const QString& line)
{
    writeTo(stdout, m_stampLines ? Fmt::isoString(Clock::current().now()) + u' ' + line : line);
}

void HeadlessRunner::stop(int status)
{
    if (m_stopping)
        return;
    m_stopping = true;
    if (m_store && !m_store->flushPendingSave()) {
        writeTo(stderr, QStringLiteral("Не удалось сохранить состояние в ") + Storage::stateFilePath());
        status = kFailed;
    } else if (status == kStopped) {
        print(HeadlessLines::stopped());
    }
    QCoreApplication::exit(status);
}

void HeadlessRunner::fail(int status, const QString& text)
{
    writeTo(stderr, text);
    stop(status);
}
