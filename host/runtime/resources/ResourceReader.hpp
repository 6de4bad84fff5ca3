// Reads a bundle's string lists from their text files (format described in
// docs/RESOURCES.md): one UTF-8 file per language in Resources/strings/.
#pragma once

#include "resources/LineReader.hpp"
#include "resources/StringResources.hpp"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orva {

// What a string file's fault is, for callers that sort faults: the words of
// `error` are in the host's language and not to be matched.
enum class StringFileFault {
    None,
    Line,        // a fault of the line itself (see LineReader.hpp)
    Statement,   // a statement that is not one of a string file
    TextTooLong, // an entry's text beyond API_ResourceStringMaxUnits
};

// Parses the text of one string file into `into`. A fault gives false and
// `error` reads "<name>:<line>: <what is wrong>" in the host's language;
// `into` may then hold the lists read before the fault and is best discarded.
bool ReadStringFile(std::string_view text, const std::string& name, StringResources& into,
                    std::string& error);
bool ReadStringFile(std::string_view text, const std::string& name, StringResources& into, std::string& error,
                    StringFileFault& kind);

// Where the lists and entries of one string file lie in its bytes.
struct StringFileLayout {
    struct List {
        short number = 0;
        TextSpan header;                 // the "list N" line (begin and end: the number)
        std::map<int, TextSpan> entries; // each entry's line and quoted text
    };
    std::vector<List> lists; // in the order of the file
    // Entries whose text is longer than API_ResourceStringMaxUnits, read all
    // the same: (list, entry).
    std::vector<std::pair<short, int>> tooLong;

    const List* FindList(short number) const;
};

// As ReadStringFile, and where every list and entry lies in `text`, for
// tools that change one text in place and keep every other byte. Unlike the
// host, it takes a text longer than a string entry holds and lists it in
// layout.tooLong, so that a tool can count it and show it; the host refuses
// such a file.
bool ReadStringFileLayout(std::string_view text, const std::string& name, StringResources& into,
                          StringFileLayout& layout, std::string& error);

// Reads every "*.txt" file of <resourcesFolder>/strings, in name order, into
// `into`; a list may be defined in only one of them. A resources folder
// without strings/ holds no lists and is not a fault. Its faults too are in
// the host's language.
bool LoadStringResources(const std::string& resourcesFolder, StringResources& into, std::string& error);

} // namespace orva
