// The world of the update check's tests, all of it real but the host: a
// settings folder of the test's own, the local HTTP server the update
// service is pointed at, the dialog manager with the result window's dialog
// resource, the test user at the screen (who notes the pages asked for and
// answers alerts), and the run loop and the wall clock on manual clocks.
#pragma once

#include "BW_AddonSettings.hpp"
#include "BW_AddonUpdate_Check.hpp"
#include "BW_Resource.hpp"
#include "ScopedUpdateServer.hpp"
#include "SettingsFolder.hpp"
#include "TestHost.hpp"
#include "TestHttpServer.hpp"
#include "UpdateResultDialog.hpp"

#include "dg/DialogManager.hpp"
#include "dg/DialogResourceReader.hpp"
#include "platform/loop/Clock.hpp"
#include "platform/loop/RunLoop.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace updatetest {

using OrvaTest::kResultDialog;
using OrvaTest::TestHttpServer;

// 2020-09-13 12:26:40 UTC.
const long kNow = 1600000000;
const long kDay = 86400;

const char kInstalled[] = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018";
const char kVersionsPath[] = "/update_plugins/versions16.txt";
const char kWebSite[] = "https://www.orvasuite.example/";

// The same release as installed, and a later one.
const char kNothingNew[] = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\n";
const char kNewRelease[] = "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n";

// The common table's texts the update service shows, in international
// English; other languages fall back to them.
struct CommonText {
    Int32 entry;
    const char16_t* text;
};
inline const CommonText kCommonTexts[] = {
    {5, u"Cancel"},
    {33, u"The check failed."},
    {34, u"Update available."},
    {35, u"Up to date."},
    {37, u"Web site"},
    {64, u"OK"},
    {79, u"Download"},
    {80, u"ADDONNAME is current (ADDONNAME)."},
    {81, u"ADDONNAME has a new version."},
    {82, u"Library ADDONLIBNAME: see the download page."},
    {84, u"Download library"},
    {90, u"A check is already running."},
};

class UpdateCheckWorld : public testing::Test {
protected:
    void SetUp() override {
        for (const CommonText& t : kCommonTexts)
            host.SetString(BW_ResID_CommonStrings + BW_Language_International, t.entry, t.text);
        orva::dg::DialogResourceTable dialogs;
        orva::dg::ResourceError error;
        ASSERT_TRUE(orva::dg::ParseDialogResources(kResultDialog, dialogs, error)) << error.line;
        Manager().Resources().Set(TestHost::kResModule, dialogs, {});
        orva::screen::Screen::Get().SetUser(&user);
        user.OnAlert([this](const orva::screen::AlertView& alert) {
            alertWhileWindowOpen.push_back(WindowOpen());
            return alert.HasButton(1) ? short(1) : short(0);
        });
        user.OnOpen([this](const orva::screen::OpenRequest&) {
            openWhileWindowOpen.push_back(WindowOpen());
            return true;
        });
        loop.SetClock(&loopClock);
        Platform::SetWallClock(&wallClock);
        Store("");
    }

    void TearDown() override {
        // Whatever is still running ends (a stalled download at its time-out),
        // and no window outlives the test.
        loopClock.Advance(3600.0);
        Settle();
        if (const short id = WindowId())
            DGModelessClose(id);
        EXPECT_EQ(Platform::RunLoop::RunResult::Finished, loop.RunOnce(0.0));
        orva::screen::Screen::Get().SetUser(nullptr);
        Manager().Resources().Forget(TestHost::kResModule);
        Platform::SetWallClock(nullptr);
        loop.SetClock(nullptr);
    }

    static orva::dg::DialogManager& Manager() { return orva::dg::DialogManager::Get(); }

    // The add-on's own settings file holds plain ("" for none), the suite's
    // suiteWide; the kit reads both afresh.
    void Store(const std::string& plain, const std::string& suiteWide = "") {
        settings = std::make_unique<SettingsFolder>(plain);
        if (!suiteWide.empty()) {
            ASSERT_TRUE(settings->WriteSuiteWide(suiteWide));
        }
        settings->UseHere();
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
        BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
    }

    void Publish(const std::string& versions) {
        server.Serve(kVersionsPath, TestHttpServer::Body(200, versions));
    }

    bool Check(bool calledByUser, const char* installed = kInstalled, const char* library = "OrvaSuite") {
        return BW_AddonUpdate_CheckForUpdate(calledByUser, BW_String(installed), BW_String(library));
    }

    // Turns the run loop until nothing is left on it: the download has ended
    // and been evaluated. Then tells the user what changed on the screen.
    void Settle() {
        loop.RunUntil([] { return false; }, 20.0);
        Manager().Flush(true);
    }

    // The identifier of the latest result window the host was told about
    // (also after the test cleared the host's record), 0 when there was none.
    short WindowId() const {
        const std::vector<std::string> registered = host.Calls("RegisterModelessWindow");
        if (!registered.empty())
            latestWindow =
                static_cast<short>(std::stoi(registered.back().substr(registered.back().find(' ') + 1)));
        return latestWindow;
    }
    // The latest result window while it is open (shown or not), or null.
    const orva::dg::Dialog* Window() const { return Manager().Find(WindowId()); }
    bool WindowOpen() const { return Window() != nullptr; }
    bool WindowShown() const { return Window() != nullptr && Window()->IsShown(); }

    std::size_t Downloads() const { return server.RequestLines().size(); }
    // The stored time of the last check, "<none>" when there is none.
    std::string LastCheck() const {
        const std::string own = settings->Own();
        const std::string key = "$LastUpdateCheck_220: ";
        const std::size_t at = own.find(key);
        if (at == std::string::npos)
            return "<none>";
        return own.substr(at + key.size(), own.find('\n', at) - at - key.size());
    }
    bool DownloadLeftBehind() const { return settings->HoldsDownload(); }
    // The text of a result window's item, "<none>" without the window.
    std::string ItemText(short item) const {
        const orva::dg::Dialog* window = Window();
        const orva::dg::DialogItem* found = window != nullptr ? window->FindItem(item) : nullptr;
        return found != nullptr ? found->text.ToUTF8() : "<none>";
    }
    std::vector<std::string> AlertTexts() const {
        return user.Log(orva::screen::TestUser::Event::Kind::Alert);
    }

    TestHost host;
    TestHttpServer server;
    ScopedUpdateServer pointedAtServer{server.Url(""), kWebSite};
    std::unique_ptr<SettingsFolder> settings;
    orva::screen::TestUser user;
    Platform::RunLoop& loop = Platform::RunLoop::Main();
    Platform::ManualClock loopClock{1000.0};
    Platform::ManualClock wallClock{static_cast<double>(kNow)};
    // For each alert and each page asked for: whether the result window was
    // still open at that moment.
    std::vector<bool> alertWhileWindowOpen;
    std::vector<bool> openWhileWindowOpen;
    mutable short latestWindow = 0;
};

} // namespace updatetest
