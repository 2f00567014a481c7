#include "storage/Storage.h"

#include "common/Clock.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace Storage {

QString dir()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Tarvello");
    QDir().mkpath(path);
    return path;
}

QString stateFilePath()
{
    return dir() + QStringLiteral("/state.json");
}

ReadResult readStateFile()
{
    QFile file(stateFilePath());
    if (!file.exists())
        return {ReadOutcome::Missing, std::nullopt};
    if (!file.open(QIODevice::ReadOnly))
        return {ReadOutcome::Broken, std::nullopt};
    auto state = AppState::decode(file.readAll());
    if (!state)
        return {ReadOutcome::Broken, std::nullopt};
    return {ReadOutcome::Loaded, std::move(state)};
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void save(const AppState& state)
{
    const QByteArray bytes = state.encode();
    if (bytes.isEmpty())
        return;
    writeAtomically(stateFilePath(), bytes);
}

QString moveBrokenStateFileAside()
{
    const QString source = stateFilePath();
    if (!QFile::exists(source))
        return {};
    const QString stamp = Clock::current().now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = source + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFile::exists(target); ++n)
        target = source + QStringLiteral(".broken-") + stamp + u'-' + QString::number(n);
    return QFile::rename(source, target) ? target : QString();
}

}  // namespace Storage
