// What orva-host maps only when it needs it. The network library (libcurl
// and the libraries under it) is loaded by the first download and by
// nothing before it; the browser page's module (and the text engine under
// it, Pango and Cairo) by --web alone. The host's start-up, --list and a
// script never map them.
#include "LoaderRecord.hpp"
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kPageModule[] = "liborva_web_page.so";
const char kTextEngine[] = "libpango-1.0.so";

TEST(OrvaHostLoadedLibrariesTest, TheNetworkLibraryIsLoadedOnlyWhenADownloadStarts) {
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
        // No page is served: neither its module nor the text engine.
        EXPECT_EQ(loader.ProcessesThatLoaded(kPageModule), 0);
        EXPECT_EQ(loader.ProcessesThatLoaded(kTextEngine), 0);
    }
}

TEST(OrvaHostLoadedLibrariesTest, ThePagesModuleIsLoadedForWeb) {
    SettingsFolder settings("$AutoUpdate: 0\n");
    LoaderRecord loader;
    std::vector<std::string> env = loader.Environment();
    env.insert(env.end(), {settings.Environment(), "ORVA_HOST_LANGUAGE=int"});
    RunningProgram host(ORVA_HOST_EXE, {"--addon", ORVA_ADDON_BUNDLE, "--web"}, env);
    ASSERT_TRUE(host.Started());
    // Serving: its address is told.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.Err().find("http://127.0.0.1:") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(host.Err().find("http://127.0.0.1:"), std::string::npos) << host.Err();
    ASSERT_TRUE(host.Signal(SIGTERM));
    const ProgramRun run = host.Wait(20.0);
    EXPECT_EQ(run.exitCode, 143) << run.out << run.err;
    EXPECT_EQ(loader.ProcessesThatLoaded(kPageModule), 1);
    EXPECT_EQ(loader.ProcessesThatLoaded(kTextEngine), 1);
}

// A host whose page module is not where it looks (a copy of the program in
// a folder of its own) says so, in the host's language, and serves nothing.
TEST(OrvaHostLoadedLibrariesTest, AMissingPageModuleIsToldAndNothingIsServed) {
    ScratchFolder folder;
    std::error_code ec;
    std::filesystem::copy_file(ORVA_HOST_EXE, folder / "orva-host", ec);
    ASSERT_FALSE(ec) << ec.message();
    SettingsFolder settings("$AutoUpdate: 0\n");
    struct Case {
        const char* language;
        const char* told;
    } cases[] = {
        {"int", "orva-host: The page cannot be served: its module "},
        {"ita", "orva-host: La pagina non si può servire: il suo modulo "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const ProgramRun run =
            RunProgram(folder / "orva-host", {"--addon", ORVA_ADDON_BUNDLE, "--web"},
                       {settings.Environment(), std::string("ORVA_HOST_LANGUAGE=") + c.language});
        EXPECT_EQ(run.exitCode, 6) << run.out << run.err;
        EXPECT_EQ(run.err.rfind(c.told, 0), 0u) << run.err;
        EXPECT_NE(run.err.find(kPageModule), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("http://"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
