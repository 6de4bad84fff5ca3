// Why a resource file was refused, and where.
#pragma once

#include "resources/LineReader.hpp"

#include <string>

namespace orva::dg {

struct ResourceError {
    enum class Kind {
        None,
        CannotRead,        // detail: the file's path
        Lexical,           // lexical: the line reader's fault
        UnknownStatement,  // detail: the first word
        WrongArguments,    // detail: the statement's usage
        BadNumber,         // detail: the token
        UnknownKind,       // detail: the token
        UnknownLanguage,   // detail: the token
        UnknownOption,     // detail: the token
        DuplicateResource, // detail: the number
        DuplicateItem,     // detail: the number
        DuplicateText,     // detail: the language suffix, or "" for the common text
        OutsideResource,   // detail: the statement, used before any resource began
        OutsideItem,       // detail: the statement, used before any item began
        MissingIcon,       // detail: the item number (an icon item without "icon N")
        OptionNotForKind,  // detail: the option or statement; other: the item's kind
        BadRange,          // detail: the range's minimum; other: its maximum
        MissingGroup,      // detail: the item number (a radio button without "group N")
        TwoChosen,         // detail: the group; other: the item chosen already
    };
    ResourceError() = default;
    ResourceError(int atLine, Kind why, std::string what = std::string())
        : line(atLine), kind(why), detail(std::move(what)) {}
    explicit ResourceError(const LineFault& fault) : line(fault.line), kind(Kind::Lexical), lexical(fault) {}

    int line = 0;
    Kind kind = Kind::None;
    std::string detail;
    std::string other;
    LineFault lexical;
    std::string file; // set by whoever read the file

    explicit operator bool() const { return kind != Kind::None; }
};

// Reads a whole file into bytes; false (and error CannotRead) when it cannot.
bool ReadResourceFile(const std::string& path, std::string& bytes, ResourceError& error);

// The error in words, in the host's language: "FILE:LINE: what is wrong".
std::string DescribeResourceError(const ResourceError& error);

} // namespace orva::dg
