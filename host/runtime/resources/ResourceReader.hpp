// Reads a bundle's string lists from their text files (format described in
// docs/RESOURCES.md): one UTF-8 file per language in Resources/strings/.
#pragma once

#include "resources/StringResources.hpp"

#include <string>
#include <string_view>

namespace orva {

// Parses the text of one string file into `into`. A fault gives false and
// `error` reads "<name>:<line>: <what is wrong>"; `into` may then hold the
// lists read before the fault and is best discarded.
bool ReadStringFile(std::string_view text, const std::string& name, StringResources& into,
                    std::string& error);

// Reads every "*.txt" file of <resourcesFolder>/strings, in name order, into
// `into`; a list may be defined in only one of them. A resources folder
// without strings/ holds no lists and is not a fault.
bool LoadStringResources(const std::string& resourcesFolder, StringResources& into, std::string& error);

} // namespace orva
