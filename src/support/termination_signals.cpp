// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/termination_signals.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>

#include "files/safe_file.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace veltrano {
namespace {

#ifdef Q_OS_UNIX
// Every signal that comes from outside and ends the program by default.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPWR
                            SIGPWR,
#endif
                            SIGIO};
// [0] is written by the handler, [1] read on the event loop.
int gSignalSockets[2] = {-1, -1};

void OnSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gSignalSockets[0], &number, 1);
    errno = saved;
}
#endif

}  // namespace

TerminationSignals* TerminationSignals::instance() {
    static QPointer<TerminationSignals> one;
    if (!one)
        one = new TerminationSignals(QCoreApplication::instance());
    return one;
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Faults, abort() and a broken pipe end the program at once, removing
    // the temporary files of a write in progress; a write over the file-size
    // limit fails with "File too large" instead of ending it. The signals
    // handled here on the event loop are set after, so that they stay ours.
    RemoveTempFilesOnSignals();
#ifdef Q_OS_UNIX
    if (gSignalSockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalSockets) != 0)
        return;
    FNotifier = new QSocketNotifier(gSignalSockets[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
#endif
}

void TerminationSignals::readSignal() {
#ifdef Q_OS_UNIX
    unsigned char number = 0;
    if (::read(gSignalSockets[1], &number, 1) != 1)
        return;
    if (!isSignalConnected(QMetaMethod::fromSignal(&TerminationSignals::received)))
        EndBySignal(number);
    emit received(number);
#endif
}

void EndBySignal(int signalNumber) {
#ifdef Q_OS_UNIX
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::raise(signalNumber);
#endif
    std::_Exit(128 + signalNumber);
}

}  // namespace veltrano
