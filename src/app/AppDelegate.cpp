#include "app/AppDelegate.h"

#include "app/CommandLine.h"
#include "common/Clock.h"
#include "marketplace/CheckKey.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/ModeOutput.h"
#include "marketplace/SelfTest.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// The checks end "at once": no quit sequence, no pending save, no destructors.
[[noreturn]] void endProcess(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// "-" reads the key from standard input, so it never shows in the process list. One trailing
// line break (what `echo` or a here-string adds) is not part of the key.
QString keyFromArgument(const QString& argument)
{
    if (argument != QLatin1String("-"))
        return argument;
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    QString key = QString::fromUtf8(input.readAll());
    if (key.endsWith(u'\n'))
        key.chop(1);
    if (key.endsWith(u'\r'))
        key.chop(1);
    return key;
}

// Prints the mode's lines and ends the process with its status.
[[noreturn]] void finish(const ModeOutput& output)
{
    for (const QString& line : output.lines)
        printLine(line);
    endProcess(output.exitStatus);
}

} // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {}

void AppDelegate::applicationDidFinishLaunching(const QStringList& arguments)
{
    const CommandLine::Request request = CommandLine::request(arguments);
    switch (request.mode) {
    case CommandLine::Mode::SelfTest:
        runSelfTest(request.value);
        return;
    case CommandLine::Mode::CheckKey:
        runCheckKey(keyFromArgument(request.value));
        return;
    case CommandLine::Mode::Shot:
        captureLater(this, request.value);
        return;
    case CommandLine::Mode::None:
        return;
    }
}

QCoro::Task<> AppDelegate::captureLater(QObject* delegate, QString path)
{
    // Only a weak hold on the delegate: if it is gone when the time comes, nothing happens.
    QPointer<AppDelegate> weak(qobject_cast<AppDelegate*>(delegate));
    co_await Clock::current().sleep(std::chrono::milliseconds(kShotDelayMs));
    if (weak)
        weak->capture(path);
}

bool AppDelegate::writeWindowPicture(const QString& path)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        // The picture is of the window's content; for the main window that is the root view,
        // without the menu bar.
        QWidget* content = window;
        if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
            content = main->centralWidget();
        if (content->width() <= 0 || content->height() <= 0)
            continue;
        const QPixmap picture = content->grab();
        if (picture.isNull())
            return false;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (!picture.save(&file, "PNG")) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }
    return false;
}

void AppDelegate::capture(const QString& path)
{
    writeWindowPicture(path);  // failures write nothing and say nothing; the program quits anyway
    QCoreApplication::quit();
}

QCoro::Task<> AppDelegate::runCheckKey(QString key)
{
    ModeOutput output;
    try {
        output = co_await checkKey(key);
    } catch (const std::exception& error) {
        // Anything but the marketplace's own failure still ends as one KEY_ERR line.
        output = ModeOutput{{QStringLiteral("KEY_ERR ") + QString::fromUtf8(error.what())}, 1};
    }
    finish(output);
}

QCoro::Task<> AppDelegate::runSelfTest(QString folder)
{
    finish(SelfTest::run(folder, FunPayLiveAPI::shared()));
    co_return;
}
