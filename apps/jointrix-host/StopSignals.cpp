#include "StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace stopsignals {
namespace {

constexpr std::array Stops = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_caught = 0;
// The handler writes a byte to the pipe's write end; the event loop watches its read end. A
// signal handler may do little more than that safely.
int g_pipe[2] = {-1, -1};

extern "C" void onStop(int signal)
{
    const int savedErrno = errno;
    if (g_caught == 0)
        g_caught = signal;
    const char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void drainPipe()
{
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) { }
}

} // namespace

void catchStops()
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the default actions then stay: the host ends, without its clean-up
    for (const int signal : Stops) {
        struct sigaction previous = {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onStop;
        sigemptyset(&action.sa_mask);
        // The handler runs once per kind: a second Ctrl+C ends a clean-up that hangs.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

void quitEventLoopsOnStop()
{
    if (g_pipe[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    // QCoreApplication::exit ends every running loop, also a dialog's; with none running it does
    // nothing, and the host asks caught() before it starts one.
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        drainPipe();
        QCoreApplication::exit(128 + caught());
    });
}

int caught()
{
    return g_caught;
}

void endByCaught()
{
    const int signal = caught();
    if (signal == 0)
        return;
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace stopsignals
