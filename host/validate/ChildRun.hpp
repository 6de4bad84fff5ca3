// A child process of the validator run to its end, or stopped at a time
// limit: its output goes to files, it runs in a process group of its own
// (whatever it starts is stopped with it), in a folder and an environment
// given to it.
#pragma once

#include <string>
#include <vector>

namespace orva::validate {

// The exit code of a child process that could not be run, as a shell's.
constexpr int kExitCannotRun = 127;

struct ChildEnd {
    enum class How { Exited, Signalled, TimedOut, NotStarted } how = How::NotStarted;
    int code = 0;   // Exited
    int signal = 0; // Signalled
    double seconds = 0.0;
    std::string error; // NotStarted: why

    // "exit code 3", "signal 11 (SIGSEGV)", "stopped after 120 s".
    std::string Describe() const;
};

struct ChildSpec {
    std::string program;
    std::vector<std::string> arguments;   // after the program's name
    std::vector<std::string> environment; // NAME=value, the whole of it
    std::string folder;                   // the current folder
    std::string output;                   // standard output goes here
    std::string errors;                   // standard error goes here
    double timeLimit = 0.0;               // seconds; 0: none
};

ChildEnd RunChild(const ChildSpec& spec);

// The path of the running program.
std::string ThisProgram();

} // namespace orva::validate
