#include "open/DesktopOpener.hpp"

#include "platform/loop/RunLoop.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orva {

namespace {

using Platform::RunLoop;

// How often an opener is looked for when the system cannot say when it ends.
constexpr double kCollectInterval = 0.1;

// True once the child is gone: collected now, or already by someone else
// (SIGCHLD ignored, for instance).
bool Collected(pid_t pid) {
    int status = 0;
    pid_t result;
    do
        result = ::waitpid(pid, &status, WNOHANG);
    while (result < 0 && errno == EINTR);
    return result == pid || result < 0;
}

// Collects the child from the main run loop when it ends: through a process
// descriptor where the system has them, else by looking now and then.
void CollectWhenDone(pid_t pid) {
    RunLoop& loop = RunLoop::Main();
#ifdef SYS_pidfd_open
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        auto id = std::make_shared<RunLoop::SourceId>(0);
        *id = loop.AddFdSource(fd, RunLoop::kReadable, [pid, fd, id](int, unsigned) {
            if (!Collected(pid))
                return;
            RunLoop::Main().RemoveFdSource(*id);
            ::close(fd);
        });
        return;
    }
#endif
    auto id = std::make_shared<RunLoop::TimerId>(0);
    *id = loop.AddTimer(
        kCollectInterval, kCollectInterval,
        [pid, id](RunLoop::TimerId) {
            if (Collected(pid))
                RunLoop::Main().RemoveTimer(*id);
        },
        RunLoop::kCommonModes, RunLoop::TimeBase::Steady);
}

} // namespace

std::string DesktopOpenerProgram() {
    const char* chosen = std::getenv("ORVA_OPENER");
    if (chosen != nullptr && *chosen != '\0')
        return chosen;
#ifdef __APPLE__
    return "open";
#else
    return "xdg-open";
#endif
}

bool StartDesktopOpener(const std::string& target) {
    std::string program = DesktopOpenerProgram();
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};

    // The opener reads nothing from the host's terminal and writes its
    // chatter nowhere; its error messages still reach the person. It gets
    // none of the host's other descriptors, a clean signal state, and a
    // session of its own, so that the application it starts outlives the
    // host and an interrupt typed at the host's terminal does not reach it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return false;
    CollectWhenDone(pid);
    return true;
}

} // namespace orva
