// What every tool's command line shares, on CLI11: --help and --version on
// standard output with exit code 0, a mistake on standard error as one line
// naming the program, with exit code 2, unknown options refused.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

// The exit code of every wrong command line.
constexpr int kExitWrongCommandLine = 2;

// The program's --version flag: "NAME VERSION", the version of this build.
void AddVersionFlag(CLI::App& app);

// Parses argv into app; -1 when the program goes on, else the exit code it
// ends with (0 after --help or --version, 2 after a mistake, which is told).
int ParseCommandLine(CLI::App& app, int argc, const char* const* argv);

// "unknown option '--x'", or "unknown command 'x' (the commands: …)".
std::string UnknownWord(const CLI::App& app, const std::string& word);

// Tells a mistake found after parsing as ParseCommandLine does; returns 2.
int WrongCommandLine(const CLI::App& app, const std::string& message);
