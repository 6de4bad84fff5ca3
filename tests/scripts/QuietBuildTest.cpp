// scripts/run's build, as scripts/quiet-build reports it: nothing when
// nothing had to be built, one line when something was (at a terminal one
// line that shows the progress and then what was built), and the build's
// output, without its up-to-date targets, when it failed.
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

const std::string kScript = ORVA_SOURCE_DIR "/scripts/quiet-build";

// A build that writes these lines and ends with status.
std::vector<std::string> FakeBuild(const std::string& lines, int status) {
    return {"/bin/sh", "-c", "printf '%s' \"$0\"; exit " + std::to_string(status), lines};
}

TEST(QuietBuild, TellsOnlyWhatWasBuiltAndTheWholeFailure) {
    ScratchFolder scratch;
    const std::string log = scratch / "build/run.log";
    const struct {
        const char* name;
        std::string lines;
        int status;
        std::string err; // all of it, LOG standing for the log's path
    } cases[] = {
        {"nothing to build", "[  2%] Built target a\n[100%] Built target b\n", 0, ""},
        {"Make",
         "[ 10%] Built target a\n[ 50%] Building CXX object x.o\nx.cpp:3: warning: w\n"
         "[ 60%] Linking CXX executable y\n[100%] Built target y\n",
         0, "scripts/run: built 2 steps (the build's output is in LOG)\n"},
        {"Ninja", "[1/1] Linking CXX executable y\n", 0,
         "scripts/run: built 1 step (the build's output is in LOG)\n"},
        {"a failure",
         "[  5%] Built target a\n[ 50%] Building CXX object x.o\nx.cpp:1: error: e\nmake: *** [x.o] Error "
         "1\n",
         2,
         "[ 50%] Building CXX object x.o\nx.cpp:1: error: e\nmake: *** [x.o] Error 1\n"
         "scripts/run: the build failed (exit status 2); its whole output is in LOG\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {log};
        const std::vector<std::string> build = FakeBuild(c.lines, c.status);
        args.insert(args.end(), build.begin(), build.end());
        const ProgramRun run = RunProgram(kScript, args);
        EXPECT_EQ(run.exitCode, c.status);
        std::string expected = c.err;
        for (std::size_t at = expected.find("LOG"); at != std::string::npos; at = expected.find("LOG", at))
            expected.replace(at, 3, log);
        EXPECT_EQ(run.err, expected);
        EXPECT_EQ(run.out, "");
        // The log holds the build's output as it was.
        EXPECT_EQ(ScratchFolder::ReadPath(log), c.lines);
    }
}

// At a terminal the one line shows the progress in place, and ends as the
// line that says what was built.
TEST(QuietBuild, AtATerminalOneLineShowsTheProgress) {
    ScratchFolder scratch;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    const std::string log = scratch / "run.log";
    std::vector<std::string> all = {kScript, log};
    const std::vector<std::string> build = FakeBuild(
        "[ 40%] Building CXX object a.o\n[ 80%] Building CXX object b.o\n[100%] Built target c\n", 0);
    all.insert(all.end(), build.begin(), build.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, kScript.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string shown;
    char buffer[4096];
    pollfd ready{master, POLLIN, 0};
    while (::poll(&ready, 1, 100) > 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(shown, "\r\033[Kscripts/run: building, 40%\r\033[Kscripts/run: building, 80%\r\033[K"
                     "scripts/run: built 2 steps (the build's output is in " +
                         log + ")\r\n");
}

} // namespace
