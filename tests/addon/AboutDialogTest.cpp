// The About window in-process: the add-on's own texts (the real string
// files, served by the test host) in a dialog of the test's own geometry, so
// that everything the window shows is what the add-on set; clicks come from
// the test user, which also records the requests to open the documents.
#include "CDlgAbout.hpp"
#include "ScopedLanguage.hpp"
#include "ScratchFolder.hpp"
#include "TestHost.hpp"
#include "dg/Dialog.hpp"
#include "dg/DialogManager.hpp"
#include "dg/DialogResourceReader.hpp"
#include "resources/ResourceReader.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using orva::screen::Action;
using orva::screen::AlertView;
using orva::screen::OpenRequest;

// Dialog 32500 with other texts and another size than the add-on gives it.
const char kDialog[] = R"(
dialog 32500 400 300
title "resource title"
item 1 button 10 250 80 24
  text "resource one"
item 2 button 100 250 80 24
  text "resource two"
item 3 text 10 10 100 100
  text "picture"
item 4 text 120 10 270 200
item 5 separator 10 240 380 2
item 6 button 200 250 90 24
item 7 button 300 250 90 24
)";

const char kFirst[] = "01 - Libreria OrvaSuite.pdf";
const char kSecond[] = "02 - Libreria OrvaSuite.pdf";

// The dialog manager and the screen are singletons that outlive a test, so SetUp lends them this
// fixture's dialog table and user, and TearDown takes both back.
class AboutDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(orva::LoadStringResources(ORVA_RESOURCES_DIR, strings, error)) << error;
        // Each string list goes to the host under its own number, so the add-on finds the same
        // entries there that Own and Common read from strings. The length is passed along, so the
        // copy does not depend on a terminator.
        for (short list : strings.ListNumbers())
            for (const auto& [entry, text] : *strings.FindList(list))
                host.SetString(
                    list, entry,
                    std::u16string(reinterpret_cast<const char16_t*>(text.ToUStr()), text.GetLength()));
        orva::dg::DialogResourceTable dialogs;
        orva::dg::ResourceError resourceError;
        ASSERT_TRUE(orva::dg::ParseDialogResources(kDialog, dialogs, resourceError));
        orva::dg::DialogManager::Get().Resources().Set(TestHost::kResModule, dialogs, {});
        // An empty folder is enough for the bundle: the add-on needs its location, because the
        // documents are looked for beside it. None is put there, so in a test that adds nothing a
        // document button leads to the alert.
        ASSERT_TRUE(folder.MakeFolder("OrvaSuiteLibrary.bundle"));
        host.SetOwnLocation(
            IO::Location(GS::UniString((folder / "OrvaSuiteLibrary.bundle").c_str(), GS::CC_UTF8)));
        orva::screen::Screen::Get().SetUser(&user);
        // Answers an alert with its first button, so an alert raised during a click does not stop
        // the steps that follow.
        user.OnAlert([](const AlertView&) { return short(1); });
    }
    void TearDown() override {
        // The screen holds a pointer to the fixture's member, which must be withdrawn before that
        // member is destroyed.
        orva::screen::Screen::Get().SetUser(nullptr);
        orva::dg::DialogManager::Get().Resources().Forget(TestHost::kResModule);
    }

    // The list number is the base plus the language number. The result of Find is dereferenced at
    // once, so the entry must exist in the loaded lists.
    std::string Own(short language, int entry) const {
        return strings.Find(static_cast<short>(BW_ResID_OwnStrings + language), entry)->ToUTF8();
    }
    std::string Common(short language, int entry) const {
        return strings.Find(static_cast<short>(BW_ResID_CommonStrings + language), entry)->ToUTF8();
    }

    // The window's requests for input are met by these steps in turn; each
    // may look at the window before saying what to do.
    void Steps(std::vector<std::function<Action(const orva::dg::Dialog&)>> steps) {
        // The position is shared through a pointer because the handler is a const lambda that may
        // be copied; copies then go on counting together. With Steps({Click(7), Click(1)}) the
        // first request gets the click on 7, the second the click on 1, and a third would get
        // GiveUp, so a window that stays open unexpectedly ends instead of waiting for ever.
        auto next = std::make_shared<std::size_t>(0);
        user.OnWindow(32500, [steps = std::move(steps), next](const orva::dg::Dialog& window) {
            return *next < steps.size() ? steps[(*next)++](window) : Action::GiveUp();
        });
    }
    static std::function<Action(const orva::dg::Dialog&)> Click(short item) {
        return [item](const orva::dg::Dialog& window) { return Action::Click(window.Id(), item); };
    }

    orva::StringResources strings;
    TestHost host;
    ScratchFolder folder;
    orva::screen::TestUser user;
};

// The checks on the window sit inside the step, because the window exists only while ShowDialog
// runs. Afterwards just the result and the reset dialogID can be looked at.
TEST_F(AboutDialogTest, ShowsTheAddonsTextsAndOneButtonAndClosesWithOK) {
    for (short language : {short(0), short(1), short(5), short(6)}) {
        SCOPED_TRACE("language " + std::to_string(language));
        ScopedLanguage current(language);
        CDlgAbout dialog;
        // Stays 0 unless the step runs, so the check after ShowDialog shows that the expectations
        // inside the step were really reached.
        short seenID = 0;
        Steps({[&](const orva::dg::Dialog& window) {
            seenID = dialog.dialogID;
            EXPECT_EQ(seenID, window.Id());
            EXPECT_EQ(window.Title().ToUTF8(), Own(language, 4));
            // The resource above says 400 by 300 and another title, so these values can only have
            // been set by the add-on.
            EXPECT_EQ(window.Width(), 960);
            EXPECT_EQ(window.Height(), 510);
            EXPECT_EQ(window.Focus(), DG_NO_ITEM);
            std::string text;
            // Item 4 shows entries 5 to 12 as one text, joined in order with nothing put between
            // them.
            for (int entry = 5; entry <= 12; ++entry)
                text += Own(language, entry);
            // Item 3 keeps the resource's text, which shows that the add-on leaves it alone. Item
            // 2 is given a text although it is hidden. Item 5, the separator, has none to compare.
            const struct {
                short item;
                std::string text;
                bool visible;
            } items[] = {
                {1, Common(language, 64), true},
                {2, Common(language, 5), false},
                {3, "picture", true},
                {4, text, true},
                {6, Own(language, 13), true},
                {7, Own(language, 14), true},
            };
            for (const auto& item : items) {
                SCOPED_TRACE("item " + std::to_string(item.item));
                EXPECT_EQ(window.FindItem(item.item)->text.ToUTF8(), item.text);
                EXPECT_EQ(window.FindItem(item.item)->visible, item.visible);
            }
            return Action::Click(window.Id(), 1);
        }});
        EXPECT_TRUE(dialog.ShowDialog());
        EXPECT_NE(seenID, 0);
        EXPECT_EQ(dialog.dialogID, 0);
    }
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(AboutDialogTest, ClosedOtherwiseThanWithOKTheWindowAnswersFalse) {
    CDlgAbout dialog;
    // The hidden second button cannot be clicked; giving up closes the window.
    Steps({Click(2)});
    EXPECT_FALSE(dialog.ShowDialog());
    // The log entry is the window's number and the item it closed with; 0 stands here where a
    // click on OK would give 1.
    EXPECT_EQ(user.Log(orva::screen::TestUser::Event::Kind::Closed), std::vector<std::string>{"32500:0"});
    EXPECT_EQ(dialog.dialogID, 0);
}

TEST_F(AboutDialogTest, TheDocumentButtonsOpenTheDocumentsBesideTheAddon) {
    // A case says what lies beside the bundle and what the clicks on 6 and 7 must lead to. A
    // document that cannot be opened costs one alert, so opened and alerts add up to two in each
    // row.
    struct Case {
        const char* name;
        std::vector<const char*> present;
        const char* folderInstead; // a folder of that name where a document should be
        bool ownLocationKnown;
        std::vector<std::string> opened; // document names, in order
        int alerts;
    } cases[] = {
        {"both present", {kFirst, kSecond}, nullptr, true, {kFirst, kSecond}, 0},
        {"the second missing", {kFirst}, nullptr, true, {kFirst}, 1},
        {"neither", {}, nullptr, true, {}, 2},
        {"a folder where a document should be", {kSecond}, kFirst, true, {kSecond}, 1},
        {"the host cannot say where the add-on lies", {kFirst, kSecond}, nullptr, false, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that documents written for an earlier one cannot be found
        // again.
        ScratchFolder here;
        ASSERT_TRUE(here.MakeFolder("OrvaSuiteLibrary.bundle"));
        for (const char* document : c.present)
            ASSERT_TRUE(here.Write(document, "%PDF"));
        if (c.folderInstead != nullptr) {
            ASSERT_TRUE(here.MakeFolder(c.folderInstead));
        }
        host.SetOwnLocation(
            IO::Location(GS::UniString((here / "OrvaSuiteLibrary.bundle").c_str(), GS::CC_UTF8)));
        // NoError is set explicitly as well, so the host's answer is fixed by the case itself. In
        // the last case both files exist, yet neither can be opened without the location.
        host.FailGetOwnLocation(c.ownLocationKnown ? GSErrCode(NoError) : GSErrCode(APIERR_GENERAL));
        // The user lives through all the cases and its records keep growing; the sizes taken here
        // mark where this case's share begins.
        const std::size_t openedBefore = user.Opened().size();
        const std::size_t alertsBefore = user.Alerts().size();
        int askedAfterClicks = 0;
        CDlgAbout dialog;
        Steps({Click(6), Click(7), [&](const orva::dg::Dialog& window) {
                   ++askedAfterClicks; // the window is still open, asking
                   return Action::Click(window.Id(), 1);
               }});
        EXPECT_TRUE(dialog.ShowDialog());
        EXPECT_EQ(askedAfterClicks, 1);

        std::vector<std::string> opened;
        for (std::size_t i = openedBefore; i < user.Opened().size(); ++i) {
            EXPECT_EQ(user.Opened()[i].kind, OpenRequest::Kind::Document);
            opened.push_back(user.Opened()[i].target);
        }
        std::vector<std::string> expected;
        // The order is that of the clicks. With a folder in place of the first document, the click
        // on 6 gives the alert and the click on 7 still opens the second, so one path is expected.
        for (const std::string& name : c.opened)
            expected.push_back(here / name);
        EXPECT_EQ(opened, expected);
        ASSERT_EQ(user.Alerts().size() - alertsBefore, static_cast<std::size_t>(c.alerts));
        for (std::size_t i = alertsBefore; i < user.Alerts().size(); ++i) {
            const AlertView& alert = user.Alerts()[i];
            EXPECT_EQ(alert.largeText.ToUTF8(),
                      "Error: the documentation file could not be opened. Check that it "
                      "lies in the folder of the add-on.");
            EXPECT_TRUE(alert.title.IsEmpty());
            EXPECT_TRUE(alert.smallText.IsEmpty());
            EXPECT_EQ(alert.buttons[0].ToUTF8(), Common(1, 64));
        }
    }
}

TEST_F(AboutDialogTest, TheAlertIsTheErrorWordThenTheMessageWithItsFirstLetterInLowerCase) {
    struct Case {
        short language;
        // A string and not a char, because the letter may take several bytes in UTF-8: "Н" has two
        // and "ド" three. "ド" has no lower case and so stays as it is.
        const char* upperFirst;
        const char* lowerFirst;
    } cases[] = {
        {0, "I", "i"}, {1, "T", "t"},   {2, "I", "i"}, {3, "D", "d"},
        {4, "N", "n"}, {5, "ド", "ド"}, {6, "Н", "н"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        ScopedLanguage current(c.language);
        const std::string message = Own(c.language, 15);
        // rfind from position 0 tests for a prefix. It must hold before the message is cut below,
        // or the wrong bytes would be dropped.
        ASSERT_EQ(message.rfind(c.upperFirst, 0), 0u) << message;
        const std::size_t before = user.Alerts().size();
        CDlgAbout dialog;
        // No document lies beside the fixture's bundle, so the click on 7 raises the alert and the
        // click on 1 then closes the window.
        Steps({Click(7), Click(1)});
        EXPECT_TRUE(dialog.ShowDialog());
        ASSERT_EQ(user.Alerts().size(), before + 1);
        // In language 1 the prefix word "Error", a colon and a space are followed by "t" and the
        // message without its "T", giving "Error: the documentation file...".
        EXPECT_EQ(user.Alerts().back().largeText.ToUTF8(),
                  Common(c.language, 10) + ": " + c.lowerFirst +
                      message.substr(std::string(c.upperFirst).size()));
        EXPECT_EQ(user.Alerts().back().buttons[0].ToUTF8(), Common(c.language, 64));
    }
}

} // namespace
