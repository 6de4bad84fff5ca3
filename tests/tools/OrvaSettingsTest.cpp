// orva-settings as support staff use it, on files the kit wrote and on
// damaged ones.
#include "BW_AddonSettings.hpp"
#include "BW_SettingsFormat.hpp"
#include "IO.hpp"

#include "ChildProcess.hpp"
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the orva-settings program in a scratch folder and checks its exit code, its output streams
// and the bytes it leaves on disk. The fixture points the program at that folder through
// ORVA_SETTINGS_DIR; tests that also call the add-on kit do so in a child process that inherits
// the same variable, so both sides meet in one file. The files hold a swapped form of plain text,
// and Swapped serves both ways: it makes input files and turns results back into text.
std::string Swapped(std::string plain) {
    BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
    return plain;
}

class OrvaSettings : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a folder that was
    // not made.
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }
    ProgramRun Run(const std::vector<std::string>& args) {
        return RunProgram(ORVA_SETTINGS_EXE, args, {"ORVA_SETTINGS_DIR=" + folder.Path()});
    }
    ScratchFolder folder;
};

TEST_F(OrvaSettings, ReadsAndChangesAFileTheKitWrote) {
    setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
    // The test process does not call the settings functions itself, so the later read in a second
    // child has to come from the file. The child's answer comes back as text, and a Save that
    // succeeds reads "1".
    ASSERT_EQ(ChildProcess::Run([] {
                  BW_AddonSettings_Set(BW_AddonSettings_ThisAddon, "Language_str", "ger", true);
                  BW_AddonSettings_Set(BW_AddonSettings_ThisAddon, "Note", "first\r\nsecond\tend\\", true);
                  return std::to_string(BW_AddonSettings_Save(BW_AddonSettings_ThisAddon));
              }),
              "1");

    const std::vector<std::string> own = {"--store", "addon", "OrvaSuiteLibrary_220"};
    auto with = [&own](std::vector<std::string> rest) {
        rest.insert(rest.begin(), own.begin(), own.end());
        return rest;
    };
    ProgramRun list = Run(with({"list"}));
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The listing writes line breaks, tabs and backslashes as escapes, so a value with a break in
    // it still takes one line; get with --raw gives the characters themselves and one line feed
    // after them.
    EXPECT_EQ(list.out, "Language_str = ger\nNote = first\\r\\nsecond\\tend\\\\\n");
    EXPECT_EQ(Run(with({"--raw", "get", "Note"})).out, "first\r\nsecond\tend\\\n");

    EXPECT_EQ(Run(with({"set", "AutoUpdate", "0"})).exitCode, 0);
    EXPECT_EQ(Run(with({"remove", "Note"})).exitCode, 0);
    // The kit reads back what the tool wrote.
    EXPECT_EQ(ChildProcess::Run([] {
                  const BW_String v = BW_AddonSettings_Get(BW_AddonSettings_ThisAddon, "AutoUpdate", true);
                  // Three numbers joined into "201": 2 keys left (Language_str and AutoUpdate),
                  // the value 0, and a text of length 1. The length shows that "0" is really
                  // stored, which the number alone would not prove.
                  return std::to_string(BW_AddonSettings_GetCount(BW_AddonSettings_ThisAddon)) +
                         std::to_string(
                             BW_AddonSettings_GetLong(BW_AddonSettings_ThisAddon, "AutoUpdate", true)) +
                         std::to_string(v.length);
              }),
              "201");
    EXPECT_EQ(Swapped(folder.Read("OrvaSuiteLibrary_220.cfg")), "$Language_str: ger\n$AutoUpdate: 0\n");
}

TEST_F(OrvaSettings, ReportsMistakesWithTheirExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{}, 2, "no command"},
        {{"frob"}, 2, "unknown command"},
        {{"--bogus", "list"}, 2, "unknown option"},
        {{"get"}, 2, "KEY is required"},
        {{"get", "Missing"}, 1, "no key 'Missing'"},
        {{"remove", "Missing"}, 1, "no key 'Missing'"},
        {{"set", "a:b", "1"}, 2, "must not be empty nor contain ':'"},
        {{"set", "Name", "\xD0\x96"}, 2, "cannot store"},
        {{"--store", "addon", "../elsewhere", "list"}, 2, "settings name"},
        {{"--store", "galaxy", "list"}, 2, "unknown store"},
        {{"--file", "/nonexistent-folder/x.cfg", "set", "a", "1"}, 3, "cannot write"},
    };
    // A file the commands can look into.
    ASSERT_TRUE(folder.Write("OrvaPlugins.cfg", ""));
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: orva-settings"), std::string::npos);
}

// A change to a damaged file keeps the file as it was in a backup first, as
// the add-ons do; the listing tells of the damage and of the backups.
TEST_F(OrvaSettings, ADamagedFileIsKeptAsABackupBeforeAChange) {
    // The entry $a takes bytes 0 to 5, so damage at byte 6 means the start of $b, the entry
    // followed by a line without a leading $. Everything from there on is left out of the listing,
    // the well-formed $c line too.
    const std::string damaged = Swapped("$a: 1\n$b: 2\n!the rest was lost\n$c: 3\n");
    ASSERT_TRUE(folder.Write("d.cfg", damaged));
    const std::string file = folder / "d.cfg";

    const ProgramRun list = Run({"--file", file, "list"});
    EXPECT_EQ(list.exitCode, 4);
    EXPECT_EQ(list.out, "a = 1\n");
    EXPECT_NE(list.err.find("damaged at byte 6"), std::string::npos) << list.err;
    EXPECT_NE(list.err.find("keeps the file as it is in a backup"), std::string::npos) << list.err;
    EXPECT_EQ(Run({"--file", file, "get", "a"}).out, "1\n");

    // --force is still taken, and means nothing more now.
    const ProgramRun set = Run({"--file", file, "--force", "set", "x", "9"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.err.find("damaged at byte 6; it is kept as it was in " + file + ".damaged-1"),
              std::string::npos)
        << set.err;
    // The backup is compared byte for byte, without Swapped. The file itself keeps only the entry
    // before the damage and the new one, so $b and $c live on in the backup alone.
    EXPECT_EQ(folder.Read("d.cfg.damaged-1"), damaged);
    EXPECT_EQ(Swapped(folder.Read("d.cfg")), "$a: 1\n$x: 9\n");

    const ProgramRun after = Run({"--file", file, "list"});
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_EQ(after.out, "a = 1\nx = 9\n");
    EXPECT_NE(after.err.find("note: " + file + ".damaged-1 keeps this file as it was"), std::string::npos)
        << after.err;
    // The first change left a sound file, so this second one makes no further backup.
    EXPECT_EQ(Run({"--file", file, "remove", "x"}).exitCode, 0);
    EXPECT_FALSE(folder.Exists("d.cfg.damaged-2"));
}

// A file that cannot be read, or whose lock another program holds, is left
// as it was, and the tool says why.
TEST_F(OrvaSettings, AFileItCannotReadOrLockIsNotChanged) {
    ASSERT_TRUE(folder.MakeFolder("folder.cfg"));
    ASSERT_TRUE(folder.Write("locked.cfg", Swapped("$a: 1\n")));
    ASSERT_TRUE(folder.Write("secret.cfg", Swapped("$a: 1\n")));
    const std::string secret = folder / "secret.cfg";
    // Root reads every file: the tool runs as nobody, who owns the folder.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.Path().c_str(), ChildProcess::User, ChildProcess::Group), 0);
        ASSERT_EQ(::chown(secret.c_str(), ChildProcess::User, ChildProcess::Group), 0);
    }
    ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
    const std::string unprivileged = ChildProcess::RunUnprivileged([this, &secret] {
        const ProgramRun run = Run({"--file", secret, "set", "b", "2"});
        return std::to_string(run.exitCode) + " " + run.err;
    });
    EXPECT_EQ(unprivileged, "3 orva-settings: cannot read " + secret + "; nothing was changed\n");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    EXPECT_EQ(Swapped(folder.Read("secret.cfg")), "$a: 1\n");

    const ProgramRun intoFolder = Run({"--file", folder / "folder.cfg", "set", "b", "2"});
    EXPECT_EQ(intoFolder.exitCode, 3);
    EXPECT_NE(intoFolder.err.find("is no regular file"), std::string::npos) << intoFolder.err;

    IO::FileLock held;
    ASSERT_EQ(held.Acquire(IO::Location(GS::UniString((folder / "locked.cfg.lock").c_str())), 0.0), NoError);
    const ProgramRun locked = Run({"--file", folder / "locked.cfg", "set", "b", "2"});
    EXPECT_EQ(locked.exitCode, 3);
    EXPECT_NE(locked.err.find("is being changed by another program"), std::string::npos) << locked.err;
    EXPECT_EQ(Swapped(folder.Read("locked.cfg")), "$a: 1\n");
}

// A pipe or a device is no settings file, for reading as for changing, and
// nothing is made beside it (the device through a link of the test's own
// folder, and only read).
TEST_F(OrvaSettings, WhatIsNoRegularFileIsRefusedByEveryCommand) {
    ASSERT_EQ(::mkfifo((folder / "pipe.cfg").c_str(), 0600), 0);
    ASSERT_TRUE(folder.MakeFolder("elsewhere"));
    ASSERT_EQ(::mkfifo((folder / "elsewhere/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("elsewhere/pipe", (folder / "to-pipe.cfg").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (folder / "null.cfg").c_str()), 0);
    const std::vector<std::string> before = folder.Entries();
    const std::vector<std::vector<std::string>> commands = {
        {"list"}, {"get", "a"}, {"remove", "a"}, {"set", "a", "1"}};
    for (const char* file : {"pipe.cfg", "to-pipe.cfg", "null.cfg"})
        for (const std::vector<std::string>& command : commands) {
            // The device only for the commands that read.
            if (std::string(file) == "null.cfg" && command.size() > 1 && command[0] != "get")
                continue;
            std::vector<std::string> args = {"--file", folder / file};
            args.insert(args.end(), command.begin(), command.end());
            SCOPED_TRACE(std::string(file) + " " + command[0]);
            const ProgramRun run = Run(args);
            EXPECT_EQ(run.exitCode, 3);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("is no regular file"), std::string::npos) << run.err;
        }
    EXPECT_EQ(folder.Entries(), before);
    EXPECT_TRUE(folder.Entries("elsewhere") == std::vector<std::string>{"pipe"});
}

// The lock file is never reached through a link: one in its place, dangling
// or not, refuses the change, and nothing is made or changed where it leads.
TEST_F(OrvaSettings, ALinkInPlaceOfTheLockIsRefused) {
    ASSERT_TRUE(folder.Write("a.cfg", Swapped("$a: 1\n")));
    ASSERT_TRUE(folder.Write("b.cfg", Swapped("$b: 1\n")));
    ASSERT_TRUE(folder.Write("other", "other file"));
    ASSERT_EQ(::symlink((folder / "made-by-the-lock").c_str(), (folder / "a.cfg.lock").c_str()), 0);
    ASSERT_EQ(::symlink("other", (folder / "b.cfg.lock").c_str()), 0);
    for (const char* file : {"a.cfg", "b.cfg"}) {
        SCOPED_TRACE(file);
        const ProgramRun run = Run({"--file", folder / file, "set", "x", "2"});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.err.find("lock file"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(folder.Exists("made-by-the-lock"));
    EXPECT_EQ(folder.Read("other"), "other file");
    EXPECT_EQ(Swapped(folder.Read("a.cfg")), "$a: 1\n");
    EXPECT_EQ(Swapped(folder.Read("b.cfg")), "$b: 1\n");
}

// A writable settings file in a folder that takes no new file cannot be
// changed: the change would have to write it in place, where a crash leaves
// it half written. The tool says that the folder is why, and the file is
// left as it was.
TEST_F(OrvaSettings, AFolderThatTakesNoNewFileRefusesTheChangeAndSaysSo) {
    ASSERT_TRUE(folder.MakeFolder("fixed"));
    ASSERT_TRUE(folder.Write("fixed/all.cfg", Swapped("$a: 1\n")));
    const std::string fixed = folder / "fixed";
    const std::string file = fixed + "/all.cfg";
    for (const bool lockThere : {false, true}) {
        SCOPED_TRACE(lockThere ? "its lock file made before" : "no lock file yet");
        if (lockThere) {
            ASSERT_TRUE(folder.Write("fixed/all.cfg.lock", ""));
            ASSERT_EQ(::chmod((file + ".lock").c_str(), 0666), 0);
        }
        // Root writes into every folder: the tool runs as nobody, who owns
        // the file, and may search the folders on its way.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.Path().c_str(), ChildProcess::User, ChildProcess::Group), 0);
            ASSERT_EQ(::chown(file.c_str(), ChildProcess::User, ChildProcess::Group), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(fixed.c_str(), 0555), 0);
        const std::string seen = ChildProcess::RunUnprivileged([this, &file] {
            const ProgramRun run = Run({"--file", file, "set", "b", "2"});
            return std::to_string(run.exitCode) + " " + run.err;
        });
        EXPECT_EQ(seen, "3 orva-settings: cannot change " + file + ": its folder " + fixed +
                            " takes no new file, and a settings file is only ever changed by writing the new "
                            "one beside it, which then takes the old one's place; nothing was changed\n");
        ASSERT_EQ(::chmod(fixed.c_str(), 0755), 0);
        EXPECT_EQ(Swapped(folder.Read("fixed/all.cfg")), "$a: 1\n");
    }
}

// Through a link the file it leads to is changed, and the link stays.
TEST_F(OrvaSettings, ChangesGoThroughALink) {
    ASSERT_TRUE(folder.Write("shared/all.cfg", Swapped("$a: 1\n")));
    ASSERT_EQ(::symlink("shared/all.cfg", (folder / "link.cfg").c_str()), 0);
    EXPECT_EQ(Run({"--file", folder / "link.cfg", "set", "b", "2"}).exitCode, 0);
    EXPECT_EQ(Swapped(folder.Read("shared/all.cfg")), "$a: 1\n$b: 2\n");
    // readlink writes no terminating null; the zeroed buffer and the one byte held back supply it.
    // Had the program put a plain file in the link's place, readlink would return -1.
    char text[64] = {};
    EXPECT_GT(::readlink((folder / "link.cfg").c_str(), text, sizeof text - 1), 0);
    EXPECT_EQ(std::string(text), "shared/all.cfg");
}

// The tool and an add-on write the same store at the same time: every change
// of both is in the file at the end.
TEST_F(OrvaSettings, WritesAtTheSameTimeAsAnAddonLoseNothing) {
    setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
    const pid_t addon = ::fork();
    ASSERT_GE(addon, 0);
    // The child ends through _exit, so it neither returns into the test framework nor destroys the
    // fixture the parent still uses. Each call stands before "&& all", so a failure does not skip
    // the calls after it.
    if (addon == 0) {
        bool all = true;
        for (int i = 0; i < 200; ++i)
            all = BW_AddonSettings_LoadSetSave(BW_AddonSettings_AllAddons,
                                               ("Addon" + std::to_string(i)).c_str(), "1", true) &&
                  all;
        ::_exit(all ? 0 : 1);
    }
    int failedRuns = 0;
    // Given no --store, the program works on the store the kit calls BW_AddonSettings_AllAddons.
    // If one side read the file before the other had written it and saved afterwards, the other's
    // key would be lost.
    for (int i = 0; i < 50; ++i)
        failedRuns += Run({"set", "Tool" + std::to_string(i), "1"}).exitCode != 0;
    int status = 0;
    ASSERT_EQ(::waitpid(addon, &status, 0), addon);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failedRuns, 0);
    const ProgramRun list = Run({"list"});
    // Gathering the names lets one failure show every lost key. The " = 1" in the search keeps
    // Addon1 from matching Addon11.
    std::string missing;
    for (int i = 0; i < 200; ++i)
        if (list.out.find("Addon" + std::to_string(i) + " = 1\n") == std::string::npos)
            missing += " Addon" + std::to_string(i);
    for (int i = 0; i < 50; ++i)
        if (list.out.find("Tool" + std::to_string(i) + " = 1\n") == std::string::npos)
            missing += " Tool" + std::to_string(i);
    EXPECT_EQ(missing, "");
}

} // namespace
