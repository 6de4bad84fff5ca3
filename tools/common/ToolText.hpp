// Text between the kit's strings and the terminal: UTF-8 both ways, and
// quoting that shows line breaks and tabs.
#pragma once

#include "BW_String.hpp"

#include <string>

std::string ToUTF8(const BW_String& s);
// Bytes that are not UTF-8 are taken one character each (Latin-1).
BW_String FromUTF8(const std::string& s);
// The text with line breaks, tabs and backslashes shown as \n, \r, \t, \\.
std::string Escaped(const BW_String& s);
// "text", escaped as above and with \" for a quote.
std::string Quoted(const BW_String& s);
