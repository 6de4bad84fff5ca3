// Figures of the validator's own process that tell what an add-on left
// behind: its open descriptors, its resident memory, the modules still
// mapped into it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orva::validate {

// What each open descriptor refers to ("/dev/null", "socket:[1234]"), in
// the order of their numbers.
std::vector<std::string> OpenDescriptors();
std::size_t OpenSockets();
std::size_t ResidentBytes();
// Whether the file is mapped into the process (a module still loaded).
bool IsMapped(const std::string& path);

} // namespace orva::validate
