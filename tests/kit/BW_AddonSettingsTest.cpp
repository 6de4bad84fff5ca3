/*
 * Exercises the settings stores through their files: what is read, kept in memory, refused and
 * written, and what survives damage, links, locks, rival writers and a killed process. A test puts
 * a file into its own scratch folder, lets a child process work on it through the store functions,
 * and compares the one text the child returns, mostly flags and values strung together. Then it
 * looks at the file itself from the parent. The parent stays clear of the store functions, since a
 * child forked later would inherit whatever they had loaded.
 */
#include "BW_AddonSettings.hpp"
#include "BW_SettingsFormat.hpp"
#include "IO.hpp"

#include "ChildProcess.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
#include <vector>

namespace {

const BW_AddonSettings_Type kOwn = BW_AddonSettings_ThisAddon;
const BW_AddonSettings_Type kSuite = BW_AddonSettings_AllAddons;
// The tests write and read these names directly, so they must be the names the stores themselves
// use in the settings folder.
const char kOwnFile[] = "OrvaSuiteLibrary_220.cfg";
const char kSuiteFile[] = "OrvaPlugins.cfg";

// Makes a null string visible as "<null>", so that a test can tell it from an empty one. The
// converted length counts the closing zero, hence the minus 1. Latin-1 gives one byte per
// character, which lets stored bytes be compared directly.
std::string Text(const BW_String& s) {
    if (s.data == nullptr)
        return "<null>";
    if (s.length == 0)
        return std::string();
    BW_CString c = s.ToCStr(BW_String::Encoding_ISOLatin1);
    return std::string(c.data, c.length - 1);
}

// Swapping twice gives the first bytes back, so this one function serves both to write a file's
// plain text and to read it. It works on its own copy and leaves the caller's text alone.
std::string Swapped(std::string plain) {
    BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
    return plain;
}

// Every test runs its body in a fresh child process: the stores and their
// loaded flags live as long as the module, as they do in the add-on.
class SettingsStore : public ::testing::Test {
protected:
    // Set in the parent, the variable is inherited by each child forked afterwards; the 1 replaces
    // a value that is already there.
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
    }
    // The returned text is the way results get back: a gtest expectation that failed inside the
    // child would not mark the parent's test as failed.
    std::string InChild(const std::function<std::string()>& body) { return ChildProcess::Run(body); }
    // The "<missing>" mark is handed on as it is, since swapping it would turn it into unreadable
    // bytes and the tests compare against it.
    std::string Stored(const char* file) const {
        const std::string bytes = folder.Read(file);
        return bytes == "<missing>" ? bytes : Swapped(bytes);
    }
    // An ASSERT needs a function that returns void, and it leaves this helper only: the calling
    // test goes on with the failure recorded.
    void Store(const char* file, const std::string& plain) const {
        ASSERT_TRUE(folder.Write(file, Swapped(plain)));
    }

    // gtest builds a new fixture for each test, so no test sees the files of another.
    ScratchFolder folder;
};

// In the expected text "/" binds tighter than "+", so each path is joined before it is appended.
// The two leading zeros are the results of the two calls.
TEST_F(SettingsStore, LocatesBothFilesInTheSettingsFolder) {
    EXPECT_EQ(InChild([] {
                  BW_Location own, suite;
                  const int a = BW_AddonSettings_GetLocation(kOwn, own);
                  const int b = BW_AddonSettings_GetLocation(kSuite, suite);
                  return std::to_string(a) + " " + std::to_string(b) + " " + Text(own) + " " + Text(suite);
              }),
              "0 0 " + folder / kOwnFile + " " + folder / kSuiteFile);
}

// The answer "10110" reads: loaded 1, count 0, saved 1, reloaded 1, count 0. A missing file is
// thus no failure, and neither is an empty one.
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
    // Empty text, not "<missing>": saving the empty store did create the file.
    EXPECT_EQ(folder.Read(kOwnFile), "");
}

// Duplicate keys are kept as separate records. Get and Set work on the first, and Remove takes
// away just that one, after which "second" comes to light. The removal follows the save and is not
// saved itself, so the file still holds both records.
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
                  // With false as its last argument, Set reports success for a key that is absent
                  // but makes no record: the result is 1 and the count stays 0. The calls below
                  // pass true and do create theirs.
                  seen += std::to_string(BW_AddonSettings_Set(kOwn, "absent", "x", false));
                  seen += std::to_string(BW_AddonSettings_GetCount(kOwn));
                  long target = 77;
                  // For an absent key the form with a pointer returns 0 and leaves the 77
                  // untouched, while the form that returns the value gives 0.
                  seen += " " + std::to_string(BW_AddonSettings_GetLong(kOwn, "absent", &target, true));
                  seen += " " + std::to_string(target) + " " +
                          std::to_string(BW_AddonSettings_GetLong(kOwn, "absent", true));
                  BW_AddonSettings_SetLong(kOwn, "n", -42, true);
                  // Doubles are stored with six significant digits, so 1234567 becomes 1.23457e+06
                  // and reads back as 1234570. Values that need fewer digits, such as 0.5 and 3,
                  // come back exact and without trailing zeros.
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
                  // Positions count from 0 in the order of creation n, d, h, t, so 1 is "d".
                  // Positions 4 and -1 lie just outside the four records and both answer 0. Those
                  // two zeros follow the value without a space, which is why the expected text
                  // ends in "e+0600".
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
                  // The file still holds the key. Had Clear also dropped the loaded mark, this
                  // getter would have read the file again and the answer would be "1|1".
                  return before + "|" + std::to_string(BW_AddonSettings_Get(kOwn, "a", nullptr, true));
              }),
              "1|0");
}

// The answer "010" means load failed, one record kept, key not found. Only "a" is kept: "b" stands
// directly before the damage and is dropped with it, as its end is not followed by a sound record
// or the end of the file.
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
    // Without the leading "$" the damage starts at the first byte, so no record is kept. The new
    // child starts with an unloaded store, so nothing is left over from the run above.
    Store(kOwnFile, "a: 1\n");
    EXPECT_EQ(InChild([] {
                  return std::to_string(BW_AddonSettings_Load(kOwn, true)) +
                         std::to_string(BW_AddonSettings_GetCount(kOwn));
              }),
              "00");
}

// Reads as first load 1, reload 0, count 0, found 1. The failed reload has emptied the store, yet
// the store goes on working in memory.
TEST_F(SettingsStore, ForcedReloadOfAnUnreadableFileLeavesALoadedEmptyStore) {
    Store(kSuiteFile, "$a: 1\n");
    const std::string path = folder / kSuiteFile;
    EXPECT_EQ(InChild([path] {
                  const bool first = BW_AddonSettings_Load(kSuite, true);
                  ::unlink(path.c_str());
                  ::mkdir(path.c_str(), 0755); // a folder where the file was: it cannot be read
                  // The last argument chooses between loading if needed (true) and reading again
                  // in any case (false). With true this call would not touch the file, since the
                  // store is already loaded.
                  const bool again = BW_AddonSettings_Load(kSuite, false);
                  const long count = BW_AddonSettings_GetCount(kSuite);
                  // Still marked loaded: the getter does not try to read it again.
                  BW_AddonSettings_Set(kSuite, "x", "1", true);
                  // Found because the store counts as loaded. If it did not, the getter would try
                  // the folder in the file's place, fail, and answer 0, as it does for the damaged
                  // file above.
                  const bool found = BW_AddonSettings_Get(kSuite, "x", nullptr, true);
                  return std::to_string(first) + std::to_string(again) + std::to_string(count) +
                         std::to_string(found);
              }),
              "1001");
}

// A damaged file is kept byte for byte beside it, under a name that no later
// backup takes, before the records read from it and the change replace it;
// after that the file is sound and a save keeps nothing more.
TEST_F(SettingsStore, AWriteOverADamagedFileKeepsItAsABackupFirst) {
    // The line "!rest" begins with neither sign of the format, so reading stops there and the note
    // behind it is not reached.
    const std::string damaged = "$Language_str: ger\n$AutoUpdate: 1\n!rest\n$Note: after the damage\n";
    Store(kOwnFile, damaged);
    EXPECT_EQ(InChild([] {
                  const bool loaded = BW_AddonSettings_Load(kOwn, true);
                  // Works although the load before it failed: the damaged file can be read, so it
                  // can be set aside and replaced. Afterwards the store counts as loaded, and the
                  // getter finds "ger".
                  const bool saved = BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "0", true);
                  return std::to_string(loaded) + std::to_string(saved) +
                         Text(BW_AddonSettings_Get(kOwn, "Language_str", true));
              }),
              "01ger");
    const std::string backup1 = std::string(kOwnFile) + ".damaged-1";
    EXPECT_EQ(Stored(backup1.c_str()), damaged);
    // The note is gone from the new file and lives on in the backup alone.
    EXPECT_EQ(Stored(kOwnFile), "$Language_str: ger\n$AutoUpdate: 0\n");
    EXPECT_EQ(
        InChild([] { return std::to_string(BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "1", true)); }),
        "1");
    // The file was sound this time, so the second change made no backup.
    EXPECT_FALSE(folder.Exists(std::string(kOwnFile) + ".damaged-2"));

    // Damaged again, after a failed reload: an explicit save keeps it too,
    // under the next name, and the store takes changes again at once.
    const std::string again = "$Language_str: fra\n$Note: cut\n\x01";
    // A byte 1 stands where a record should begin. The note before it is lost from the store in
    // the same way as "b" in the damaged file test, so it is missing from the final file.
    Store(kOwnFile, again);
    EXPECT_EQ(InChild([] {
                  BW_AddonSettings_Load(kOwn, true);
                  const bool reloaded = BW_AddonSettings_Load(kOwn, false);
                  // Save, not LoadSetSave: the backup must be made on this path as well. The
                  // answer "011" is reload failed, save done, later change done.
                  const bool saved = BW_AddonSettings_Save(kOwn);
                  const bool changed = BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "0", true);
                  return std::to_string(reloaded) + std::to_string(saved) + std::to_string(changed);
              }),
              "011");
    // The earlier backup keeps its content; the second damaged file went to the next free number.
    EXPECT_EQ(Stored(backup1.c_str()), damaged);
    EXPECT_EQ(Stored((std::string(kOwnFile) + ".damaged-2").c_str()), again);
    EXPECT_EQ(Stored(kOwnFile), "$Language_str: fra\n$AutoUpdate: 0\n");
}

// A file that cannot be read is never replaced, however it is asked for: its
// records are unknown. The change stays in memory, and is stored with the
// file's records once the file can be read again.
TEST_F(SettingsStore, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string records = "$Language_str: ger\n$AutoUpdate: 1\n";
    Store(kOwnFile, records);
    const std::string path = folder / kOwnFile;
    // Root reads every file; the child gives root up. Both own the folder.
    ASSERT_EQ(::chown(folder.Path().c_str(), ChildProcess::User, ChildProcess::Group) == 0 ||
                  ::geteuid() != 0,
              true);
    // The chown has to succeed for root. Without root it may fail, because the files already
    // belong to the user who runs the test. Owning the folder, the child could rename a new file
    // over the old one, so the refusal must come from the store and not from the system.
    ASSERT_EQ(::chown(path.c_str(), ChildProcess::User, ChildProcess::Group) == 0 || ::geteuid() != 0, true);
    // Mode 0 takes reading away from the owner too, but the owner may still change the mode, which
    // the child does later.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_EQ(ChildProcess::RunUnprivileged([path] {
                  // Asking for a file's status needs no right to read the file, so the child can
                  // compare it before and after.
                  struct stat before, after;
                  ::stat(path.c_str(), &before);
                  const bool changed = BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "0", true);
                  const bool saved = BW_AddonSettings_Save(kOwn);
                  ::stat(path.c_str(), &after);
                  const std::string inMemory = Text(BW_AddonSettings_Get(kOwn, "AutoUpdate", false));
                  // A replacement by rename would show as another inode, a write in place most
                  // likely as another size, and a reset of the permissions as a mode other than 0.
                  const bool sameFile = before.st_ino == after.st_ino && after.st_size == before.st_size &&
                                        (after.st_mode & 07777) == 0;
                  ::chmod(path.c_str(), 0600);
                  // Changes another key on purpose: the file must then hold both this change and
                  // the earlier one to AutoUpdate that had stayed in memory. The full answer
                  // "00011" is change 0, save 0, value "0" in memory, same file 1, later change 1.
                  const bool later = BW_AddonSettings_LoadSetSave(kOwn, "Language_str", "fra", true);
                  return std::to_string(changed) + std::to_string(saved) + inMemory +
                         std::to_string(sameFile) + std::to_string(later);
              }),
              "0001"
              "1");
    EXPECT_EQ(Stored(kOwnFile), "$Language_str: fra\n$AutoUpdate: 0\n");
    // Unreadable is not the same as damaged, so no backup is made.
    EXPECT_FALSE(folder.Exists(std::string(kOwnFile) + ".damaged-1"));
}

// What the file cannot give back as it was is refused, and never stored; a
// value outside the 8-bit encoding keeps the "?" rule the stored files have.
TEST_F(SettingsStore, SetRefusesWhatTheFileCannotHold) {
    // Passed with explicit lengths below, since a zero unit would otherwise end the text. The
    // second has a unit above 0xFF, which Latin-1 cannot hold, and the third is one character made
    // of two units.
    const BW_Char zero[] = {'a', 0, 'b'};
    const BW_Char zhe[] = {0x416, 'x'};
    const BW_Char pair[] = {0xD83D, 0xDE00};
    struct Case {
        const char* name;
        BW_String key, value;
        bool taken;
        std::string stored; // the file's plain text after a save
    };
    // A value may hold what a key may not, because a line feed in it is stored as a line feed and
    // "#". So the key "$#k ?" with the value ":", line feed, "#$" becomes "$" + "$#k ?" + ": " +
    // ":", then a second line "#" + "#$". A null value is stored like an empty one.
    const Case cases[] = {
        {"an empty key", BW_String(""), BW_String("v"), false, ""},
        {"a null key", BW_String(), BW_String("v"), false, ""},
        {"a colon in the key", BW_String("a:b"), BW_String("v"), false, ""},
        {"a line feed in the key", BW_String("a\nb"), BW_String("v"), false, ""},
        {"a carriage return in the key", BW_String("a\rb"), BW_String("v"), false, ""},
        {"a zero unit in the key", BW_String(zero, 3), BW_String("v"), false, ""},
        {"a key outside the 8-bit encoding", BW_String(zhe, 2), BW_String("v"), false, ""},
        {"a surrogate pair in the key", BW_String(pair, 2), BW_String("v"), false, ""},
        {"a zero unit in the value", BW_String("k"), BW_String(zero, 3), false, ""},
        {"a null value", BW_String("k"), BW_String(), true, "$k: \n"},
        {"signs of the format in the key", BW_String("$#k ?"), BW_String(":\n#$"), true, "$$#k ?: :\n##$\n"},
        {"a value outside the encoding", BW_String("k"), BW_String(zhe, 2), true, "$k: ?x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink((folder / kOwnFile).c_str());
        // Refused, nothing is kept in memory, and nothing is written.
        EXPECT_EQ(InChild([&c] {
                      const bool set = BW_AddonSettings_Set(kOwn, c.key, c.value, true);
                      // Tried a second time through the saving path, which must refuse as well.
                      // For an accepted key both calls set the same record, so the count is 1 and
                      // the answer "111".
                      const bool saved = BW_AddonSettings_LoadSetSave(kOwn, c.key, c.value, true);
                      return std::to_string(set) + std::to_string(saved) +
                             std::to_string(BW_AddonSettings_GetCount(kOwn));
                  }),
                  c.taken ? "111" : "000");
        // The file was removed before the case, so "<missing>" proves that a refused change did
        // not even create an empty one.
        EXPECT_EQ(Stored(kOwnFile), c.taken ? c.stored : "<missing>");
    }
}

// Every key that Set takes comes back from the file as it went in, with its
// value ("?" in place of what the 8-bit encoding lacks); the others are
// refused.
TEST_F(SettingsStore, RandomKeysEitherComeBackOrAreRefused) {
    EXPECT_EQ(InChild([] {
                  // The fixed seed gives the same keys and values on each run, so a failing round
                  // can be repeated.
                  std::mt19937 rng(1402);
                  // Units from every range that matters: the format's signs,
                  // controls, Latin-1, beyond it, surrogates.
                  const BW_Char pool[] = {0,     '\n',   '\r',   ':',    '$',    '#',    ' ',    'a',
                                          'Z',   '0',    0x7F,   0x80,   0xA0,   0xE9,   0xFF,   0x100,
                                          0x416, 0x20AC, 0xD83D, 0xDE00, 0xDC80, 0xFEFF, 0xFFFD, 0x3A};
                  // Lengths run from 0 to the given most, both included, so empty keys and values
                  // occur too.
                  auto randomText = [&](std::size_t most) {
                      std::vector<BW_Char> units(rng() % (most + 1));
                      for (BW_Char& u : units)
                          u = pool[rng() % (sizeof pool / sizeof pool[0])];
                      return BW_String(units.data(), static_cast<unsigned int>(units.size()));
                  };
                  // A second, independent statement of the conversion rule, against which the
                  // stored value is checked.
                  auto expected = [](const BW_String& value) {
                      // One "?" per character the encoding lacks, a pair being one.
                      std::string text;
                      for (unsigned int i = 0; i < value.length; ++i) {
                          const BW_Char u = value.data[i];
                          // Skips the second half of a pair, while u still holds the first half
                          // and yields the single "?". So 0xD83D, 0xDE00, "a" gives "?a", and a
                          // surrogate without its partner gives a "?" of its own.
                          if (u >= 0xD800 && u <= 0xDBFF && i + 1 < value.length &&
                              value.data[i + 1] >= 0xDC00 && value.data[i + 1] <= 0xDFFF)
                              ++i;
                          text += u < 0x100 ? static_cast<char>(u) : '?';
                      }
                      return text;
                  };
                  int taken = 0, refused = 0;
                  for (int round = 0; round < 300; ++round) {
                      // Starts each round empty, so that the count after reloading can be compared
                      // with this round's keys alone.
                      BW_AddonSettings_Clear(kOwn);
                      std::vector<std::pair<BW_String, BW_String>> accepted;
                      for (int n = 0; n < 8; ++n) {
                          const BW_String key = randomText(6), value = randomText(12);
                          if (!BW_AddonSettings_Set(kOwn, key, value, true)) {
                              ++refused;
                              continue;
                          }
                          ++taken;
                          // A key drawn twice in a round overwrites its earlier value, as Set
                          // does, instead of adding a record. Short keys from a small pool make
                          // this likely, and without it the count and the value would not match.
                          bool known = false;
                          for (auto& a : accepted)
                              if (BW_String::Compare(a.first, 0, key, 0, 0) == 0)
                                  known = true, a.second = value;
                          if (!known)
                              accepted.emplace_back(key, value);
                      }
                      // The false forces reading from the file. With true the loaded store would
                      // be left as it is and the comparison would test memory against itself.
                      if (!BW_AddonSettings_Save(kOwn) || !BW_AddonSettings_Load(kOwn, false))
                          return "round " + std::to_string(round) + ": not saved and read back";
                      if (BW_AddonSettings_GetCount(kOwn) != static_cast<long>(accepted.size()))
                          return "round " + std::to_string(round) + ": another number of records";
                      for (const auto& [key, value] : accepted) {
                          BW_String back;
                          // An empty value has to come back empty and not null, since Text gives
                          // "<null>" for the latter and the expected text is "".
                          if (!BW_AddonSettings_Get(kOwn, key, &back, false) || Text(back) != expected(value))
                              return "round " + std::to_string(round) + ": a record came back changed";
                      }
                  }
                  // Of 300 x 8 = 2400 tries, more than 100 must fall on either side; otherwise the
                  // test could pass without having tested one of them. The std::string is needed
                  // because all returns of a lambda must have one type.
                  return std::string(taken > 100 && refused > 100 ? "both seen" : "too few of one kind");
              }),
              "both seen");
}

// Through a symbolic link the file it leads to is written, in its own
// folder, with its lock beside it, and the link stays; a link to what is no
// regular file is refused, and that is left alone.
TEST_F(SettingsStore, SavesGoThroughLinksAndRefuseWhatIsNoFile) {
    ASSERT_TRUE(folder.MakeFolder("shared"));
    // The link's target is relative, so it is resolved from the folder the link stands in.
    Store("shared/own.cfg", "$Shared: 1\n");
    const std::string link = folder / kOwnFile;
    ASSERT_EQ(::symlink("shared/own.cfg", link.c_str()), 0);
    EXPECT_EQ(
        InChild([] { return std::to_string(BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "0", true)); }),
        "1");
    char text[64] = {};
    // readlink writes no closing zero; the zeroed buffer and the "- 1" make sure there is one.
    ASSERT_GT(::readlink(link.c_str(), text, sizeof text - 1), 0);
    EXPECT_EQ(std::string(text), "shared/own.cfg");
    EXPECT_EQ(Stored("shared/own.cfg"), "$Shared: 1\n$AutoUpdate: 0\n");
    EXPECT_TRUE(folder.Exists("shared/own.cfg.lock"));
    // The target's folder must hold exactly the file and its lock, with no temporary file left.
    // The names are sorted because the iterator gives them in no fixed order.
    std::vector<std::string> shared;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/shared"))
        shared.push_back(entry.path().filename().string());
    std::sort(shared.begin(), shared.end());
    EXPECT_EQ(shared, (std::vector<std::string>{"own.cfg", "own.cfg.lock"}));

    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
    // Nothing is made beside what is no settings file: the lock of a link
    // to /dev/null was made in /dev.
    const bool deviceLockBefore = ::access("/dev/null.lock", F_OK) == 0;
    // Both ways of saving are tried, and both must fail.
    EXPECT_EQ(InChild([] {
                  return std::to_string(BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "1", true)) +
                         std::to_string(BW_AddonSettings_Save(kOwn));
              }),
              "00");
    struct stat st;
    // lstat looks at the link itself, while stat follows it. Together they show that neither the
    // link nor the device behind it was replaced by a regular file.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // If a lock was there before the test began, its presence now would prove nothing.
    if (!deviceLockBefore) {
        EXPECT_NE(::access("/dev/null.lock", F_OK), 0);
    }

    // The same with a pipe of the test's own, and with a folder.
    ASSERT_TRUE(folder.MakeFolder("other"));
    // Opening a pipe for reading waits until somebody writes to it, so the kind of file has to be
    // known before such an open, or this test would hang.
    ASSERT_EQ(::mkfifo((folder / "other/pipe").c_str(), 0600), 0);
    ASSERT_TRUE(folder.MakeFolder("other/folder.cfg"));
    for (const char* target : {"other/pipe", "other/folder.cfg"}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(::unlink(link.c_str()), 0);
        ASSERT_EQ(::symlink(target, link.c_str()), 0);
        EXPECT_EQ(InChild([] {
                      return std::to_string(BW_AddonSettings_LoadSetSave(kOwn, "AutoUpdate", "1", true)) +
                             std::to_string(BW_AddonSettings_Save(kOwn));
                  }),
                  "00");
    }
    // Just the two targets are there, so neither a lock nor a temporary file was made beside them.
    EXPECT_EQ(folder.Entries("other"), (std::vector<std::string>{"folder.cfg", "pipe"}));
    EXPECT_TRUE(folder.Entries("other/folder.cfg").empty());
}

// The lock file is never reached through a link: a link in its place,
// dangling or not, makes the save fail, and nothing is made or locked where
// it leads.
TEST_F(SettingsStore, ALinkInPlaceOfTheLockFailsTheSave) {
    ASSERT_TRUE(folder.MakeFolder("elsewhere"));
    ASSERT_TRUE(folder.Write("elsewhere/kept", "kept"));
    Store(kOwnFile, "$a: 1\n");
    const std::string lock = folder / (std::string(kOwnFile) + ".lock");
    // The first target does not exist and would be created by an open that follows links; the
    // second exists and would be opened and locked.
    for (const char* target : {"elsewhere/made", "elsewhere/kept"}) {
        SCOPED_TRACE(target);
        ::unlink(lock.c_str());
        ASSERT_EQ(::symlink((folder / target).c_str(), lock.c_str()), 0);
        // LoadSetSave and Save both need the lock, so both answer 0.
        EXPECT_EQ(InChild([] {
                      return std::to_string(BW_AddonSettings_LoadSetSave(kOwn, "b", "2", true)) +
                             std::to_string(BW_AddonSettings_Save(kOwn));
                  }),
                  "00");
        EXPECT_EQ(Stored(kOwnFile), "$a: 1\n");
    }
    // "made" did not come into being, and the existing file is neither changed nor joined by
    // another.
    EXPECT_EQ(folder.Entries("elsewhere"), std::vector<std::string>{"kept"});
    EXPECT_EQ(folder.Read("elsewhere/kept"), "kept");
}

// Writers in two processes, each changing its own keys 200 times: every
// change is in the file at the end, and so is a change one of them had made
// in memory only before it began.
TEST_F(SettingsStore, ConcurrentWritersLoseNothing) {
    const int kChanges = 200;
    std::vector<pid_t> writers;
    for (const char* prefix : {"A", "B"}) {
        // Forked directly rather than through InChild, which waits for its result: here both
        // writers have to run at the same time.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set changes memory only. The first LoadSetSave below has to store this record along
            // with its own change, though it also takes in the other writer's records from the
            // file.
            bool all = BW_AddonSettings_Set(kOwn, (std::string("Unsaved") + prefix).c_str(), "kept", true);
            // The call stands to the left of "&&", so it is made in each round even after a
            // failure, and one failure stays in the final result. The child leaves with _exit, so
            // it does not run the exit handlers inherited from the test program.
            for (int i = 0; i < kChanges; ++i)
                all = BW_AddonSettings_LoadSetSave(kOwn, (prefix + std::to_string(i)).c_str(),
                                                   std::to_string(i).c_str(), true) &&
                      all;
            ::_exit(all ? 0 : 1);
        }
        writers.push_back(child);
    }
    for (const pid_t child : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A writer counts as successful if it ended by itself with 0, that is, if all of its saves
        // reported success.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A new process reads the file, so what either writer merely had in memory cannot hide a loss.
    EXPECT_EQ(InChild([] {
                  if (!BW_AddonSettings_Load(kOwn, true))
                      return std::string("not loaded");
                  std::string missing;
                  for (const char* prefix : {"A", "B"}) {
                      if (Text(BW_AddonSettings_Get(kOwn, (std::string("Unsaved") + prefix).c_str(),
                                                    false)) != "kept")
                          missing += std::string(" Unsaved") + prefix;
                      for (int i = 0; i < 200; ++i)
                          if (Text(BW_AddonSettings_Get(kOwn, (prefix + std::to_string(i)).c_str(), false)) !=
                              std::to_string(i))
                              missing += " " + std::string(prefix) + std::to_string(i);
                  }
                  // Two writers with 200 changes and one unsaved record each make 402. The names
                  // of lost keys are appended, so a failure shows which ones are gone.
                  return std::to_string(BW_AddonSettings_GetCount(kOwn)) + missing;
              }),
              "402");
}

// A lock that another process keeps is waited for a short time only: the
// save then fails and says so, and the file is as it was.
TEST_F(SettingsStore, ALockHeldTooLongIsAFailedSave) {
    Store(kOwnFile, "$a: 1\n");
    IO::FileLock held;
    // The parent holds the lock while the child tries to save. "/" binds tighter than "+", so
    // ".lock" is added to the finished path.
    ASSERT_EQ(held.Acquire(IO::Location(GS::UniString((folder / kOwnFile + ".lock").c_str())), 0.0), NoError);
    EXPECT_EQ(InChild([] { return std::to_string(BW_AddonSettings_LoadSetSave(kOwn, "b", "2", true)); }),
              "0");
    EXPECT_EQ(Stored(kOwnFile), "$a: 1\n");
    // With the lock released, the same change succeeds, which shows that the failure above came
    // from the lock alone.
    held.Release();
    EXPECT_EQ(InChild([] { return std::to_string(BW_AddonSettings_LoadSetSave(kOwn, "b", "2", true)); }),
              "1");
    EXPECT_EQ(Stored(kOwnFile), "$a: 1\n$b: 2\n");
}

TEST_F(SettingsStore, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
    // The old content is longer than the new on purpose: writing over it in place without cutting
    // the file would leave its tail behind.
    Store(kOwnFile, "$old: a much longer record than the new content will be\n$more: x\n");
    // A mode that a newly made file would hardly get by itself, so finding it afterwards means it
    // was carried over.
    ASSERT_EQ(::chmod((folder / kOwnFile).c_str(), 0640), 0);
    EXPECT_EQ(InChild([] {
                  BW_AddonSettings_Load(kOwn, true);
                  // Clearing a loaded store and saving removes the old records from the file; they
                  // are not merged back in.
                  BW_AddonSettings_Clear(kOwn);
                  BW_AddonSettings_Set(kOwn, "n", "1", true);
                  return std::to_string(BW_AddonSettings_Save(kOwn));
              }),
              "1");
    EXPECT_EQ(Stored(kOwnFile), "$n: 1\n");
    struct stat st;
    ASSERT_EQ(::stat((folder / kOwnFile).c_str(), &st), 0);
    // The mask drops the bits for the kind of file and keeps the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left beside it; its lock file stays.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kOwnFile, std::string(kOwnFile) + ".lock"}));
}

TEST_F(SettingsStore, StoresLargerThanTheOldBufferAreWrittenAndReadWhole) {
    EXPECT_EQ(InChild([] {
                  // The line feed in the middle checks that a value over two lines survives at
                  // this size too.
                  std::string big(150000, 'v');
                  big[70000] = '\n';
                  BW_AddonSettings_Set(kOwn, "big", BW_String(big.c_str(), BW_String::Encoding_ISOLatin1),
                                       true);
                  // Comes after the large record, so it is lost if writing or reading stops early.
                  BW_AddonSettings_Set(kOwn, "after", "tail", true);
                  if (!BW_AddonSettings_Save(kOwn) || !BW_AddonSettings_Load(kOwn, false))
                      return std::string("io failed");
                  return std::to_string(BW_AddonSettings_GetCount(kOwn)) + " " +
                         std::to_string(Text(BW_AddonSettings_Get(kOwn, "big", false)) == big) + " " +
                         Text(BW_AddonSettings_Get(kOwn, "after", false));
              }),
              "2 1 tail");
    // By the format the file has 6 bytes for "$big: ", 150000 for the value, one "#" after its
    // line feed, one closing line feed and 13 for the last record, 150021 together. Swapping does
    // not change the size.
    EXPECT_GT(folder.Read(kOwnFile).size(), 150000u);
}

// A saving process killed at any moment leaves the old file or the new one,
// also through a link, and its lock goes with it.
TEST_F(SettingsStore, KilledSaveLeavesTheOldOrTheNewFile) {
    // The two states differ in letter, padding and length (20017 and 60017 bytes), so a cut or
    // mixed file equals neither of them.
    const std::string a = "$state: A\n$pad: " + std::string(20000, 'a') + "\n";
    const std::string b = "$state: B\n$pad: " + std::string(60000, 'b') + "\n";
    std::mt19937 rng(4242);
    // The order matters: the plain round leaves the file that the linked round unlinks before it
    // puts the link in its place.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through a link" : "a plain file");
        const std::string file = linked ? "shared/own.cfg" : kOwnFile;
        if (linked) {
            ASSERT_TRUE(folder.MakeFolder("shared"));
            ASSERT_EQ(::unlink((folder / kOwnFile).c_str()), 0);
            ASSERT_EQ(::symlink("shared/own.cfg", (folder / kOwnFile).c_str()), 0);
        }
        // A sound file must be there before the first kill, which may come before the child has
        // saved anything.
        Store(file.c_str(), a);
        for (int round = 0; round < 300; ++round) {
            // Each child is forked from a parent that has not used the store, and so begins with
            // an empty one.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Runs until it is killed. Even rounds write B and odd ones A, so the first save
                // already changes the file from its starting state. The keys are set in the order
                // in which a and b list them, since the comparison is byte for byte.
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
            // The kill comes after 0 to 2999 microseconds, to hit different points of the save.
            // Waiting for the child makes sure it is gone before the file is read.
            int status = 0;
            ::waitpid(child, &status, 0);
            const std::string now = Stored(file.c_str());
            ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        }
        // The killed savers held the lock in turn; it is free. What they
        // were writing when they were killed goes with the next save.
        EXPECT_EQ(
            InChild([] { return std::to_string(BW_AddonSettings_LoadSetSave(kOwn, "after", "1", true)); }),
            "1");
        // A temporary file's name is the target's name between two dots. The lock's name has no
        // leading dot, so the lock that stays is not mistaken for one.
        const std::string temporary = linked ? ".own.cfg." : "." + std::string(kOwnFile) + ".";
        EXPECT_FALSE(folder.HoldsNameWith(temporary, linked ? "shared" : ""));
        struct stat st;
        ASSERT_EQ(::lstat((folder / kOwnFile).c_str(), &st), 0);
        // The link must still be a link after all the saves, and the plain file must not have
        // become one.
        EXPECT_EQ(S_ISLNK(st.st_mode), linked);
    }
}

} // namespace
