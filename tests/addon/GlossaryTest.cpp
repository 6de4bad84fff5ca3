// One term for one thing in each language: the add-on's string lists, the
// fixed texts of its dialogs, the host's own texts and the user guides
// against the glossary in resources/glossary/terms.txt, and the check itself
// on small fixtures.
#include "Glossary.hpp"

#include "dg/DialogResourceReader.hpp"
#include "resources/HostTexts.hpp"
#include "resources/ResourceReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using glossary::kLanguages;
using glossary::Text;

// A file that cannot be opened is recorded as a failure without ending the test, and the caller
// then gets an empty string. Binary mode hands the bytes over as they are on disk, with no
// translation of line ends.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A glossary that cannot be read fails the running test through EXPECT_TRUE, but the function
// still returns, so callers go on with whatever was filled in by then.
glossary::Glossary ShippedGlossary() {
    glossary::Glossary shipped;
    std::string error;
    EXPECT_TRUE(glossary::ReadGlossary(ReadFile(ORVA_RESOURCES_DIR "/glossary/terms.txt"), shipped, error))
        << error;
    return shipped;
}

// Every entry of the string lists, each in the languages that have it: entry
// E of list base + L for each language L ("strings list 32530+ entry 5").
std::vector<Text> StringTexts() {
    orva::StringResources strings;
    std::string error;
    EXPECT_TRUE(orva::LoadStringResources(ORVA_RESOURCES_DIR, strings, error)) << error;
    // Keyed by list base and entry, so the translations of one entry, which come from different
    // lists, meet in one Text. The ordered map also keeps the result sorted by base, then entry.
    std::map<std::pair<short, long>, Text> byEntry;
    for (short list : strings.ListNumbers()) {
        // The last digit of a list number is the language: list 32536 gives (32536 - 32500) % 10 =
        // 6, so base 32530 and language 6. This holds for lists numbered from 32500 up, and the
        // digit must be a valid language index because it goes straight into byLanguage.
        const short base = static_cast<short>(list - (list - 32500) % 10);
        const int language = list - base;
        for (const auto& [entry, text] : *strings.FindList(list)) {
            // The first language to reach an entry creates its Text and later ones fill in their
            // own slot. Languages without the entry keep an unset slot.
            Text& t = byEntry[{base, entry}];
            t.where = "strings list " + std::to_string(base) + "+ entry " + std::to_string(entry);
            t.byLanguage[static_cast<std::size_t>(language)] = text.ToUTF8();
        }
    }
    std::vector<Text> texts;
    for (auto& [key, text] : byEntry)
        texts.push_back(text);
    return texts;
}

// The titles and item texts of the dialogs that are given per language.
std::vector<Text> DialogTexts() {
    orva::dg::DialogResourceTable dialogs;
    orva::dg::ResourceError error;
    EXPECT_TRUE(orva::dg::ParseDialogResources(ReadFile(ORVA_RESOURCES_DIR "/dialogs.txt"), dialogs, error))
        << error.line;
    std::vector<Text> texts;
    // Copies a text just for the languages that have one of their own. The other slots stay unset,
    // so no wording is held against a language that did not supply it.
    const auto add = [&texts](const orva::dg::LocalisedText& localised, const std::string& where) {
        Text text{where, {}};
        for (int l = 0; l < kLanguages; ++l)
            if (localised.HasOwn(l))
                text.byLanguage[static_cast<std::size_t>(l)] = localised.For(l);
        texts.push_back(text);
    };
    for (const auto& [number, dialog] : dialogs) {
        add(dialog.title, "dialogs.txt dialog " + std::to_string(number) + " title");
        for (const auto& item : dialog.items)
            add(item.text,
                "dialogs.txt dialog " + std::to_string(number) + " item " + std::to_string(item.number));
    }
    return texts;
}

std::vector<Text> HostTexts(const glossary::Glossary& terms) {
    std::vector<Text> texts;
    // Walks the enumeration by number, which relies on its values running from 0 without gaps and
    // on Count standing last.
    for (int id = 0; id < static_cast<int>(orva::HostText::Count); ++id) {
        const auto name = static_cast<orva::HostText>(id);
        // Host texts the glossary lists under its skip lines are left out here, so they escape the
        // term check and the apostrophe check alike.
        if (terms.skippedHostTexts.count(orva::HostTextName(name)) != 0)
            continue;
        Text text{std::string("host text ") + orva::HostTextName(name), {}};
        for (int l = 0; l < kLanguages; ++l)
            text.byLanguage[static_cast<std::size_t>(l)] = orva::TextIn(name, l);
        texts.push_back(text);
    }
    return texts;
}

// The user guides' paragraphs, paragraph k of each guide (the language its
// "@language" line names) beside paragraph k of the others: the guides are
// translations of one another, paragraph for paragraph.
std::vector<Text> GuideTexts() {
    std::vector<Text> texts;
    std::vector<std::filesystem::path> guides;
    for (const auto& entry : std::filesystem::directory_iterator(ORVA_RESOURCES_DIR "/docs"))
        if (entry.path().extension() == ".txt")
            guides.push_back(entry.path());
    // Directory iteration has no defined order. Sorting makes the same guide come first in each
    // run, and with it the guide whose paragraph count the others are compared with.
    std::sort(guides.begin(), guides.end());
    // The largest paragraph count met so far; 0 means that no guide with paragraphs has been taken
    // yet, so there is nothing to compare with.
    std::size_t paragraphs = 0;
    for (const std::filesystem::path& guide : guides) {
        const std::string text = ReadFile(guide.string());
        int language = -1;
        std::vector<std::string> own;
        std::size_t begin = 0;
        while (begin < text.size()) {
            // A last line without a line feed is taken up to the end of the text. Setting begin to
            // end + 1 then puts it past the size, which ends the loop.
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(begin, end - begin);
            begin = end + 1;
            // Searching backwards from position 0 can match at the start alone, so this asks
            // whether the line begins with the mark. The 10 is the length of "@language " with its
            // space; the rest of the line names the language.
            if (line.rfind("@language ", 0) == 0)
                language = glossary::LanguageIndex(line.substr(10));
            else if (!line.empty() && line[0] != '@')
                own.push_back(line);
        }
        EXPECT_GE(language, 0) << guide << " names no language";
        // Without a language the index would be negative, so the guide is passed over once the
        // failure is recorded.
        if (language < 0)
            continue;
        if (paragraphs != 0) {
            EXPECT_EQ(own.size(), paragraphs) << guide << ": the guides differ in their paragraphs";
        }
        // The list never shrinks. If one guide has 40 paragraphs and the next 38, the mismatch is
        // reported, all 40 stay, and the last two have no text in the second language.
        paragraphs = std::max(paragraphs, own.size());
        texts.resize(paragraphs);
        for (std::size_t k = 0; k < own.size(); ++k) {
            texts[k].where = "guide paragraph " + std::to_string(k + 1);
            texts[k].byLanguage[static_cast<std::size_t>(language)] = own[k];
        }
    }
    return texts;
}

TEST(Glossary, NamesTheSuitesTermsInEveryLanguage) {
    const glossary::Glossary shipped = ShippedGlossary();
    std::vector<std::string> names;
    for (const glossary::Term& term : shipped.terms)
        names.push_back(term.name);
    // Names are compared whole, so "library" does not stand in for "library part"; each needs a
    // term of its own in the glossary.
    for (const char* needed : {"add-on", "library", "library part", "report", "update", "settings"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    // Every skipped host text exists: a renamed one would be checked again.
    for (const std::string& skipped : shipped.skippedHostTexts) {
        bool exists = false;
        for (int id = 0; id < static_cast<int>(orva::HostText::Count); ++id)
            exists = exists || skipped == orva::HostTextName(static_cast<orva::HostText>(id));
        EXPECT_TRUE(exists) << skipped;
    }
}

TEST(Glossary, EveryLanguageUsesItsTermsAndNotTheOthers) {
    std::string problem;
    // Asserted before any host text is fetched: if the texts cannot be read, the test ends here
    // instead of reporting findings about their wording.
    ASSERT_TRUE(orva::HostTextsReadable(problem)) << problem;
    const glossary::Glossary shipped = ShippedGlossary();
    struct Source {
        const char* name;
        std::vector<Text> texts;
    };
    const Source sources[] = {
        {"resources/strings", StringTexts()},
        {"resources/dialogs.txt", DialogTexts()},
        {"host/resources/texts.txt", HostTexts(shipped)},
        {"resources/docs", GuideTexts()},
    };
    for (const Source& source : sources) {
        // An empty list would have no findings and pass unnoticed. Asking for more than 10 texts
        // shows that the source was really read before its lack of findings counts for anything.
        EXPECT_GT(source.texts.size(), 10u) << source.name;
        const std::vector<std::string> findings = glossary::Check(shipped, source.texts);
        EXPECT_TRUE(findings.empty()) << source.name << " departs from the glossary:\n" << Lines(findings);
    }
}

// One apostrophe throughout: the typographic one, as the glossary asks.
TEST(Glossary, EveryTextWritesTheTypographicApostrophe) {
    const glossary::Glossary shipped = ShippedGlossary();
    std::vector<std::string> found;
    // The four lists are built once and live as long as the loop. Findings come out in this order:
    // strings, dialogs, host texts, guides.
    for (const std::vector<Text>& texts : {StringTexts(), DialogTexts(), HostTexts(shipped), GuideTexts()})
        for (const Text& text : texts)
            for (int l = 0; l < kLanguages; ++l)
                if (text.byLanguage[static_cast<std::size_t>(l)] &&
                    text.byLanguage[static_cast<std::size_t>(l)]->find('\'') != std::string::npos)
                    found.push_back(std::string(glossary::kSuffixes[l]) + ": " + text.where);
    EXPECT_TRUE(found.empty()) << "texts with ' where ’ belongs:\n" << Lines(found);
}

// The guides quote as the windows do: with the quotation marks of their
// language (the host's QuotedText), never with straight ones.
TEST(Glossary, TheGuidesQuoteWithTheMarksOfTheirLanguage) {
    std::string problem;
    ASSERT_TRUE(orva::HostTextsReadable(problem)) << problem;
    // Every mark that opens or closes a quotation in one of the languages.
    const std::vector<std::string> marks = {"“", "”", "«", "»", "„", "「", "」"};
    std::vector<std::string> found;
    // Counts paragraphs that contain their language's opening mark, not single quotations: a
    // paragraph with three of them adds 1.
    std::size_t quotes = 0;
    for (const Text& text : GuideTexts())
        for (int l = 0; l < kLanguages; ++l) {
            const std::optional<std::string>& paragraph = text.byLanguage[static_cast<std::size_t>(l)];
            if (!paragraph)
                continue;
            // The host text is a pattern around "{1}", and what stands before and after it are the
            // marks. From “{1}” come “ and ”; the 3 is the length of the placeholder. A pattern
            // without it would break both cuts.
            const std::string quoted = orva::TextIn(orva::HostText::QuotedText, l);
            const std::string open = quoted.substr(0, quoted.find("{1}"));
            const std::string close = quoted.substr(quoted.find("{1}") + 3);
            const std::string where = std::string(glossary::kSuffixes[l]) + ": " + text.where + ": ";
            if (paragraph->find('"') != std::string::npos)
                found.push_back(where + "a straight quotation mark");
            // A mark is reported when it belongs to neither side of this language's pair. Looking
            // for it inside open and close, instead of comparing for equality, still works where
            // the pattern puts a space next to the mark.
            for (const std::string& mark : marks)
                if (open.find(mark) == std::string::npos && close.find(mark) == std::string::npos &&
                    paragraph->find(mark) != std::string::npos)
                    found.push_back(where + mark + ", which is not " + open + "…" + close);
            quotes += paragraph->find(open) != std::string::npos ? 1 : 0;
        }
    EXPECT_TRUE(found.empty()) << Lines(found);
    // Guides without any quotations would pass the checks above, so a minimum is asked for.
    EXPECT_GE(quotes, 4u) << "the guides quote the windows' texts";
}

// --- the check itself --------------------------------------------------------------------

const char kFixture[] = R"(name "OVK_Folder"
term add-on
    int "add-on"
    ita "add-on" not "componente aggiuntivo"
    fra "add-on" not "module"
    ger "Add-on"
    spa "complemento" not "add-on"
    jap "アドオン"
    rus "дополнение" match "дополнени*" not "надстройк*"
term folder
    int "folder"
    ita "cartella"
    fra "dossier"
    ger "Ordner"
    spa "carpeta"
    jap "フォルダー" not "フォルダ"
    rus "папка" match "папк*"
)";

// A text in international English and one other language.
Text Pair(const std::string& international, int language, const std::string& translated) {
    // The place name "fixture" reappears in each expected finding. The two given languages are set
    // and the others stay unset, so findings can concern just this pair; language must differ from
    // kInternational or the first text is overwritten.
    Text text{"fixture", {}};
    text.byLanguage[glossary::kInternational] = international;
    text.byLanguage[static_cast<std::size_t>(language)] = translated;
    return text;
}

TEST(GlossaryCheck, FindsAWordToAvoidAndATermLeftOut) {
    glossary::Glossary terms;
    std::string error;
    ASSERT_TRUE(glossary::ReadGlossary(kFixture, terms, error)) << error;
    struct Case {
        const char* name;
        Text text;
        std::vector<std::string> findings;
    };
    // Findings are compared whole and in order: a word to avoid comes first, then the term left
    // out. “Text” mentions no term, so “MODULE” gives one finding, not two. “дополнения” passes
    // through the form "дополнени*". “フォルダ” inside “フォルダー” is no finding, but standing alone it
    // is. The declared name OVK_Folder does not count as the word folder.
    const Case cases[] = {
        {"the term", Pair("The add-on", 0, "L’add-on"), {}},
        {"another word for it",
         Pair("The add-on", 0, "Il componente aggiuntivo"),
         {"ita: fixture: “componente aggiuntivo” is not the term for add-on; use “add-on”",
          "ita: fixture: names the add-on without its term “add-on”"}},
        {"a word to avoid in any case of letters",
         Pair("Text", 2, "Le MODULE"),
         {"fra: fixture: “module” is not the term for add-on; use “add-on”"}},
        {"another language's term",
         Pair("The add-ons", 4, "Los add-ons"),
         {"spa: fixture: “add-on” is not the term for add-on; use “complemento”",
          "spa: fixture: names the add-on without its term “complemento”"}},
        {"the term in another case", Pair("Of the add-on", 6, "Папка дополнения"), {}},
        {"a stem to avoid",
         Pair("The add-on", 6, "Надстройкой"),
         {"rus: fixture: “надстройк*” is not the term for add-on; use “дополнение”",
          "rus: fixture: names the add-on without its term “дополнение”"}},
        {"a word to avoid inside the term", Pair("The folder", 5, "フォルダーを選択"), {}},
        {"a word to avoid beside the term",
         Pair("The folder", 5, "フォルダーとフォルダ"),
         {"jap: fixture: “フォルダ” is not the term for folder; use “フォルダー”"}},
        {"the term left out",
         Pair("Choose a folder", 3, "Wählen Sie einen Pfad"),
         {"ger: fixture: names the folder without its term “Ordner”"}},
        {"a name is no word", Pair("It lies in OVK_Folder", 3, "Es liegt in OVK_Folder"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(glossary::Check(terms, {c.text}), c.findings);
    }
}

TEST(GlossaryCheck, AFaultyGlossaryIsToldWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A missing language is found once the term is complete, so its message names the term and no
    // line, and just the first language lacking: ita, though others are absent too. Errors within
    // a line carry its number, counted from 1.
    const Case cases[] = {
        {"term add-on\n    int \"add-on\"\n", "the term “add-on” lacks ita"},
        {"int \"add-on\"\n", "line 1: a language line before any term"},
        {"term a\n    int \"a\"\n    int \"b\"\n", "line 3: int is given twice for this term"},
        {"term a\n    ita \"a\" also \"b\"\n",
         "line 2: unexpected “also”; written: LANGUAGE \"term\" [match \"form\" ...] [not \"word\" ...]"},
        {"terms a\n", "line 1: unknown line “terms”"},
        {"skip texts X\n", "line 1: written: skip host NAME"},
        {"term a\n    ita \"unclosed\n", "terms.txt:2: expected a closing quote, found the end of the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new glossary for each case, so that terms read before one error cannot affect the
        // next.
        glossary::Glossary terms;
        std::string error;
        EXPECT_FALSE(glossary::ReadGlossary(c.text, terms, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
