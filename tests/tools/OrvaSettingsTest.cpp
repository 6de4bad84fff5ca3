// orva-settings as support staff use it, on files the kit wrote and on
// damaged ones.
#include "BW_AddonSettings.hpp"
#include "BW_SettingsFormat.hpp"

#include "ChildProcess.hpp"
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Swapped(std::string plain) {
    BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
    return plain;
}

class OrvaSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }
    ProgramRun Run(const std::vector<std::string>& args) {
        return RunProgram(ORVA_SETTINGS_EXE, args, {"ORVA_SETTINGS_DIR=" + folder.Path()});
    }
    ScratchFolder folder;
};

TEST_F(OrvaSettings, ReadsAndChangesAFileTheKitWrote) {
    setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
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
    EXPECT_EQ(list.out, "Language_str = ger\nNote = first\\r\\nsecond\\tend\\\\\n");
    EXPECT_EQ(Run(with({"--raw", "get", "Note"})).out, "first\r\nsecond\tend\\\n");

    EXPECT_EQ(Run(with({"set", "AutoUpdate", "0"})).exitCode, 0);
    EXPECT_EQ(Run(with({"remove", "Note"})).exitCode, 0);
    // The kit reads back what the tool wrote.
    EXPECT_EQ(ChildProcess::Run([] {
                  const BW_String v = BW_AddonSettings_Get(BW_AddonSettings_ThisAddon, "AutoUpdate", true);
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
        {{"get"}, 2, "takes 1 argument"},
        {{"get", "Missing"}, 1, "no key 'Missing'"},
        {{"remove", "Missing"}, 1, "no key 'Missing'"},
        {{"set", "a:b", "1"}, 2, "must not be empty nor contain ':'"},
        {{"set", "Name", "\xD0\x96"}, 2, "cannot store"},
        {{"--store", "addon", "../elsewhere", "list"}, 2, "settings name"},
        {{"--store", "galaxy", "list"}, 2, "unknown store"},
        {{"--file", "/nonexistent-folder/x.cfg", "set", "a", "1"}, 3, "cannot write"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: orva-settings"), std::string::npos);
}

TEST_F(OrvaSettings, RefusesToWriteBackADamagedFileUnlessForced) {
    const std::string damaged = Swapped("$a: 1\n$b: 2\n!the rest was lost\n$c: 3\n");
    ASSERT_TRUE(folder.Write("d.cfg", damaged));
    const std::string file = folder / "d.cfg";

    const ProgramRun list = Run({"--file", file, "list"});
    EXPECT_EQ(list.exitCode, 4);
    EXPECT_EQ(list.out, "a = 1\n");
    EXPECT_NE(list.err.find("damaged at byte 6"), std::string::npos) << list.err;
    EXPECT_EQ(Run({"--file", file, "get", "a"}).out, "1\n");

    const ProgramRun refused = Run({"--file", file, "set", "x", "9"});
    EXPECT_EQ(refused.exitCode, 4);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    EXPECT_EQ(folder.Read("d.cfg"), damaged);

    EXPECT_EQ(Run({"--file", file, "--force", "set", "x", "9"}).exitCode, 0);
    EXPECT_EQ(Swapped(folder.Read("d.cfg")), "$a: 1\n$x: 9\n");
}

} // namespace
