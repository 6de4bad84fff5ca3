// The settings folder (special location 14): where it is found and that it
// is made when missing.
#include "IOTestPaths.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks how the settings folder is chosen from three environment variables, made on request, or
// merely named. The fixture saves the variables before a test and puts them back afterwards, since
// the environment belongs to the whole process and changes would leak into later tests. The tests
// set them with Put, ask IO::FileSystem for location 14 and compare the answer with a path below
// the scratch folder.
class IOFileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.IsValid());
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The marker keeps an unset variable apart from one set to the empty string, so that
            // TearDown can restore either state.
            saved.emplace_back(name, value != nullptr ? std::string(value) : std::string("\x01unset"));
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved)
            if (value == "\x01unset")
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
    }
    static void Put(const char* name, const char* value) {
        if (value == nullptr)
            ::unsetenv(name);
        else
            ::setenv(name, value, 1);
    }
    static bool IsFolder(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    static constexpr const char* kVariables[] = {"ORVA_SETTINGS_DIR", "XDG_CONFIG_HOME", "HOME"};
    ScratchFolder scratch;
    std::vector<std::pair<std::string, std::string>> saved;
};

// ORVA_SETTINGS_DIR wins and is taken without an added OrvaSuite; then comes XDG_CONFIG_HOME, then
// .config below HOME. An empty variable counts as unset, and a relative XDG_CONFIG_HOME is passed
// over: "relative/xdg" with HOME at s/home gives s/home/.config/OrvaSuite.
TEST_F(IOFileSystem, SettingsFolderFollowsTheEnvironment) {
    const std::string s = scratch.Path();
    struct Case {
        std::string own, xdg, home; // "-": unset
        std::string expected;
    } cases[] = {
        {s + "/own", s + "/xdg", s + "/home", s + "/own"},
        {s + "/deep/er/own/", "-", "-", s + "/deep/er/own"},
        {"-", s + "/xdg", s + "/home", s + "/xdg/OrvaSuite"},
        {"", s + "/xdg", s + "/home", s + "/xdg/OrvaSuite"},
        {"-", "relative/xdg", s + "/home", s + "/home/.config/OrvaSuite"},
        {"-", "", s + "/home", s + "/home/.config/OrvaSuite"},
        {"rel/own", "-", "-", s + "/rel/own"},
        {s + "/sp ace/é;$x", "-", "-", s + "/sp ace/é;$x"},
    };
    char cwd[4096];
    ASSERT_NE(nullptr, ::getcwd(cwd, sizeof cwd));
    // A relative ORVA_SETTINGS_DIR is resolved against the working folder, so "rel/own" becomes
    // s/rel/own only after this change. The old folder stays in cwd for the way back.
    ASSERT_EQ(0, ::chdir(s.c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Put("ORVA_SETTINGS_DIR", c.own == "-" ? nullptr : c.own.c_str());
        Put("XDG_CONFIG_HOME", c.xdg == "-" ? nullptr : c.xdg.c_str());
        Put("HOME", c.home == "-" ? nullptr : c.home.c_str());
        IO::Location loc;
        EXPECT_EQ(NoError, IO::FileSystem::GetSpecialLocation(IO::FileSystem::SuiteSettingsFolder, &loc));
        EXPECT_EQ(c.expected, BytesOf(loc));
        // Missing parents are made too: no part of deep/er/own is there before its call.
        EXPECT_TRUE(IsFolder(c.expected));
        // Asking again finds the same folder.
        IO::Location again;
        EXPECT_EQ(NoError, IO::FileSystem::GetSpecialLocation(14, &again));
        EXPECT_EQ(loc, again);
    }
    ASSERT_EQ(0, ::chdir(cwd));
}

// Id 13 is refused although the variable names a usable folder. A plain file in the folder's place
// gives ErrorGeneric, a path leading through a file ErrorEntryNotFound.
TEST_F(IOFileSystem, FailuresLeaveTheLocationAlone) {
    ASSERT_TRUE(scratch.Write("file", ""));
    const IO::Location before = LocationOf("/unchanged");
    struct Case {
        int id;
        std::string own;
        GSErrCode err;
    } cases[] = {
        {13, scratch.Path(), IO::ErrorBadParameter},
        {14, scratch / "file", IO::ErrorGeneric},
        {14, scratch / "file/below", IO::ErrorEntryNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        Put("ORVA_SETTINGS_DIR", c.own.c_str());
        IO::Location loc = before;
        EXPECT_EQ(c.err, IO::FileSystem::GetSpecialLocation(c.id, &loc));
        EXPECT_EQ(before, loc);
    }
    EXPECT_EQ(IO::ErrorBadParameter, IO::FileSystem::GetSpecialLocation(14, nullptr));
}

// The folder to name to a user when it cannot be used: where it is to be,
// found without making anything.
TEST_F(IOFileSystem, ThePathOfTheSettingsFolderIsKnownWithoutMakingIt) {
    ASSERT_TRUE(scratch.Write("file", ""));
    for (const std::string& own : {scratch / "file", scratch / "not/made/yet/", scratch / "file/below"}) {
        SCOPED_TRACE(own);
        Put("ORVA_SETTINGS_DIR", own.c_str());
        IO::Location loc;
        EXPECT_EQ(NoError, IO::FileSystem::GetSpecialLocationPath(14, &loc));
        // One trailing slash is dropped, as in "not/made/yet/", while the plain file and the path
        // below it are named without an error.
        EXPECT_EQ(own.back() == '/' ? own.substr(0, own.size() - 1) : own, BytesOf(loc));
    }
    // Looking for the topmost missing parent is enough: had the lookup made the folder, "not"
    // would be there.
    EXPECT_FALSE(scratch.Exists("not"));
    IO::Location before = LocationOf("/unchanged"), loc = before;
    EXPECT_EQ(IO::ErrorBadParameter, IO::FileSystem::GetSpecialLocationPath(13, &loc));
    EXPECT_EQ(before, loc);
}

} // namespace
