// Runs a program of the project as a user would from a shell: its arguments,
// an optional environment change, its output and its exit status.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScratchFolder.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

// The program's full path from PATH, or "" when it is not installed.
inline std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return folder + "/" + name;
    return std::string();
}

// A program's argument and environment lists as posix_spawn takes them:
// extraEnv entries ("NAME=value") override the test's own environment. The
// pointers stay valid as long as the object.
struct SpawnLists {
    SpawnLists(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv) {
        arguments.push_back(program);
        arguments.insert(arguments.end(), args.begin(), args.end());
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            bool overridden = false;
            for (const std::string& x : extraEnv)
                overridden |= entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
            if (!overridden)
                environment.push_back(entry);
        }
        environment.insert(environment.end(), extraEnv.begin(), extraEnv.end());
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    SpawnLists(const SpawnLists&) = delete;
    SpawnLists& operator=(const SpawnLists&) = delete;

    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

struct ProgramRun {
    int exitCode = -1; // 128 + signal when the program was killed
    int killedBy = 0;  // the signal that killed it, 0 when it exited
    std::string out;
    std::string err;
};

// extraEnv entries are "NAME=value" and override the test's own environment.
// With outputTo, standard output goes to that path (a file or a link of the
// test's own folder) and run.out stays empty.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& extraEnv = {},
                             const std::string& outputTo = "") {
    char outName[] = "/tmp/orva-run-out-XXXXXX";
    char errName[] = "/tmp/orva-run-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    ProgramRun run;
    if (outFd < 0 || errFd < 0)
        return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputTo.empty())
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outputTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    SpawnLists lists(program, args, extraEnv);

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, lists.argv.data(), lists.envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.killedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    ::close(errFd);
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

// A program of the project started and left running, for what a test does
// to it meanwhile (a signal, another program beside it). Its input is a
// pipe the test keeps open, so that a program that reads waits; its output
// and errors go to files of a folder of its own.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& extraEnv = {}) {
        int input[2];
        if (!folder_.IsValid() || ::pipe(input) != 0)
            return;
        inputEnd_ = input[1];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addopen(&actions, 1, (folder_ / "out").c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "err").c_str(), O_WRONLY | O_CREAT, 0600);
        SpawnLists lists(program, args, extraEnv);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, lists.argv.data(), lists.envp.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
    }
    ~RunningProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (inputEnd_ >= 0)
            ::close(inputEnd_);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Signal(int signal) const { return pid_ > 0 && ::kill(pid_, signal) == 0; }
    // What the program wrote so far.
    std::string Out() const { return folder_.Read("out"); }
    std::string Err() const { return folder_.Read("err"); }

    // Waits at most limitSeconds (real time) for the program to end: its
    // run, with the exit code as RunProgram gives it, or -1 when it was
    // still running (and has been killed).
    ProgramRun Wait(double limitSeconds) {
        ProgramRun run;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        int status = 0;
        while (pid_ > 0) {
            const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
            if (ended == pid_) {
                pid_ = 0;
                run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                run.killedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                pid_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run.out = Out();
        run.err = Err();
        return run;
    }

private:
    ScratchFolder folder_;
    pid_t pid_ = 0;
    int inputEnd_ = -1;
};
