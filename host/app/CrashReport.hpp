// What orva-host says when an add-on crashes: one line on standard error
// naming the add-on, the signal and the last command, then exit code 1,
// instead of a bare death by signal. The loader and the menus tell it what
// is going on; the signal handler only copies what they left ready.
#pragma once

#include <string>

namespace orva::CrashReport {

// Installs the report for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, on a
// stack of its own (a stack overflow is reported too). Once per process.
void Install();

// The module whose file is being loaded, until EndLoading: a crash inside
// dlopen or the module's first calls is its.
void BeginLoading(const std::string& moduleName);
void EndLoading();
// A loaded module: a crash in its code, or with its code on the stack, is its.
void AddModule(const std::string& moduleName, void* handle);
void RemoveModule(void* handle);
// The command last handed to an add-on, as the report names it.
void SetLastCommand(const std::string& command);

// The line the report would write now for the signal (for the tests).
std::string LineFor(int signal, const void* faultAddress);

} // namespace orva::CrashReport
