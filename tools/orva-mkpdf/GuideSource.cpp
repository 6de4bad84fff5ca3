/*
 * Reads a guide in one pass over its lines and builds the list of blocks. The start of a line
 * decides what it is; a line without a mark joins the last block while that is open, and otherwise
 * begins a paragraph. Each block keeps its line number for messages made later. The first mistake
 * ends the parse, with the blocks read so far left in the guide.
 */
#include "GuideSource.hpp"

#include <glib.h>

#include <sstream>

namespace orva::guides {

namespace {

// The same words stand in the error message of ParseGuide and name the folders of the pictures, so
// a change here concerns those too.
const char* const kLanguages[] = {"ita", "int", "fra", "ger", "spa", "jap", "rus"};

bool IsLanguage(const std::string& word) {
    for (const char* language : kLanguages)
        if (word == language)
            return true;
    return false;
}

// A picture's name becomes a file name: letters, digits, "-" and "_" only.
bool IsPictureName(const std::string& name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

} // namespace

bool ParseGuide(const std::string& text, GuideSource& guide, std::string& error) {
    guide = GuideSource();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool open = false; // a paragraph or bullet is still taking lines
    bool languageAllowed = true;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the "\r" of a CRLF ending. It must go before the test for an empty line,
        // or a blank line would not end a paragraph.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A byte order mark would hide the "#" or "@" that the first line begins with.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (!g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr)) {
            error = std::to_string(number) + ": the line is not UTF-8 text";
            return false;
        }
        if (line.empty()) {
            open = false;
            continue;
        }
        if (line[0] == '@') {
            open = false;
            const std::size_t space = line.find(' ');
            const std::string word = line.substr(0, space);
            // "@picture main" gives the word "@picture" and the value "main"; without a space the
            // whole line is the word and the value is empty, which both tests below refuse.
            const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
            if (word == "@language" && IsLanguage(value) && languageAllowed) {
                guide.language = value;
                languageAllowed = false;
            } else if (word == "@picture" && IsPictureName(value)) {
                guide.blocks.push_back({GuideBlock::Kind::Picture, value, number});
            } else if (word == "@language") {
                // Reached for an unknown language as well as for a second or late one; the flag
                // tells which.
                error = std::to_string(number) + (languageAllowed
                                                      ? ": the language is one of ita int fra ger spa jap rus"
                                                      : ": the language is given once, before the text");
                return false;
            } else if (word == "@picture") {
                error = std::to_string(number) + ": a picture is named by letters, digits, “-” and “_”";
                return false;
            } else {
                error = std::to_string(number) + ": “" + word + "” is not understood (@language, @picture)";
                return false;
            }
            continue;
        }
        languageAllowed = false;
        if (line.rfind("# ", 0) == 0) {
            guide.blocks.push_back({GuideBlock::Kind::Heading, line.substr(2), number});
            if (guide.title.empty())
                guide.title = line.substr(2);
            // A heading is one line long: text right below it begins a paragraph.
            open = false;
        } else if (line.rfind("- ", 0) == 0) {
            guide.blocks.push_back({GuideBlock::Kind::Bullet, line.substr(2), number});
            open = true;
        } else if (open) {
            // open is true only after a bullet or paragraph was added last, so back() exists and
            // is that block.
            guide.blocks.back().text += " " + line;
        } else {
            guide.blocks.push_back({GuideBlock::Kind::Paragraph, line, number});
            open = true;
        }
    }
    return true;
}

} // namespace orva::guides
