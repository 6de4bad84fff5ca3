// The translators' tools' parts on their own, over a small resource folder
// made for the purpose: the placeholders a translation must keep, the PO
// and XLIFF files written and read back to the byte, their readers' faults
// with their lines, where a text is seen in a picture, and the import's
// changes in place, byte for byte, with its refusals.
#include "Appearances.hpp"
#include "Catalogue.hpp"
#include "Import.hpp"
#include "Placeholders.hpp"
#include "PoReader.hpp"
#include "PoWriter.hpp"
#include "ResourceFolder.hpp"
#include "ScratchFolder.hpp"
#include "Statistics.hpp"
#include "XliffReader.hpp"
#include "XliffWriter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace orva::translation;

// Takes texts through the whole round a translator's work makes, and checks each station on its
// own as well. Resource files are read into a ResourceFolder, from which MakeCatalogue lists the
// texts to translate; the PO and XLIFF writers export that catalogue, and the readers turn such
// files into a TranslationFile. PlanImport compares translation files with the resources and the
// catalogue and yields changes or refusals, and WriteChanges alone touches the disk. Resources and
// catalogue are snapshots, so they must be read again after a write before they show the new
// texts.
constexpr int kItalian = 0;
// These numbers index CatalogueEntry::own and are also added to a family's number to give a
// language's list: 32500 + 2 is list 32502, the French one. The fixture's international lists
// stand at + 1, as in 32501.
constexpr int kFrench = 2;
constexpr int kGerman = 3;
constexpr int kSpanish = 4;

// Looks for the part anywhere in a line, so an expected fault may be given by its beginning alone.
// An empty list gives false.
bool Has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(Placeholders, ConversionsAndWordsAsATranslationMustKeepThem) {
    // The expected forms show what counts as the same placeholder. Flags, width and precision are
    // dropped but the length modifier stays, so “%-8.3lf” becomes “%lf”. Positional conversions
    // and words come out sorted, plain conversions in the order of the text. The twenty-digit
    // position is beyond a signed 64-bit number and must still come back digit for digit.
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"Greetings so far: %d", "%d"},
        {"100%% sure, 5%!", "none"},
        {"50 % off", "%o"}, // printf reads "% o" as a conversion: a percent sign is "%%"
        {"%-8.3lf of %s", "%lf %s"},
        {"%2$s von %1$s", "%1$s %2$s"},
        {"%1$s of %2$s", "%1$s %2$s"},
        {"%12345678901234567890$s", "%12345678901234567890$s"},
        {"%", "none"},
        {"The folder “SETTINGSFOLDER” of ADDONNAME", "ADDONNAME SETTINGSFOLDER"},
        {"「SETTINGSFOLDER」に保存", "SETTINGSFOLDER"},
        {"« ADDON_NAME2 »", "ADDON_NAME2"},
        {"OrvaSUITE, ABC, Archicad, OK", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(PlaceholdersOf(c.text)), c.found) << c.text;
    // Positional conversions may move; the others may not.
    EXPECT_EQ(PlaceholdersOf("%1$s of %2$s"), PlaceholdersOf("%2$s von %1$s"));
    // Plain conversions take their arguments in turn, so swapping them would make printf read a
    // number as a string.
    EXPECT_NE(PlaceholdersOf("%s %d"), PlaceholdersOf("%d %s"));
    // Words are told apart by their names, not their places, so another order is the same set.
    EXPECT_EQ(PlaceholdersOf("ADDONNAME and COUNT"), PlaceholdersOf("COUNT und ADDONNAME"));
    EXPECT_NE(PlaceholdersOf("Greetings: %d"), PlaceholdersOf("Grüße: %s"));
    // Where each stands, as the XLIFF file's <ph> and the pictures' matching need them.
    const std::string text = "«%-8.3lf» of ADDONNAME";
    // Offsets count bytes, not characters: “«” takes two bytes in UTF-8, so the first placeholder
    // runs from 2 to 9 and the second from 15 to 24. The end is one past the last byte.
    const std::vector<PlaceholderAt> at = FindPlaceholders(text);
    // Fatal, because the lines below index both elements.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(text.substr(at[0].begin, at[0].end - at[0].begin), "%-8.3lf");
    EXPECT_EQ(at[0].form, "%lf");
    EXPECT_EQ(text.substr(at[1].begin, at[1].end - at[1].begin), "ADDONNAME");
}

// A small add-on's resources: international, French (CR LF, no line end at
// its end, an entry indented), Spanish with one list only, no German file.
const char kInternational[] = "# Texts of the fixture.\n"
                              "list 32501\n"
                              "1 \"Menu\"\n"
                              "2 \"About…\"\n"
                              "\n"
                              "list 32531\n"
                              "4 \"Title\"\n"
                              "5 \"Saved as “REPORTFILE”.\"\n"
                              "6 \"Line one\\nLine two\\n\"\n"
                              "8 \"Tab\\there \\\"quoted\\\" back\\\\slash\"\n"
                              "9 \"Bell \x07 rings\"\n";
// Entries 2, 4, 6 and 9 have no French text, which leaves gaps for an import to fill between
// existing lines. Entry 5 lacks the international text's REPORTFILE, and so makes the one
// placeholder mismatch in the statistics.
const char kFrenchFile[] = "list 32502\r\n"
                           "1 \"Menu\"   # kept as it is\r\n"
                           "list 32532\r\n"
                           "  5 \"Enregistré.\"\r\n"
                           "8 \"x\"";
// Has no list of the 32530 family, so a Spanish text for that family needs a new list 32534.
const char kSpanishFile[] = "list 32504\n1 \"Menú\"\n";
// The title has one language and item 1 has two, so imported texts must find their place among
// those there are. Item 2's text names no language and therefore holds for each of them.
const char kDialogs[] = "dialog 100 200 100\n"
                        "title int \"Window\"\n"
                        "item 1 button 10 10 50 20\n"
                        "    text int \"OK\"\n"
                        "    text ger \"OK\"\n"
                        "item 2 text 10 40 100 20\n"
                        "    text \"–\"\n";

// Gives each test a fresh folder with the files above, along with the resources and catalogue read
// from it. The two are not tied to the disk: after WriteChanges, a test calls Reread before it
// looks at the catalogue again.
class Fixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Write("strings/int.txt", kInternational));
        ASSERT_TRUE(folder_.Write("strings/fra.txt", kFrenchFile));
        ASSERT_TRUE(folder_.Write("strings/spa.txt", kSpanishFile));
        ASSERT_TRUE(folder_.Write("dialogs.txt", kDialogs));
        Reread();
    }
    void Reread() {
        std::vector<std::string> faults;
        // The streamed message is evaluated only when the assertion fails, so faults.front()
        // relies on the reader leaving at least one fault whenever it returns false.
        ASSERT_TRUE(ReadResourceFolder(folder_.Path(), resources_, faults)) << faults.front();
        catalogue_ = MakeCatalogue(resources_);
    }
    // Builds a translation file as a reader would have delivered it, named after the language's
    // suffix, such as “fra.po”. Tests can then give just context and text and leave the source
    // empty.
    TranslationFile Translated(int language, std::vector<Translation> translations) {
        TranslationFile file{std::string(orva::LanguageSuffix(language)) + ".po", language,
                             std::move(translations)};
        for (Translation& t : file.translations) {
            // A context the catalogue lacks gives null and keeps its source as given. A source the
            // test has set is kept too, which is how a translation made from an outdated text is
            // tried.
            const CatalogueEntry* entry = catalogue_.Find(t.context);
            if (entry != nullptr && t.source.empty())
                t.source = entry->international;
            // 0 stands for a line not given. The 7 put in its place is what the expected messages
            // show, as in “fra.po:7:”.
            if (t.line == 0)
                t.line = 7;
        }
        return file;
    }
    // Plans against the last snapshot and writes nothing, so several plans can be made from the
    // same folder.
    ImportPlan Import(const std::vector<TranslationFile>& files) {
        return PlanImport(resources_, catalogue_, files);
    }

    ScratchFolder folder_;
    ResourceFolder resources_;
    Catalogue catalogue_;
};

// Follows the texts from the files to their names, their places and the counts for one language.
// The order of the contexts matters here, since the vectors are compared element by element.
TEST_F(Fixture, TheCatalogueNamesEachTextAndWhatEveryLanguageHas) {
    std::vector<std::string> contexts;
    for (const CatalogueEntry& entry : catalogue_.entries)
        contexts.push_back(entry.context);
    // Strings by family and entry, then the dialog's title and items; the
    // text every language shares ("–") is no text to translate.
    EXPECT_EQ(contexts, (std::vector<std::string>{"32500:1", "32500:2", "32530:4", "32530:5", "32530:6",
                                                  "32530:8", "32530:9", "dialog:100:title", "dialog:100:1"}));
    const CatalogueEntry& saved = *catalogue_.Find("32530:5");
    EXPECT_EQ(saved.international, "Saved as “REPORTFILE”.");
    // A language's own text is optional: French has one here, while German, without a file, has an
    // empty optional rather than an empty string.
    EXPECT_EQ(saved.own[kFrench], std::optional<std::string>("Enregistré."));
    EXPECT_FALSE(saved.own[kGerman]);
    // Entry 2 of list family 32500 is described as menu item 1, so the two numberings differ by
    // one.
    EXPECT_EQ(WhereItAppears(*catalogue_.Find("32500:2")), "the menu: item 1, as the host builds it");
    EXPECT_EQ(WhereItAppears(*catalogue_.Find("dialog:100:1")), "window 100 “Window”: item 1 (button)");
    const std::vector<LanguageStatistics> statistics = StatisticsOf(catalogue_);
    const auto french = std::find_if(statistics.begin(), statistics.end(),
                                     [](const LanguageStatistics& s) { return s.language == kFrench; });
    ASSERT_NE(french, statistics.end());
    // French has 32500:1, 32530:5 and 32530:8, which makes 3 of the 9 contexts and leaves 6. The
    // mismatch, 32530:5, is also counted among the translated.
    EXPECT_EQ(DescribeStatistics(*french),
              "fra: 3 translated messages, 6 untranslated messages, 1 placeholder mismatch, 0 over length.");
}

// PO and XLIFF written and read back give every text to the byte: quotes,
// backslashes, tabs, line breaks inside and at the end, a control
// character, placeholders.
TEST_F(Fixture, PoAndXliffReadBackAsWritten) {
    // Changes the catalogue in memory only; the folder stays as it was. Italian thus has a text
    // for each entry, special characters included, while German has just the one of dialog item 1,
    // so a full and a nearly empty file are both tried.
    for (CatalogueEntry& entry : catalogue_.entries)
        entry.own[kItalian] = "«" + entry.international + "»";
    // The time is a fixed text, so what is written does not vary with the clock.
    ExportSettings settings{"Fixture", "orva-strings test", "2024-05-01 12:00+0000", nullptr, ""};
    for (const bool xliff : {false, true}) {
        SCOPED_TRACE(xliff ? "XLIFF" : "PO");
        for (const int language : {kItalian, kGerman}) {
            const std::string name = std::string(orva::LanguageSuffix(language)) + (xliff ? ".xlf" : ".po");
            const std::string bytes =
                xliff ? WriteXliff(catalogue_, language, settings) : WritePo(catalogue_, language, settings);
            TranslationFile read;
            std::vector<std::string> faults;
            // On failure the whole file is printed after the first fault, since the fault's line
            // number means little without it.
            ASSERT_TRUE(xliff ? ReadXliff(bytes, name, read, faults) : ReadPo(bytes, name, read, faults))
                << faults.front() << "\n"
                << bytes;
            EXPECT_EQ(read.language, language);
            // Untranslated entries are written as well, so the counts must agree. The loop below
            // relies on it, and on the order being the catalogue's, to pair the two lists by
            // index.
            ASSERT_EQ(read.translations.size(), catalogue_.entries.size());
            for (std::size_t i = 0; i < read.translations.size(); ++i) {
                const CatalogueEntry& entry = catalogue_.entries[i];
                const Translation& t = read.translations[i];
                EXPECT_EQ(t.context, entry.context);
                EXPECT_EQ(t.source, entry.international);
                // An entry without a translation comes back as an empty text, so a missing value
                // is compared as "".
                EXPECT_EQ(t.text, entry.own[static_cast<std::size_t>(language)].value_or("")) << t.context;
            }
        }
    }
    // The XLIFF file holds the placeholder as <ph>, with its text as original data.
    const std::string xliff = WriteXliff(catalogue_, kItalian, settings);
    EXPECT_NE(xliff.find("<source xml:space=\"preserve\">Saved as “<ph id=\"ph1\" dataRef=\"d1\" "
                         "equiv=\"REPORTFILE\" disp=\"REPORTFILE\"/>”.</source>"),
              std::string::npos)
        << xliff;
    EXPECT_NE(xliff.find("<data id=\"d1\" xml:space=\"preserve\">REPORTFILE</data>"), std::string::npos);
    // XML 1.0 does not allow U+0007, not even as a character reference, so the bell has to be
    // written as XLIFF's own cp element.
    EXPECT_NE(xliff.find("<cp hex=\"0007\"/>"), std::string::npos);
}

TEST(PoReader, TellsEachFaultWithItsLine) {
    const std::string header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    const struct {
        const char* name;
        std::string text;
        std::string fault;
    } cases[] = {
        {"no header", "msgctxt \"1:1\"\nmsgid \"a\"\nmsgstr \"b\"\n", "fra.po:1: the file has no header"},
        {"another charset",
         "msgid \"\"\nmsgstr \"\"\n\"Language: fr\\n\"\n\"Content-Type: text/plain; "
         "charset=ISO-8859-1\\n\"\n",
         "fra.po:4: the header's charset is “iso-8859-1”"},
        {"bytes that are not UTF-8", header + "msgctxt \"1:1\"\nmsgid \"a\"\nmsgstr \"\xE9t\xE9\"\n",
         "fra.po:7: the file is not UTF-8 text"},
        {"an unknown escape", header + "msgctxt \"1:1\"\nmsgid \"a\"\nmsgstr \"\\q\"\n",
         "fra.po:7: expected one of C's escapes, found \\q"},
        {"a string without its end", header + "msgctxt \"1:1\"\nmsgid \"a\nmsgstr \"b\"\n",
         "fra.po:6: expected a closing quote"},
        {"plural forms", header + "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n",
         "fra.po:5: plural forms"},
        {"a context twice",
         header +
             "msgctxt \"1:1\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"1:1\"\nmsgid \"a\"\nmsgstr \"c\"\n",
         "fra.po:9: the text of context “1:1” is given twice"},
        {"no msgstr", header + "msgctxt \"1:1\"\nmsgid \"a\"\n\n",
         "fra.po:7: the entry of line 5 has no msgstr"},
        {"a word that is no keyword", header + "msgtext \"a\"\n", "fra.po:5: expected msgctxt, msgid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TranslationFile file;
        std::vector<std::string> faults;
        EXPECT_FALSE(ReadPo(c.text, "fra.po", file, faults));
        // The list may be empty when the expectation fails, and front() of an empty vector is
        // undefined.
        EXPECT_TRUE(Has(faults, c.fault)) << (faults.empty() ? "no fault" : faults.front());
    }
}

TEST(PoReader, TakesWhatGettextWritesFlagsContinuationsAndObsoleteEntries) {
    // Packs the format's less common forms into one file: a byte-order mark, a previous msgid
    // after “#|”, strings continued over several lines, a blank after a closing quote, and entries
    // that follow one another without an empty line.
    const std::string text = "\xEF\xBB\xBF# a translator's comment, after a byte-order mark\n"
                             "msgid \"\"\n"
                             "msgstr \"\"\n"
                             "\"Language: de_CH\\n\"\n"
                             "\"Content-Type: text/plain; charset=utf-8\\n\"\n"
                             "\n"
                             "#. where it appears\n"
                             "#: pictures/ger/about-32500.png\n"
                             "#, fuzzy, c-format\n"
                             "#| msgid \"old\"\n"
                             "msgctxt \"32530:5\"\n"
                             "msgid \"\"\n"
                             "\"Line one\\n\"\n"
                             "\"two\"\n"
                             "msgstr \"Zeile \\\"eins\\\"\\n\" \n"
                             "\"\\303\\274\\x41\"\n"
                             "msgctxt \"32530:6\"\n"
                             "msgid \"b\"\n"
                             "msgstr \"c\"\n"
                             "#~ msgctxt \"32530:7\"\n"
                             "#~ msgid \"gone\"\n"
                             "#~ msgstr \"weg\"\n";
    TranslationFile file;
    std::vector<std::string> faults;
    ASSERT_TRUE(ReadPo(text, "x.po", file, faults)) << faults.front();
    // The file's name says nothing of the language, so it comes from the header, where “de_CH”
    // counts as German in spite of its region.
    EXPECT_EQ(file.language, kGerman);
    // Neither the header nor the obsolete entry marked “#~” is counted as a translation.
    ASSERT_EQ(file.translations.size(), 2u);
    EXPECT_EQ(file.translations[0].source, "Line one\ntwo");
    // Escapes stand for bytes: octal 303 and 274 are C3 and BC, the UTF-8 form of “ü”, and
    // hexadecimal 41 is “A”.
    EXPECT_EQ(file.translations[0].text, "Zeile \"eins\"\nüA");
    EXPECT_TRUE(file.translations[0].fuzzy);
    EXPECT_EQ(file.translations[0].line, 15);
    // The fuzzy flag holds for its own entry and must not carry over to the next, though no empty
    // line parts them.
    EXPECT_FALSE(file.translations[1].fuzzy);
    EXPECT_EQ(file.translations[1].context, "32530:6");
}

TEST(XliffReader, TellsEachFaultWithItsLine) {
    const std::string start =
        "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" "
        "version=\"2.0\" srcLang=\"en\" trgLang=\"fr\">\n<file id=\"f\">\n";
    const struct {
        const char* name;
        std::string text;
        std::string fault;
    } cases[] = {
        {"not XML", start + "<unit id=\"1:1\">\n<segment><source>a</source></segment>\n</file>\n",
         "fra.xlf:6: not well-formed XML"},
        {"a placeholder without its data",
         start + "<unit id=\"1:1\"><segment><source>a</source>\n<target>b <ph id=\"p9\"/></target>"
                 "</segment></unit></file></xliff>",
         "fra.xlf:5: a placeholder (<ph id=\"p9\">) whose original data the unit does not hold"},
        {"a code point that is none",
         start + "<unit id=\"1:1\"><segment><source>a</source><target><cp hex=\"D800\"/></target>"
                 "</segment></unit></file></xliff>",
         "fra.xlf:4: a <cp> whose hex “D800” is no character"},
        {"another document", "<?xml version=\"1.0\"?>\n<html/>", "fra.xlf:2: not an XLIFF 2 document"},
        {"a unit twice",
         start + "<unit id=\"1:1\"><segment><source>a</source></segment></unit>\n"
                 "<unit id=\"1:1\"><segment><source>a</source></segment></unit></file></xliff>",
         "fra.xlf:5: the unit “1:1” is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TranslationFile file;
        std::vector<std::string> faults;
        EXPECT_FALSE(ReadXliff(c.text, "fra.xlf", file, faults));
        EXPECT_TRUE(Has(faults, c.fault)) << (faults.empty() ? "no fault" : faults.front());
    }
}

TEST(Appearances, ATextIsSeenWholeOrAsAPartAtAWordsEdge) {
    // A placeholder in the text may match whatever the picture shows in its place, but not
    // nothing: “OrvaSuiteLibrary” fits ADDONNAME, two blanks with nothing between them do not.
    // After a prefix and “: ” the first letter may differ in case, for Cyrillic as for Latin
    // letters.
    const struct {
        const char* shown;
        const char* text;
        bool seen;
    } cases[] = {
        {"OK", "OK", true},
        {"LOOKS OK", "OK", true},
        {"LOOKS", "OK", false}, // inside a word
        {"First sentence. Second one.", "Second one.", true},
        {"Version: 22.0.4.2200", "Version:", true},
        {"A new version of OrvaSuiteLibrary is available.", "A new version of ADDONNAME is available.", true},
        {"A new version of  is available.", "A new version of ADDONNAME is available.", false},
        {"OrvaSuiteLibrary is up to date.", "ADDONNAME is up to date.", true},
        {"ADDONNAME", "ADDONNAME", false}, // nothing but a placeholder: could be anything
        {"Error: the file could not be opened.", "The file could not be opened.", true},
        {"Ошибка: файл не открыть.", "Файл не открыть.", true},
        {"See the download page", "Download", false}, // another case only after a prefix and ": "
        {"最初の文。次の文。", "次の文。", true},     // Japanese joins sentences without blanks
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowsText(c.shown, c.text), c.seen) << c.shown << " / " << c.text;
}

TEST_F(Fixture, ImportChangesTextsInPlaceAndPutsNewOnesBesideTheirLanguagesOthers) {
    // Each language tries another situation: French a file with gaps, German no file yet, Spanish
    // a file without the needed list, Italian a new file and a dialog text. The sources are left
    // empty, so Translated fills in the current international texts.
    const ImportPlan plan = Import({
        Translated(kFrench, {{"32500:2", "", "À propos…"},
                             {"32530:4", "", "Titre"},
                             {"32530:6", "", "Ligne un\nLigne deux\n"},
                             {"32530:8", "", "Tab\tici"},
                             {"dialog:100:title", "", "Fenêtre"},
                             {"dialog:100:1", "", "D’accord"},
                             {"32530:5", "", "Enregistré."}}), // as it is: untouched
        Translated(kGerman, {{"32530:4", "", "Titel"}, {"32500:1", "", "Menü"}}),
        Translated(kSpanish, {{"32530:4", "", "Título"}}),
        Translated(kItalian, {{"dialog:100:1", "", "Va bene"}, {"32530:9", "", "Suona"}}),
    });
    // Checked before writing, because a single refusal leaves the plan without changes.
    ASSERT_TRUE(plan.refusals.empty()) << plan.refusals.front();
    std::string error;
    ASSERT_TRUE(WriteChanges(plan, error)) << error;
    EXPECT_EQ(folder_.Read("strings/int.txt"), kInternational);
    // New entries take their place by number and copy what surrounds them: 4 and 6 get the
    // indentation of entry 5 and the file's CR LF. Entry 1 keeps its comment, and entry 8 is
    // replaced where it stands, still without a line end after it.
    EXPECT_EQ(folder_.Read("strings/fra.txt"), "list 32502\r\n"
                                               "1 \"Menu\"   # kept as it is\r\n"
                                               "2 \"À propos…\"\r\n"
                                               "list 32532\r\n"
                                               "  4 \"Titre\"\r\n"
                                               "  5 \"Enregistré.\"\r\n"
                                               "  6 \"Ligne un\\nLigne deux\\n\"\r\n"
                                               "8 \"Tab\\tici\"");
    // The new list follows the old one after an empty line; its number is 32530 + 4.
    EXPECT_EQ(folder_.Read("strings/spa.txt"), "list 32504\n1 \"Menú\"\n\nlist 32534\n4 \"Título\"\n");
    // A file made by the import opens with a comment line that tells where it came from.
    EXPECT_EQ(folder_.Read("strings/ger.txt"), "# ger: texts brought in by orva-strings import.\nlist "
                                               "32503\n1 \"Menü\"\n\nlist 32533\n4 \"Titel\"\n");
    EXPECT_EQ(folder_.Read("strings/ita.txt"),
              "# ita: texts brought in by orva-strings import.\nlist 32530\n9 \"Suona\"\n");
    // Texts stand in the order of the language numbers, so Italian (0) goes before the
    // international text and French (2) between that and German (3).
    EXPECT_EQ(folder_.Read("dialogs.txt"), "dialog 100 200 100\n"
                                           "title int \"Window\"\n"
                                           "title fra \"Fenêtre\"\n"
                                           "item 1 button 10 10 50 20\n"
                                           "    text ita \"Va bene\"\n"
                                           "    text int \"OK\"\n"
                                           "    text fra \"D’accord\"\n"
                                           "    text ger \"OK\"\n"
                                           "item 2 text 10 40 100 20\n"
                                           "    text \"–\"\n");
    // One count for each translation file, in the order they were given, so index 0 is French.
    ASSERT_EQ(plan.counts.size(), 4u);
    // Of the seven French texts, 32530:8 replaces “x”, five are new (32500:2, 32530:4, 32530:6 and
    // the two of the dialog), and 32530:5 equals what is there and counts as neither.
    EXPECT_EQ(plan.counts[0].changed, 1);
    EXPECT_EQ(plan.counts[0].added, 5);
    // The host reads every file back with the new texts.
    Reread();
    EXPECT_EQ(catalogue_.Find("32530:6")->own[kFrench], std::optional<std::string>("Ligne un\nLigne deux\n"));
    EXPECT_EQ(catalogue_.Find("dialog:100:1")->own[kItalian], std::optional<std::string>("Va bene"));
}

// A language's first list goes into its own file, unless the languages
// there are keep their lists in one file together; a file of one language
// is that language's own.
TEST(ImportPlacement, ALanguagesFirstListGoesIntoItsOwnFileUnlessTheLanguagesShareOne) {
    // The French list to be made is 32532 each time; the cases differ in which files the other
    // languages' lists stand in.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string changedFile; // where the French text must land
    } cases[] = {
        {"international alone", {{"strings/int.txt", "list 32531\n1 \"Menu\"\n"}}, "strings/fra.txt"},
        {"one file for every language",
         {{"strings/all.txt", "list 32531\n1 \"Menu\"\nlist 32533\n1 \"Menü\"\n"}},
         "strings/all.txt"},
        {"a file each",
         {{"strings/int.txt", "list 32531\n1 \"Menu\"\n"}, {"strings/ger.txt", "list 32533\n1 \"Menü\"\n"}},
         "strings/fra.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that no file of the case before influences the placing.
        ScratchFolder folder;
        for (const auto& [name, bytes] : c.files)
            ASSERT_TRUE(folder.Write(name, bytes));
        ResourceFolder resources;
        std::vector<std::string> faults;
        ASSERT_TRUE(ReadResourceFolder(folder.Path(), resources, faults)) << faults.front();
        const Catalogue catalogue = MakeCatalogue(resources);
        // Built without the fixture's helper, so the source has to repeat the international text
        // “Menu” exactly; another source would be refused.
        TranslationFile french{"fra.po", kFrench, {{"32530:1", "Menu", "Menu FR"}}};
        french.translations[0].line = 3;
        const ImportPlan plan = PlanImport(resources, catalogue, {french});
        ASSERT_TRUE(plan.refusals.empty()) << plan.refusals.front();
        std::string error;
        ASSERT_TRUE(WriteChanges(plan, error)) << error;
        // Files other than the target must keep their bytes; the target is checked separately
        // below.
        for (const auto& [name, bytes] : c.files) {
            if (name != c.changedFile) {
                EXPECT_EQ(folder.Read(name), bytes) << name;
            }
        }
        // Searched for rather than compared whole, since a comment or other languages' lists may
        // stand before the new list.
        EXPECT_NE(folder.Read(c.changedFile).find("list 32532\n1 \"Menu FR\"\n"), std::string::npos)
            << folder.Read(c.changedFile);
    }
}

TEST_F(Fixture, ImportRefusesWhatTheHostCannotTakeAndThenChangesNothing) {
    // One more than the 255 UTF-16 units an entry holds; each “x” is one unit.
    const std::string tooLong(256, 'x');
    // The files are built once, before the loop, which works because planning changes neither the
    // folder nor the catalogue. FICHIER counts as a placeholder for being a word in capitals, so
    // the first message can name both sides. The last case becomes the second Spanish file by way
    // of the one the loop puts before it.
    const struct {
        const char* name;
        TranslationFile file;
        std::string refusal;
    } cases[] = {
        {"other placeholders", Translated(kFrench, {{"32530:5", "", "Enregistré sous « FICHIER »."}}),
         "fra.po:7: 32530:5: the translation's placeholders differ from the international text's: it has "
         "REPORTFILE, the translation FICHIER"},
        {"a placeholder too many", Translated(kGerman, {{"32530:4", "", "Titel ADDONNAME"}}),
         "ger.po:7: 32530:4: the translation's placeholders differ"},
        {"longer than a string entry holds", Translated(kFrench, {{"32530:4", "", tooLong}}),
         "fra.po:7: 32530:4: the translation is too long for its entry: it is 256 UTF-16 units long, and a "
         "string "
         "entry holds at most 255"},
        {"made from another international text", Translated(kFrench, {{"32530:4", "Old title", "Titre"}}),
         "fra.po:7: 32530:4: the international text is now “Title”, not “Old title”"},
        {"a control character", Translated(kFrench, {{"32530:4", "", "Ti\rtre"}}),
         "the translation holds the control character U+000D"},
        {"a second file for a language", Translated(kSpanish, {{"32530:4", "", "Título"}}),
         "spa.po: a second file for spa (spa.po is one)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Beside a file whose translation alone would be written.
        const ImportPlan plan = Import({Translated(kSpanish, {{"32500:2", "", "Acerca de…"}}), c.file});
        EXPECT_TRUE(Has(plan.refusals, c.refusal))
            << (plan.refusals.empty() ? "none" : plan.refusals.front());
        // The Spanish text alone would be accepted, yet it must not be planned either: one refusal
        // stops the whole import, so a folder is never left half translated.
        EXPECT_TRUE(plan.changes.empty());
    }
    EXPECT_EQ(folder_.Read("strings/fra.txt"), kFrenchFile);
}

TEST_F(Fixture, ImportLeavesOutFuzzyUntranslatedAndUnknownTexts) {
    // One text for each reason to be left out: the first is marked fuzzy below, the second is
    // empty, and the last two have contexts the catalogue does not know, so they bring their own
    // source.
    TranslationFile file = Translated(
        kFrench,
        {{"32530:4", "", "Titre"}, {"32530:6", "", ""}, {"99990:1", "x", "y"}, {"99990:2", "x", "z"}});
    file.translations[0].fuzzy = true;
    const ImportPlan plan = Import({file});
    // Being left out is not a refusal, so such texts would not hold up others in the same import.
    EXPECT_TRUE(plan.refusals.empty());
    EXPECT_TRUE(plan.changes.empty());
    // A file is counted even when nothing in it leads to a change.
    ASSERT_EQ(plan.counts.size(), 1u);
    EXPECT_EQ(plan.counts[0].fuzzy, 1);
    EXPECT_EQ(plan.counts[0].unknown, 2);
    // Told once: a bundle's file holds the kit's texts, which an add-on's own folder lacks.
    EXPECT_EQ(
        plan.notes,
        std::vector<std::string>{
            "fra.po:7: 99990:1: left out: the add-on has no such text (nor 1 more of the file's texts)"});
}

} // namespace
