#include "storage/Storage.h"

#include "common/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kCopyMark = QStringLiteral(".tarvello-");

// Takes the group's and everyone's rights off `path` itself (never through a link): a folder or
// file made under a loose umask, or by an older build, is the seller's data all the same. The
// owner's own bits stay, so a folder the seller made read-only stays read-only.
void takeOthersRights(const QString& path, bool folder)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0 || (info.st_mode & 077) == 0)
        return;
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return;
    ::chmod(native.constData(), info.st_mode & 07700);
}

// The file a write to `path` lands in: the end of a chain of links, as the file's own program
// would follow it, so a state file the seller has linked elsewhere stays linked.
QString writeTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 32 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

namespace Storage {

void ensureOwnerOnlyFolder(const QString& path)
{
    if (QFileInfo::exists(path)) {
        takeOthersRights(path, true);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QDir().mkdir(path, kOwnerOnlyFolder);
}

void removeOthersRights(const QString& path)
{
    takeOthersRights(path, false);
}

QString dir()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Tarvello");
    ensureOwnerOnlyFolder(path);
    return path;
}

QString stateFilePath()
{
    return dir() + QStringLiteral("/state.json");
}

QString interruptedSaveTemplate(const QString& fileName)
{
    return u'.' + fileName + kCopyMark + QStringLiteral("XXXXXX");
}

void removeInterruptedSaves()
{
    const QFileInfo stateFile(stateFilePath());
    // Only the writer's own name: hidden, marked, and six letters or digits at its end.
    const QRegularExpression leftover(QStringLiteral("^\\.") + QRegularExpression::escape(stateFile.fileName()) +
                                      QRegularExpression::escape(kCopyMark) + QStringLiteral("[A-Za-z0-9]{6}$"));
    QDir folder = stateFile.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (leftover.match(name).hasMatch())
            folder.remove(name);
    }
}

QString asideLabel(ReadOutcome problem)
{
    // A file that could not be opened for lack of rights may be whole: it is not called broken.
    return problem == ReadOutcome::NoAccess ? QStringLiteral("no-access") : QStringLiteral("broken");
}

QString problemText(ReadOutcome problem)
{
    switch (problem) {
    case ReadOutcome::NoAccess: return QStringLiteral("Нет доступа к файлу состояния");
    case ReadOutcome::NotAFile: return QStringLiteral("Файл состояния — не обычный файл");
    case ReadOutcome::TooLarge: return QStringLiteral("Файл состояния больше 2 ГБ");
    case ReadOutcome::Missing:
    case ReadOutcome::Loaded:
    case ReadOutcome::Broken: break;
    }
    return QStringLiteral("Файл состояния повреждён");
}

namespace {

// What a decoded state file gives: the state, its newer version kept in mind, or a broken file.
ReadResult loaded(std::optional<AppState> state)
{
    if (!state)
        return {ReadOutcome::Broken, std::nullopt, std::nullopt};
    std::optional<qint64> newer;
    if (state->version > AppState::kVersion) {
        newer = state->version;
        state->version = AppState::kVersion;
    }
    return {ReadOutcome::Loaded, std::move(state), newer};
}

}  // namespace

ReadResult readStateFile()
{
    return readStateFile(stateFilePath());
}

ReadResult readStateFile(const QString& path)
{
    // Opened without waiting (a pipe would block the start for good) and checked on the open file
    // itself, so what is read is what was checked.
    Descriptor descriptor;
    descriptor.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor.fd < 0) {
        if (errno == ENOENT)
            return {ReadOutcome::Missing, std::nullopt, std::nullopt};
        if (errno == EACCES || errno == EPERM)
            return {ReadOutcome::NoAccess, std::nullopt, std::nullopt};
        return {ReadOutcome::NotAFile, std::nullopt, std::nullopt};
    }
    struct stat info = {};
    if (::fstat(descriptor.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return {ReadOutcome::NotAFile, std::nullopt, std::nullopt};
    if (info.st_size > kMaxStateFileBytes)
        return {ReadOutcome::TooLarge, std::nullopt, std::nullopt};
    takeOthersRights(path, false);

    // Read through the descriptor that was checked, and never more than the limit, even from a
    // file that grows meanwhile.
    QFile file;
    if (!file.open(descriptor.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {ReadOutcome::Broken, std::nullopt, std::nullopt};
    // Read from the page cache where it lies rather than copied first: a big shop's file is
    // hundreds of megabytes, and the copy alone would cost more than reading it. Only the size
    // that was checked is mapped; the one-instance claim keeps any other writer of ours away.
    const qint64 size = qint64(info.st_size);
    if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
        auto state = AppState::decode(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size));
        file.unmap(const_cast<uchar*>(mapped));
        return loaded(std::move(state));
    }
    QByteArray bytes = file.read(size + 1);
    if (bytes.size() > info.st_size)  // it grew since it was checked
        bytes += file.read(kMaxStateFileBytes + 1 - bytes.size());
    if (bytes.size() > kMaxStateFileBytes)
        return {ReadOutcome::TooLarge, std::nullopt, std::nullopt};
    if (file.error() != QFileDevice::NoError)
        return {ReadOutcome::Broken, std::nullopt, std::nullopt};

    return loaded(AppState::decode(bytes));
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(writeTarget(path));
    if (target.isDir())
        return false;
    // Made owner-only, whatever the umask; it takes the place of the old file with these rights.
    QTemporaryFile copy(target.absolutePath() + u'/' + interruptedSaveTemplate(target.fileName()));
    if (!copy.open() || !copy.setPermissions(kOwnerOnlyFile))
        return false;
    // Every byte must be on the disk before the copy replaces the file: a full disk shows here,
    // and the old file stays as it was.
    if (copy.write(bytes) != bytes.size() || !copy.flush() || ::fsync(copy.handle()) != 0)
        return false;
    if (std::rename(QFile::encodeName(copy.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return false;
    copy.setAutoRemove(false);
    return true;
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
    if (const QString folder = QFileInfo(path).absolutePath(); !QFileInfo::exists(folder))
        ensureOwnerOnlyFolder(folder);
    return writeAtomically(path, bytes);
}

QString asideName(const QString& path, const QString& label, const QDateTime& at)
{
    return path + u'.' + label + u'-' + at.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

AsideResult keepAside(const QString& path, const QString& label, std::optional<QDateTime> at)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {AsideOutcome::NothingThere, {}};
    const QString base = asideName(path, label, at.value_or(Clock::current().now()));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + u'-' + QString::number(n);
    // A plain rename, never QFile's fallback of copying: what stands there may be a pipe or a
    // device, which must not be read.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        return {AsideOutcome::Failed, {}};
    takeOthersRights(target, false);
    return {AsideOutcome::Moved, target};
}

}  // namespace Storage
