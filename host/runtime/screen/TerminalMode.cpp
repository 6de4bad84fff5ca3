#include "screen/TerminalMode.hpp"

#include <csignal>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace orva::screen {

namespace {

// Read by the signal handlers: set before they are installed.
int sFd = -1;
termios sSaved{};
termios sRaw{};
volatile std::sig_atomic_t sActive = 0;
bool sExitHookInstalled = false;

// The signals that end the process (and Ctrl-Z, which stops it), with the
// actions they had before.
constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction sPrevious[sizeof kEnding / sizeof kEnding[0]];
struct sigaction sPreviousStop;
struct sigaction sPreviousContinue;

void RestoreNow() {
    if (sActive != 0)
        ::tcsetattr(sFd, TCSANOW, &sSaved);
}

const struct sigaction* PreviousOf(int signal) {
    for (std::size_t i = 0; i < sizeof kEnding / sizeof kEnding[0]; ++i)
        if (kEnding[i] == signal)
            return &sPrevious[i];
    return nullptr;
}

// The terminal as it was, then what the signal did before: the previous
// handler (the host's crash report, say), or the default, raised again.
void OnEnding(int signal, siginfo_t* info, void* context) {
    RestoreNow();
    sActive = 0;
    const struct sigaction* previous = PreviousOf(signal);
    if (previous != nullptr && (previous->sa_flags & SA_SIGINFO) != 0 && previous->sa_sigaction != nullptr) {
        previous->sa_sigaction(signal, info, context);
        return;
    }
    if (previous != nullptr && previous->sa_handler != SIG_DFL && previous->sa_handler != SIG_IGN) {
        previous->sa_handler(signal);
        return;
    }
    if (previous != nullptr && previous->sa_handler == SIG_IGN)
        return;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Ctrl-Z: the shell gets the terminal as it was while the host is stopped.
void OnStop(int) {
    RestoreNow();
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
}

void OnContinue(int) {
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    ::sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, nullptr);
    if (sActive != 0)
        ::tcsetattr(sFd, TCSANOW, &sRaw);
}

void RestoreAtExit() {
    RestoreNow();
}

} // namespace

TerminalMode::TerminalMode(int fd) {
    if (sActive != 0 || ::isatty(fd) != 1 || ::tcgetattr(fd, &sSaved) != 0)
        return;
    sFd = fd;
    sRaw = sSaved;
    // Keys one by one, not echoed: the host echoes and edits the line.
    sRaw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    sRaw.c_cc[VMIN] = 1;
    sRaw.c_cc[VTIME] = 0;

    struct sigaction ending {};
    ending.sa_sigaction = OnEnding;
    ending.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&ending.sa_mask);
    for (std::size_t i = 0; i < sizeof kEnding / sizeof kEnding[0]; ++i)
        ::sigaction(kEnding[i], &ending, &sPrevious[i]);
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    ::sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, &sPreviousStop);
    struct sigaction resume {};
    resume.sa_handler = OnContinue;
    ::sigemptyset(&resume.sa_mask);
    ::sigaction(SIGCONT, &resume, &sPreviousContinue);
    if (!sExitHookInstalled)
        sExitHookInstalled = std::atexit(RestoreAtExit) == 0;

    if (::tcsetattr(fd, TCSANOW, &sRaw) != 0) {
        for (std::size_t i = 0; i < sizeof kEnding / sizeof kEnding[0]; ++i)
            ::sigaction(kEnding[i], &sPrevious[i], nullptr);
        ::sigaction(SIGTSTP, &sPreviousStop, nullptr);
        ::sigaction(SIGCONT, &sPreviousContinue, nullptr);
        return;
    }
    sActive = 1;
    active_ = true;
}

TerminalMode::~TerminalMode() {
    if (!active_)
        return;
    RestoreNow();
    sActive = 0;
    for (std::size_t i = 0; i < sizeof kEnding / sizeof kEnding[0]; ++i)
        ::sigaction(kEnding[i], &sPrevious[i], nullptr);
    ::sigaction(SIGTSTP, &sPreviousStop, nullptr);
    ::sigaction(SIGCONT, &sPreviousContinue, nullptr);
}

} // namespace orva::screen
