// Runs a piece of a test in a forked child, for what must not touch the test
// process itself: resource limits, or giving up root so that permission
// checks apply even when the tests run as root. The child's answer comes
// back as text through a pipe; the parent checks it.
#pragma once

#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ChildProcess {

// The uid and gid an unprivileged child takes when started as root: "nobody".
constexpr uid_t User = 65534;
constexpr gid_t Group = 65534;

// What body returned in the child, or a text starting with "<child" when the
// child could not be run, could not drop its privileges or did not finish.
inline std::string Run(const std::function<std::string()>& body, bool dropRoot = false) {
    int fds[2];
    if (::pipe(fds) != 0)
        return "<child: no pipe>";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "<child: no fork>";
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (dropRoot && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Group) != 0 || ::setuid(User) != 0))
            ::_exit(2);
        const std::string answer = body();
        const bool sent =
            ::write(fds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child failed>";
    return answer;
}

inline std::string RunUnprivileged(const std::function<std::string()>& body) {
    return Run(body, true);
}

} // namespace ChildProcess
