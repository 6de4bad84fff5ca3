// Percent-escape normalisation of URL text: one form for every way of
// writing the same address, with delimiters that were escaped kept escaped.
#include "platform/net/UrlEscape.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kDelimiters[] = ":/?#[]@!$&'()*+,;=";

TEST(UrlEscapeTest, NormalisedFormOfRawAndEscapedText) {
    struct Case {
        std::string in;
        const char* leave;
        std::string out;
    } cases[] = {
        {"http://h/a b", kDelimiters, "http://h/a%20b"},
        {"http://h/a%20b", kDelimiters, "http://h/a%20b"},
        {"http://h/caf\xC3\xA9", kDelimiters, "http://h/caf%C3%A9"},
        {"http://h/caf%c3%a9", kDelimiters, "http://h/caf%C3%A9"},
        // Unreserved characters that arrive escaped come out raw.
        {"http://h/%41%7e%2D", kDelimiters, "http://h/A~-"},
        // A "%" that begins no escape is a character of its own.
        {"http://h/100%", kDelimiters, "http://h/100%25"},
        {"http://h/100%25", kDelimiters, "http://h/100%25"},
        {"http://h/%zz%4", kDelimiters, "http://h/%25zz%254"},
        // A decoded "%" never becomes the start of a new escape.
        {"http://h/%2541", kDelimiters, "http://h/%2541"},
        // Escaped delimiters keep their place in the address.
        {"http://h/a%2fb?q=x%26y&r=%23", kDelimiters, "http://h/a%2Fb?q=x%26y&r=%23"},
        {"http://h/a%2Fb", "", "http://h/a/b"},
        // Syntax characters written raw stay raw.
        {"http://u@h:8/p;x?a=1&b=(2)#f", kDelimiters, "http://u@h:8/p;x?a=1&b=(2)#f"},
        {"http://h/\"<>\\^`{|}", kDelimiters, "http://h/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {std::string("http://h/\t\x7F\x01", 12), kDelimiters, "http://h/%09%7F%01"},
        // Bytes that are not UTF-8 survive as escapes of the same bytes.
        {"http://h/%E9", kDelimiters, "http://h/%E9"},
        {"http://h/%00", kDelimiters, "http://h/%00"},
        {"", kDelimiters, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, Platform::UrlNormalizePercentEscapes(c.in, c.leave));
        // The form is a fixed point: normalising it again changes nothing.
        EXPECT_EQ(c.out, Platform::UrlNormalizePercentEscapes(c.out, c.leave));
    }
}

} // namespace
