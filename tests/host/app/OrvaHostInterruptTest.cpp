// SIGINT, SIGTERM and SIGHUP end orva-host as q does: during an update
// check's download, at the prompt, with a settings folder of the test's own
// or with --fresh, the download stops and nothing of it is left, FreeData
// runs (the trace add-on beside the library writes it down), the --fresh
// folder goes, and the exit code is 128 + the signal. A second signal while
// that clean-up runs ends the host at once.
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"
#include "TestHttpServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using OrvaTest::TestHttpServer;

const char kVersionsPath[] = "/update_plugins/versions16.txt";

// Asks (in real time) until done holds; false when the time is up.
bool Eventually(const std::function<bool()>& done, double limitSeconds = 20.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct SignalCase {
    int signal;
    int exitCode;
    const char* name;
};
const SignalCase kSignals[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}, {SIGHUP, 129, "SIGHUP"}};

// The folder --fresh made in tmp, "" while there is none.
std::string FreshFolder(const ScratchFolder& tmp) {
    for (const std::string& name : tmp.Entries())
        if (name.rfind("orva-host-fresh-", 0) == 0)
            return name;
    return "";
}

TEST(OrvaHostInterruptTest, ASignalDuringADownloadEndsTheHostAsQuitDoes) {
    std::string versions;
    while (versions.size() < 4 * 1024 * 1024)
        versions += "# " + std::string(70, '-') + "\n";
    for (const bool fresh : {false, true})
        for (const SignalCase& c : kSignals) {
            SCOPED_TRACE(std::string(c.name) + (fresh ? " with --fresh" : ""));
            TestHttpServer server;
            // Some 10 seconds to arrive: the signal comes while it does.
            server.Serve(kVersionsPath, TestHttpServer::Trickle(versions, 0.01, 4096));
            SettingsFolder settings;
            ScratchFolder tmp;
            ASSERT_TRUE(tmp.Write("check.script", "menu 32501\npick 3\nwindow 32755\nwait 60\n"));
            std::vector<std::string> args = {"--addon",         ORVA_ADDON_BUNDLE, "--addon",
                                             ORVA_TRACE_BUNDLE, "--script",        tmp / "check.script"};
            if (fresh)
                args.insert(args.begin(), "--fresh");
            RunningProgram host(ORVA_HOST_EXE, args,
                                {settings.Environment(), "ORVA_HOST_LANGUAGE=int", "TMPDIR=" + tmp.Path(),
                                 "ORVA_UPDATE_SERVER=" + server.Url(""),
                                 "ORVA_TEST_TRACE=" + (tmp / "trace")});
            ASSERT_TRUE(host.Started());
            // The download is under way: its file lies in the settings folder.
            ASSERT_TRUE(Eventually([&] {
                if (!fresh)
                    return settings.HoldsDownload();
                const std::string folder = FreshFolder(tmp);
                return !folder.empty() && tmp.HoldsNameWith("__updcf__", folder);
            })) << host.Out();
            ASSERT_TRUE(host.Signal(c.signal));
            const ProgramRun run = host.Wait(20.0);
            // It ended itself, with the code that names the signal.
            EXPECT_EQ(run.killedBy, 0);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_FALSE(settings.HoldsDownload());
            EXPECT_EQ(FreshFolder(tmp), "");
            EXPECT_NE(tmp.Read("trace").find("FreeData "), std::string::npos) << tmp.Read("trace");
            EXPECT_TRUE(server.WaitIdle());
            EXPECT_LT(server.BodyBytesSent(kVersionsPath), versions.size());
        }
}

// At the prompt, where the host waits for a line that does not come.
TEST(OrvaHostInterruptTest, ASignalAtThePromptEndsTheHostAsQuitDoes) {
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        SettingsFolder settings;
        ScratchFolder tmp;
        RunningProgram host(
            ORVA_HOST_EXE,
            {"--fresh", "--interactive", "--addon", ORVA_ADDON_BUNDLE, "--addon", ORVA_TRACE_BUNDLE},
            {settings.Environment(), "ORVA_HOST_LANGUAGE=int", "TMPDIR=" + tmp.Path(),
             "ORVA_TEST_TRACE=" + (tmp / "trace")});
        ASSERT_TRUE(Eventually([&] { return host.Out().find("q to quit") != std::string::npos; }))
            << host.Out();
        ASSERT_TRUE(host.Signal(c.signal));
        const ProgramRun run = host.Wait(20.0);
        EXPECT_EQ(run.killedBy, 0);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        // No word about the input, which has not ended.
        EXPECT_EQ(run.out.find("input"), std::string::npos) << run.out;
        EXPECT_EQ(FreshFolder(tmp), "");
        EXPECT_NE(tmp.Read("trace").find("FreeData "), std::string::npos) << tmp.Read("trace");
    }
}

// An add-on whose FreeData takes a minute: a second signal while it runs
// ends the host at once, with that signal's code.
TEST(OrvaHostInterruptTest, ASecondSignalDuringTheCleanUpEndsTheHostAtOnce) {
    SettingsFolder settings;
    ScratchFolder tmp;
    RunningProgram host(ORVA_HOST_EXE, {"--interactive", "--addon", ORVA_TRACE_BUNDLE},
                        {settings.Environment(), "ORVA_HOST_LANGUAGE=int", "TMPDIR=" + tmp.Path(),
                         "ORVA_TEST_TRACE=" + (tmp / "trace"), "ORVA_TEST_SLOW_FREEDATA=60"});
    ASSERT_TRUE(Eventually([&] { return host.Out().find("q to quit") != std::string::npos; })) << host.Out();
    ASSERT_TRUE(host.Signal(SIGTERM));
    ASSERT_TRUE(Eventually([&] { return tmp.Read("trace").find("FreeData") != std::string::npos; }));
    ASSERT_TRUE(host.Signal(SIGINT));
    const ProgramRun run = host.Wait(10.0);
    EXPECT_EQ(run.killedBy, 0);
    EXPECT_EQ(run.exitCode, 130) << run.out << run.err;
}

} // namespace
