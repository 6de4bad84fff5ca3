// BW_General's documents, folders and web pages: what reaches the user at the
// screen (the test user records requests), and, with nobody at the screen,
// what reaches the desktop opener, a real program that records its arguments.
#include "BW_General.hpp"
#include "KitPaths.hpp"
#include "OpenerRecord.hpp"
#include "ScratchFolder.hpp"
#include "open/DesktopOpener.hpp"
#include "platform/loop/Clock.hpp"
#include "platform/loop/RunLoop.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using orva::screen::OpenRequest;
using Kind = OpenRequest::Kind;

// The test user sits at the screen for the test.
class LaunchTest : public ::testing::Test {
protected:
    // The user is installed last, once the files the tests open are in place.
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        ASSERT_TRUE(folder.Write("guide.pdf", "%PDF"));
        ASSERT_TRUE(folder.Write("Notes: 2018.pdf", "%PDF"));
        ASSERT_TRUE(folder.Write("Guida è.pdf", "%PDF"));
        ASSERT_TRUE(folder.MakeFolder("sub"));
        orva::screen::Screen::Get().SetUser(&user);
    }
    // TearDown runs before the fixture's members are destroyed, so the screen lets go of the user
    // while it still exists.
    void TearDown() override { orva::screen::Screen::Get().SetUser(nullptr); }

    ScratchFolder folder;
    orva::screen::TestUser user;
};

// One table drives three calls. A request must be recorded exactly when the result is true, and
// with the right kind: a folder is refused as a document and a document as a folder.
TEST_F(LaunchTest, DocumentsAndFoldersAreHandedOverOnlyWhenTheyExist) {
    enum Operation { ByLocation, ByPath, Folder };
    struct Case {
        const char* name;
        Operation operation;
        std::string path; // below the folder; "<null>" for the null location
        bool result;
        // No value means that nothing may be recorded for the row.
        std::optional<Kind> kind; // what was handed over, if anything
        std::string target;       // below the folder
    } cases[] = {
        {"a document", ByLocation, "guide.pdf", true, Kind::Document, "guide.pdf"},
        {"a colon is part of the name", ByLocation, "Notes: 2018.pdf", true, Kind::Document,
         "Notes: 2018.pdf"},
        {"a name beyond ASCII goes as UTF-8", ByLocation, "Guida è.pdf", true, Kind::Document, "Guida è.pdf"},
        {"a missing document", ByLocation, "missing.pdf", false, std::nullopt, ""},
        {"a folder is no document", ByLocation, "sub", false, std::nullopt, ""},
        {"the null location", ByLocation, "<null>", false, std::nullopt, ""},
        {"a document by its path", ByPath, "guide.pdf", true, Kind::Document, "guide.pdf"},
        {"a missing path", ByPath, "sub/missing.pdf", false, std::nullopt, ""},
        {"a folder", Folder, "sub", true, Kind::Folder, "sub"},
        {"a folder given with a final slash", Folder, "sub/", true, Kind::Folder, "sub"},
        {"a document is no folder", Folder, "guide.pdf", false, std::nullopt, ""},
        {"a missing folder", Folder, "nothing", false, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user's record grows from row to row, so each row looks at the change in its size.
        const std::size_t before = user.Opened().size();
        BW_Location location;
        if (c.path != "<null>")
            location = LocationOf(folder / c.path);
        bool result = false;
        switch (c.operation) {
        case ByLocation:
            result = BW_General::LaunchDocByLoc(location);
            break;
        case ByPath:
            // The path is passed as UTF-8 text, where the other two operations take a location.
            result =
                BW_General::LaunchDocByPath(BW_String((folder / c.path).c_str(), BW_String::Encoding_UTF8));
            break;
        case Folder:
            result = BW_General::OpenFolderByLoc(location);
            break;
        }
        EXPECT_EQ(result, c.result);
        // Fatal on purpose: back() on an empty record would be undefined behaviour.
        ASSERT_EQ(user.Opened().size(), before + (c.kind ? 1 : 0));
        if (c.kind) {
            EXPECT_EQ(user.Opened().back().kind, *c.kind);
            // "sub/" is expected as "sub", so the final slash is gone by the time the request is
            // made.
            EXPECT_EQ(user.Opened().back().target, folder / c.target);
        }
    }
}

TEST_F(LaunchTest, WebAddressesGoAsURIsCutTo255BytesBetweenCharacters) {
    // This is 46 bytes long, so the 255-byte address adds 209 letters and the 300-byte one 254, of
    // which the first 209 survive the cut.
    const std::string base = "http://127.0.0.1/update_plugins/updates.htm?v=";
    const std::string exact = base + std::string(255 - base.size(), 'a');
    const std::string longer = base + std::string(300 - base.size(), 'b');
    // "é" takes 6 bytes as a URI: after 249 bytes it still fits, after 250 not.
    const std::string fits = base + std::string(249 - base.size(), 'c');
    // From 250 bytes, the six of "%C3%A9" would end at 256. The cut comes before that character,
    // and the "xyz" after it is not used to fill the five bytes left.
    const std::string doesNot = base + std::string(250 - base.size(), 'd');
    // Every ASCII character, escapes and all, as it is.
    const std::string ascii = "http://127.0.0.1:8080/a%20b/%2f%zz?q=\"x\" <y>&z=1|2^3`{}\\#frag ment";
    // D800 is the first half of a surrogate pair, but an ordinary "x" follows, so it stands for no
    // character. The array has no terminator, which is why its length is passed along.
    const BW_Char loneSurrogate[] = {u'h', u't', 0xD800, u'x'};
    struct Case {
        const char* name;
        BW_String address;
        bool refused; // the user does not take the request
        bool result;
        // A refused request is still recorded, so that row has an address here and a false result.
        // No value means that the address was turned down before the user was asked.
        std::optional<std::string> handedOver;
    } cases[] = {
        {"Cyrillic", BW_String("http://пример.рф/путь?q=ж", BW_String::Encoding_UTF8), false, true,
         std::string("http://%D0%BF%D1%80%D0%B8%D0%BC%D0%B5%D1%80.%D1%80%D1%84/"
                     "%D0%BF%D1%83%D1%82%D1%8C?q=%D0%B6")},
        {"é", BW_String("http://127.0.0.1/caf\xC3\xA9", BW_String::Encoding_UTF8), false, true,
         std::string("http://127.0.0.1/caf%C3%A9")},
        {"beyond the BMP", BW_String("http://127.0.0.1/\xF0\x9F\x98\x80", BW_String::Encoding_UTF8), false,
         true, std::string("http://127.0.0.1/%F0%9F%98%80")},
        {"ASCII byte for byte", BW_String(ascii.c_str()), false, true, ascii},
        {"255 bytes pass whole", BW_String(exact.c_str()), false, true, exact},
        {"300 bytes pass as their first 255", BW_String(longer.c_str()), false, true, longer.substr(0, 255)},
        {"a character that fits before the cut",
         BW_String((fits + "\xC3\xA9xyz").c_str(), BW_String::Encoding_UTF8), false, true, fits + "%C3%A9"},
        {"a character that would be cut is left out whole",
         BW_String((doesNot + "\xC3\xA9xyz").c_str(), BW_String::Encoding_UTF8), false, true, doesNot},
        {"refused by the system", BW_String("http://127.0.0.1/"), true, false,
         std::string("http://127.0.0.1/")},
        {"a lone surrogate names no address", BW_String(loneSurrogate, 4), false, false, std::nullopt},
        {"empty", BW_String(""), false, false, std::nullopt},
        {"null", BW_String(), false, false, std::nullopt},
        {"an option, not an address", BW_String("--help"), false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The return value of this handler is the system's answer to the request.
        user.OnOpen([&](const OpenRequest&) { return !c.refused; });
        const std::size_t before = user.Opened().size();
        EXPECT_EQ(BW_General::LaunchURLByPath(c.address), c.result);
        ASSERT_EQ(user.Opened().size(), before + (c.handedOver ? 1 : 0));
        if (c.handedOver) {
            EXPECT_EQ(user.Opened().back().kind, Kind::Address);
            EXPECT_EQ(user.Opened().back().target, *c.handedOver);
        }
    }
}

// Unlike a web address, a document or folder that exists gives true even when the system refuses
// to open it.
TEST_F(LaunchTest, ADocumentThatTheSystemCannotOpenIsStillHandedOver) {
    user.OnOpen([](const OpenRequest&) { return false; });
    EXPECT_TRUE(BW_General::LaunchDocByLoc(LocationOf(folder / "guide.pdf")));
    BW_Location sub = LocationOf(folder / "sub");
    EXPECT_TRUE(BW_General::OpenFolderByLoc(sub));
    EXPECT_EQ(user.Opened().size(), 2u);
}

// Nobody at the screen: the desktop opener is started, here the recording
// one through ORVA_OPENER (by a path with a space in it, which must not be
// split into words).
class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        // The link gives the recording program a path with a space. If that path were split into
        // words, "the" would be looked for and no run recorded.
        ASSERT_EQ(::symlink(ORVA_RECORDING_OPENER, (folder / "the opener").c_str()), 0);
        ::setenv("ORVA_OPENER", (folder / "the opener").c_str(), 1);
        ::setenv("ORVA_TEST_OPENER_RECORD", (folder / "record").c_str(), 1);
        // A shell started by mistake would run the names' commands here.
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        // Saved before the change of folder, for TearDown to go back to.
        saved_ = cwd;
        ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    }
    // The current folder and the environment belong to the process and would outlast this test.
    // Going back comes before the temporary folder's object is destroyed.
    void TearDown() override {
        EXPECT_EQ(::chdir(saved_.c_str()), 0);
        ::unsetenv("ORVA_OPENER");
        ::unsetenv("ORVA_TEST_OPENER_RECORD");
    }

    // Turns the main loop until nothing is left on it: every opener started
    // has ended and been collected.
    static bool RunUntilNothingLeft() {
        // One turn of the loop may end with work still pending, so it is turned until it reports
        // Finished. The deadline of 20 seconds makes a hanging opener a failed test, not a stuck
        // one.
        Platform::RunLoop& loop = Platform::RunLoop::Main();
        const double deadline = Platform::Steady().Now() + 20.0;
        while (Platform::Steady().Now() < deadline)
            if (loop.RunOnce(1.0) == Platform::RunLoop::RunResult::Finished)
                return true;
        return false;
    }

    static bool Collected(long pid) {
        // For a child still running waitpid would return 0, and for one that ended but was not
        // collected, its pid. Failing with ECHILD means no such child is left, so the loop has
        // already collected it.
        return ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) < 0 && errno == ECHILD;
    }

    ScratchFolder folder;
    std::string saved_;
};

TEST_F(DesktopOpenerTest, EveryPathReachesTheOpenerAsOneArgumentAndRunsNothingElse) {
    // Each name holds something a shell would act on: spaces, quotes, substitutions, separators, a
    // line break, a variable, a wildcard. The touch commands would leave canary files in the
    // current folder, which is the temporary one.
    const char* const names[] = {
        "two words.pdf",
        "\"double\" and 'single'.pdf",
        "$(touch canary1).pdf",
        "a; touch canary2.pdf",
        "`touch canary3`.pdf",
        "a line\nbreak.pdf",
        "all: \"q\" $(touch canary4); touch canary5 & | > <\t$HOME *.pdf",
        "-rf.pdf",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(folder.Write(name, "%PDF"));
        EXPECT_TRUE(BW_General::LaunchDocByLoc(LocationOf(folder / name)));
        // The opener runs as a separate process, so its record is complete only after the loop has
        // seen it end.
        ASSERT_TRUE(RunUntilNothingLeft());
        const std::vector<OpenerRun> runs = ReadOpenerRuns(folder / "record");
        ASSERT_FALSE(runs.empty());
        // Comparing the whole list shows that the name was neither split nor joined by extra
        // arguments. The path is absolute, so even "-rf.pdf" does not begin with a dash.
        EXPECT_EQ(runs.back().arguments, std::vector<std::string>{folder / name});
        EXPECT_TRUE(Collected(runs.back().pid));
    }
    for (const char* canary : {"canary1", "canary2", "canary3", "canary4", "canary5"})
        EXPECT_FALSE(folder.Exists(canary)) << canary;
    // One run per name, eight in all, so no launch started the opener twice.
    EXPECT_EQ(ReadOpenerRuns(folder / "record").size(), std::size(names));
}

TEST_F(DesktopOpenerTest, AddressesAndRelativePathsReachTheOpenerAsTheyAreMeant) {
    ASSERT_TRUE(folder.Write("-x.pdf", "%PDF"));
    // Unlike the Cyrillic addresses, this one is ASCII and must arrive byte for byte, shell
    // characters included.
    const std::string address = "http://127.0.0.1/?q=$(touch canary1)&a='b';touch canary2";
    EXPECT_TRUE(BW_General::LaunchURLByPath(BW_String(address.c_str())));
    ASSERT_TRUE(RunUntilNothingLeft());
    // Relative to the current folder, and taken for an option without "./".
    EXPECT_TRUE(BW_General::LaunchDocByPath(BW_String("-x.pdf")));
    // Waiting after each launch fixes the order of the records, which the indexes below depend on.
    ASSERT_TRUE(RunUntilNothingLeft());
    const std::vector<OpenerRun> runs = ReadOpenerRuns(folder / "record");
    // Fatal, because the next lines index both runs.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{address});
    EXPECT_EQ(runs[1].arguments, std::vector<std::string>{"./-x.pdf"});
    EXPECT_FALSE(folder.Exists("canary1"));
    EXPECT_FALSE(folder.Exists("canary2"));
}

TEST_F(DesktopOpenerTest, AnOpenerThatCannotStartFailsTheAddressOnly) {
    ASSERT_TRUE(folder.Write("guide.pdf", "%PDF"));
    // Two ways to fail: a path that does not exist, and a file that is there but is no program.
    for (const std::string& opener : {folder / "no such opener", folder / "guide.pdf"}) {
        SCOPED_TRACE(opener);
        ::setenv("ORVA_OPENER", opener.c_str(), 1);
        // A failed start is known at once and makes the address call return false; the document
        // call below reports true for the same failure, as it does when the user refuses.
        EXPECT_FALSE(BW_General::LaunchURLByPath(BW_String("http://127.0.0.1/")));
        EXPECT_TRUE(BW_General::LaunchDocByLoc(LocationOf(folder / "guide.pdf")));
        // With a timeout of 0, the loop must report Finished straight away, so a failed start
        // leaves nothing waiting on it.
        EXPECT_EQ(Platform::RunLoop::Main().RunOnce(0.0), Platform::RunLoop::RunResult::Finished);
    }
    // The recording opener never ran, so neither call fell back to it.
    EXPECT_FALSE(folder.Exists("record"));
}

// An empty setting counts as unset. Any other is taken whole as the program: in the last row
// "--new-window" stays part of the name and is not split off as an argument.
TEST(DesktopOpenerProgram, IsTheSettingAsItStandsOrTheDesktopDefault) {
    struct Case {
        const char* setting; // nullptr: unset
        const char* program;
    } cases[] = {
        {nullptr, "xdg-open"},
        {"", "xdg-open"},
        {"/opt/my opener --new-window", "/opt/my opener --new-window"},
    };
    for (const Case& c : cases) {
        // setenv must not be given a null value, so the unset case removes the variable instead.
        // That also clears whatever an earlier test or row left.
        if (c.setting == nullptr)
            ::unsetenv("ORVA_OPENER");
        else
            ::setenv("ORVA_OPENER", c.setting, 1);
        EXPECT_EQ(orva::DesktopOpenerProgram(), c.program);
    }
    ::unsetenv("ORVA_OPENER");
}

} // namespace
