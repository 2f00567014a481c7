#pragma once

#include "marketplace/FunPayError.h"
#include "model/AppState.h"
#include "store/ChannelState.h"
#include "store/ComposerDrafts.h"
#include "store/LiveHealth.h"
#include "store/LiveRead.h"
#include "store/StoreTypes.h"
#include "store/TemplatePlaceholders.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class StateWriter;
namespace Storage {
enum class ReadOutcome;
}

// The one owner of the state and of everything the user has selected. Screens read it and call
// its actions; every change is announced by a fine-grained signal. Actions run on the interface
// thread, change the state first, save it (debounced), and only then talk to the marketplace.
class AppStore : public QObject {
    Q_OBJECT

public:
    // Reads "--demo", "--section" and "--theme" from `arguments` (the process arguments by default).
    explicit AppStore(const QStringList& arguments = defaultArguments(), QObject* parent = nullptr);
    ~AppStore() override;

    static QStringList defaultArguments();

    // --- observable properties ---------------------------------------------------------------
    const AppState& state() const { return m_state; }
    AppSection section() const { return m_section; }
    const std::optional<QString>& selectedChat() const { return m_selectedChat; }
    ChatFilter chatFilter() const { return m_chatFilter; }
    OrderFilter orderFilter() const { return m_orderFilter; }
    const QString& search() const { return m_search; }
    const QString& composer() const { return m_composer; }
    const std::optional<QString>& toast() const { return m_toast; }
    const QString& toastIcon() const { return m_toastIcon; }
    const QString& toastTint() const { return m_toastTint; }
    const std::optional<Order>& showOrder() const { return m_showOrder; }
    const std::optional<Rule>& editingRule() const { return m_editingRule; }
    bool showRuleEditor() const { return m_showRuleEditor; }
    bool showTemplateEditor() const { return m_showTemplateEditor; }
    const std::optional<Template>& editingTemplate() const { return m_editingTemplate; }
    const LoginState& loginState() const { return m_loginState; }
    const LiveMode& liveMode() const { return m_liveMode; }

    void setSelectedChat(std::optional<QString> node);
    void setChatFilter(ChatFilter filter);
    void setOrderFilter(OrderFilter filter);
    void setSearch(const QString& text);
    void setComposer(const QString& text);
    // The longest message the composer takes, counted in UTF-16 units as texts are everywhere
    // here, and the length from which the composer shows what is left. Beyond a few thousand
    // lines a message only burdens the window and the state file.
    static constexpr qsizetype kComposerMaxLength = 20000;
    static constexpr qsizetype kComposerCountFrom = 18000;
    // `text` cut to what the composer takes (or to `room`, what is left of it), never between the
    // halves of a character.
    static QString fitComposer(const QString& text, qsizetype room = kComposerMaxLength);
    void setShowOrder(std::optional<Order> order);
    // Opening an editor sets the record and shows the sheet; closing clears both.
    void openRuleEditor(std::optional<Rule> rule);
    void closeRuleEditor();
    void openTemplateEditor(std::optional<Template> templ);
    void closeTemplateEditor();

    // Screens that edit settings in place go through here; `save` calls persist() afterwards.
    void editSettings(const std::function<void(Settings&)>& edit, bool save = true);
    // The chats screen's header menu edits a dialog in place (unread mark, pin). False, and no
    // change, when no dialog has that node.
    bool editChat(const QString& node, const std::function<void(Chat&)>& edit);

    // --- derived views (computed on every read) -------------------------------------------------
    QList<Chat> chats() const;
    // The same dialogs in the same order as positions in state().chats, without copying a dialog.
    QList<qsizetype> chatRows() const;
    qint64 unreadTotal() const;
    std::optional<Chat> activeChat() const;
    QList<Message> activeMessages() const;
    QList<LotGroup> lotsByGame() const;
    QList<Order> orders() const;
    double monthRevenue() const;
    double avgCheck() const;
    double conversion() const;
    QString accountAccent() const;
    // Thirty daily points, oldest first, ending today in the machine's time zone.
    static QList<StatPoint> series(const QList<Order>& orders);

    // --- actions ------------------------------------------------------------------------------
    void select(AppSection section);
    // Saves a copy of the state as it is now, 150 ms after the last call.
    void persist();
    // Writes the latest state at once if it differs from what was last written: the window's close
    // and the program's end come through here, so nothing changed just before quitting is lost.
    // False when the file could not be written.
    bool flushPendingSave();
    // Live calls started by actions (and pending price saves) that have not finished yet.
    int liveActionsInFlight() const { return m_liveActionsInFlight; }
    void notify(const QString& text, const QString& icon, const QString& tint);

    // Chats.
    void markRead(const QString& node);
    void send();
    void insertTemplate(const Template& templ);
    void insertTemplate(int index);
    void simulateIncoming();
    // A message the marketplace did not take: sent again (live only), or taken out of the dialog.
    void retryMessage(const QString& node, qint64 id);
    void deleteMessage(const QString& node, qint64 id);

    // Lots.
    void toggleLot(const QString& id);
    void setPrice(const QString& id, double price);
    void setAmount(const QString& id, qint64 amount);
    void bulkPrice(double percent);
    void raise(const QString& game);
    void raiseAll();
    void addStockKeys(const QString& lotId, const QString& text);

    // Orders.
    void updateOrder(const QString& id, const QString& status);
    void replyReview(const QString& id, const QString& text);

    // Rules and templates.
    void saveRule(const Rule& rule);
    void saveTemplate(const Template& templ);

    // Automation.
    QCoro::Task<> autobumpTick();
    // The automation screen's rule list: "Удалить" removes every rule that shares the id.
    void deleteRule(const QString& id);
    // The keys a pasted text holds, as addStockKeys() splits it: one per line, whatever the line
    // break, trimmed of spaces and tabs, blank lines dropped. The stock editor counts with it.
    static QStringList stockKeys(const QString& text);

    // Live mode. The polling loop is the live session's (live/LiveSession): the store connects,
    // reads and merges when it is asked, and says what each reading came to.
    QCoro::Task<> connectLive(QString key);
    // Announces livePollingStarted(); the automatic raise interval runs from now.
    void startLivePolling();
    QCoro::Task<LiveRead> pollActiveChat();
    QCoro::Task<LiveRead> refreshChatList();
    QCoro::Task<> ensureMessages(QString node, bool force);
    // Sends the seller's message `id` of the dialog, marking it sent or failed.
    QCoro::Task<> transmitMessage(QString node, qint64 id);
    void disconnectLive();
    // One dialog's history read again (a dialog whose line changed while it was not open), and the
    // orders page merged by id: new orders in front, the page's status, the seller's own fields kept.
    QCoro::Task<LiveRead> readDialog(QString node);
    QCoro::Task<LiveRead> refreshOrders();
    // Which data live results belong to: moved on by a connection, a disconnect and a demo reset.
    quint64 liveSessionId() const { return m_sessionGeneration; }
    // The live session's account of the connection, for the rail and the settings screen.
    const LiveHealth& liveHealth() const { return m_liveHealth; }
    void setLiveHealth(LiveHealth health);
    // Requests that left for the marketplace in the last minute, all of the program's together.
    int requestsInLastMinute() const;
    // An entry at the front of the automation log, dated now, and a save. `node` and `orderId`
    // name what the entry is about, so the log can open it.
    void log(const QString& kind, const QString& text, const QString& node = {}, const QString& orderId = {});

    // Demo reset and backup.
    void resetDemo();
    void exportState();
    // Where the backup goes; production asks with a file dialog, tests answer directly.
    // An empty answer means the user cancelled.
    using SavePathChooser = std::function<QString(const QString& suggestedName)>;
    void setSavePathChooser(SavePathChooser chooser) { m_savePathChooser = std::move(chooser); }
    // Where the demo data comes from for resetDemo() and disconnectLive(); the shipped file by
    // default. Tests use it to stand for a machine without demo data.
    using DemoSource = std::function<std::optional<QByteArray>()>;
    void setDemoSource(DemoSource source);

    // The settings screen's reads of the connection: the key kept in the credential store (none
    // when nothing is stored or the store does not answer) to prefill the key field, and the
    // marketplace origin live mode talks to, which the key hint names.
    QCoro::Task<std::optional<QString>> storedKey();
    QString marketplaceOrigin() const;
    // The marketplace's page at `path` ("/orders/ABC123/"), for the screens that send the seller
    // to a page only the marketplace's site can act on.
    QString marketplaceUrl(const QString& path) const;
    // The page of one order on the marketplace, where a review is answered.
    QString orderPageUrl(const QString& id) const;

    // The Telegram bot token of the automation screen. It lives in the credential store, never in
    // the state file: a token still found in `notifications_channel.telegram` (an older file or
    // demo data) is moved there first, and the field is emptied once the store holds it.
    QCoro::Task<std::optional<QString>> botToken();
    QCoro::Task<> setBotToken(QString token);
    QCoro::Task<> takeOverBotToken();

    // --- automation that acts (the engine in automation/ decides; these carry it out) -------
    // "off", "trial" or "on"; leaving "off" dates `automationSince`. Anything else reads as "off".
    void setAutomationMode(const QString& mode);
    // The mode a setting stands for: "trial" and "on" as they are, anything else "off".
    static QString automationModeOf(const QString& setting);
    // The seller has been told, in this run, what "on" will do (the screen asks before the first switch).
    bool automationConfirmed() const { return m_automationConfirmed; }
    void confirmAutomation() { m_automationConfirmed = true; }
    // A dialog automation leaves alone; kept in the state, whatever the live readings bring.
    bool isChatPaused(const QString& node) const;
    void setChatPaused(const QString& node, bool paused);
    // The lot's key-issuing mark. Marking gives the lot a queue here (empty at first): automation
    // issues keys only for lots whose queue is kept here, not for ones the marketplace itself serves.
    void setLotAutoDelivery(const QString& lotId, bool on);
    // Opens what a log entry or a notice is about: the order's sheet when the order is known,
    // else the dialog, else the orders list.
    void reveal(const QString& node, const QString& orderId);
    // Today's automatic replies and deliveries as the log tells them (local day); trial entries apart.
    AutomationCounts automationToday() const;

    // An automatic message into a dialog. Live: sent to the marketplace (the next reading of the
    // dialog brings the marketplace's copy); demo: stored in the dialog as the seller's own. Does
    // not count as the seller writing, and does not touch the composer.
    struct AutoSend {
        bool sent = false;
        QString failure;  // the failure's description when not sent
    };
    QCoro::Task<AutoSend> sendAutomatic(QString node, QString text);
    // The dialog's messages as the marketplace holds them now (live), or as stored (demo); none
    // when the marketplace did not answer. Changes nothing in the state.
    QCoro::Task<std::optional<QList<Message>>> buyerHistory(QString node);

    // Key issuing, exactly once. reserveKeys() takes the first `count` keys of the lot's queue into
    // a "reserved" record for the order and writes the state file at once, before anything is
    // sent; when the file cannot be written, nothing is taken. An order with a record gets no second one.
    enum class Reservation { Reserved, TooFewKeys, Recorded, NotSaved };
    Reservation reserveKeys(const QString& orderId, const QString& lotId, const QString& node, qint64 count);
    // The order's reserved keys reached the buyer: the record is "sent" and the lot's delivered
    // count grows by them.
    void deliverySent(const QString& orderId);
    // The order gets the fallback text instead of keys; recorded (written at once) so it gets it once.
    bool recordFallback(const QString& orderId, const QString& lotId, const QString& node);
    static constexpr int kKeepDeliveriesDays = 90;

    // --- which world the data belongs to -------------------------------------------------------
    // The data on show came from the marketplace: a live session now, or one before this start.
    bool liveData() const { return m_state.mode != u"demo"; }
    // Such data while not connected: what the seller changes now reaches nobody but this file.
    bool offlineLive() const { return liveData() && !m_liveMode.isLive(); }
    // The notice of an action that would have gone to the marketplace while connected.
    static QString staysLocalText();
    // The mark of offlineLive() on the rail and the settings screen.
    static QString offlineLiveText();

    // --- figures that several screens show under one label -------------------------------------
    // The daily points behind the revenue figures and the chart: the series as stored for the demo
    // data, and for live data made afresh from the orders, so a refund or a new order counts at once.
    QList<StatPoint> revenueSeries() const;
    // "Выручка за N дней": revenue after the fee over the last `days` points of revenueSeries().
    double periodRevenue(int days) const;
    // The orders of those points, refunded ones included.
    qint64 periodOrders(int days) const;
    // The orders avgCheck() is taken over: all but the refunded ones.
    qint64 avgCheckOrders() const;
    // The views of all lots; none while a lot's views are unknown (read from the marketplace).
    std::optional<qint64> totalViews() const;
    // conversion(), or none while the views it divides by are unknown.
    std::optional<double> knownConversion() const;
    // The texts of these figures, the same on every screen: "38 сделок без возвратов" under the
    // average check (which leaves refunds out), and the conversion as "2.4%" or "—".
    QString avgCheckHint() const;
    QString conversionText() const;

    // --- dialogs and their orders --------------------------------------------------------------
    // The order a dialog is about: its `orderId` when that order is known, otherwise the newest
    // message of the dialog that names "#CODE" of a known order. None when neither is found.
    std::optional<Order> dialogOrder(const QString& node) const;
    // What a template inserted now may fill in: the open dialog's buyer and its order.
    TemplatePlaceholders::Values templateValues() const;

    // --- bulk price changes ----------------------------------------------------------------------
    struct PriceChange {
        QString id;
        QString title;
        double to = 0;  // the new whole price
    };
    // What bulkPrice(percent) would change: the active lots whose whole price moves, in stored order.
    QList<PriceChange> bulkPricePlan(double percent) const;
    // The live save of a bulk change going on: how many lots are done of how many.
    struct BulkProgress {
        qsizetype done = 0;
        qsizetype total = 0;
        bool operator==(const BulkProgress&) const = default;
    };
    const std::optional<BulkProgress>& bulkProgress() const { return m_bulkProgress; }

    // --- the key queue -------------------------------------------------------------------------
    // Takes the key at `index` out of a lot's queue (a wrong or repeated one).
    void removeStockKey(const QString& lotId, qsizetype index);
    // The keys of a pasted text that addStockKeys() would add: each once, none already queued.
    QStringList stockKeysToAdd(const QString& lotId, const QString& text) const;

    // --- reading a backup back, and the orders as a table ----------------------------------------
    // Where a backup is read from; production asks with a file dialog. Empty means cancelled.
    using OpenPathChooser = std::function<QString()>;
    void setOpenPathChooser(OpenPathChooser chooser) { m_openPathChooser = std::move(chooser); }
    // Asks for a backup and decodes it as strictly as the state file. A file that cannot be read
    // or decoded is told to the seller and gives no state; a cancel gives none and says nothing.
    std::optional<AppState> readBackup();
    // Replaces the whole state with a backup's, the current state kept aside first. Keys already
    // given to buyers (the current delivery records) stay given: they leave the copy's queues.
    void importState(AppState state);
    // The orders as a spreadsheet in a Russian locale reads them: UTF-8 with a byte order mark,
    // ";" between fields, money as plain numbers, dates in ISO form.
    static QByteArray ordersCsv(const QList<Order>& orders);
    // Writes the orders of the current filter to a file the save chooser gives.
    void exportOrdersCsv();

    // --- outside channels: the seller's Telegram bot and the AI model server ---------------------
    // The engines in channels/ do the work: they hear what is asked here and report back here.
    // The notifications card's outcome line.
    const TelegramStatus& telegramStatus() const { return m_telegramStatus; }
    void setTelegramStatus(TelegramStatus status);
    // "Отправить тест" on the notifications card.
    void sendTelegramTest();
    // The key of an OpenAI-compatible server, kept in the credential store (empty for a local one).
    QCoro::Task<std::optional<QString>> aiApiKey();
    QCoro::Task<> setAIApiKey(QString key);
    // The composer's "Черновик ИИ": a draft for the open dialog (a reply when the composer is
    // empty, else its text rewritten), or, while one is being written, its end. Before the first
    // draft that would go to a server outside this computer, the composer says so once instead.
    const AIDraftState& aiDraft() const { return m_aiDraft; }
    void requestAIDraft();
    void stopAIDraft();
    // The drafter's side: the draft so far, shown in its dialog's composer; then its end, with the
    // toast's text when it failed.
    void showAIDraft(const QString& node, const QString& text);
    void endAIDraft(const QString& error = {});
    // The host of an AI address that is not this computer (loopback or "localhost"); none for
    // this computer and for an address without a host.
    static std::optional<QString> remoteAIHost(const QString& url);
    // The phone's /pause: the automation mode "off", the mode it had remembered; /resume: that mode
    // back. False when it was off already, or when nothing is paused (the seller chose a mode on
    // the screen meanwhile, which stands).
    bool pauseAutomation();
    bool resumeAutomation();
    bool automationPaused() const;

Q_SIGNALS:
    void stateChanged(StateParts parts);
    void sectionChanged();
    void selectedChatChanged();
    void chatFilterChanged();
    void orderFilterChanged();
    void searchChanged();
    void composerChanged();
    void toastChanged();
    void sheetsChanged();
    void loginStateChanged();
    void liveModeChanged();
    void bulkProgressChanged();
    // A connection succeeded: the live session starts its loop.
    void livePollingStarted();
    // The marketplace ended the live session; liveMode says so, and nothing more is sent.
    void liveSessionEnded();
    void liveHealthChanged();
    // simulateIncoming() wrote a buyer's message (the demo's way to try automatic replies).
    void messageSimulated(const QString& node, const Message& message);

    // The outside channels (see above).
    void telegramStatusChanged();
    void telegramTestRequested();
    // A new bot token is in the credential store.
    void botTokenChanged();
    void aiDraftChanged();
    // A draft is wanted for `node`: a reply when `text` is empty, else `text` rewritten.
    void aiDraftRequested(const QString& node, const QString& text);
    void aiDraftStopRequested();

protected:
    // Applies `edit` to the state and announces the parts it touched. Every action goes through it.
    void modifyState(StateParts parts, const std::function<void(AppState&)>& edit);
    void replaceState(AppState state);
    void setLoginState(LoginState state);
    void setLiveMode(LiveMode mode);

private:
    static QCoro::Task<> saveLater(QPointer<AppStore> self, AppState copy, quint64 revision, quint64 generation);
    static QCoro::Task<> retryLater(QPointer<AppStore> self, quint64 generation);
    static QCoro::Task<> hideToastLater(QPointer<AppStore> self, quint64 generation);

    // The live halves of the actions. Each holds the store weakly, since a reply may arrive after
    // the store has gone, and catches the marketplace's failure itself.
    static QCoro::Task<> sendActive(QPointer<AppStore> self, QString id, bool active);
    static QCoro::Task<> savePriceLater(QPointer<AppStore> self, QString id, double price, quint64 generation);
    static QCoro::Task<> sendAmount(QPointer<AppStore> self, QString id, qint64 amount);
    static QCoro::Task<> sendRaiseAll(QPointer<AppStore> self);
    // Every active lot marked raised at `at`, and the shop's last raise dated then; how many lots
    // that was. A raise of the whole shop, by hand or automatic, records itself this way.
    static qint64 markAllRaised(AppState& state, const QString& at);
    static QCoro::Task<> sendRaiseGame(QPointer<AppStore> self, QString game, QStringList nodes);
    // The live half of bulkPrice: the changed lots saved one after another, with progress and one
    // summary at the end. Every bulk save to the marketplace goes through here.
    static QCoro::Task<> saveBulkPrices(QPointer<AppStore> self, QList<PriceChange> changes);
    static QCoro::Task<> sendOrderAction(QPointer<AppStore> self, QString id, QString action);
    static QCoro::Task<> autobumpTask(QPointer<AppStore> self);
    static QCoro::Task<> connectTask(QPointer<AppStore> self, QString key);
    static QCoro::Task<LiveRead> pollActiveChatTask(QPointer<AppStore> self);
    static QCoro::Task<LiveRead> refreshChatListTask(QPointer<AppStore> self);
    static QCoro::Task<LiveRead> readDialogTask(QPointer<AppStore> self, QString node);
    static QCoro::Task<LiveRead> refreshOrdersTask(QPointer<AppStore> self);
    static QCoro::Task<> ensureMessagesTask(QPointer<AppStore> self, QString node, bool force);
    static QCoro::Task<> transmitTask(QPointer<AppStore> self, QString node, qint64 id);
    static QCoro::Task<std::optional<QString>> botTokenTask(QPointer<AppStore> self);
    static QCoro::Task<> takeOverBotTokenTask(QPointer<AppStore> self);
    // The marketplace no longer takes the key: live mode ends in an error that says so.
    void endLiveSession();
    std::optional<AppState> loadDemoState() const;
    bool writeLatest(bool report);
    bool writeState(const AppState& state, quint64 revision, bool report);
    void keepBrokenStateFile(Storage::ReadOutcome problem);
    void keepNewerStateFile(qint64 version);
    // Keeps the state as it stands now beside the state file as "state.json.<label>-<UTC time>",
    // before the whole state is replaced. False, with the seller told, when it cannot.
    bool keepCurrentStateAside(const QString& label);
    // Replaces the data of a live session with other data: the session, if any, ends first, so
    // the demo's records never reach the marketplace.
    void leaveLiveSessionFor(AppState state);
    // The notice of an action that stays here while the data is live and not connected.
    void noteStaysLocal();
    // Asks the save chooser where `suggestedName` goes and writes `bytes()` there whole. None when
    // the seller cancelled (or there was nothing to write), else whether the file was written.
    std::optional<bool> writeChosenFile(const QString& suggestedName, const std::function<QByteArray()>& bytes);
    // The seller's own message at the end of a dialog's list, dated now, with the dialog's line;
    // `read` also clears the dialog's unread count (an automatic reply leaves it for the seller).
    qint64 appendOwnMessage(const QString& node, const QString& text, bool read, Message::Delivery delivery);
    static QCoro::Task<AutoSend> sendAutomaticTask(QPointer<AppStore> self, QString node, QString text);
    static QCoro::Task<std::optional<QList<Message>>> buyerHistoryTask(QPointer<AppStore> self, QString node);
    // Whether a live task started in session `session` may still change the data: the connection
    // is live and neither a disconnect, a demo reset nor a new connection has come in between.
    bool sameSession(quint64 session) const { return m_liveMode.isLive() && m_sessionGeneration == session; }
    // Counts a live action task for liveActionsInFlight() from its start to its end.
    class LiveActionScope {
    public:
        explicit LiveActionScope(AppStore* store) : m_store(store) { ++store->m_liveActionsInFlight; }
        ~LiveActionScope()
        {
            if (m_store)
                --m_store->m_liveActionsInFlight;
        }
        Q_DISABLE_COPY_MOVE(LiveActionScope)

    private:
        QPointer<AppStore> m_store;
    };

    AppState m_state;
    AppSection m_section = AppSection::Chats;
    std::optional<QString> m_selectedChat;
    ChatFilter m_chatFilter = ChatFilter::All;
    OrderFilter m_orderFilter = OrderFilter::All;
    QString m_search;
    QString m_composer;
    std::optional<QString> m_toast;
    QString m_toastIcon = QStringLiteral("checkmark.circle.fill");
    QString m_toastTint = Tint::green;
    std::optional<Order> m_showOrder;
    std::optional<Rule> m_editingRule;
    bool m_showRuleEditor = false;
    bool m_showTemplateEditor = false;
    std::optional<Template> m_editingTemplate;
    LoginState m_loginState;
    LiveMode m_liveMode;

    // Pending tasks are cancelled by moving their generation on; a woken task that finds its
    // generation outdated does nothing.
    quint64 m_saveGeneration = 0;
    quint64 m_toastGeneration = 0;
    QHash<QString, quint64> m_priceGeneration;
    std::optional<QDateTime> m_lastAutoRaiseAt;
    // Which data live results belong to: moved on by a new connection, a disconnect and a demo reset.
    quint64 m_sessionGeneration = 0;
    int m_liveActionsInFlight = 0;
    LiveHealth m_liveHealth;
    bool m_watchingSessionEnd = false;
    bool m_automationConfirmed = false;

    // Every change moves the revision on; the file holds m_writtenRevision.
    quint64 m_revision = 0;
    quint64 m_writtenRevision = 0;
    quint64 m_retryGeneration = 0;
    bool m_saveFailing = false;
    QString m_stateFile;
    // Encodes and writes the copies on a worker of its own; a child of the store.
    StateWriter* m_writer = nullptr;
    SavePathChooser m_savePathChooser;
    DemoSource m_demoSource;
    OpenPathChooser m_openPathChooser;
    std::optional<BulkProgress> m_bulkProgress;

    // Daily use. The open dialog's unsent text is `m_composer`; the other dialogs' drafts wait
    // here until they are opened again. A dialog read while the unread filter is on stays listed
    // until the filter or the search changes, so it does not vanish from under the seller.
    ComposerDrafts m_drafts;
    QSet<QString> m_keptInUnreadFilter;
    // The outside channels' reports, and what the phone paused.
    TelegramStatus m_telegramStatus;
    AIDraftState m_aiDraft;
    std::optional<QString> m_pausedAutomation;  // the mode before /pause

    // What the dialog list reads of each dialog (the lower-cased name and last line, the time as a
    // number), kept until that dialog's texts change: a keystroke in the search or a reorder does
    // not lower-case or parse every dialog again. Made on the first read.
    struct ChatListKeys;
    mutable std::shared_ptr<ChatListKeys> m_chatListKeys;
};
