// The small text files a person writes for the host (a script, a project
// description), read whole, with what makes a file unfit told apart: a
// folder, a file too large (read no further than the limit, so that
// /dev/zero or an endless pipe ends at once), or one that is not text.
#pragma once

#include <cstddef>
#include <string>

namespace orva {

enum class SmallTextFile { Read, CannotRead, Folder, TooLarge, NotText };

// The limit the host's texts name ("larger than 1 MiB").
constexpr std::size_t kSmallTextFileLimit = std::size_t(1) << 20;

// Reads the file at path into bytes. A file of more than limit bytes is
// TooLarge, one holding a zero byte NotText; bytes are then unspecified.
SmallTextFile ReadSmallTextFile(const std::string& path, std::string& bytes,
                                std::size_t limit = kSmallTextFileLimit);

} // namespace orva
