// Reading the versions file named on the command line, with an error a
// publisher can act on when it cannot be read.
#pragma once

#include "BW_List.hpp"
#include "BW_String.hpp"

#include <string>

// The lines of the file at path (relative to the current folder or
// absolute). False with error set when the file cannot be read as text.
bool ReadVersionsInput(const std::string& path, BW_List<BW_String>& lines, std::string& error);
