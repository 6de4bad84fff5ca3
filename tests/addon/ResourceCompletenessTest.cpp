// The add-on's localised string files: every language holds every entry the
// international one has, and the entries the add-on reads are there.
#include "BW_Resource.hpp"
#include "resources/ResourceReader.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the localised strings by number: a list's number is its family's base plus the index of
// its language, and the same sum serves to look a list up and to predict what one language's file
// should hold. The fixture loads the whole resources folder afresh for each test, while a helper
// reads a single language's file into a table of its own. The comparison with the international
// lists is a free function taking its tables as a parameter, so the last test can feed it a small
// hand-written fixture and watch it report gaps.
struct Family {
    short base;
    const char* use;
};

// The order counts: the test of the single files builds its expected list numbers in this order
// and compares them with ListNumbers() as a sequence.
const Family kFamilies[] = {
    {BW_ResID_MenuStrings, "menu"},
    {BW_ResID_MenuItemTexts, "menu item texts"},
    {BW_ResID_OwnStrings, "own table"},
    {BW_ResID_CommonStrings, "common table"},
};

// Every entry of the international list of each family that another
// language's list lacks, one line each ("fra: list 32532 entry 9").
std::vector<std::string> MissingAgainstInternational(const orva::StringResources& strings) {
    std::vector<std::string> missing;
    for (const Family& family : kFamilies) {
        // For the family with base 32530 the international index 1 gives list 32531, the one the
        // hand-written fixture fills.
        const orva::StringResources::List* international =
            strings.FindList(static_cast<short>(family.base + BW_Language_International));
        // Without an international list there is nothing to compare, so the family is skipped. The
        // last test depends on this, since its fixture fills one family only.
        if (international == nullptr)
            continue;
        for (short language = 0; language < BW_LanguageCount; ++language) {
            const short listNumber = static_cast<short>(family.base + language);
            for (const auto& entry : *international) {
                // Find answers null for a missing list as well as for a missing entry, so a
                // language without the list gets one line for each international entry. Only
                // presence counts here; an empty text passes.
                if (strings.Find(listNumber, entry.first) == nullptr)
                    missing.push_back(gBW_Languages_Suffixes[language].ToCStr().data +
                                      std::string(": list ") + std::to_string(listNumber) + " entry " +
                                      std::to_string(entry.first));
            }
        }
    }
    return missing;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class AddonResources : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test looks at a
        // half-filled table.
        ASSERT_TRUE(orva::LoadStringResources(ORVA_RESOURCES_DIR, strings_, error)) << error;
    }

    // One language's file alone.
    orva::StringResources Language(short language) {
        orva::StringResources one;
        std::string error;
        const std::string suffix = gBW_Languages_Suffixes[language].ToCStr().data;
        const std::string path = std::string(ORVA_RESOURCES_DIR) + "/strings/" + suffix + ".txt";
        std::ifstream in(path, std::ios::binary);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_TRUE(in.is_open()) << "no string file " << path;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(orva::ReadStringFile(bytes, suffix + ".txt", one, error)) << error;
        return one;
    }

    orva::StringResources strings_;
};

TEST_F(AddonResources, EveryLanguageHasEveryInternationalEntry) {
    const std::vector<std::string> missing = MissingAgainstInternational(strings_);
    EXPECT_TRUE(missing.empty()) << "entries the international table has and another language lacks:\n"
                                 << Lines(missing);
}

TEST_F(AddonResources, InternationalHoldsEveryEntryTheAddonReads) {
    std::vector<int> own;
    // Entries 4 to 24 without 19, which makes twenty.
    for (int e = 4; e <= 24; ++e) {
        if (e != 19)
            own.push_back(e);
    }
    // These are international list numbers, base plus 1. The menu list has one entry more than the
    // item texts, because item n is entry n + 1 there.
    const std::vector<std::pair<short, std::vector<int>>> used = {
        {32501, {1, 2, 3, 4, 5, 6}},
        {32511, {1, 2, 3, 4, 5}},
        {32531, own},
        {32711, {5, 10, 13, 14, 33, 34, 35, 37, 64, 65, 79, 80, 81, 82, 83, 84, 85}},
    };
    std::vector<std::string> missing;
    for (const auto& list : used) {
        for (int entry : list.second) {
            const GS::UniString* text = strings_.Find(list.first, entry);
            // Stricter than the comparison between languages: an empty text counts as missing too.
            if (text == nullptr || text->IsEmpty())
                missing.push_back("list " + std::to_string(list.first) + " entry " + std::to_string(entry));
        }
    }
    EXPECT_TRUE(missing.empty()) << Lines(missing);
}

TEST_F(AddonResources, EachFileHoldsOnlyItsOwnLanguagesLists) {
    for (short language = 0; language < BW_LanguageCount; ++language) {
        // Read alone, because the merged table no longer tells which file a list came from.
        const orva::StringResources one = Language(language);
        std::vector<short> expected;
        for (const Family& family : kFamilies)
            expected.push_back(static_cast<short>(family.base + language));
        EXPECT_EQ(one.ListNumbers(), expected) << "language " << language;
    }
}

TEST_F(AddonResources, TextsKeepWhatTheirUsersRelyOn) {
    const GS::UniString txt(".txt");
    for (short language = 0; language < BW_LanguageCount; ++language) {
        SCOPED_TRACE(gBW_Languages_Suffixes[language].ToCStr().data);
        // A missing text becomes an empty string, so the placeholder and file name checks below
        // fail with a message instead of following a null pointer.
        const auto text = [&](short base, int entry) {
            const GS::UniString* found = strings_.Find(static_cast<short>(base + language), entry);
            return found != nullptr ? found->ToUTF8() : std::string();
        };
        // The update window replaces these placeholders with the names.
        EXPECT_NE(text(BW_ResID_CommonStrings, 80).find("ADDONNAME"), std::string::npos);
        EXPECT_NE(text(BW_ResID_CommonStrings, 81).find("ADDONNAME"), std::string::npos);
        EXPECT_NE(text(BW_ResID_CommonStrings, 82).find("ADDONLIBNAME"), std::string::npos);
        // The report's save dialog insists on a ".txt" name: its default must be one.
        const std::string defaultName = text(BW_ResID_OwnStrings, 21);
        // The length test comes first: it keeps size() - 4 from wrapping around on a short text,
        // and it refuses a bare ".txt". The shortest name that passes has five characters, such as
        // "a.txt".
        EXPECT_TRUE(defaultName.size() > 4 && defaultName.compare(defaultName.size() - 4, 4, ".txt") == 0)
            << defaultName;
        // The items are relabelled with the item texts after start-up: they
        // must read as the registered menu already does.
        for (int item = 1; item <= 5; ++item)
            EXPECT_EQ(text(BW_ResID_MenuItemTexts, item), text(BW_ResID_MenuStrings, item + 1))
                << "item " << item;
    }
}

TEST(ResourceCompletenessCheck, ReportsAnEntryALanguageLacks) {
    orva::StringResources strings;
    std::string error;
    // List 32531 is international with entries 4 and 5. List 32533 lacks entry 5, list 32536 is
    // complete, and the other languages have no list at all.
    ASSERT_TRUE(orva::ReadStringFile("list 32531\n4 \"About\"\n5 \"Text\"\n"
                                     "list 32533\n4 \"Über\"\n"
                                     "list 32536\n4 \"О\"\n5 \"Текст\"\n",
                                     "fixture", strings, error))
        << error;
    std::vector<std::string> missing = MissingAgainstInternational(strings);
    // Four languages without a list give two lines each and "ger" gives one, nine in all, ordered
    // by language and then by entry.
    const std::vector<std::string> expected = {
        "ita: list 32530 entry 4", "ita: list 32530 entry 5", "fra: list 32532 entry 4",
        "fra: list 32532 entry 5", "ger: list 32533 entry 5", "spa: list 32534 entry 4",
        "spa: list 32534 entry 5", "jap: list 32535 entry 4", "jap: list 32535 entry 5"};
    EXPECT_EQ(missing, expected);
}

} // namespace
