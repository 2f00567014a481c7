#include "app/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

int QuitSignals::s_writeEnd = -1;

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;  // the default handling stays: the program ends without its last save
    s_writeEnd = ends[0];
    m_readEnd = ends[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = &QuitSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (m_readEnd < 0)
        return;
    for (int number : kSignals)
        ::signal(number, SIG_DFL);
    ::close(s_writeEnd);
    ::close(m_readEnd);
    s_writeEnd = -1;
}

void QuitSignals::handle(int signalNumber)
{
    // Only async-signal-safe calls here; errno belongs to the code that was interrupted.
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_writeEnd, &byte, 1);
    errno = savedErrno;
}

void QuitSignals::readPending()
{
    char bytes[16];
    const ssize_t count = ::read(m_readEnd, bytes, sizeof bytes);
    // A second signal, should the orderly end hang, ends the program at once.
    if (count > 0)
        for (int number : kSignals)
            ::signal(number, SIG_DFL);
    for (ssize_t i = 0; i < count; ++i)
        Q_EMIT received(int(bytes[i]));
}
