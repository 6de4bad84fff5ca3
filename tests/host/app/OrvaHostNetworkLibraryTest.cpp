// The network library (libcurl and the libraries under it) is loaded by the
// first download and by nothing before it: the host's start-up, --list and a
// script that downloads nothing never map it.
#include "LoaderRecord.hpp"
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(OrvaHostNetworkLibraryTest, IsLoadedOnlyWhenADownloadStarts) {
    struct Case {
        const char* name;
        const char* script; // nullptr: --list
        bool loads;
    };
    const Case cases[] = {
        {"--list", nullptr, false},
        {"the About window", "menu 32501\npick 1\nwindow 32500\nclick 1\n", false},
        // --fresh: the server is a port that refuses, but the download starts.
        {"a check for updates", "menu 32501\npick 3\nwait 20\nalert\npress 1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder settings("$AutoUpdate: 0\n");
        ScratchFolder scripts;
        LoaderRecord loader;
        std::vector<std::string> args = {"--addon", ORVA_ADDON_BUNDLE};
        if (c.script == nullptr) {
            args.push_back("--list");
        } else {
            ASSERT_TRUE(scripts.Write("run.script", c.script));
            args.insert(args.end(), {"--fresh", "--script", scripts / "run.script"});
        }
        const ProgramRun run = RunHost(settings, args, "int", loader.Environment());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        ASSERT_EQ(loader.Processes(), 1);
        EXPECT_EQ(loader.ProcessesThatLoaded("libcurl.so"), c.loads ? 1 : 0);
    }
}

} // namespace
