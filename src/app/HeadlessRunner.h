#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class AppStore;
class AutomationEngine;
class LiveSession;
class OutsideChannels;
class SingleInstance;

// Tarvello as a service on an always-on machine: the store, the live session, the automation and
// the seller's Telegram bot on a core application, without a display and without a single widget,
// so no platform plugin is ever loaded. It takes the seller's key from the secret service, then
// from systemd's credentials, then (with "--key -") from standard input; connects; and prints one
// line per event on standard output. SIGTERM or SIGINT stop it with a final save. It holds the
// same one-instance claim as the window, so two processes never write one state file.
class HeadlessRunner : public QObject {
    Q_OBJECT

public:
    explicit HeadlessRunner(QStringList arguments, QObject* parent = nullptr);
    ~HeadlessRunner() override;

    // Runs on the core application until a signal or a fatal event ends it; the exit status.
    int exec();

    static constexpr int kStopped = 0;
    // The key was refused, another instance runs, the session ended, or the last save failed.
    static constexpr int kFailed = 1;
    static constexpr int kNoKey = 2;
    // The marketplace did not answer at the start (EX_TEMPFAIL): worth another start later, which
    // the systemd unit makes, while a refused key is not.
    static constexpr int kUnreachable = 75;

    static QString noKeyText();
    static QString keyInArgumentText();
    static QString alreadyRunningText();
    // Whether a connection that failed with `description` may go through on a later start: the
    // network or the marketplace did not answer, rather than refusing the key.
    static bool mayGoThroughLater(const QString& description);

private:
    static QCoro::Task<> run(QPointer<HeadlessRunner> self);
    void watchStore();
    // Makes the live session and prints its events.
    void watchLive();
    void printNewLogEntries();
    void print(const QString& line);
    // Ends the run: the state written, and the event loop left with `status`.
    void stop(int status);
    // Says why on standard error, then stops.
    void fail(int status, const QString& text);

    QStringList m_arguments;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<AppStore> m_store;
    // The live session, once there is one: a child made in watchLive(), gone before the store.
    LiveSession* m_live = nullptr;
    // What acts on the session and tells the seller's phone: children too, gone before the session.
    AutomationEngine* m_automation = nullptr;
    OutsideChannels* m_channels = nullptr;
    bool m_stopping = false;
    bool m_connected = false;
    // Under systemd the journal stamps every line itself.
    bool m_stampLines = true;
    // What has been told already: the log entries by identity, and the texts of the last log
    // lines (a toast that repeats one is not told twice).
    QSet<QString> m_toldEntries;
    QStringList m_recentLogTexts;
};
