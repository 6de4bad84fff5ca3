// The update check end to end: orva-host plays a script against the built
// add-on, whose update service downloads the versions file from a local
// server on 127.0.0.1 and shows its result window; the window's buttons ask
// for pages, which the script user notes instead of opening.
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"
#include "TestHttpServer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using OrvaTest::TestHttpServer;

const char kVersionsPath[] = "/update_plugins/versions16.txt";
const char kSameRelease[] = "* OrvaSuite\r\nOrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\r\n";
const char kNewRelease[] = "OrvaSuite 15/10/2018\nOrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018 ita int\n";

struct UpdateCase {
    const char* name;
    TestHttpServer::Route versions; // what the server publishes
    const char* own;                // the add-on's settings before
    const char* suiteWide;          // the suite's settings before ("" for no file)
    std::string script;
    std::string ownAfter; // T stands for the time the check started
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.name;
}

TestHttpServer::Route Published(const char* versions) {
    return TestHttpServer::Body(200, versions);
}

// A body that takes a while: the script acts while it arrives.
TestHttpServer::Route Slow() {
    return TestHttpServer::Trickle(std::string(400, '*') + "\n" + kNewRelease, 0.01);
}

const UpdateCase kCases[] = {
    {"the manual check with nothing new, and the library's page", Published(kSameRelease), "", "",
     "menu 32501\n"
     "pick 3\n"
     // The window shows the check running at once, then its result.
     "window 32755\n"
     "expect item 3 text \"Checking for updates…\"\n"
     "expect item 2 text \"Cancel\"\n"
     "expect item 4 hidden\n"
     "wait 20\n"
     "expect title \"OrvaSuiteLibrary\"\n"
     "expect size 655 172\n"
     "expect item 2 text \"Cancel\"\n"
     "expect item 3 text \"Everything is up to date.\"\n"
     "expect item 4 text \"OrvaSuiteLibrary is up to date.\"\n"
     "expect item 5 disabled\n"
     "expect item 6 text \"The latest release of the OrvaSuite library is on the download page.\"\n"
     "expect item 7 text \"Download library\"\n"
     "click 7\n"
     "expect no window 32755\n"
     "expect opened address "
     "\"${ORVA_UPDATE_SERVER}/update_plugins/"
     "updates.htm?acver=22&lang=1&addon=OrvaSuiteLibrary&lib=Unknown\"\n",
     // The manual check was the first command: no automatic one followed,
     // which would have switched itself on.
     "$LastUpdateCheck_220: T\n"},
    {"the automatic check after About finds a new release, in Italian", Published(kNewRelease),
     "$Language_str: ita\n$AutoUpdate: 1\n", "",
     "menu 32500\n"
     "pick 1\n"
     "window 32500\n"
     "click 1\n"
     "wait window 32755 20\n"
     "expect item 1 text \"Sito web\"\n"
     "expect item 3 text \"È disponibile un aggiornamento.\"\n"
     "expect item 4 text \"È disponibile una nuova versione di OrvaSuiteLibrary.\"\n"
     "expect item 5 enabled\n"
     "expect item 5 text \"Scarica\"\n"
     "click 5\n"
     "expect no window 32755\n"
     "expect opened address "
     "\"${ORVA_UPDATE_SERVER}/update_plugins/updates.htm?acver=22&lang=0&addon=OrvaSuiteLibrary\"\n",
     "$Language_str: ita\n$AutoUpdate: 1\n$LastUpdateCheck_220: T\n"},
    // The suite-wide settings name a web site, and an update server that the
    // environment overrides.
    {"the web site from the suite's settings", Published(kNewRelease), "",
     "$UpdateServer: http://127.0.0.1:9\n$WebSite: https://www.orvasuite.example/it/\n",
     "menu 32501\n"
     "pick 3\n"
     "window 32755\n"
     "wait 20\n"
     "expect item 4 text \"A new version of OrvaSuiteLibrary is available.\"\n"
     "click 1\n"
     "expect no window 32755\n"
     "expect opened address \"https://www.orvasuite.example/it/\"\n",
     "$LastUpdateCheck_220: T\n"},
    // The automatic check is still downloading when the user asks: its
    // window comes up, checking, and shows the result although there is
    // nothing new.
    {"a manual check while the automatic one downloads", Published(kSameRelease), "$AutoUpdate: 1\n", "",
     "menu 32501\n"
     "pick 1\n"
     "window 32500\n"
     "click 1\n"
     "pick 3\n"
     "window 32755\n"
     "expect item 3 text \"Checking for updates…\"\n"
     "wait 20\n"
     "expect item 3 text \"Everything is up to date.\"\n"
     "click 2\n"
     "expect no window 32755\n"
     "expect opened nothing\n",
     "$AutoUpdate: 1\n$LastUpdateCheck_220: T\n"},
    {"a second pick while the check runs says so", TestHttpServer::Silent(), "", "",
     "menu 32501\n"
     "pick 3\n"
     "window 32755\n"
     "wait 0.3\n"
     "pick 3\n"
     "alert\n"
     "expect text \"A check for updates is already running. Its window shows the result as soon as the "
     "update "
     "server answers.\"\n"
     "press 1\n"
     "window 32755\n"
     "expect item 3 text \"Checking for updates…\"\n"
     "click 2\n"
     "expect no window 32755\n",
     "$LastUpdateCheck_220: T\n"},
    {"cancel during the download", Slow(), "", "",
     "menu 32501\n"
     "pick 3\n"
     "window 32755\n"
     "wait 0.5\n"
     "click 2\n"
     "expect no window 32755\n"
     "wait 0.5\n"
     "expect no window 32755\n",
     "$LastUpdateCheck_220: T\n"},
    // The host closes the window and unloads the add-on while the body
    // still arrives.
    {"quit during the download", Slow(), "", "",
     "menu 32501\n"
     "pick 3\n"
     "window 32755\n"
     "wait 0.5\n"
     "quit\n",
     "$LastUpdateCheck_220: T\n"},
};

class OrvaHostUpdateCheckTest : public testing::TestWithParam<UpdateCase> {};

TEST_P(OrvaHostUpdateCheckTest, TheResultWindowShowsWhatTheServerPublishes) {
    const UpdateCase& c = GetParam();
    TestHttpServer server;
    server.Serve(kVersionsPath, c.versions);
    SettingsFolder settings(c.own);
    if (*c.suiteWide != '\0') {
        ASSERT_TRUE(settings.WriteSuiteWide(c.suiteWide));
    }
    ScratchFolder scripts;
    ASSERT_TRUE(scripts.Write("check.script", c.script));

    const long before = static_cast<long>(std::time(nullptr));
    const ProgramRun run = RunHost(settings, {"--script", scripts / "check.script"}, "int",
                                   {"ORVA_UPDATE_SERVER=" + server.Url("")});
    const long after = static_cast<long>(std::time(nullptr));

    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.err, "");
    // A quit is a step like the others: played, it ends a script whose every
    // step held.
    EXPECT_NE(run.out.find("The script has finished: every step held.\n"), std::string::npos) << run.out;
    // One download of the versions file, and nothing left of it.
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /update_plugins/versions16.txt HTTP/1.1"});
    EXPECT_FALSE(settings.HoldsDownload());
    // No alert but the ones the script expected, which "up to date" after a
    // failure would not be.
    EXPECT_EQ(run.out.find("could not be completed"), std::string::npos) << run.out;

    const std::string own = settings.Own();
    const std::string key = "$LastUpdateCheck_220: ";
    const std::size_t at = own.find(key);
    ASSERT_NE(at, std::string::npos) << own;
    const std::size_t end = own.find('\n', at);
    const long stored = std::stol(own.substr(at + key.size(), end - at - key.size()));
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, after);
    std::string expected = c.ownAfter;
    expected.replace(expected.find('T'), 1, std::to_string(stored));
    EXPECT_EQ(own, expected);
}

INSTANTIATE_TEST_SUITE_P(Scripts, OrvaHostUpdateCheckTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UpdateCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// Two hosts (the same user's two windows, or two add-ons of the suite)
// check at once with one settings folder, against a slow server whose file
// offers the release on its last line, the second starting while the first
// downloads: each reads its own download whole.
TEST(OrvaHostUpdateWindowTest, TwoHostsCheckingAtOnceEachFindTheUpdate) {
    std::string versions = "* OrvaSuite\n";
    while (versions.size() < 2 * 1024 * 1024)
        versions += "# " + std::string(70, '-') + "\n";
    versions += kNewRelease;
    TestHttpServer server;
    // About a second to arrive.
    server.Serve(kVersionsPath, TestHttpServer::Trickle(versions, 0.015, 32 * 1024));
    SettingsFolder settings;
    ScratchFolder scripts;
    ASSERT_TRUE(scripts.Write("check.script", "menu 32501\npick 3\nwindow 32755\nwait 30\n"
                                              "expect item 3 text \"An update is available.\"\nclick 2\n"));
    const std::vector<std::string> env = {settings.Environment(), "ORVA_HOST_LANGUAGE=int",
                                          "ORVA_UPDATE_SERVER=" + server.Url("")};
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint64_t sentBefore = server.BodyBytesSent(kVersionsPath);
        RunningProgram first(ORVA_HOST_EXE, {"--script", scripts / "check.script"}, env);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(settings.HoldsDownload() &&
                 server.BodyBytesSent(kVersionsPath) - sentBefore > versions.size() / 4) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        RunningProgram second(ORVA_HOST_EXE, {"--script", scripts / "check.script"}, env);
        for (RunningProgram* host : {&first, &second}) {
            const ProgramRun run = host->Wait(60.0);
            EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.find("could not be completed"), std::string::npos) << run.out;
        }
        EXPECT_FALSE(settings.HoldsDownload());
    }
    EXPECT_EQ(server.RequestLines().size(), 6u);
}

// The result window closes itself when its download button asks for the
// page: the transcript says it closed, with no item that the user did not
// click, in the host's language.
TEST(OrvaHostUpdateWindowTest, ClosedByItsDownloadButtonIsToldAsClosed) {
    const struct {
        const char* language;
        const char* closed;
    } cases[] = {
        {"int", "Window 32755 “OrvaSuiteLibrary” closed.\n"},
        {"ger", "Das Fenster 32755 „OrvaSuiteLibrary“ wurde geschlossen.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        TestHttpServer server;
        server.Serve(kVersionsPath, Published(kSameRelease));
        SettingsFolder settings;
        ScratchFolder scripts;
        ASSERT_TRUE(scripts.Write("check.script", "menu 32501\npick 3\nwindow 32755\nwait 20\nclick 7\n"
                                                  "expect no window 32755\n"));
        const ProgramRun run = RunHost(settings, {"--script", scripts / "check.script"}, c.language,
                                       {"ORVA_UPDATE_SERVER=" + server.Url("")});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(c.closed), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(" 0."), std::string::npos) << run.out;
    }
}

} // namespace
