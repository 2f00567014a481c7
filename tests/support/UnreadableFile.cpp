/*
 * Takes read access away in the constructor and gives it back in the destructor: by mode bits for
 * an ordinary user, by file-system ids for root.
 */
#include "UnreadableFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

}  // namespace

// The folder fields are each computed from the one declared before. If a step fails for root, the
// ids stay root's and unreadable() answers false.
UnreadableFile::UnreadableFile(QString path)
    : m_path(std::move(path)), m_folder(QFileInfo(m_path).absolutePath()), m_above(QFileInfo(m_folder).absolutePath()),
      m_asRoot(::geteuid() == 0)
{
    if (!m_asRoot) {
        ::chmod(native(m_path).constData(), 0);
        return;
    }
    // The ordinary user owns the folder and may pass through the one above; the file stays root's
    // and root's alone.
    if (::chmod(native(m_path).constData(), 0600) != 0 ||
        ::chown(native(m_folder).constData(), kNobody, kNobody) != 0 || ::chmod(native(m_above).constData(), 0711) != 0)
        return;
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
}

UnreadableFile::~UnreadableFile()
{
    if (!m_asRoot) {
        ::chmod(native(m_path).constData(), 0600);
        return;
    }
    ::setfsuid(0);
    ::setfsgid(0);
    // Root's ids must be back before this chown.
    if (::chown(native(m_folder).constData(), 0, 0) == 0)
        ::chmod(native(m_above).constData(), 0700);
}

bool UnreadableFile::unreadable() const
{
    const int fd = ::open(native(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // A missing file, ENOENT, gives false.
    return errno == EACCES;
}
