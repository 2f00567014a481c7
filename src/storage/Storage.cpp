#include "storage/Storage.h"

#include "common/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void ensureFolder(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QDir().mkdir(path, kOwnerOnlyFolder);
}

}  // namespace

namespace Storage {

QString dir()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Tarvello");
    ensureFolder(path);
    return path;
}

QString stateFilePath()
{
    return dir() + QStringLiteral("/state.json");
}

void removeInterruptedSaves()
{
    const QFileInfo stateFile(stateFilePath());
    // The six letters and digits the writer adds; files kept aside ("….broken-<time>") never match.
    const QRegularExpression leftover(u'^' + QRegularExpression::escape(stateFile.fileName()) +
                                      QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QDir folder = stateFile.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (leftover.match(name).hasMatch())
            folder.remove(name);
    }
}

ReadResult readStateFile()
{
    QFile file(stateFilePath());
    if (!file.exists())
        return {ReadOutcome::Missing, std::nullopt};
    if (!file.open(QIODevice::ReadOnly))
        return {ReadOutcome::Broken, std::nullopt};
    // Read from the page cache where it lies rather than copied first: a big shop's file is
    // hundreds of megabytes, and the copy alone would cost more than reading it.
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    auto state = mapped ? AppState::decode(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size))
                        : AppState::decode(file.readAll());
    if (!state)
        return {ReadOutcome::Broken, std::nullopt};
    return {ReadOutcome::Loaded, std::move(state)};
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered: a write that fails part-way (a full disk) must show here. Through the buffer,
    // the failure comes at the flush inside commit(), which then still puts the cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // The new file takes the place of the old one with these rights, whatever the old one had.
    if (!file.setPermissions(kOwnerOnlyFile)) {
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool save(const AppState& state)
{
    return save(state, stateFilePath());
}

bool save(const AppState& state, const QString& path)
{
    const QByteArray bytes = state.encode();
    if (bytes.isEmpty())
        return false;
    // The folder may have been removed while the program ran.
    ensureFolder(QFileInfo(path).absolutePath());
    return writeAtomically(path, bytes);
}

AsideResult keepAside(const QString& path, const QString& label)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {AsideOutcome::NothingThere, {}};
    const QString stamp = Clock::current().now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = path + u'.' + label + u'-' + stamp;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + u'-' + QString::number(n);
    if (!QFile::rename(path, target))
        return {AsideOutcome::Failed, {}};
    return {AsideOutcome::Moved, target};
}

}  // namespace Storage
