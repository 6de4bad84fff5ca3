// Percent escapes of URL text, as the platform's URL layer applies them. The
// download normalises every address in two steps, removing all escapes and
// then escaping again, so that an address written partly escaped and partly
// raw always reaches the server in one form.
#pragma once

#include <string>

namespace Platform {

// Replaces every "%" followed by two hexadecimal digits with the byte they
// name; a "%" without two digits after it stays as it is. False (out left
// alone) when the bytes in and after the replacement are not UTF-8 text,
// since no URL character stands for them then.
bool UrlRemovePercentEscapes(const std::string& utf8, std::string& out);

// Escapes as "%XX" (upper-case hexadecimal), byte by byte of its UTF-8 form,
// every character that may not appear in a URL as it is: controls, space,
// '"', '%', '<', '>', '\', '^', '`', '{', '|', '}', DEL and everything beyond
// ASCII. Letters, digits and the characters of URL syntax
// ("-._~!*'();:@&=+$,/?#[]") are left alone. '%' is escaped because after
// UrlRemovePercentEscapes every '%' left is a character of its own.
std::string UrlAddPercentEscapes(const std::string& utf8);

} // namespace Platform
