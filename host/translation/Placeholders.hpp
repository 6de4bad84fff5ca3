// The placeholders of a localised text, which every translation must keep:
// printf-style conversions ("%d", "%1$s", "%-8.3lf"; "%%" is a percent sign)
// and the upper-case words that code replaces (ADDONNAME, SETTINGSFOLDER,
// COUNT: four or more capitals, digits or underscores, beginning with a
// capital, standing alone).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orva::translation {

struct Placeholders {
    // The conversions in the order of the text; positional ones ("%2$s")
    // sorted by position, since a translation may reorder them.
    std::vector<std::string> conversions;
    // The words, sorted: a translation may put them anywhere.
    std::vector<std::string> words;

    bool operator==(const Placeholders& other) const {
        return conversions == other.conversions && words == other.words;
    }
    bool operator!=(const Placeholders& other) const { return !(*this == other); }
    bool Empty() const { return conversions.empty() && words.empty(); }
};

// One placeholder where it stands: the bytes [begin, end) of the text, and
// its form as Placeholders lists it ("%-8.3lf" is "%lf").
struct PlaceholderAt {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string form;
    bool conversion = false; // else a word
};

// The placeholders in the order of the text.
std::vector<PlaceholderAt> FindPlaceholders(const std::string& utf8);
Placeholders PlaceholdersOf(const std::string& utf8);
// "%s %d ADDONNAME", or "none".
std::string Describe(const Placeholders& placeholders);

} // namespace orva::translation
