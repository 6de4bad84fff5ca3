/*
 * Finds the parts of a text that a translation must keep: printf conversions and words in capitals
 * such as USER_NAME. FindPlaceholders scans once from left to right and notes each with its place.
 * PlaceholdersOf brings them into an order in which two texts can be compared, and Describe puts
 * that into words for a message.
 */
#include "Placeholders.hpp"

#include <algorithm>
#include <cstring>

namespace orva::translation {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsWordChar(char c) {
    return IsCapital(c) || IsDigit(c) || c == '_';
}
// A capital run inside a longer word ("OrvaSUITE") is no placeholder; what
// is not ASCII (quotation marks of every language, Japanese brackets) is no
// part of one.
bool JoinsWord(char c) {
    return IsWordChar(c) || (c >= 'a' && c <= 'z');
}

// One conversion from text[at] == '%': its canonical form ("%1$s", "%ld"),
// "" for "%%" or a lone "%", and the index after it.
std::string Conversion(const std::string& text, std::size_t& at) {
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '%') {
        at = i + 1;
        return std::string();
    }
    std::string position;
    std::size_t digits = i;
    while (digits < text.size() && IsDigit(text[digits]))
        ++digits;
    // Digits are a position only when "$" follows: "%2$s" has position 2, while the 5 of "%5d" is
    // a width and is skipped below.
    if (digits > i && digits < text.size() && text[digits] == '$') {
        position = text.substr(i, digits - i) + "$";
        i = digits + 1;
    }
    while (i < text.size() && std::strchr("-+ #0'", text[i]) != nullptr)
        ++i;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '*'))
        ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && (IsDigit(text[i]) || text[i] == '*'))
            ++i;
    }
    std::string length;
    while (i < text.size() && std::strchr("hlLqjzt", text[i]) != nullptr)
        length += text[i++];
    if (i < text.size() && std::strchr("diouxXeEfFgGaAcspn", text[i]) != nullptr) {
        at = i + 1;
        // Flags, width and precision are dropped, so a translation may change them: "%-8.2f" and
        // "%f" both give "%f". The length stays, as it belongs to the argument's type: "%05ld"
        // gives "%ld".
        return "%" + position + length + text[i];
    }
    at = at + 1; // a lone "%": text, not a placeholder
    return std::string();
}

} // namespace

std::vector<PlaceholderAt> FindPlaceholders(const std::string& text) {
    std::vector<PlaceholderAt> found;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '%') {
            const std::size_t begin = at;
            std::string conversion = Conversion(text, at);
            if (!conversion.empty())
                found.push_back({begin, at, std::move(conversion), true});
            continue;
        }
        if (IsCapital(c) && (at == 0 || !JoinsWord(text[at - 1]))) {
            std::size_t end = at;
            while (end < text.size() && IsWordChar(text[end]))
                ++end;
            // Shorter runs are taken for abbreviations, so "PDF" is passed over. "DWGS" counts,
            // but "DWGSs" does not, because a small letter follows the run.
            if (end - at >= 4 && (end == text.size() || !JoinsWord(text[end])))
                found.push_back({at, end, text.substr(at, end - at), false});
            at = end;
            continue;
        }
        ++at;
    }
    return found;
}

// Repeats are kept, so a text that uses "%1$s" twice differs from one that uses it once.
Placeholders PlaceholdersOf(const std::string& text) {
    Placeholders found;
    std::vector<std::string> positional;
    for (const PlaceholderAt& placeholder : FindPlaceholders(text)) {
        if (!placeholder.conversion)
            found.words.push_back(placeholder.form);
        else
            (placeholder.form.find('$') != std::string::npos ? positional : found.conversions)
                .push_back(placeholder.form);
    }
    // By position as a number, compared as digits: shorter first, then in order.
    std::sort(positional.begin(), positional.end(), [](const std::string& a, const std::string& b) {
        // The place of "$" tells how many digits the number has: "%2$s" comes before "%10$s",
        // which a plain comparison of the strings would turn round.
        const std::size_t da = a.find('$');
        const std::size_t db = b.find('$');
        return da != db ? da < db : a < b;
    });
    found.conversions.insert(found.conversions.end(), positional.begin(), positional.end());
    std::sort(found.words.begin(), found.words.end());
    return found;
}

std::string Describe(const Placeholders& placeholders) {
    std::string text;
    for (const auto* list : {&placeholders.conversions, &placeholders.words})
        for (const std::string& item : *list)
            text += (text.empty() ? "" : " ") + item;
    return text.empty() ? "none" : text;
}

} // namespace orva::translation
