/*
 * Locks a folder by trying the immutable flag first and the permissions second, then tests the
 * result with a probe file instead of relying on either call. Two flags record which change was
 * made, so unlocking undoes just that one.
 */
#include "LockedFolder.h"

#include <QFile>
#include <QFileDevice>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

bool changeImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The set call replaces the whole flag word, so the current flags are read first to keep the
    // folder's others.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

}  // namespace

LockedFolder::LockedFolder(QString path) : m_path(std::move(path))
{
    m_immutable = changeImmutable(m_path, true);
    if (!m_immutable)
        m_readOnly = QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    m_locked = refusesChanges();
}

LockedFolder::~LockedFolder()
{
    unlock();
}

void LockedFolder::unlock()
{
    if (m_immutable)
        changeImmutable(m_path, false);
    if (m_readOnly)
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Cleared so that the destructor does nothing more after an explicit unlock().
    m_immutable = m_readOnly = m_locked = false;
}

bool LockedFolder::refusesChanges() const
{
    QFile probe(m_path + QStringLiteral("/.locked-folder-probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.close();
    probe.remove();
    return false;
}
