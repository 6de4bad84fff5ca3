// Reads a bundle's string lists from their text files (format described in
// docs/RESOURCES.md): one UTF-8 file per language in Resources/strings/.
#pragma once

#include "resources/StringResources.hpp"

#include <string>
#include <string_view>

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

// Reads every "*.txt" file of <resourcesFolder>/strings, in name order, into
// `into`; a list may be defined in only one of them. A resources folder
// without strings/ holds no lists and is not a fault. Its faults too are in
// the host's language.
bool LoadStringResources(const std::string& resourcesFolder, StringResources& into, std::string& error);

} // namespace orva
