#include "InterruptSignals.hpp"

#include "platform/loop/RunLoop.hpp"
#include "screen/Screen.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace orva::InterruptSignals {

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t sReceived = 0;
int sWake[2] = {-1, -1};

void OnSignal(int signal) {
    // The clean-up the first one asked for is under way: this one ends the
    // host now.
    if (sReceived != 0)
        ::_exit(ExitCode(signal));
    sReceived = signal;
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    const ssize_t written = ::write(sWake[1], &byte, 1);
    (void)written; // a full pipe has woken the loop already
    errno = saved;
}

bool MakeWakePipe() {
    if (::pipe2(sWake, O_CLOEXEC | O_NONBLOCK) != 0) {
        sWake[0] = sWake[1] = -1;
        return false;
    }
    return true;
}

} // namespace

void Install() {
    orva::screen::Screen::Get().WatchInterruption(&sReceived);
    // The watch wakes a wait in poll; it keeps no loop alive, so that a
    // wait for work that is over still ends.
    Platform::RunLoop& loop = Platform::RunLoop::Main();
    if (MakeWakePipe())
        loop.SetKeepsAlive(loop.AddFdSource(
                               sWake[0], Platform::RunLoop::kReadable,
                               [](int fd, unsigned) {
                                   char bytes[16];
                                   while (::read(fd, bytes, sizeof bytes) > 0) {
                                   }
                               },
                               Platform::RunLoop::kCommonModes),
                           false);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

int Received() {
    return sReceived;
}

int ExitCode(int signal) {
    return 128 + signal;
}

} // namespace orva::InterruptSignals
