// What a publisher of the versions file should hear about a line: entries
// that the update check would read differently from what was meant, and
// lines that look meant as entries but are ignored.
#pragma once

#include "BW_AddonUpdate_Versions.hpp"

#include <string>
#include <vector>

// The warnings for line index of lines, which the reader took as kind.
std::vector<std::string> LineWarnings(BW_List<BW_String>& lines, long index, BW_AddonUpdate_LineKind kind);
