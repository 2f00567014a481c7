/*
 * Turns live events and automation alerts into desktop notifications over D-Bus. Each event
 * becomes a notice with a key naming its subject, and passes through post(), which holds it until
 * the service's capabilities are known, then send(), which allows one unanswered call per key,
 * then onShown(), which records the id the service gave. Those ids let a later notice with the
 * same key replace the earlier one, and lead a click back to the dialog, order or settings it was
 * about. Everything is asynchronous, so the waiting lists and the set of keys being sent carry the
 * state between replies.
 */
#include "app/DesktopNotifier.h"

#include "app/NotificationService.h"
#include "app/WindowActivation.h"
#include "live/LiveEvents.h"
#include "model/Fmt.h"
#include "store/AppStore.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRegularExpression>
#include <QWidget>

#include <dlfcn.h>

namespace {

const QString kDefaultAction = QStringLiteral("default");

// libcanberra, opened when the first sound is due and only then: a machine without it stays silent.
class CanberraSound {
public:
    static void play(const QString& name)
    {
        // Built on the first call and kept for the whole run. If loading failed, later calls stay
        // silent without trying again.
        static CanberraSound instance;
        if (instance.m_context)
            instance.m_play(instance.m_context, 0, "event.id", name.toUtf8().constData(), "event.description",
                            "Новое сообщение", nullptr);
    }

private:
    using Create = int (*)(void**);
    using ChangeProps = int (*)(void*, ...);
    using Play = int (*)(void*, quint32, ...);

    CanberraSound()
    {
        // The handle is not closed after a successful load, because m_play points into the
        // library.
        void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return;
        const auto create = reinterpret_cast<Create>(dlsym(library, "ca_context_create"));
        const auto change = reinterpret_cast<ChangeProps>(dlsym(library, "ca_context_change_props"));
        m_play = reinterpret_cast<Play>(dlsym(library, "ca_context_play"));
        // A null context is the one sign of failure that play() checks, so a missing function must
        // clear it as well as a failed create.
        if (!create || !change || !m_play || create(&m_context) != 0) {
            m_context = nullptr;
            return;
        }
        change(m_context, "application.name", "Tarvello", "application.id", DesktopNotifier::kAppId, nullptr);
    }

    void* m_context = nullptr;
    Play m_play = nullptr;
};

QString orderCodeIn(const QString& text)
{
    // Exactly eight characters count: "#AB12CD34" gives AB12CD34, while "#AB12CD345" gives nothing
    // because the lookahead refuses a ninth.
    static const QRegularExpression code(QStringLiteral(R"(#([A-Z0-9]{8})(?![A-Z0-9]))"));
    const QRegularExpressionMatch match = code.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

DesktopNotifier::DesktopNotifier(AppStore& store, LiveEvents& events, QWidget& window, QObject* parent)
    : QObject(parent), m_store(store), m_window(window), m_playSound(&CanberraSound::play)
{
    connect(&events, &LiveEvents::incomingMessages, this, &DesktopNotifier::onIncoming);
    connect(&events, &LiveEvents::newOrder, this, &DesktopNotifier::onNewOrder);
    connect(&events, &LiveEvents::sessionEnded, this, &DesktopNotifier::onSessionEnded);
}

NotificationService* DesktopNotifier::service()
{
    // The bus is reached only once there is something to say, so a run that never gets a message
    // never touches it.
    if (!m_service) {
        m_service = new NotificationService(QDBusConnection::sessionBus(), this);
        connect(m_service, &NotificationService::ActionInvoked, this, &DesktopNotifier::onAction);
        connect(m_service, &NotificationService::NotificationClosed, this, [this](uint id, uint) { onClosed(id); });
    }
    return m_service;
}

bool DesktopNotifier::wanted() const
{
    // In front, the window itself shows it.
    return m_store.state().settings.notifications && !m_window.isActiveWindow();
}

void DesktopNotifier::onIncoming(const QString& node, const QList<Message>& messages)
{
    // The seller's own messages and order notices do not ring; one text from the other side is
    // enough.
    const bool buyerWrote = std::any_of(messages.cbegin(), messages.cend(),
                                        [](const Message& message) { return !message.own && message.kind == u"text"; });
    // Independent of the notifications setting, so sound can be on while notifications are off.
    const bool sound = buyerWrote && m_store.state().settings.sound;
    if (!wanted()) {
        // No notification to carry it: the sound plays here.
        if (sound && m_playSound)
            m_playSound(QString::fromLatin1(kMessageSound));
        return;
    }
    QString buyer;
    QStringList texts;
    for (const Message& message : messages) {
        if (message.own)
            continue;
        if (message.kind == u"order") {
            // With a code, the key equals the one onNewOrder() builds from the order id, so the
            // two share one notification. Without a code the dialog's node stands in for it.
            const QString code = orderCodeIn(message.text);
            post({QStringLiteral("order:") + (code.isEmpty() ? node : code),
                  code.isEmpty() ? QStringLiteral("Заказ") : QStringLiteral("Заказ #") + code,
                  message.text,
                  QString(),
                  {node, code}});
        } else if (message.kind == u"text") {
            // Texts of one batch share a notification, one per line, and the last author seen
            // becomes its title.
            buyer = message.author;
            texts << message.text;
        }
    }
    // A batch of nothing but order notices is finished here.
    if (texts.isEmpty())
        return;
    // The title falls back from the message's author to the name in the chat list, then to a
    // general phrase.
    if (buyer.isEmpty()) {
        for (const Chat& chat : m_store.state().chats) {
            if (chat.node == node) {
                buyer = chat.name;
                break;
            }
        }
    }
    post({QStringLiteral("chat:") + node,
          buyer.isEmpty() ? QStringLiteral("Новое сообщение") : buyer,
          texts.join(u'\n'),
          QStringLiteral("im.received"),
          {node, QString()},
          sound ? QString::fromLatin1(kMessageSound) : QString()});
}

void DesktopNotifier::onNewOrder(const Order& order)
{
    // Other statuses are passed over, so an order that arrives already closed raises nothing here.
    if (order.status != u"paid" || !wanted())
        return;
    // The same notification as the marketplace's message about the order, whichever came first.
    post({QStringLiteral("order:") + order.id,
          QStringLiteral("Новый заказ #") + order.id + QStringLiteral(" — ") + Fmt::money(order.price),
          order.buyer.isEmpty() ? order.title : order.title + QStringLiteral(" · ") + order.buyer,
          QString(),
          {QString(), order.id}});
}

void DesktopNotifier::onSessionEnded(const QString& text)
{
    if (!wanted())
        return;
    post({QStringLiteral("session"),
          QStringLiteral("Tarvello отключён от FunPay"),
          text,
          QStringLiteral("network.error"),
          {QString(), QString(), true}});
}

void DesktopNotifier::post(Notice notice)
{
    // Cut before send() escapes the text: the limit counts what the reader sees, and an entity
    // such as "&lt;" cannot be cut in two.
    notice.body = Fmt::cut(notice.body, kBodyGraphemes);
    // Tests whether the answer is known, not what it is: a service known to lack markup also sends
    // at once.
    if (m_markup) {
        send(notice);
        return;
    }
    // A later notice about the same dialog or order takes the place of one still waiting, as it
    // would replace it once shown.
    const auto same =
        std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Notice& w) { return w.key == notice.key; });
    // Replacing in place keeps the notice's position among those waiting.
    if (same != m_waiting.end())
        *same = std::move(notice);
    else
        m_waiting.append(std::move(notice));
    // One capabilities call serves every notice that gathers while it runs.
    if (m_askingCapabilities)
        return;
    m_askingCapabilities = true;
    auto* call = new QDBusPendingCallWatcher(service()->capabilities(), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopNotifier::onCapabilities);
}

void DesktopNotifier::onCapabilities(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    // Cleared before the reply is examined, so that after an error the next notice can ask again.
    m_askingCapabilities = false;
    const QDBusPendingReply<QStringList> reply = *call;
    const QList<Notice> waiting = std::exchange(m_waiting, {});
    if (reply.isError()) {
        // No service: the notices are dropped, and the next one asks again. Their sound still plays.
        if (m_playSound &&
            std::any_of(waiting.cbegin(), waiting.cend(), [](const Notice& n) { return !n.sound.isEmpty(); }))
            m_playSound(QString::fromLatin1(kMessageSound));
        return;
    }
    // Set once and kept, so later notices skip the question.
    m_markup = reply.value().contains(QStringLiteral("body-markup"));
    for (const Notice& notice : waiting)
        send(notice);
}

void DesktopNotifier::send(const Notice& notice)
{
    // The service has not yet said which id the last one about this got: the newer one waits for
    // that id, so it replaces the notification instead of showing a second one.
    if (m_sending.contains(notice.key)) {
        // Holds one notice per key: if B and then C arrive while A is being sent, B is dropped and
        // C follows A.
        m_afterShown.insert(notice.key, notice);
        return;
    }
    // Stays in the set until onShown() removes it, on failure as well as success.
    m_sending.insert(notice.key);
    // Buyers write what they like; with a markup-reading service their text must stay text.
    const QString body = *m_markup ? notice.body.toHtmlEscaped() : notice.body;
    QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(kAppId)}};
    if (!notice.category.isEmpty())
        hints.insert(QStringLiteral("category"), notice.category);
    if (!notice.sound.isEmpty())
        hints.insert(QStringLiteral("sound-name"), notice.sound);
    // An unknown key yields id 0, which asks for a new notification; any other id replaces that
    // one. The "default" action is the click on the notification itself, and -1 leaves the display
    // time to the service.
    auto* call = new QDBusPendingCallWatcher(service()->notify(QStringLiteral("Tarvello"), m_idByKey.value(notice.key),
                                                               QString::fromLatin1(kAppId), notice.summary, body,
                                                               {kDefaultAction, QStringLiteral("Открыть")}, hints, -1),
                                             this);
    // The notice is captured by value, because the reference passed in may be gone when the reply
    // arrives.
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, notice](QDBusPendingCallWatcher* finished) { onShown(finished, notice); });
}

void DesktopNotifier::onShown(QDBusPendingCallWatcher* call, const Notice& notice)
{
    call->deleteLater();
    // Has to happen before the held notice is sent below, or send() would find the key busy and
    // put it back.
    m_sending.remove(notice.key);
    const QDBusPendingReply<uint> reply = *call;
    if (!reply.isError()) {
        const uint id = reply.value();
        // A replaced notification keeps its id, so this overwrites the target and a click leads to
        // the newest subject.
        m_shown.insert(id, notice.target);
        m_idByKey.insert(notice.key, id);
    }
    if (const auto next = m_afterShown.constFind(notice.key); next != m_afterShown.cend()) {
        // Copied before the erase, which destroys the stored notice. It goes out even if the
        // earlier call failed.
        const Notice later = *next;
        m_afterShown.erase(next);
        send(later);
    }
}

void DesktopNotifier::onAction(uint id, const QString& actionKey)
{
    // Another program's notifications share the signal: only ids this one was given count.
    const auto shown = m_shown.constFind(id);
    if (shown == m_shown.cend() || actionKey != kDefaultAction)
        return;
    open(*shown);
}

void DesktopNotifier::onClosed(uint id)
{
    // Once both maps forget the id, a click on it does nothing and the next notice with that key
    // starts a new notification.
    m_shown.remove(id);
    for (auto it = m_idByKey.begin(); it != m_idByKey.end();) {
        if (it.value() == id)
            it = m_idByKey.erase(it);
        else
            ++it;
    }
}

void DesktopNotifier::open(const Target& target)
{
    WindowActivation::bringToFront(m_window);
    // Set by the notice about the ended session, which has no dialog or order to show.
    if (target.settings) {
        m_store.select(AppSection::Settings);
        return;
    }
    m_store.reveal(target.node, target.orderCode);
    // The copy of the history kept from an earlier visit lacks what was just announced.
    if (m_store.section() == AppSection::Chats && m_store.selectedChat() == target.node)
        m_store.ensureMessages(target.node, true);
}

void DesktopNotifier::alert(const QString& summary, const QString& body, const QString& node, const QString& orderId)
{
    if (!wanted())
        return;
    // The prefix keeps an alert apart from the order's own notification, so both stay visible.
    // Without an order id the summary is part of the key: different alerts about one dialog stand
    // side by side, while a repeated one replaces itself.
    post({QStringLiteral("automation:") + (orderId.isEmpty() ? node + summary : orderId), summary, body, QString(),
          {node, orderId}});
}
