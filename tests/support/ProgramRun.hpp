// Runs a program of the project as a user would from a shell: its arguments,
// an optional environment change, its output and its exit status.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

struct ProgramRun {
    int exitCode = -1; // 128 + signal when the program was killed
    std::string out;
    std::string err;
};

// extraEnv entries are "NAME=value" and override the test's own environment.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& extraEnv = {}) {
    // mkstemp fills in the X's in place, so these are writable arrays; the names are needed again
    // to read and remove the files.
    char outName[] = "/tmp/orva-run-out-XXXXXX";
    char errName[] = "/tmp/orva-run-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    ProgramRun run;
    if (outFd < 0 || errFd < 0)
        return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files rather than pipes let the parent wait for the exit before it reads: the child cannot
    // block on a full pipe, however much it prints.
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, so that vector must not change from here until
    // the spawn.
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool overridden = false;
        // Compares up to and including the '=', so an extra "LANG=C" replaces "LANG=it" but leaves
        // "LANGUAGE=it" alone.
        for (const std::string& x : extraEnv)
            overridden |= entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!overridden)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path. When the spawn fails, exitCode
    // stays -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A program killed by SIGKILL, signal 9, gives 137.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    ::close(errFd);
    // Opens the file anew by name, because outFd and errFd share their offsets with the child and
    // stand where its output ended.
    auto slurp = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    run.out = slurp(outName);
    run.err = slurp(errName);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}
