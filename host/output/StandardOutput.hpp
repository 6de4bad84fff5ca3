// What every program of the host and the tools (orva-host, orva-pictures,
// orva-validate, orva-settings, orva-versions, orva-mkpdf, orva-strings) does with its
// standard output on the way out: a write that failed (a full disk, a
// closed terminal, a file-size limit) is no success. Everything the program
// printed may be lost, so the run ends with one line on standard error and
// the exit code that says so, whatever it would have answered otherwise.
#pragma once

#include <string>

namespace orva::output {

// The exit code of a program whose standard output could not be written.
constexpr int kExitOutputFailed = 74;

// Flushes standard output (std::cout and stdio's stdout, one stream here);
// false once any write to it has failed.
bool StillWritable();

// The end of main: flushes standard output and checks it, and what closing
// it would report. When a write failed, now or earlier, tells it in one line
// on standard error, "PROGRAM: MESSAGE (REASON)", and answers
// kExitOutputFailed; otherwise code.
int Finish(const char* program, int code,
           const std::string& message = "standard output could not be written");

} // namespace orva::output
