// The temporary files the careful writers make beside the file they replace
// (a settings save, a download), and the removal of those that a killed
// process left behind.
//
// A temporary file of FILE is ".FILE.PID.XXXXXX" in FILE's folder: made
// exclusively by the process PID, which holds an exclusive flock on it for as
// long as it writes. A file that nobody holds a lock on, and whose process is
// gone or that is older than kStaleSeconds, is a left-over.
#pragma once

#include <string>

namespace IO {
namespace TemporaryFiles {

// Older than this, a temporary file that nobody holds is a left-over even
// when its process number is taken (by another process since).
constexpr long kStaleSeconds = 300;

// Makes a new temporary file of the file at beside, in its folder, readable
// and writable by its owner only, never opening an existing entry, and locks
// it. The descriptor (open for writing, close-on-exec) and the file's path;
// -1 with errno set when it cannot be made.
int Make(const std::string& beside, std::string& path);

// Removes the left-over temporary files of the file at beside: those made by
// Make, and those of the form ".FILE.XXXXXX" that earlier releases made
// without a lock, once they are older than kStaleSeconds. A file that a live
// writer holds is never touched. Failures are ignored: left-overs are only
// clutter.
void RemoveLeftovers(const std::string& beside);

} // namespace TemporaryFiles
} // namespace IO
