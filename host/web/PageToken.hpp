// The session's secret: a random token that the page's address carries, so
// that only whoever was given the address (the person who started the host)
// can drive it. Compared in constant time, so that the time an answer takes
// tells nothing about how much of a guess was right.
#pragma once

#include <string>

namespace orva::web {

// 32 hexadecimal digits from the kernel's random source; "" when it cannot
// be read.
std::string NewPageToken();

// Whether given is token. Every byte is looked at whatever the bytes are; a
// length that differs is no match (the length of a token is no secret).
bool SameToken(const std::string& given, const std::string& token);

} // namespace orva::web
