#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

// Runs the command-line modes once the window is up: the self-test of the page readers, the key
// check, or the window picture. The two checks end the process themselves with their exit status.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QObject* parent = nullptr);

    // Called once after launch, with the process arguments.
    void applicationDidFinishLaunching(const QStringList& arguments);
    // Closing the last window always quits.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    // Saves the first visible window's content as PNG to `path`, then quits, whatever happened.
    void capture(const QString& path);

    // Writes the picture of the first visible top-level window; false when nothing was written.
    static bool writeWindowPicture(const QString& path);

    static constexpr int kShotDelayMs = 2200;

private:
    static QCoro::Task<> runSelfTest(QString folder);
    static QCoro::Task<> runCheckKey(QString key);
    static QCoro::Task<> captureLater(QObject* delegate, QString path);
};
