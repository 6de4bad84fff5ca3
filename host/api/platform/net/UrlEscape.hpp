// Percent escapes of URL text, as the platform's URL layer applies them.
#pragma once

#include <string>

namespace Platform {

// The URL text with its escapes removed and applied again, so that an address
// written partly escaped and partly raw always comes out in one form. Works
// on bytes (UTF-8 text is escaped as UTF-8), in one pass:
// - an escape ("%" and two hexadecimal digits) of a character of
//   leaveEscaped stays escaped, with upper-case digits;
// - any other escape is replaced by its byte, which is then treated as
//   written raw;
// - a raw letter, digit or character of URL syntax ("-._~!*'();:@&=+$,/?#[]")
//   stays as it is; every other byte (controls, space, '"', '%', '<', '>',
//   '\', '^', '`', '{', '|', '}', DEL, bytes beyond ASCII) is escaped.
std::string UrlNormalizePercentEscapes(const std::string& text, const char* leaveEscaped);

} // namespace Platform
