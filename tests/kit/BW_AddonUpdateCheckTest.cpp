// The update check and its schedule against the local server: when an
// automatic check downloads, what the switch does, how the downloaded file
// is judged and reported, and how failures reach the user.
#include "BW_AddonUpdate_Check.hpp"
#include "BW_AddonUpdate_Menu.hpp"
#include "BW_File.hpp"
#include "UpdateCheckWorld.hpp"

#include <gtest/gtest.h>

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

// ASCII text as UTF-16LE after its byte-order mark.
std::string Utf16LE(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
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

TEST_F(UpdateCheckTest, OnlyALaterDateOfTheSameProductIsAnUpdate) {
    enum Outcome { UpToDate, Update };
    struct Case {
        const char* name;
        std::string versions;
        const char* installed;
        Outcome outcome;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"a later date", kNewRelease, kInstalled, Update},
        {"the same release", kNothingNew, kInstalled, UpToDate},
        {"a higher version of the same date", "OrvaSuiteLibrary 22.1.0.2300 (AC220) 03/08/2018\n", kInstalled,
         UpToDate},
        {"an earlier date", "OrvaSuiteLibrary 22.0.3.2100 (AC220) 01/06/2018\n", kInstalled, UpToDate},
        {"another host mark", "OrvaSuiteLibrary 22.0.5.2300 (AC230) 15/10/2018\n", kInstalled, UpToDate},
        {"the next release of the host", "OrvaSuiteLibrary 23.0.0.100 (AC220) 15/10/2018\n", kInstalled,
         UpToDate},
        {"another add-on", "OrvaSuiteTools 22.0.5.2300 (AC220) 15/10/2018\n", kInstalled, UpToDate},
        {"the education edition", "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018 Edu\n", kInstalled,
         UpToDate},
        {"the education edition, installed", "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018 ita Edu\n",
         "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 Edu", Update},
        {"the full edition, for an education one", kNewRelease,
         "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 Edu", UpToDate},
        {"among comments, a library, a message and text",
         "* versions\nMESSAGE 01/10/2018\n# Autumn\nOrvaSuite 20/10/2018\n# new parts\n" +
             std::string(kNewRelease) + "# faster\nnonsense line\n",
         kInstalled, Update},
        {"a later line cannot take it back", std::string(kNewRelease) + kNothingNew, kInstalled, Update},
        {"an empty file", "", kInstalled, UpToDate},
        {"lines ending in CR LF", "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\r\n", kInstalled, Update},
        {"UTF-8 with its mark", bom + kNewRelease, kInstalled, Update},
        {"UTF-16 with its mark", Utf16LE(kNewRelease), kInstalled, Update},
    };
    for (const Case& c : cases) {
        for (const bool calledByUser : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (calledByUser ? ", manual" : ", automatic"));
            Store("");
            Publish(c.versions);
            const std::size_t shownBefore = user.Log(Kind::Shown).size();

            // No library is named, so that item 4 tells the result.
            EXPECT_TRUE(Check(calledByUser, c.installed, ""));
            Settle();
            EXPECT_FALSE(DownloadLeftBehind());
            EXPECT_TRUE(AlertTexts().empty());
            // Nothing new is shown only to someone who asked.
            const bool shown = c.outcome == Update || calledByUser;
            EXPECT_EQ(WindowShown(), shown);
            EXPECT_EQ(user.Log(Kind::Shown).size() - shownBefore, shown ? 1u : 0u);
            if (shown) {
                ASSERT_NE(Window(), nullptr);
                const orva::dg::DialogItem* overall = Window()->FindItem(4);
                ASSERT_NE(overall, nullptr);
                EXPECT_EQ(overall->text.ToUTF8(), c.outcome == Update ? "Update available." : "Up to date.");
            }
            if (const short id = WindowId())
                DGModelessClose(id);
        }
    }
}

// --- failures --------------------------------------------------------------------------

TEST_F(UpdateCheckTest, EveryFailureIsTheSameAlertAndAFailedDownloadClosesTheWindowFirst) {
    const std::string unused = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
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
        {"no address a download can start from", "update.orvasuite.example", TestHttpServer::Body(200, ""),
         0.0, false},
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
            EXPECT_EQ(AlertTexts().size() - alertsBefore, 1u);
            EXPECT_EQ(AlertTexts().back(), "The check failed.");
            ASSERT_EQ(user.Alerts().size(), AlertTexts().size());
            EXPECT_EQ(user.Alerts().back().kind, -1);
            EXPECT_EQ(user.Alerts().back().title.ToUTF8(), "");
            EXPECT_EQ(user.Alerts().back().smallText.ToUTF8(), "");
            EXPECT_EQ(alertWhileWindowOpen, std::vector<bool>{false});
            EXPECT_EQ(host.Calls("RegisterModelessWindow").size(), c.started ? 1u : 0u);
            EXPECT_TRUE(host.ModelessWindows().empty());
            // A check that failed still puts the next automatic one off.
            EXPECT_EQ(LastCheck(), c.started ? std::to_string(kNow) : "<none>");
        }
    }
}

TEST_F(UpdateCheckTest, AMalformedInstalledVersionIsReportedAfterTheDownload) {
    Publish(kNewRelease);
    for (const char* installed : {"OrvaSuiteLibrary 22.0.4 (AC220) 03/08/2018", "OrvaSuiteLibrary"}) {
        SCOPED_TRACE(installed);
        alertWhileWindowOpen.clear();
        EXPECT_TRUE(Check(true, installed));
        Settle();
        EXPECT_EQ(AlertTexts().back(), "The check failed.");
        // Only a failed download closes the window; it stays hidden here.
        EXPECT_EQ(alertWhileWindowOpen, std::vector<bool>{true});
        EXPECT_FALSE(WindowShown());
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
        bool shown; // nothing new: shown only when someone asked
    };
    const Case cases[] = {
        {"automatic, then manual", false, true, true},
        {"manual, then automatic", true, false, true},
        {"automatic twice", false, false, false},
    };
    Publish(kNothingNew);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("");
        host.ClearCalls();
        const std::size_t before = Downloads();

        EXPECT_TRUE(Check(c.first));
        wallClock.Advance(10.0);
        EXPECT_TRUE(Check(c.second, kInstalled, ""));
        Settle();
        EXPECT_EQ(Downloads() - before, 1u);
        EXPECT_EQ(host.Calls("RegisterModelessWindow").size(), 1u);
        EXPECT_EQ(WindowShown(), c.shown);
        // The running check's library, not the second one's lack of one.
        if (c.shown) {
            EXPECT_TRUE(Window()->FindItem(7)->visible);
        }
        EXPECT_EQ(LastCheck(), std::to_string(kNow));
        EXPECT_TRUE(AlertTexts().empty());
        wallClock.Set(static_cast<double>(kNow));
        if (const short id = WindowId())
            DGModelessClose(id);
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
