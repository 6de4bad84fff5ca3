/*
 * Checks how the add-on's language preference is read, looked for and written, against encoded
 * settings files in a temporary folder that ORVA_SETTINGS_DIR names. Tests put plain records
 * through Swapped to make a file, run the language calls in a child process, and compare the text
 * it returns or the decoded file. The child matters because the add-on's own store is loaded once
 * per process and gBW_Language is global: a fresh process starts without either being left over
 * from another case.
 */
#include "BW_Language.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_Resource.hpp"
#include "BW_SettingsFormat.hpp"

#include "ChildProcess.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kOwnFile[] = "OrvaSuiteLibrary_220.cfg";
const char kSuiteFile[] = "OrvaPlugins.cfg";

// The same call encodes and decodes, since applying it twice gives the text back; StoreOwn and
// StoredOwn both rely on that. The argument is a copy, so the caller's text stays plain.
std::string Swapped(std::string plain) {
    BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
    return plain;
}

// The suite-wide store's "Shared" value as it is in memory.
std::string SharedValue() {
    const BW_String v = BW_AddonSettings_Get(BW_AddonSettings_AllAddons, "Shared", false);
    // A missing value becomes an empty string, so in the reload test it would show as a bare
    // language number.
    if (v.data == nullptr || v.length == 0)
        return std::string();
    BW_CString c = v.ToCStr(BW_String::Encoding_ISOLatin1);
    // The converted length counts the terminator, which is one byte in Latin-1.
    return std::string(c.data, c.length - 1);
}

class LanguagePreference : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        // Set before a test starts its children, which inherit the environment and so look for
        // their settings here.
        setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
    }
    void StoreOwn(const std::string& plain) const { ASSERT_TRUE(folder.Write(kOwnFile, Swapped(plain))); }
    std::string StoredOwn() const { return Swapped(folder.Read(kOwnFile)); }
    // Reads the preference in a fresh process, as the add-on does at start:
    // "result index".
    std::string ReadInFreshAddon() {
        // The bool prints as 0 or 1, so "1 3" means a stored preference was found and language 3
        // is in use.
        return ChildProcess::Run([] {
            const bool found = BW_Language_Read(true);
            return std::to_string(found) + " " + std::to_string(gBW_Language);
        });
    }

    ScratchFolder folder;
};

// The first number tells whether a key was stored, not whether its value was usable: "klingon"
// gives "1 1", found but replaced by language 1, while no key at all gives "0 1". Suffixes match
// in either case, and the text key wins over the number, so "fra" beside 3 gives 2.
TEST_F(LanguagePreference, StoredValuesGiveTheseLanguages) {
    struct Case {
        const char* stored; // plain file text
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"", "0 1"},
        {"$Language_str: ita\n", "1 0"},
        {"$Language_str: GER\n", "1 3"},
        {"$Language_str: Spa\n", "1 4"},
        {"$Language_str: klingon\n", "1 1"},
        {"$Language_str: \n", "1 1"},
        // Extra languages are refused by an add-on that does not declare them.
        {"$Language_str: jap\n", "1 1"},
        {"$Language_str: rus\n", "1 1"},
        {"$Language_str: fra\n$Language: 3\n", "1 2"},
        {"$Language: 3\n", "1 3"},
        {"$Language: 0\n", "1 0"},
        {"$Language: 5\n", "1 1"}, // 5 is an extra language
        {"$Language: 6\n", "1 1"},
        {"$Language: -2\n", "1 1"},
        {"$Language: 2.7\n", "1 2"},
        {"$Language: 65539\n", "1 3"}, // the low 16 bits count
        {"$Language: deutsch\n", "1 1"},
        {"$Other: 1\n", "0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreOwn(c.stored);
        EXPECT_EQ(ReadInFreshAddon(), c.expected);
    }
}

// Only the presence of a key counts here, so an unrelated record such as "$Other" does not make a
// preference.
TEST_F(LanguagePreference, ExistsWhenEitherKeyIsStored) {
    for (const auto& [stored, expected] : std::vector<std::pair<std::string, std::string>>{
             {"", "0"}, {"$Language_str: ger\n", "1"}, {"$Language: 3\n", "1"}, {"$Other: x\n", "0"}}) {
        StoreOwn(stored);
        // One child per row: within a single process, the store loaded for the first row would
        // answer for the rest.
        EXPECT_EQ(ChildProcess::Run([] { return std::to_string(BW_Language_Exists()); }), expected) << stored;
    }
}

TEST_F(LanguagePreference, WriteStoresTheSuffixAndKeepsOtherRecords) {
    StoreOwn("$Language: 0\n$AutoUpdate: 1\n");
    EXPECT_EQ(ChildProcess::Run([] {
                  gBW_Language = 3;
                  BW_Language_Write();
                  return std::to_string(gBW_Language);
              }),
              "3");
    // The old number record stays as it was and the suffix is added at the end. The stale 0 does
    // no harm, because the text key is looked at first and the next read gives 3.
    EXPECT_EQ(StoredOwn(), "$Language: 0\n$AutoUpdate: 1\n$Language_str: ger\n");
    EXPECT_EQ(ReadInFreshAddon(), "1 3");
}

TEST_F(LanguagePreference, UnsupportedChoiceIsStoredButNotUsed) {
    EXPECT_EQ(ChildProcess::Run([] {
                  gBW_Language = 6;
                  BW_Language_Write();
                  // Taken between the two writes, because the second one sets the global again.
                  const short afterSix = gBW_Language;
                  gBW_Language = 9;
                  BW_Language_Write();
                  return std::to_string(afterSix) + " " + std::to_string(gBW_Language);
              }),
              "1 1");
    // 6 stored "rus"; 9 is out of range and stored as international English.
    EXPECT_EQ(StoredOwn(), "$Language_str: int\n");
}

// Reload re-reads the suite-wide file each time; the add-on's own store, which
// holds its preference, is read from disk only at its first use.
TEST_F(LanguagePreference, ReloadRereadsOnlyTheSuiteFile) {
    StoreOwn("$Language_str: ger\n");
    ASSERT_TRUE(folder.Write(kSuiteFile, Swapped("$Shared: one\n")));
    const std::string own = folder / kOwnFile;
    const std::string suite = folder / kSuiteFile;
    EXPECT_EQ(ChildProcess::Run([&] {
                  // The first read loads both stores, giving "3one". The files are then rewritten
                  // inside this same process, as a new one would load both afresh and hide the
                  // difference.
                  BW_Language_Read(true);
                  const std::string first = std::to_string(gBW_Language) + SharedValue();
                  std::string plainOwn = "$Language_str: ita\n", plainSuite = "$Shared: two\n";
                  BW_SettingsFormat_SwapNibbles(plainOwn.data(), plainOwn.size());
                  BW_SettingsFormat_SwapNibbles(plainSuite.data(), plainSuite.size());
                  FILE* f = fopen(own.c_str(), "wb");
                  fwrite(plainOwn.data(), 1, plainOwn.size(), f);
                  // Closing flushes the bytes, so the second read can find them on disk.
                  fclose(f);
                  f = fopen(suite.c_str(), "wb");
                  fwrite(plainSuite.data(), 1, plainSuite.size(), f);
                  fclose(f);
                  BW_Language_Read(true);
                  // "3two" is expected. "0two" would mean the add-on's own file was read again,
                  // and "3one" that the suite file was not.
                  return first + " " + std::to_string(gBW_Language) + SharedValue();
              }),
              "3one 3two");
}

} // namespace
