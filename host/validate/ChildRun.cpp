#include "ChildRun.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace orva::validate {

std::string ChildEnd::Describe() const {
    switch (how) {
    case How::Exited:
        return "exit code " + std::to_string(code);
    case How::Signalled: {
        // sigabbrev_np gives the name without its SIG prefix, and null for a number it does not
        // know; then the number stands alone.
        const char* name = ::sigabbrev_np(signal);
        return "signal " + std::to_string(signal) +
               (name != nullptr ? std::string(" (SIG") + name + ")" : "");
    }
    case How::TimedOut:
        // Adding a half before the cast rounds to the nearest second: 119.6 becomes 120.
        return "stopped after " + std::to_string(static_cast<long>(seconds + 0.5)) + " s";
    case How::NotStarted:
        return "not started: " + error;
    }
    return std::string();
}

// readlink writes no terminating zero, so the string is built from the length returned. A failure
// gives an empty string.
std::string ThisProgram() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

ChildEnd RunChild(const ChildSpec& spec) {
    ChildEnd end;
    // Everything the child needs is made before fork: between fork and exec
    // only calls that are safe in a copy of a threaded process are made.
    std::vector<std::string> argvStrings = {spec.program};
    argvStrings.insert(argvStrings.end(), spec.arguments.begin(), spec.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = spec.environment;
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(spec.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(spec.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0 || err < 0) {
        end.error = std::string("cannot open the child's files: ") + std::strerror(errno);
        for (const int fd : {in, out, err})
            if (fd >= 0)
                ::close(fd);
        return end;
    }
    const auto started = std::chrono::steady_clock::now();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        // In a group of its own the child hears no Ctrl-C: it ends with the
        // validator instead of outliving it (a hanging add-on would for ever).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(kExitCannotRun);
        if (::chdir(spec.folder.c_str()) != 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0)
            ::_exit(kExitCannotRun);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(kExitCannotRun);
    }
    for (const int fd : {in, out, err})
        ::close(fd);
    if (pid < 0) {
        end.error = std::string("cannot start a child process: ") + std::strerror(errno);
        return end;
    }
    ::setpgid(pid, pid); // also from here, so that the group exists before it is signalled

    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    // The child's end wakes the wait at once through a descriptor of the
    // process (where the kernel has them); otherwise it is looked for every
    // few milliseconds.
    const int childFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            end.error = std::string("lost the child process: ") + std::strerror(errno);
            if (childFd >= 0)
                ::close(childFd);
            return end;
        }
        if (spec.timeLimit > 0.0 && elapsed() >= spec.timeLimit) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            end.how = ChildEnd::How::TimedOut;
            end.seconds = elapsed();
            if (childFd >= 0)
                ::close(childFd);
            return end;
        }
        if (childFd >= 0) {
            const double left = spec.timeLimit > 0.0 ? spec.timeLimit - elapsed() : 1.0;
            pollfd ended{childFd, POLLIN, 0};
            ::poll(&ended, 1, static_cast<int>(std::min(std::max(left, 0.0), 1.0) * 1000.0) + 1);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (childFd >= 0)
        ::close(childFd);
    ::kill(-pid, SIGKILL); // whatever it started and left running
    end.seconds = elapsed();
    if (WIFSIGNALED(status)) {
        end.how = ChildEnd::How::Signalled;
        end.signal = WTERMSIG(status);
    } else {
        end.how = ChildEnd::How::Exited;
        end.code = WEXITSTATUS(status);
    }
    return end;
}

} // namespace orva::validate
