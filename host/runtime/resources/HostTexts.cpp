/*
 * Looks up the host's own texts in a catalogue compiled into the program and fills in their
 * placeholders. The catalogue is parsed once, on first use, into a map from text name to one
 * optional string per language. The lookups go through Find, and TextIn adds the fallbacks on
 * which Text, FormatIn and Format rest. Faults in the catalogue are kept in it as a message and do
 * not stop the lookups.
 */
#include "resources/HostTexts.hpp"

#include "resources/HostLanguage.hpp"
#include "resources/LineReader.hpp"

#include <array>
#include <cstddef>
#include <map>
#include <optional>

extern const unsigned char kOrvaHostTexts[];
extern const std::size_t kOrvaHostTextsSize;

namespace orva {

namespace {

// The enum HostText is made from the same list, so a HostText value is the index of its name here.
const char* const kNames[] = {
#define ORVA_HOST_TEXT(name) #name,
#include "resources/HostTextNames.inc"
#undef ORVA_HOST_TEXT
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(HostText::Count),
              "every host text has a name");

// The catalogue as its faults name it.
constexpr char kCatalogueName[] = "host/resources/texts.txt";

using Translations = std::array<std::optional<std::string>, kLanguageCount>;

struct Catalogue {
    std::map<std::string, Translations> texts;
    std::string problem; // empty when the catalogue read cleanly
};

Catalogue ReadCatalogue() {
    Catalogue catalogue;
    const std::string bytes(reinterpret_cast<const char*>(kOrvaHostTexts), kOrvaHostTextsSize);
    std::vector<TextLine> lines;
    LineFault fault;
    // The untranslated description is needed: a translated one would look up a text and so enter
    // TheCatalogue again while its static is still being built. The lines before the fault are
    // still used below.
    if (!ReadTextLines(bytes, lines, fault))
        catalogue.problem = DescribeLineFaultUntranslated(kCatalogueName, fault);
    Translations* current = nullptr;
    for (const TextLine& line : lines) {
        const auto& t = line.tokens;
        if (t.size() == 1 && !t[0].quoted) {
            // Map entries do not move when others are added, so the pointer holds until the next
            // name. A repeated name goes on filling the same entry.
            current = &catalogue.texts[t[0].text];
            continue;
        }
        const int language =
            t.size() == 2 && !t[0].quoted && t[1].quoted ? LanguageIndexOfSuffix(t[0].text) : -1;
        // Refuses a translation before any name, an unknown language and a second text for the
        // same language; the first text stays. Just the first problem is recorded, but reading
        // goes on.
        if (current == nullptr || language < 0 || (*current)[static_cast<std::size_t>(language)]) {
            if (catalogue.problem.empty())
                catalogue.problem = kCatalogueName + (":" + std::to_string(line.number)) +
                                    ": expected a name or LANGUAGE \"text\", one per language";
            continue;
        }
        (*current)[static_cast<std::size_t>(language)] = t[1].text;
    }
    return catalogue;
}

const Catalogue& TheCatalogue() {
    static const Catalogue catalogue = ReadCatalogue();
    return catalogue;
}

// Null for an id or language out of range or a name not in the catalogue. Otherwise the optional
// may still be empty, so callers test both.
const std::optional<std::string>* Find(HostText id, int language) {
    if (language < 0 || language >= kLanguageCount || id >= HostText::Count)
        return nullptr;
    const auto& texts = TheCatalogue().texts;
    auto it = texts.find(kNames[static_cast<std::size_t>(id)]);
    if (it == texts.end())
        return nullptr;
    return &it->second[static_cast<std::size_t>(language)];
}

} // namespace

const char* HostTextName(HostText id) {
    return id < HostText::Count ? kNames[static_cast<std::size_t>(id)] : "?";
}

bool HostTextExists(HostText id, int language) {
    const auto* text = Find(id, language);
    return text != nullptr && text->has_value();
}

bool HostTextsReadable(std::string& problem) {
    problem = TheCatalogue().problem;
    return problem.empty();
}

std::string TextIn(HostText id, int language) {
    // Tries the wanted language, then international English; an invalid language simply falls
    // through to the second.
    for (int l : {language, kInternationalLanguage})
        if (const auto* text = Find(id, l); text != nullptr && text->has_value())
            return **text;
    return std::string("[") + HostTextName(id) + "]";
}

std::string Text(HostText id) {
    return TextIn(id, HostLanguage());
}

std::string FormatIn(HostText id, int language, std::initializer_list<std::string> args) {
    const std::string pattern = TextIn(id, language);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // For "{2}", k is 1, the second argument. A placeholder without an argument vanishes,
        // while "{0}" and "{10}" are copied as they stand. Inserted arguments are not scanned
        // again, so a "{1}" inside one stays literal.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            const std::size_t k = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (k < args.size())
                out += *(args.begin() + k);
            i += 2;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

std::string Format(HostText id, std::initializer_list<std::string> args) {
    return FormatIn(id, HostLanguage(), args);
}

} // namespace orva
