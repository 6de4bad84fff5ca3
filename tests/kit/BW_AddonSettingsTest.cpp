#include "BW_AddonSettings.hpp"
#include "BW_SettingsFormat.hpp"

#include "ChildProcess.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const BW_AddonSettings_Type kOwn = BW_AddonSettings_ThisAddon;
const BW_AddonSettings_Type kSuite = BW_AddonSettings_AllAddons;
const char kOwnFile[] = "OrvaSuiteLibrary_220.cfg";
const char kSuiteFile[] = "OrvaPlugins.cfg";

std::string Text(const BW_String& s) {
    if (s.data == nullptr)
        return "<null>";
    if (s.length == 0)
        return std::string();
    BW_CString c = s.ToCStr(BW_String::Encoding_ISOLatin1);
    return std::string(c.data, c.length - 1);
}

std::string Swapped(std::string plain) {
    BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
    return plain;
}

// Every test runs its body in a fresh child process: the stores and their
// loaded flags live as long as the module, as they do in the add-on.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
    }
    std::string InChild(const std::function<std::string()>& body) { return ChildProcess::Run(body); }
    std::string Stored(const char* file) const {
        const std::string bytes = folder.Read(file);
        return bytes == "<missing>" ? bytes : Swapped(bytes);
    }
    void Store(const char* file, const std::string& plain) const {
        ASSERT_TRUE(folder.Write(file, Swapped(plain)));
    }

    ScratchFolder folder;
};

TEST_F(SettingsStore, LocatesBothFilesInTheSettingsFolder) {
    EXPECT_EQ(InChild([] {
                  BW_Location own, suite;
                  const int a = BW_AddonSettings_GetLocation(kOwn, own);
                  const int b = BW_AddonSettings_GetLocation(kSuite, suite);
                  return std::to_string(a) + " " + std::to_string(b) + " " + Text(own) + " " + Text(suite);
              }),
              "0 0 " + folder / kOwnFile + " " + folder / kSuiteFile);
}

TEST_F(SettingsStore, MissingFileLoadsEmptyAndEmptyStoreSavesZeroBytes) {
    EXPECT_EQ(InChild([] {
                  const bool loaded = BW_AddonSettings_Load(kOwn, true);
                  const long count = BW_AddonSettings_GetCount(kOwn);
                  const bool saved = BW_AddonSettings_Save(kOwn);
                  const bool reloaded = BW_AddonSettings_Load(kOwn, false);
                  return std::to_string(loaded) + std::to_string(count) + std::to_string(saved) +
                         std::to_string(reloaded) + std::to_string(BW_AddonSettings_GetCount(kOwn));
              }),
              "10110");
    EXPECT_EQ(folder.Read(kOwnFile), "");
}

TEST_F(SettingsStore, FirstRecordOfAKeyIsTheOneUsed) {
    Store(kOwnFile, "$k: first\n$k: second\n$z: 9\n");
    EXPECT_EQ(InChild([] {
                  std::string seen = Text(BW_AddonSettings_Get(kOwn, "k", true));
                  BW_AddonSettings_Set(kOwn, "k", "changed", true);
                  seen += " " + Text(BW_AddonSettings_Get(kOwn, "k", false));
                  BW_AddonSettings_Save(kOwn);
                  BW_AddonSettings_Remove(kOwn, "k");
                  seen += " " + Text(BW_AddonSettings_Get(kOwn, "k", false));
                  return seen;
              }),
              "first changed second");
    EXPECT_EQ(Stored(kOwnFile), "$k: changed\n$k: second\n$z: 9\n");
}

TEST_F(SettingsStore, SettersAndGettersFollowTheirFlags) {
    EXPECT_EQ(InChild([] {
                  std::string seen;
                  seen += std::to_string(BW_AddonSettings_Set(kOwn, "absent", "x", false));
                  seen += std::to_string(BW_AddonSettings_GetCount(kOwn));
                  long target = 77;
                  seen += " " + std::to_string(BW_AddonSettings_GetLong(kOwn, "absent", &target, true));
                  seen += " " + std::to_string(target) + " " +
                          std::to_string(BW_AddonSettings_GetLong(kOwn, "absent", true));
                  BW_AddonSettings_SetLong(kOwn, "n", -42, true);
                  BW_AddonSettings_SetDouble(kOwn, "d", 1234567.0, true);
                  BW_AddonSettings_SetDouble(kOwn, "h", 0.5, true);
                  BW_AddonSettings_SetDouble(kOwn, "t", 3.0, true);
                  seen += " " + Text(BW_AddonSettings_Get(kOwn, "n", false)) + " " +
                          std::to_string(BW_AddonSettings_GetLong(kOwn, "n", false));
                  seen += " " + Text(BW_AddonSettings_Get(kOwn, "d", false)) + " " +
                          Text(BW_AddonSettings_Get(kOwn, "h", false)) + " " +
                          Text(BW_AddonSettings_Get(kOwn, "t", false));
                  char six[32];
                  std::snprintf(six, sizeof six, " %.1f", BW_AddonSettings_GetDouble(kOwn, "d", false));
                  seen += six;
                  BW_String key, value;
                  const bool atOne = BW_AddonSettings_Get(kOwn, 1L, &key, &value);
                  seen += " " + std::to_string(atOne) + Text(key) + "=" + Text(value);
                  seen += std::to_string(BW_AddonSettings_Get(kOwn, 4L, &key, &value));
                  seen += std::to_string(BW_AddonSettings_Get(kOwn, -1L, nullptr, nullptr));
                  return seen;
              }),
              "10 0 77 0 -42 -42 1.23457e+06 0.5 3 1234570.0 1d=1.23457e+0600");
}

TEST_F(SettingsStore, ClearedStoreStaysLoadedAndIsNotReadAgain) {
    Store(kOwnFile, "$a: 1\n");
    EXPECT_EQ(InChild([] {
                  const std::string before = Text(BW_AddonSettings_Get(kOwn, "a", true));
                  BW_AddonSettings_Clear(kOwn);
                  return before + "|" + std::to_string(BW_AddonSettings_Get(kOwn, "a", nullptr, true));
              }),
              "1|0");
}

TEST_F(SettingsStore, DamagedFileKeepsEarlierRecordsAndTheNotLoadedState) {
    Store(kOwnFile, "$a: 1\n$b: 2\ngarbage");
    EXPECT_EQ(InChild([] {
                  const bool loaded = BW_AddonSettings_Load(kOwn, true);
                  const long count = BW_AddonSettings_GetCount(kOwn);
                  // Not marked loaded: the getter's load-if-needed tries again, fails again.
                  const bool found = BW_AddonSettings_Get(kOwn, "a", nullptr, true);
                  return std::to_string(loaded) + std::to_string(count) + std::to_string(found);
              }),
              "010");
    Store(kOwnFile, "a: 1\n");
    EXPECT_EQ(InChild([] {
                  return std::to_string(BW_AddonSettings_Load(kOwn, true)) +
                         std::to_string(BW_AddonSettings_GetCount(kOwn));
              }),
              "00");
}

TEST_F(SettingsStore, ForcedReloadOfAnUnreadableFileLeavesALoadedEmptyStore) {
    Store(kSuiteFile, "$a: 1\n");
    const std::string path = folder / kSuiteFile;
    EXPECT_EQ(InChild([path] {
                  const bool first = BW_AddonSettings_Load(kSuite, true);
                  ::unlink(path.c_str());
                  ::mkdir(path.c_str(), 0755); // a folder where the file was: it cannot be read
                  const bool again = BW_AddonSettings_Load(kSuite, false);
                  const long count = BW_AddonSettings_GetCount(kSuite);
                  // Still marked loaded: the getter does not try to read it again.
                  BW_AddonSettings_Set(kSuite, "x", "1", true);
                  const bool found = BW_AddonSettings_Get(kSuite, "x", nullptr, true);
                  return std::to_string(first) + std::to_string(again) + std::to_string(count) +
                         std::to_string(found);
              }),
              "1001");
}

// Saving what little was read of a damaged file would drop every record after
// the damage; a load-set-save then keeps the new value in memory only.
TEST_F(SettingsStore, LoadSetSaveNeverWritesOverADamagedFile) {
    const std::string damaged = "$a: 1\n$b: 2\n!rest of the records";
    Store(kOwnFile, damaged);
    EXPECT_EQ(InChild([] {
                  BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "1", true);
                  return Text(BW_AddonSettings_Get(kOwn, "AutoUpdate", false));
              }),
              "1");
    EXPECT_EQ(Stored(kOwnFile), damaged);

    ::unlink((folder / kOwnFile).c_str());
    EXPECT_EQ(InChild([] {
                  BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "0", true);
                  return std::string("done");
              }),
              "done");
    EXPECT_EQ(Stored(kOwnFile), "$AutoUpdate: 0\n");
}

TEST_F(SettingsStore, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
    Store(kOwnFile, "$old: a much longer record than the new content will be\n$more: x\n");
    ASSERT_EQ(::chmod((folder / kOwnFile).c_str(), 0640), 0);
    EXPECT_EQ(InChild([] {
                  BW_AddonSettings_Load(kOwn, true);
                  BW_AddonSettings_Clear(kOwn);
                  BW_AddonSettings_Set(kOwn, "n", "1", true);
                  return std::to_string(BW_AddonSettings_Save(kOwn));
              }),
              "1");
    EXPECT_EQ(Stored(kOwnFile), "$n: 1\n");
    struct stat st;
    ASSERT_EQ(::stat((folder / kOwnFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SettingsStore, StoresLargerThanTheOldBufferAreWrittenAndReadWhole) {
    EXPECT_EQ(InChild([] {
                  std::string big(150000, 'v');
                  big[70000] = '\n';
                  BW_AddonSettings_Set(kOwn, "big", BW_String(big.c_str(), BW_String::Encoding_ISOLatin1),
                                       true);
                  BW_AddonSettings_Set(kOwn, "after", "tail", true);
                  if (!BW_AddonSettings_Save(kOwn) || !BW_AddonSettings_Load(kOwn, false))
                      return std::string("io failed");
                  return std::to_string(BW_AddonSettings_GetCount(kOwn)) + " " +
                         std::to_string(Text(BW_AddonSettings_Get(kOwn, "big", false)) == big) + " " +
                         Text(BW_AddonSettings_Get(kOwn, "after", false));
              }),
              "2 1 tail");
    EXPECT_GT(folder.Read(kOwnFile).size(), 150000u);
}

// A saving process killed at any moment leaves the old file or the new one.
TEST_F(SettingsStore, KilledSaveLeavesTheOldOrTheNewFile) {
    const std::string a = "$state: A\n$pad: " + std::string(20000, 'a') + "\n";
    const std::string b = "$state: B\n$pad: " + std::string(60000, 'b') + "\n";
    Store(kOwnFile, a);
    std::mt19937 rng(4242);
    for (int round = 0; round < 300; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (long i = 0;; ++i) {
                BW_AddonSettings_Clear(kOwn);
                BW_AddonSettings_Set(kOwn, "state", i % 2 ? "A" : "B", true);
                BW_AddonSettings_Set(kOwn, "pad",
                                     std::string(i % 2 ? 20000 : 60000, i % 2 ? 'a' : 'b').c_str(), true);
                BW_AddonSettings_Save(kOwn);
            }
        }
        ::usleep(static_cast<useconds_t>(rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = Stored(kOwnFile);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
}

} // namespace
