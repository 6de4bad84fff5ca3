// The glossary of the add-on's texts (resources/glossary/terms.txt) and the
// check that every language's texts use its terms and not the others.
#pragma once

#include "resources/LineReader.hpp"

#include <array>
#include <locale.h>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <wctype.h>

namespace glossary {

constexpr int kLanguages = 7;
constexpr int kInternational = 1;
inline const char* const kSuffixes[kLanguages] = {"ita", "int", "fra", "ger", "spa", "jap", "rus"};

// One language's word for a term: the word, the forms that count as using it
// (the word itself when none are given) and the words it must not use.
struct Usage {
    std::string word;
    std::vector<std::string> match;
    std::vector<std::string> avoid;
};

struct Term {
    std::string name;
    std::array<std::optional<Usage>, kLanguages> languages;
};

struct Glossary {
    std::vector<std::string> names; // left out of every text before matching
    std::set<std::string> skippedHostTexts;
    std::vector<Term> terms;
};

inline int LanguageIndex(const std::string& suffix) {
    for (int l = 0; l < kLanguages; ++l)
        if (suffix == kSuffixes[l])
            return l;
    return -1;
}

// Reads the glossary; false with "line N: what is wrong" otherwise. Every
// term must be given in all seven languages.
inline bool ReadGlossary(const std::string& utf8, Glossary& glossary, std::string& error) {
    std::vector<orva::TextLine> lines;
    orva::LineFault fault;
    if (!orva::ReadTextLines(utf8, lines, fault)) {
        error = orva::DescribeLineFaultUntranslated("terms.txt", fault);
        return false;
    }
    const auto fail = [&error](const orva::TextLine& line, const std::string& what) {
        error = "line " + std::to_string(line.number) + ": " + what;
        return false;
    };
    const auto finish = [&glossary, &error]() {
        if (glossary.terms.empty())
            return true;
        const Term& last = glossary.terms.back();
        for (int l = 0; l < kLanguages; ++l)
            if (!last.languages[l]) {
                error = "the term “" + last.name + "” lacks " + kSuffixes[l];
                return false;
            }
        return true;
    };
    for (const orva::TextLine& line : lines) {
        const std::vector<orva::TextToken>& t = line.tokens;
        const std::string& first = t[0].text;
        if (t[0].quoted)
            return fail(line, "a line begins with a word, not a quoted text");
        if (first == "name") {
            for (std::size_t i = 1; i < t.size(); ++i) {
                if (!t[i].quoted)
                    return fail(line, "a name is a quoted text");
                glossary.names.push_back(t[i].text);
            }
        } else if (first == "skip") {
            if (t.size() != 3 || t[1].text != "host" || t[2].quoted)
                return fail(line, "written: skip host NAME");
            glossary.skippedHostTexts.insert(t[2].text);
        } else if (first == "term") {
            if (t.size() < 2 || !finish())
                return t.size() < 2 ? fail(line, "written: term NAME") : false;
            Term term;
            for (std::size_t i = 1; i < t.size(); ++i)
                term.name += (i > 1 ? " " : "") + t[i].text;
            glossary.terms.push_back(term);
        } else if (LanguageIndex(first) >= 0) {
            if (glossary.terms.empty())
                return fail(line, "a language line before any term");
            auto& usage = glossary.terms.back().languages[LanguageIndex(first)];
            if (usage)
                return fail(line, first + " is given twice for this term");
            if (t.size() < 2 || !t[1].quoted)
                return fail(line, "the term's word comes first, quoted");
            usage = Usage{t[1].text, {}, {}};
            std::vector<std::string>* into = nullptr;
            for (std::size_t i = 2; i < t.size(); ++i) {
                if (!t[i].quoted && (t[i].text == "match" || t[i].text == "not"))
                    into = t[i].text == "match" ? &usage->match : &usage->avoid;
                else if (t[i].quoted && into != nullptr && !t[i].text.empty())
                    into->push_back(t[i].text);
                else
                    return fail(line, "unexpected “" + t[i].text +
                                          "”; written: LANGUAGE \"term\" [match \"form\" ...] "
                                          "[not \"word\" ...]");
            }
            if (usage->match.empty())
                usage->match.push_back(usage->word);
        } else {
            return fail(line, "unknown line “" + first + "”");
        }
    }
    return finish();
}

// --- matching ------------------------------------------------------------------------

// Lower case and UTF-32, whatever the process's locale.
inline std::u32string Folded(const std::string& utf8) {
    static const locale_t kLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        out.push_back(static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), kLocale)));
    }
    return out;
}

inline bool IsLetter(char32_t c) {
    static const locale_t kLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return iswalpha_l(static_cast<wint_t>(c), kLocale) != 0;
}

struct Span {
    std::size_t begin, end;
};

// Where pattern (folded; "*" a run of letters, maybe empty) matches text
// beginning at `at`: the end of the shortest match, or npos.
inline std::size_t MatchAt(const std::u32string& pattern, std::size_t p, const std::u32string& text,
                           std::size_t at) {
    if (p == pattern.size())
        return at;
    if (pattern[p] == U'*') {
        if (p + 1 == pattern.size()) { // a final run takes every letter there is
            while (at < text.size() && IsLetter(text[at]))
                ++at;
            return at;
        }
        for (std::size_t run = at;; ++run) {
            const std::size_t end = MatchAt(pattern, p + 1, text, run);
            if (end != std::u32string::npos)
                return end;
            if (run >= text.size() || !IsLetter(text[run]))
                return std::u32string::npos;
        }
    }
    if (at >= text.size() || text[at] != pattern[p])
        return std::u32string::npos;
    return MatchAt(pattern, p + 1, text, at + 1);
}

inline std::vector<Span> Matches(const std::string& pattern, const std::u32string& text) {
    const std::u32string folded = Folded(pattern);
    std::vector<Span> spans;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t end = MatchAt(folded, 0, text, at);
        if (end != std::u32string::npos && end > at)
            spans.push_back({at, end});
    }
    return spans;
}

// The text with the glossary's names taken out (each replaced by a blank).
inline std::u32string WithoutNames(const Glossary& glossary, const std::string& text) {
    std::string rest = text;
    for (const std::string& name : glossary.names)
        for (std::size_t at = rest.find(name); at != std::string::npos; at = rest.find(name, at))
            rest.replace(at, name.size(), " ");
    return Folded(rest);
}

// --- the check -------------------------------------------------------------------------

// One text in the languages that have it, and where it lives
// ("strings list 32534 entry 5").
struct Text {
    std::string where;
    std::array<std::optional<std::string>, kLanguages> byLanguage;
};

// What breaks the glossary, one line each: "spa: WHERE: “add-on” is not the
// term for add-on; use “complemento”" for a word the language must not use,
// "spa: WHERE: names the host without its term “host”" where the
// international text names the thing and the language's text lacks its term.
inline std::vector<std::string> Check(const Glossary& glossary, const std::vector<Text>& texts) {
    std::vector<std::string> findings;
    for (const Text& text : texts) {
        const std::optional<std::string>& international = text.byLanguage[kInternational];
        const std::u32string internationalFolded =
            international ? WithoutNames(glossary, *international) : std::u32string();
        for (int l = 0; l < kLanguages; ++l) {
            if (!text.byLanguage[l])
                continue;
            const std::u32string folded = WithoutNames(glossary, *text.byLanguage[l]);
            const std::string at = std::string(kSuffixes[l]) + ": " + text.where + ": ";
            for (const Term& term : glossary.terms) {
                const Usage& usage = *term.languages[l];
                std::vector<Span> used;
                for (const std::string& form : usage.match)
                    for (const Span& s : Matches(form, folded))
                        used.push_back(s);
                // A word to avoid may be part of the term itself ("フォルダ" in "フォルダー").
                for (const std::string& word : usage.avoid)
                    for (const Span& s : Matches(word, folded)) {
                        bool inTerm = false;
                        for (const Span& u : used)
                            inTerm = inTerm || (u.begin <= s.begin && s.end <= u.end);
                        if (!inTerm) {
                            findings.push_back(at + "“" + word + "” is not the term for " + term.name +
                                               "; use “" + usage.word + "”");
                            break;
                        }
                    }
                if (l == kInternational || !international || !used.empty())
                    continue;
                bool named = false;
                for (const std::string& form : term.languages[kInternational]->match)
                    named = named || !Matches(form, internationalFolded).empty();
                if (named)
                    findings.push_back(at + "names the " + term.name + " without its term “" + usage.word +
                                       "”");
            }
        }
    }
    return findings;
}

} // namespace glossary
