// Reading the versions file named on the command line, with an error a
// publisher can act on when it cannot be read.
#pragma once

#include "BW_List.hpp"
#include "BW_String.hpp"

#include <string>

// The lines of the file at path (relative to the current folder or
// absolute). False with error set when the file cannot be read as text.
bool ReadVersionsInput(const std::string& path, BW_List<BW_String>& lines, std::string& error);

// The update check's verdict (BW_AddonUpdate_JudgeFile) on the file at path
// for the installed version string, with the text as the check reads it.
// False with error set when the file cannot be read at all; text that is
// not text is the verdict "not a versions file", with error saying why.
bool JudgeVersionsInput(const std::string& path, const BW_String& installed, BW_String& text,
                        long& firstOffer, int& verdict, std::string& error);
