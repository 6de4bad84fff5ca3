/*
 * Builds a table of icons, keyed by number, from the text of an icons file. The text is split into
 * token lines first, then each line is handled by its first word. An "icon" line adds an entry and
 * makes it the current one, and the "text" lines after it fill that entry's description. The first
 * fault ends the parse.
 */
#include "dg/IconResourceReader.hpp"

#include "dg/ResourceSyntax.hpp"

namespace orva::dg {

namespace {
const char kIconUsage[] = "icon NUMBER \"file\"";
const char kTextUsage[] = "text [LANGUAGE] \"description\"";

bool ReadIcon(const TextLine& line, IconResourceTable& table, IconResource*& current, ResourceError& error) {
    const auto& t = line.tokens;
    // The number must be bare and the file name quoted: icon 5 "a.png" passes, icon "5" "a.png"
    // does not.
    if (t.size() != 3 || t[1].quoted || !t[2].quoted || t[2].text.empty()) {
        error = ResourceError{line.number, ResourceError::Kind::WrongArguments, kIconUsage};
        return false;
    }
    IconResource icon;
    if (!ReadResourceNumber(line, 1, 1, 32767, icon.number, error))
        return false;
    // Checked before emplace, which would keep the first icon and silently drop the second.
    if (table.count(icon.number) != 0) {
        error = ResourceError{line.number, ResourceError::Kind::DuplicateResource, t[1].text};
        return false;
    }
    icon.file = t[2].text;
    // Map entries do not move when others are inserted, so this pointer holds until the next icon
    // line replaces it.
    current = &table.emplace(icon.number, std::move(icon)).first->second;
    return true;
}
} // namespace

bool ParseIconResources(const std::string& utf8, IconResourceTable& table, ResourceError& error) {
    table.clear();
    error = ResourceError{};
    std::vector<TextLine> lines;
    if (!SplitResourceLines(utf8, lines, error))
        return false;
    IconResource* icon = nullptr;
    for (const TextLine& line : lines) {
        const TextToken& word = line.tokens[0];
        bool ok = true;
        if (!word.quoted && word.text == "icon") {
            ok = ReadIcon(line, table, icon, error);
        } else if (!word.quoted && word.text == "text") {
            if (icon == nullptr) {
                error = ResourceError{line.number, ResourceError::Kind::OutsideResource, word.text};
                ok = false;
            } else {
                ok = ReadLocalisedStatement(line, kTextUsage, icon->description, error);
            }
        } else {
            error = ResourceError{line.number, ResourceError::Kind::UnknownStatement, word.text};
            ok = false;
        }
        if (!ok) {
            table.clear();
            return false;
        }
    }
    return true;
}

} // namespace orva::dg
