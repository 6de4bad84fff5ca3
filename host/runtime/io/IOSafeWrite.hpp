// What the runtime's careful writers share: whole writes, syncing a folder's
// entries, the parts of a path.
#pragma once

#include "GSRoot.hpp"

#include <cstddef>
#include <string>

namespace IO {
namespace SafeWrite {

// Writes all of data, going on after short writes and signals; false with
// errno set on a failure.
bool WriteAll(int fd, const char* data, std::size_t size);

// Makes the folder's entries (a rename, a new file) reach the disk.
void SyncFolder(const std::string& folder);

// The folder part of path with its final "/" ("." + "/" for a bare name),
// and the last name.
std::string FolderOf(const std::string& path);
std::string LastNameOf(const std::string& path);

} // namespace SafeWrite
} // namespace IO
