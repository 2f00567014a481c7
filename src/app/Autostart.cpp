/*
 * Keeps the setting as one desktop entry file: the path is worked out anew on each call, reading
 * the setting is an existence test, and switching it writes or deletes the file. The text goes
 * through two escape passes, first as an Exec argument and then as a value of the entry file.
 */
#include "app/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace Autostart {

QString filePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("autostart/tools.tarvello.Tarvello.desktop"));
}

bool isEnabled()
{
    return QFile::exists(filePath());
}

QString execArgument(const QString& path)
{
    // Field codes start with "%"; a literal one is doubled in any argument.
    QString argument = path;
    // "%" is not in the reserved set, so "/opt/50%/app" becomes "/opt/50%%/app" without quotes.
    argument.replace(u'%', QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::none_of(argument.cbegin(), argument.cend(), [](QChar c) { return reserved.contains(c); }))
        return argument;
    // Inside quotes, these four are escaped with a backslash.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

QByteArray entry(const QString& executable)
{
    // The entry file is read with its own escapes too: a backslash in a value is written doubled.
    QString exec = execArgument(executable) + QStringLiteral(" --background");
    // This has to follow the quoting, whose own backslashes need doubling too: the path /a $b is
    // quoted as "/a \$b" and stored as "/a \\$b".
    exec.replace(u'\\', QStringLiteral("\\\\"));
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Tarvello\n"
                                        "Comment=Tarvello в фоне: значок в трее, живой режим и автоматизация\n"
                                        "Exec=%1\n"
                                        "Icon=tools.tarvello.Tarvello\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(exec);
    return text.toUtf8();
}

bool setEnabled(bool enabled)
{
    const QString path = filePath();
    // Switching off an entry that does not exist counts as success.
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The new text replaces the old file at commit, so a failed write leaves an earlier entry as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry(QCoreApplication::applicationFilePath()));
    return file.commit();
}

}  // namespace Autostart
