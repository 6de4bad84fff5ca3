// orva-host --fresh: the run has a settings folder of its own, removed at
// the end, and its update check reaches no server, whatever the user's own
// settings say. A recording server on 127.0.0.1 stands for both the server
// the user's settings name and, as the proxy of every address outside
// loopback, for the maker's default addresses.
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"
#include "TestHttpServer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using OrvaTest::TestHttpServer;

// Every file under the folder, by its path there, with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        contents[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "<folder>" : ScratchFolder::ReadPath(entry.path().string());
    return contents;
}

// orva-host without ORVA_UPDATE_SERVER and ORVA_WEB_SITE (which the tests
// otherwise set) unless env gives them, every address but loopback through
// the proxy, temporary folders in tmp.
ProgramRun RunWithoutAddresses(const std::vector<std::string>& args, const SettingsFolder& settings,
                               const std::string& proxy, const std::string& tmp,
                               std::vector<std::string> env = {}) {
    std::vector<std::string> all;
    for (const std::string variable : {"ORVA_UPDATE_SERVER", "ORVA_WEB_SITE"}) {
        bool given = false;
        for (const std::string& entry : env)
            given |= entry.rfind(variable + "=", 0) == 0;
        if (!given)
            all.insert(all.end(), {"-u", variable});
    }
    all.push_back(ORVA_HOST_EXE);
    all.insert(all.end(), args.begin(), args.end());
    for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.push_back(std::string(variable) + "=" + proxy);
    env.insert(env.end(), {"no_proxy=127.0.0.1", "NO_PROXY=127.0.0.1", "TMPDIR=" + tmp,
                           settings.Environment(), "ORVA_HOST_LANGUAGE=int"});
    return RunProgram("/usr/bin/env", all, env);
}

const char kOwnSettings[] = "$AutoUpdate: 0\n$LastUpdateCheck_220: 4102444800\n";

TEST(OrvaHostFreshTest, TheUpdateCheckReachesOnlyLoopbackAndTheUsersSettingsStayAsTheyWere) {
    TestHttpServer recorder;
    const std::string recorded = recorder.Url("");
    struct Case {
        const char* name;
        bool fresh;
        const char* suiteWide; // the user's suite-wide settings, or none
        const char* script;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        // Without --fresh, the two ways out that --fresh closes: the server the
        // user's settings name (whose answer of 404 is a failed check),
        // and the default address through the proxy (refused: an alert).
        {"the user's server",
         false,
         "$UpdateServer: URL\n$WebSite: URL\n",
         "menu 32501\nexpect item 4 unchecked\npick 3\nwindow 32755\nwait 20\nalert\npress 1\n",
         {"GET /update_plugins/versions16.txt HTTP/1.1"}},
        {"the default server",
         false,
         nullptr,
         "menu 32501\npick 3\nwait 20\nalert\npress 1\n",
         {"CONNECT update.orvasuite.example:443 HTTP/1.1"}},
        // The user's own settings are not read: the switch is on, as in a new
        // folder, and the check is refused at once.
        {"fresh",
         true,
         "$UpdateServer: URL\n$WebSite: URL\n",
         "menu 32501\nexpect item 4 checked\npick 3\nwait 20\nalert\nexpect text \"The check for updates "
         "could "
         "not be completed. Check the Internet connection and try again later.\"\npress 1\nexpect opened "
         "nothing\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = recorder.RequestLines().size();
        SettingsFolder settings(kOwnSettings);
        if (c.suiteWide != nullptr) {
            std::string suiteWide = c.suiteWide;
            for (std::size_t at = suiteWide.find("URL"); at != std::string::npos; at = suiteWide.find("URL"))
                suiteWide.replace(at, 3, recorded);
            ASSERT_TRUE(settings.WriteSuiteWide(suiteWide));
        }
        const std::map<std::string, std::string> userFiles = Contents(settings.Path());
        ScratchFolder tmp;
        ScratchFolder scripts;
        ASSERT_TRUE(scripts.Write("check.script", c.script));

        std::vector<std::string> args = {"--script", scripts / "check.script"};
        if (c.fresh)
            args.insert(args.begin(), "--fresh");
        const ProgramRun run = RunWithoutAddresses(args, settings, recorded, tmp.Path());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = recorder.RequestLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
                  c.requests);
        if (c.fresh) {
            // Not a byte of the user's folder changed, and the run's own
            // folder is gone.
            EXPECT_EQ(Contents(settings.Path()), userFiles);
            EXPECT_TRUE(Contents(tmp.Path()).empty());
        }
    }
}

TEST(OrvaHostFreshTest, AddressesTheEnvironmentNamesAreKept) {
    TestHttpServer server;
    server.Serve("/update_plugins/versions16.txt",
                 TestHttpServer::Body(200, "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\n"));
    SettingsFolder settings(kOwnSettings);
    ScratchFolder tmp;
    ScratchFolder scripts;
    ASSERT_TRUE(scripts.Write("check.script", "menu 32501\npick 3\nwindow 32755\nwait 20\n"
                                              "expect item 3 text \"Everything is up to date.\"\nclick 1\n"
                                              "expect opened address \"http://127.0.0.1:1/site\"\n"));
    const ProgramRun run = RunWithoutAddresses(
        {"--fresh", "--script", scripts / "check.script"}, settings, server.Url(""), tmp.Path(),
        {"ORVA_UPDATE_SERVER=" + server.Url(""), "ORVA_WEB_SITE=http://127.0.0.1:1/site"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /update_plugins/versions16.txt HTTP/1.1"});
    EXPECT_EQ(settings.Own(), kOwnSettings);
    EXPECT_TRUE(Contents(tmp.Path()).empty());
}

} // namespace
