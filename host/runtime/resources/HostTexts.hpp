// The host's own texts (prompts, messages, the words of its transcripts) in
// the seven languages, from the catalogue host/resources/texts.txt that the
// runtime carries inside itself. Texts may hold the placeholders {1}..{9}.
#pragma once

#include <initializer_list>
#include <string>

namespace orva {

enum class HostText {
#define ORVA_HOST_TEXT(name) name,
#include "resources/HostTextNames.inc"
#undef ORVA_HOST_TEXT
    Count
};

// The text in the host's language (HostLanguage()); a text missing from the
// catalogue shows as its name in brackets.
std::string Text(HostText id);
std::string TextIn(HostText id, int language);
// The text with {1}.. replaced by args in order.
std::string Format(HostText id, std::initializer_list<std::string> args);
std::string FormatIn(HostText id, int language, std::initializer_list<std::string> args);

// For the completeness check: the text's name in the catalogue, whether the
// language has it, and whether the catalogue could be read at all.
const char* HostTextName(HostText id);
bool HostTextExists(HostText id, int language);
bool HostTextsReadable(std::string& problem);

} // namespace orva
