// The update check and its schedule against the local server: when an
// automatic check downloads, what the switch does, how the downloaded file
// is judged and reported, and how failures reach the user.
#include "BW_AddonUpdate_Check.hpp"
#include "BW_AddonUpdate_Menu.hpp"
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_File.hpp"
#include "BW_General.hpp"
#include "ChildProcess.hpp"
#include "Gzip.hpp"
#include "TestTlsServer.hpp"
#include "UpdateCheckWorld.hpp"
#include "VersionsVerdictCases.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace updatetest;
using Kind = orva::screen::TestUser::Event::Kind;

class UpdateCheckTest : public UpdateCheckWorld {};

std::string Stored(long lastCheck) {
    return "$LastUpdateCheck_220: " + std::to_string(lastCheck) + "\n";
}

// --- the schedule --------------------------------------------------------------------

TEST_F(UpdateCheckTest, AnAutomaticCheckWaitsFourteenDaysAfterTheStoredTimeAManualOneNever) {
    struct Case {
        const char* name;
        bool calledByUser;
        std::optional<long> last; // stored before; none: no check recorded
        bool downloads;
    };
    const Case cases[] = {
        {"automatic, 13 days after", false, kNow - 13 * kDay, false},
        {"automatic, a second short of 14 days", false, kNow - 14 * kDay + 1, false},
        {"automatic, 14 days after", false, kNow - 14 * kDay, true},
        {"automatic, a year after", false, kNow - 365 * kDay, true},
        {"automatic, never checked", false, std::nullopt, true},
        {"automatic, a stored 0 is no check", false, 0, true},
        // A clock set back: the stored time lies ahead.
        {"automatic, stored 5 days ahead", false, kNow + 5 * kDay, false},
        {"manual, a second after", true, kNow - 1, true},
        {"manual, stored 5 days ahead", true, kNow + 5 * kDay, true},
        {"manual, never checked", true, std::nullopt, true},
        // Stored times as far from now as a long goes: the elapsed time is
        // taken without overflowing.
        {"automatic, the smallest long stored", false, LONG_MIN, true},
        {"automatic, the smallest long but one stored", false, LONG_MIN + 1, true},
        {"automatic, the largest long stored", false, LONG_MAX, false},
    };
    Publish(kNothingNew);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.last ? Stored(*c.last) : "");
        const std::size_t before = Downloads();

        EXPECT_TRUE(Check(c.calledByUser));
        Settle();
        EXPECT_EQ(Downloads() - before, c.downloads ? 1u : 0u);
        // The time is that of the start of the download, manual checks too.
        EXPECT_EQ(LastCheck(), c.downloads ? std::to_string(kNow)
                               : c.last    ? std::to_string(*c.last)
                                           : "<none>");
        EXPECT_FALSE(DownloadLeftBehind());
        if (const short id = WindowId())
            DGModelessClose(id);
    }
}

TEST_F(UpdateCheckTest, AStoredTimeAheadHoldsTheAutomaticCheckUntilFourteenDaysAfterIt) {
    Publish(kNothingNew);
    const long ahead = kNow + 30 * kDay;
    Store(Stored(ahead));
    for (const long now : {kNow, ahead, ahead + 14 * kDay - 1}) {
        wallClock.Set(static_cast<double>(now));
        EXPECT_TRUE(Check(false));
        Settle();
    }
    EXPECT_EQ(Downloads(), 0u);
    wallClock.Set(static_cast<double>(ahead + 14 * kDay));
    EXPECT_TRUE(Check(false));
    Settle();
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(LastCheck(), std::to_string(ahead + 14 * kDay));
}

// --- the switch --------------------------------------------------------------------------

TEST_F(UpdateCheckTest, TheAutomaticCheckFollowsTheStoredSwitch) {
    struct Case {
        const char* stored;
        bool downloads;
        const char* storedAfter; // the add-on's file afterwards; T: the time of the check
    };
    const Case cases[] = {
        // The first attempt on a fresh installation only switches itself on.
        {"", false, "$AutoUpdate: 1\n"},
        {"$AutoUpdate: \n", false, "$AutoUpdate: 1\n"},
        {"$AutoUpdate: 1\n", true, "$AutoUpdate: 1\n$LastUpdateCheck_220: T\n"},
        {"$AutoUpdate: 0\n", false, "$AutoUpdate: 0\n"},
        {"$AutoUpdate: 2\n", false, "$AutoUpdate: 2\n"},
        {"$AutoUpdate: on\n", false, "$AutoUpdate: on\n"},
    };
    Publish(kNewRelease);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(c.stored);
        const std::size_t before = Downloads();

        EXPECT_TRUE(BW_AddonUpdate_AutoUpdate(BW_String(kInstalled), BW_String("OrvaSuite")));
        Settle();
        EXPECT_EQ(Downloads() - before, c.downloads ? 1u : 0u);
        std::string expected = c.storedAfter;
        if (const std::size_t t = expected.find('T'); t != std::string::npos)
            expected.replace(t, 1, std::to_string(kNow));
        EXPECT_EQ(settings->Own(), expected);
        // An automatic check that finds something shows it.
        EXPECT_EQ(WindowShown(), c.downloads);
        if (const short id = WindowId())
            DGModelessClose(id);
    }
}

TEST_F(UpdateCheckTest, TheSecondAutomaticAttemptOnAFreshInstallationChecks) {
    Publish(kNewRelease);
    EXPECT_TRUE(BW_AddonUpdate_AutoUpdate(BW_String(kInstalled), BW_String("OrvaSuite")));
    Settle();
    EXPECT_EQ(Downloads(), 0u);
    EXPECT_TRUE(BW_AddonUpdate_AutoUpdate(BW_String(kInstalled), BW_String("OrvaSuite")));
    Settle();
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_TRUE(WindowShown());
}

// --- judging the versions file -------------------------------------------------------

// The same table that orva-versions compare is run on (OrvaVersionsTest).
TEST_F(UpdateCheckTest, EveryFileIsJudgedAsOrvaVersionsJudgesIt) {
    using OrvaTest::Verdict;
    for (const OrvaTest::VerdictCase& c : OrvaTest::VerdictCases()) {
        for (const bool calledByUser : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (calledByUser ? ", manual" : ", automatic"));
            Store("");
            Publish(c.bytes);
            const std::size_t alertsBefore = AlertTexts().size();
            alertWhileWindowOpen.clear();

            // No library is named, so that item 4 tells the result.
            EXPECT_TRUE(Check(calledByUser, c.installed, ""));
            Settle();
            EXPECT_FALSE(DownloadLeftBehind());
            if (c.verdict == Verdict::NotVersionsFile) {
                // A check that learnt nothing fails; the window goes first.
                ASSERT_EQ(AlertTexts().size() - alertsBefore, 1u);
                EXPECT_EQ(AlertTexts().back(), "The check failed.");
                EXPECT_EQ(alertWhileWindowOpen, std::vector<bool>{false});
                EXPECT_FALSE(WindowOpen());
                continue;
            }
            EXPECT_EQ(AlertTexts().size(), alertsBefore);
            // Nothing new is shown only to someone who asked.
            const bool shown = c.verdict == Verdict::Update || calledByUser;
            EXPECT_EQ(WindowShown(), shown);
            if (shown) {
                EXPECT_EQ(ItemText(4), c.verdict == Verdict::Update ? "Update available." : "Up to date.");
            }
            if (const short id = WindowId())
                DGModelessClose(id);
        }
    }
}

// --- failures --------------------------------------------------------------------------

TEST_F(UpdateCheckTest, EveryFailureIsTheSameAlertAndAFailedDownloadClosesTheWindowFirst) {
    const std::string unused = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
    const std::string offer = kNewRelease;
    struct Case {
        const char* name;
        std::string server; // the update server's address
        TestHttpServer::Route route;
        double afterStart; // seconds the loop's clock moves on once the download runs
        bool started;      // a window was made and the time stored
    };
    const Case cases[] = {
        {"no server listening", unused, TestHttpServer::Body(200, kNothingNew), 0.0, true},
        {"the connection closes mid-body", server.Url(""), TestHttpServer::CloseMidBody("OrvaSuite", 4000),
         0.0, true},
        {"the server says nothing for a minute", server.Url(""), TestHttpServer::Stall(4000), 60.0, true},
        {"the server never answers", server.Url(""), TestHttpServer::Silent(), 60.0, true},
        {"no address a download can start from", "update.orvasuite.example", TestHttpServer::Body(200, ""),
         0.0, false},
        // The status decides, whatever the page holds.
        {"404 with an HTML page", server.Url(""),
         TestHttpServer::Body(404, "<html><body><h1>Not Found</h1></body></html>\n"), 0.0, true},
        {"500 with an HTML page", server.Url(""),
         TestHttpServer::Body(500, "<html><body>Internal Server Error</body></html>\n"), 0.0, true},
        {"404 with a page that holds a version line", server.Url(""),
         TestHttpServer::Body(404, "<pre>\n" + offer + "</pre>\n"), 0.0, true},
        {"503 with the versions file itself", server.Url(""), TestHttpServer::Body(503, offer), 0.0, true},
        // More than a versions file can be: stopped at the limit.
        {"a body larger than the limit", server.Url(""),
         TestHttpServer::Generated(BW_AddonUpdate_MaxVersionsFileBytes + 1,
                                   [&](std::uint64_t offset, char* data, std::size_t count) {
                                       for (std::size_t i = 0; i < count; ++i)
                                           data[i] = offer[(offset + i) % offer.size()];
                                   }),
         0.0, true},
        {"an endless chunked body", server.Url(""), TestHttpServer::EndlessChunked(TestHttpServer::Pattern()),
         0.0, true},
    };
    for (const Case& c : cases) {
        for (const bool calledByUser : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (calledByUser ? ", manual" : ", automatic"));
            Store("");
            host.ClearCalls();
            alertWhileWindowOpen.clear();
            const std::size_t alertsBefore = AlertTexts().size();
            server.Serve(kVersionsPath, c.route);
            ScopedUpdateServer address(c.server);

            EXPECT_TRUE(Check(calledByUser));
            loop.RunOnce(0.0);
            loopClock.Advance(c.afterStart);
            Settle();
            ASSERT_EQ(AlertTexts().size() - alertsBefore, 1u);
            EXPECT_EQ(AlertTexts().back(), "The check failed.");
            ASSERT_EQ(user.Alerts().size(), AlertTexts().size());
            EXPECT_EQ(user.Alerts().back().kind, -1);
            EXPECT_EQ(user.Alerts().back().title.ToUTF8(), "");
            EXPECT_EQ(user.Alerts().back().smallText.ToUTF8(), "");
            EXPECT_EQ(alertWhileWindowOpen, std::vector<bool>{false});
            EXPECT_EQ(host.Calls("RegisterModelessWindow").size(), c.started ? 1u : 0u);
            EXPECT_TRUE(host.ModelessWindows().empty());
            EXPECT_FALSE(DownloadLeftBehind());
            // A check that failed still puts the next automatic one off.
            EXPECT_EQ(LastCheck(), c.started ? std::to_string(kNow) : "<none>");
            EXPECT_TRUE(server.WaitIdle());
        }
    }
}

// An https update server that sends the check on to plain http, where
// anyone on the way could answer with a file of their choosing.
TEST_F(UpdateCheckTest, ARedirectFromHttpsToHttpIsAFailedCheck) {
    OrvaTest::TestTlsServer tls;
    ASSERT_TRUE(tls.Running()) << tls.Problem();
    const OrvaTest::TestTlsServer::Trusted trusted(tls);
    Publish(kNewRelease);
    ASSERT_TRUE(tls.Serve(kVersionsPath, OrvaTest::TestTlsServer::Response(200, kNewRelease)));
    ASSERT_TRUE(
        tls.Serve("/down" + std::string(kVersionsPath),
                  OrvaTest::TestTlsServer::Response(302, "", {"Location: " + server.Url(kVersionsPath)})));

    // The secure server itself is trusted and judged as usual.
    ScopedUpdateServer secure(tls.Url(""));
    EXPECT_TRUE(Check(true));
    Settle();
    EXPECT_EQ(ItemText(3), "Update available.");
    EXPECT_TRUE(AlertTexts().empty());

    ScopedUpdateServer downgraded(tls.Url("/down"));
    EXPECT_TRUE(Check(true));
    Settle();
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"The check failed."});
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(DownloadLeftBehind());
    EXPECT_TRUE(server.RequestLines().empty());
}

// A full disk, as a file-size limit in a child process: the file is cut
// where the last line would have offered the release.
TEST_F(UpdateCheckTest, AFullDiskIsAFailedCheckNotACutFile) {
    std::string versions;
    while (versions.size() < 200 * 1024)
        versions += "* " + std::string(60, '-') + "\n" + kNothingNew;
    versions += kNewRelease;
    Publish(versions);
    const std::string seen = ChildProcess::Run([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("<no limit>");
        Check(true);
        Settle();
        std::string told;
        for (const std::string& alert : AlertTexts())
            told += alert + " | ";
        return told + (WindowOpen() ? ItemText(4) : "no window") +
               (DownloadLeftBehind() ? ", file left" : "");
    });
    EXPECT_EQ("The check failed. | no window", seen);
    // Without the limit the same file offers the release.
    EXPECT_TRUE(Check(true));
    Settle();
    EXPECT_EQ(ItemText(3), "Update available.");
}

// A compressed versions file is read decoded. One that unpacks past the
// limit is a failed check, however small it travels, and nothing past the
// limit reaches the settings folder.
TEST_F(UpdateCheckTest, ACompressedVersionsFileIsReadDecodedAndItsLimitCountsTheDecodedBytes) {
    server.Serve(kVersionsPath,
                 TestHttpServer::Body(200, OrvaTest::Gzip(kNewRelease), {"Content-Encoding: gzip"}));
    EXPECT_TRUE(Check(true));
    Settle();
    EXPECT_EQ(ItemText(3), "Update available.");
    EXPECT_TRUE(AlertTexts().empty());

    std::string huge = std::string(kNothingNew);
    while (huge.size() <= 4 * BW_AddonUpdate_MaxVersionsFileBytes)
        huge += "# " + std::string(70, '-') + "\n";
    huge += kNewRelease;
    const std::string packed = OrvaTest::Gzip(huge);
    ASSERT_LT(packed.size(), BW_AddonUpdate_MaxVersionsFileBytes / 16);
    server.Serve(kVersionsPath, TestHttpServer::Body(200, packed, {"Content-Encoding: gzip"}));
    std::uintmax_t mostInFolder = 0;
    EXPECT_TRUE(Check(true));
    loop.RunUntil(
        [&] {
            std::uintmax_t bytes = 0;
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(settings->Path(), ec))
                bytes += entry.is_regular_file(ec) ? entry.file_size(ec) : 0;
            mostInFolder = std::max(mostInFolder, bytes);
            return !AlertTexts().empty();
        },
        20.0);
    Settle();
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"The check failed."});
    EXPECT_LE(mostInFolder, BW_AddonUpdate_MaxVersionsFileBytes + 4096);
    EXPECT_FALSE(DownloadLeftBehind());
}

// The fixed name earlier releases downloaded to: whatever lies there (a link
// to another file, a second name of one) is removed as the entry it is,
// and never written through.
TEST_F(UpdateCheckTest, WhatLiesAtTheOldDownloadNameIsRemovedWithoutWritingThroughIt) {
    const std::string suiteWide = "$WebSite: https://www.orvasuite.example/\n";
    struct Case {
        const char* name;
        std::function<int(const std::string& target, const std::string& at)> make;
    } cases[] = {
        {"a symbolic link", [](const std::string& target,
                               const std::string& at) { return ::symlink(target.c_str(), at.c_str()); }},
        {"a hard link",
         [](const std::string& target, const std::string& at) { return ::link(target.c_str(), at.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("", suiteWide);
        Publish(kNewRelease);
        const std::string linked = settings->Path() + "/" + SettingsFolder::kSuiteFile;
        ASSERT_EQ(c.make(linked, settings->Path() + "/__updcf__.tmp"), 0);
        EXPECT_TRUE(Check(true));
        Settle();
        EXPECT_EQ(ItemText(3), "Update available.");
        EXPECT_EQ(settings->SuiteWide(), suiteWide);
        EXPECT_FALSE(DownloadLeftBehind());
    }
    // A link to nothing makes nothing where it leads.
    ScratchFolder elsewhere;
    Store("");
    ASSERT_EQ(::symlink((elsewhere / "made").c_str(), (settings->Path() + "/__updcf__.tmp").c_str()), 0);
    EXPECT_TRUE(Check(true));
    Settle();
    EXPECT_EQ(ItemText(3), "Update available.");
    EXPECT_TRUE(elsewhere.Entries().empty());
    EXPECT_FALSE(DownloadLeftBehind());
}

TEST_F(UpdateCheckTest, AMalformedInstalledVersionIsReportedAfterTheDownload) {
    Publish(kNewRelease);
    for (const char* installed : {"OrvaSuiteLibrary 22.0.4 (AC220) 03/08/2018", "OrvaSuiteLibrary"}) {
        SCOPED_TRACE(installed);
        alertWhileWindowOpen.clear();
        EXPECT_TRUE(Check(true, installed));
        Settle();
        EXPECT_EQ(AlertTexts().back(), "The check failed.");
        // The window, which said "checking", goes before the alert.
        EXPECT_EQ(alertWhileWindowOpen, std::vector<bool>{false});
        EXPECT_FALSE(WindowOpen());
        EXPECT_FALSE(DownloadLeftBehind());
    }
}

TEST_F(UpdateCheckTest, NoVersionOrNoSettingsFolderStartsNothing) {
    Publish(kNewRelease);
    EXPECT_FALSE(Check(true, ""));
    EXPECT_FALSE(BW_AddonUpdate_CheckForUpdate(true, BW_String(), BW_String("OrvaSuite")));
    // An automatic check that is not due answers true before it looks at the version.
    Store(Stored(kNow - kDay));
    EXPECT_TRUE(Check(false, ""));

    // The settings folder is to be made below a file: it cannot be.
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Write("file", "x"));
    ::setenv("ORVA_SETTINGS_DIR", (scratch / "file/settings").c_str(), 1);
    BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    EXPECT_FALSE(Check(true));
    EXPECT_FALSE(Check(false));
    settings->UseHere();
    Settle();
    EXPECT_EQ(Downloads(), 0u);
    // Each is told, as the settings folder's fault (no text of it here).
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"_ERR_NO_", "_ERR_NO_"}));
    EXPECT_TRUE(host.Calls("RegisterModelessWindow").empty());
}

// --- one check at a time ---------------------------------------------------------------

TEST_F(UpdateCheckTest, ACheckAskedForWhileOneDownloadsJoinsIt) {
    struct Case {
        const char* name;
        bool first; // calledByUser of the running check
        bool second;
        bool shownWhileChecking; // after the second call, before the result
        bool told;               // the second call says a check is running
        bool shown;              // nothing new: shown only when someone asked
    };
    const Case cases[] = {
        // The automatic check, unseen so far, becomes the user's own.
        {"automatic, then manual", false, true, true, false, true},
        {"manual, then automatic", true, false, true, false, true},
        {"manual twice", true, true, true, true, true},
        {"automatic twice", false, false, false, false, false},
    };
    Publish(kNothingNew);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("");
        host.ClearCalls();
        const std::size_t before = Downloads();
        const std::size_t alertsBefore = AlertTexts().size();

        EXPECT_TRUE(Check(c.first));
        wallClock.Advance(10.0);
        EXPECT_TRUE(Check(c.second, kInstalled, ""));
        EXPECT_EQ(WindowShown(), c.shownWhileChecking);
        EXPECT_EQ(ItemText(4), "");
        ASSERT_EQ(AlertTexts().size() - alertsBefore, c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(AlertTexts().back(), "A check is already running.");
        }
        Settle();
        EXPECT_EQ(Downloads() - before, 1u);
        EXPECT_EQ(host.Calls("RegisterModelessWindow").size(), 1u);
        EXPECT_EQ(WindowShown(), c.shown);
        // The running check's library, not the second one's lack of one.
        if (c.shown) {
            EXPECT_TRUE(Window()->FindItem(7)->visible);
            EXPECT_EQ(ItemText(4), "OrvaSuiteLibrary is current (OrvaSuiteLibrary).");
        }
        EXPECT_EQ(LastCheck(), std::to_string(kNow));
        EXPECT_EQ(AlertTexts().size() - alertsBefore, c.told ? 1u : 0u);
        wallClock.Set(static_cast<double>(kNow));
        if (const short id = WindowId())
            DGModelessClose(id);
    }
}

// What the add-on's FreeData does when the host quits during a check.
TEST_F(UpdateCheckTest, QuittingDuringTheDownloadLeavesNoFile) {
    server.Serve(kVersionsPath, TestHttpServer::Trickle(std::string(kNewRelease) + kNewRelease, 0.01));
    for (const bool calledByUser : {true, false}) {
        SCOPED_TRACE(calledByUser ? "manual" : "automatic");
        Store("");
        EXPECT_TRUE(Check(calledByUser));
        ASSERT_TRUE(loop.RunUntil([&] { return DownloadLeftBehind(); }, 10.0));
        BW_General::URLDownloadStopAll();
        EXPECT_FALSE(DownloadLeftBehind());
        EXPECT_TRUE(server.WaitIdle());
        // The window, which the host closes before FreeData, goes quietly.
        DGModelessClose(WindowId());
        Settle();
        EXPECT_TRUE(AlertTexts().empty());
        EXPECT_FALSE(DownloadLeftBehind());
    }
}

TEST_F(UpdateCheckTest, ANewCheckReplacesTheWindowOfTheLastOne) {
    Publish(kNewRelease);
    EXPECT_TRUE(Check(true));
    Settle();
    const short first = WindowId();
    ASSERT_TRUE(WindowShown());

    EXPECT_TRUE(Check(true));
    const short second = WindowId();
    EXPECT_NE(second, first);
    EXPECT_EQ(Manager().Find(first), nullptr);
    EXPECT_EQ(host.Calls("UnregisterModelessWindow"),
              std::vector<std::string>{"UnregisterModelessWindow " + std::to_string(first)});
    Settle();
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(host.ModelessWindows(), std::vector<Int32>{second});
    EXPECT_EQ(user.Log(Kind::Closed), std::vector<std::string>{"32755:0"});
}

} // namespace
