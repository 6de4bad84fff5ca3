// The Information window in-process: the add-on's own texts (the real string
// files, served by the test host) in a dialog of the test's own geometry, so
// that everything the window shows is what the add-on set. Clicks, the save
// dialog's answers and the alerts come from the test user; reports are
// written into real scratch folders and read back byte for byte.
#include "BW_AddonSettings.hpp"
#include "BW_SettingsFormat.hpp"
#include "CDlgInfo.hpp"
#include "ChildProcess.hpp"
#include "ScopedLanguage.hpp"
#include "ScratchFolder.hpp"
#include "TestHost.hpp"
#include "dg/Dialog.hpp"
#include "dg/DialogManager.hpp"
#include "dg/DialogResourceReader.hpp"
#include "resources/ResourceReader.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"
#include "screen/TextDrawing.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using orva::screen::Action;
using orva::screen::AlertView;
using orva::screen::OpenRequest;
using orva::screen::ReplaceView;
using orva::screen::SaveChoice;
using orva::screen::SaveDialogView;

// Dialog 32501 with texts of its own in every item the add-on sets, and
// another size than the add-on gives it.
const char kDialog[] = R"(
dialog 32501 300 240
title "resource title"
item 1 button 210 200 80 24
  text "resource one"
item 2 button 120 200 80 24
  text "resource two"
item 3 text 10 10 40 40
  text "picture"
item 4 text 60 10 230 16
  text "resource suite"
item 5 text 60 30 230 16
  text "resource version"
item 6 text 60 50 230 16
  text "resource date"
item 7 text 60 70 230 16
  text "resource system"
item 8 text 60 90 230 16
  text "resource host"
item 9 text 60 110 230 16
  text "fixed"
item 11 text 60 130 230 16
  text "spare one"
item 12 text 60 150 230 16
  text "spare two"
item 13 text 60 170 230 16
  text "spare three"
item 15 button 10 200 100 24
  text "resource support"
item 16 button 10 170 100 24
  text "resource save"
)";

// The system the add-on says it runs on, for the builds this test knows.
#if defined(__linux__) && defined(__x86_64__)
const char* const kSystem = "Linux x86-64";
#elif defined(__APPLE__) && defined(__x86_64__)
const char* const kSystem = "Mactel";
#else
const char* const kSystem = nullptr;
#endif

using Step = std::function<Action(const orva::dg::Dialog&)>;

class InfoDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(orva::LoadStringResources(ORVA_RESOURCES_DIR, strings, error)) << error;
        for (short list : strings.ListNumbers())
            for (const auto& [entry, text] : *strings.FindList(list))
                host.SetString(
                    list, entry,
                    std::u16string(reinterpret_cast<const char16_t*>(text.ToUStr()), text.GetLength()));
        orva::dg::DialogResourceTable dialogs;
        orva::dg::ResourceError resourceError;
        ASSERT_TRUE(orva::dg::ParseDialogResources(kDialog, dialogs, resourceError));
        orva::dg::DialogManager::Get().Resources().Set(TestHost::kResModule, dialogs, {});
        orva::screen::Screen::Get().SetUser(&user);
        user.OnAlert([](const AlertView&) { return short(1); });
        ASSERT_TRUE(folder.IsValid());
    }
    void TearDown() override {
        orva::screen::Screen::Get().SetUser(nullptr);
        orva::dg::DialogManager::Get().Resources().Forget(TestHost::kResModule);
    }

    std::string Own(short language, int entry) const {
        return strings.Find(static_cast<short>(BW_ResID_OwnStrings + language), entry)->ToUTF8();
    }
    std::string Common(short language, int entry) const {
        return strings.Find(static_cast<short>(BW_ResID_CommonStrings + language), entry)->ToUTF8();
    }
    // The report as it must be: the five facts in the language's words, an
    // empty line, every line ended by one line feed.
    std::string Report(short language) const {
        return "OrvaSuiteLibrary\n" + Own(language, 16) + " 22.0.4.2200\n" + Own(language, 17) +
               " 03/08/2018\n" + Own(language, 18) + " " + kSystem + "\n" + "ArchiCAD 22\n" + "\n";
    }

    // The window's requests for input are met by these steps in turn.
    void Steps(std::vector<Step> steps) {
        auto next = std::make_shared<std::size_t>(0);
        user.OnWindow(32501, [steps = std::move(steps), next](const orva::dg::Dialog& window) {
            return *next < steps.size() ? steps[(*next)++](window) : Action::GiveUp();
        });
    }
    static Step Click(short item) {
        return [item](const orva::dg::Dialog& window) { return Action::Click(window.Id(), item); };
    }
    // Clicks OK, counting that the window was still open and asking.
    static Step CloseCounting(int& asked) {
        return [&asked](const orva::dg::Dialog& window) {
            ++asked;
            return Action::Click(window.Id(), 1);
        };
    }
    // Notes what item 11 says, then clicks OK.
    static Step CloseNoting(std::string& said) {
        return [&said](const orva::dg::Dialog& window) {
            said = window.FindItem(11)->text.ToUTF8();
            return Action::Click(window.Id(), 1);
        };
    }
    // The message of a save to path, in the language's words.
    std::string SavedAs(short language, const std::string& path) const {
        std::string text = Own(language, 40);
        text.replace(text.find("REPORTFILE"), 10, path);
        return text;
    }
    // The save dialog is answered with these paths in the folder in turn,
    // and cancelled once they are used up.
    void SaveAnswers(const ScratchFolder& in, std::vector<std::string> names) {
        auto next = std::make_shared<std::size_t>(0);
        const std::string base = in.Path();
        user.OnSave(
            [names = std::move(names), next, base](const SaveDialogView&) -> std::optional<SaveChoice> {
                if (*next >= names.size())
                    return std::nullopt;
                const std::string path = base + "/" + names[(*next)++];
                return SaveChoice{IO::Location(GS::UniString(path.c_str(), GS::CC_UTF8)), 0};
            });
    }
    // Each alert since `from` as "title | large text | small text".
    std::vector<std::string> AlertsSince(std::size_t from) const {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < user.Alerts().size(); ++i) {
            const AlertView& alert = user.Alerts()[i];
            texts.push_back(alert.title.ToUTF8() + " | " + alert.largeText.ToUTF8() + " | " +
                            alert.smallText.ToUTF8());
        }
        return texts;
    }
    std::string NotText(short language) const {
        return Own(language, 22) + " | " + Own(language, 23) + " | ";
    }
    std::string NotWritten(short language) const {
        return Own(language, 22) + " | " + Own(language, 24) + " | ";
    }

    orva::StringResources strings;
    TestHost host;
    ScratchFolder folder;
    orva::screen::TestUser user;
};

TEST_F(InfoDialogTest, ShowsTheFiveFactsInTheLanguageOfTheAddon) {
    if (kSystem == nullptr)
        GTEST_SKIP() << "no known system name for this build";
    struct Case {
        short language;
        short closeWith;
        bool result;
    } cases[] = {{1, 1, true}, {0, 2, false}, {5, 1, true}, {6, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        ScopedLanguage current(c.language);
        CDlgInfo dialog;
        short seenID = 0;
        Steps({[&](const orva::dg::Dialog& window) {
            seenID = dialog.dialogID;
            EXPECT_EQ(window.Title().ToUTF8(), "OrvaSuiteLibrary");
            EXPECT_EQ(window.Width(), 705);
            EXPECT_EQ(window.Height(), 503);
            EXPECT_EQ(window.Focus(), DG_NO_ITEM);
            const struct {
                short item;
                std::string text;
            } items[] = {
                {1, Common(c.language, 64)},
                {2, Common(c.language, 5)},
                {3, "picture"},
                {4, "OrvaSuiteLibrary"},
                {5, Own(c.language, 16) + " 22.0.4.2200"},
                {6, Own(c.language, 17) + " 03/08/2018"},
                {7, Own(c.language, 18) + " " + kSystem},
                // The host release comes from the mark "(AC220)": two digits.
                {8, "ArchiCAD 22"},
                {9, "fixed"},
                {11, ""},
                {12, ""},
                {13, ""},
                {15, "resource support"},
                {16, Own(c.language, 20)},
            };
            for (const auto& item : items) {
                SCOPED_TRACE("item " + std::to_string(item.item));
                EXPECT_EQ(window.FindItem(item.item)->text.ToUTF8(), item.text);
            }
            return Action::Click(window.Id(), c.closeWith);
        }});
        EXPECT_EQ(dialog.ShowDialog(), c.result);
        EXPECT_NE(seenID, 0);
        EXPECT_EQ(dialog.dialogID, 0);
    }
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(InfoDialogTest, SavesTheReportAsUtf8LinesWithLineFeeds) {
    if (kSystem == nullptr)
        GTEST_SKIP() << "no known system name for this build";
    for (short language : {short(6), short(5), short(1)}) {
        SCOPED_TRACE("language " + std::to_string(language));
        ScopedLanguage current(language);
        ScratchFolder here;
        const std::string name = "Отчёт " + std::to_string(language) + ".txt";
        SaveAnswers(here, {name});
        std::string said;
        Steps({Click(16), CloseNoting(said)});
        const std::size_t savesBefore = user.SaveDialogs().size();
        CDlgInfo dialog;
        EXPECT_TRUE(dialog.ShowDialog());
        // The window stayed open after the save, and says where the report went.
        EXPECT_EQ(said, SavedAs(language, here / name));

        const std::string bytes = here.Read(name);
        EXPECT_EQ(bytes, Report(language));
        EXPECT_EQ(bytes.find('\r'), std::string::npos);
        EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u); // no byte-order mark
        EXPECT_EQ(AlertsSince(0), std::vector<std::string>{});

        ASSERT_EQ(user.SaveDialogs().size(), savesBefore + 1);
        const SaveDialogView& seen = user.SaveDialogs().back();
        EXPECT_EQ(seen.title.ToUTF8(), Own(language, 20));
        EXPECT_EQ(seen.name.ToUTF8(), Own(language, 21));
        ASSERT_EQ(seen.filters.size(), 1u);
        EXPECT_EQ(seen.filters[0].description.ToUTF8(), "Text Files (*.txt)");
        EXPECT_EQ(seen.filters[0].extensions.ToUTF8(), "TXT");
    }
    // The labels of these languages are not ASCII: the report holds them as
    // the UTF-8 sequences of the resources.
    EXPECT_NE(Report(6).find("Версия:"), std::string::npos);
    EXPECT_NE(Report(5).find("バージョン:"), std::string::npos);
    EXPECT_EQ(SavedAs(1, "/r.txt"), "The report was saved as “/r.txt”.");
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(InfoDialogTest, OnlyANameEndingInTxtIsTakenAndOthersAreAskedForAgain) {
    if (kSystem == nullptr)
        GTEST_SKIP() << "no known system name for this build";
    struct Case {
        const char* name;
        std::vector<std::string> answers; // then the save dialog is cancelled
        std::size_t saveDialogs;
        int refusals;        // alerts that the name must end in ".txt"
        const char* written; // where the report is then, nullptr: nowhere
    } cases[] = {
        {"lower case", {"report.txt"}, 1, 0, "report.txt"},
        {"capitals", {"REPORT.TXT"}, 1, 0, "REPORT.TXT"},
        {"mixed case", {"Report.tXt"}, 1, 0, "Report.tXt"},
        {"a further extension", {"report.txt.bak"}, 2, 1, nullptr},
        {"no extension", {"report"}, 2, 1, nullptr},
        {"a dot at the end", {"report."}, 2, 1, nullptr},
        {"another extension", {"report.text"}, 2, 1, nullptr},
        {"no dot, in a folder with one", {"reports.2018/report"}, 2, 1, nullptr},
        {"a txt name in a folder with a dot", {"reports.2018/report.txt"}, 1, 0, "reports.2018/report.txt"},
        {"refused twice, then taken", {"report", "report.doc", "report.txt"}, 3, 2, "report.txt"},
        {"cancelled", {}, 1, 0, nullptr},
    };
    ScopedLanguage current(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder here;
        ASSERT_TRUE(here.MakeFolder("reports.2018"));
        SaveAnswers(here, c.answers);
        const std::size_t savesBefore = user.SaveDialogs().size();
        const std::size_t alertsBefore = user.Alerts().size();
        int asked = 0;
        Steps({Click(16), CloseCounting(asked)});
        CDlgInfo dialog;
        EXPECT_TRUE(dialog.ShowDialog());
        EXPECT_EQ(asked, 1);

        EXPECT_EQ(user.SaveDialogs().size() - savesBefore, c.saveDialogs);
        EXPECT_EQ(AlertsSince(alertsBefore), std::vector<std::string>(c.refusals, NotText(1)));
        for (const std::string& answer : c.answers)
            if (c.written == nullptr || answer != c.written) {
                EXPECT_FALSE(here.Exists(answer)) << answer;
            }
        if (c.written != nullptr) {
            EXPECT_EQ(here.Read(c.written), Report(1));
        }
    }
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(InfoDialogTest, SavingAgainLeavesOneReportInTheFile) {
    if (kSystem == nullptr)
        GTEST_SKIP() << "no known system name for this build";
    ScopedLanguage current(3);
    // A longer file was there before: nothing of it may remain.
    ASSERT_TRUE(folder.Write("report.txt", std::string(5000, 'x') + "\n"));
    SaveAnswers(folder, {"report.txt", "report.txt"});
    std::vector<std::string> questions;
    user.OnReplace([&](const ReplaceView& question) {
        GS::UniString path;
        question.file.ToPath(&path);
        questions.push_back(path.ToUTF8());
        return true;
    });
    int asked = 0;
    Steps({Click(16), Click(16), CloseCounting(asked)});
    CDlgInfo dialog;
    EXPECT_TRUE(dialog.ShowDialog());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(folder.Read("report.txt"), Report(3));
    EXPECT_EQ(AlertsSince(0), std::vector<std::string>{});
    // Each save over the file was asked for first.
    EXPECT_EQ(questions, std::vector<std::string>(2, folder / "report.txt"));
}

TEST_F(InfoDialogTest, AReportIsSavedOverAFileOnlyWhenTheUserSaysSo) {
    if (kSystem == nullptr)
        GTEST_SKIP() << "no known system name for this build";
    ScopedLanguage current(0);
    ASSERT_TRUE(folder.Write("important.txt", "keep me\n"));
    struct Case {
        const char* name;
        std::vector<std::string> answers; // the save dialog's, then it is cancelled
        std::vector<bool> replace;        // the answers to the question, in turn
        std::size_t saveDialogs;
        const char* important; // important.txt afterwards
        const char* said;      // the file item 11 names, "" none
    } cases[] = {
        {"kept, then cancelled", {"important.txt"}, {false}, 2, "keep me\n", ""},
        {"kept, then another name", {"important.txt", "other.txt"}, {false}, 2, "keep me\n", "other.txt"},
        {"replaced", {"important.txt"}, {true}, 1, nullptr, "important.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.Write("important.txt", "keep me\n"));
        ::unlink((folder / "other.txt").c_str());
        SaveAnswers(folder, c.answers);
        auto next = std::make_shared<std::size_t>(0);
        user.OnReplace([&c, next](const ReplaceView&) { return c.replace.at((*next)++); });
        const std::size_t savesBefore = user.SaveDialogs().size();
        std::string said;
        Steps({Click(16), CloseNoting(said)});
        CDlgInfo dialog;
        EXPECT_TRUE(dialog.ShowDialog());
        EXPECT_EQ(*next, c.replace.size());
        ASSERT_EQ(user.SaveDialogs().size() - savesBefore, c.saveDialogs);
        if (c.saveDialogs == 2) {
            // The dialog came back on the name that was kept, in its folder.
            const SaveDialogView& again = user.SaveDialogs().back();
            EXPECT_EQ(again.name.ToUTF8(), "important.txt");
            EXPECT_EQ(orva::screen::PathText(again.folder), folder.Path());
        }
        EXPECT_EQ(folder.Read("important.txt"), c.important != nullptr ? c.important : Report(0));
        EXPECT_EQ(said, *c.said == '\0' ? "" : SavedAs(0, folder / c.said));
    }
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(InfoDialogTest, AReportThatCannotBeWrittenIsToldAndTheWindowStaysOpen) {
    struct Case {
        const char* name;
        const char* chosen;
        // Played by a child that gives up root, so that the folder's
        // permissions hold for it.
        bool unprivileged;
    } cases[] = {
        {"a folder where the file should be", "taken.txt", true},
        {"a folder that is not there", "missing/report.txt", true},
        {"a folder that cannot be written to", "locked/report.txt", true},
        // Opens, but every write fails for want of space.
        {"a device that is full", "full.txt", false},
    };
    // The unprivileged child must be let into the scratch folder.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_TRUE(folder.MakeFolder("taken.txt"));
    ASSERT_TRUE(folder.MakeFolder("locked"));
    ASSERT_EQ(::chmod((folder / "locked").c_str(), 0555), 0);
    ASSERT_EQ(::symlink("/dev/full", (folder / "full.txt").c_str()), 0);
    ASSERT_TRUE(folder.Write("earlier.txt", ""));
    ASSERT_EQ(::chmod((folder / "earlier.txt").c_str(), 0666), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.unprivileged && ::access("/dev/full", W_OK) != 0) {
            ADD_FAILURE() << "/dev/full cannot be opened for writing here";
            continue;
        }
        const std::string outcome = ChildProcess::Run(
            [&] {
                ScopedLanguage current(6);
                // An earlier report was saved: what the window said of it goes.
                SaveAnswers(folder, {"earlier.txt", c.chosen});
                user.OnReplace([](const ReplaceView&) { return true; });
                std::string said;
                Steps({Click(16), Click(16), CloseNoting(said)});
                CDlgInfo dialog;
                const bool closedWithOK = dialog.ShowDialog();
                std::string told;
                for (const std::string& alert : AlertsSince(0))
                    told += alert + "\n";
                return std::to_string(closedWithOK) + " said \"" + said + "\"\n" + told;
            },
            c.unprivileged);
        EXPECT_EQ(outcome, "1 said \"\"\n" + NotWritten(6) + "\n");
    }
    struct stat st;
    ASSERT_EQ(::stat((folder / "taken.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_FALSE(folder.Exists("locked/report.txt"));
    EXPECT_FALSE(folder.Exists("missing"));
}

TEST_F(InfoDialogTest, TheSupportButtonAsksForTheSupportPageOfTheUpdateServer) {
    struct Case {
        const char* name;
        const char* variable; // ORVA_UPDATE_SERVER, nullptr: not set
        const char* stored;   // the suite's "UpdateServer", nullptr: none
        bool handedOver;      // whether the opener takes the request
        std::string asked;
    } cases[] = {
        {"the server of the environment", "http://127.0.0.1:8080", "http://mirror.example", true,
         "http://127.0.0.1:8080/update/update.html"},
        {"the server of the suite's settings", nullptr, "http://mirror.example/", true,
         "http://mirror.example/update/update.html"},
        {"a browser that does not open is not told", "http://127.0.0.1:9", nullptr, false,
         "http://127.0.0.1:9/update/update.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder settings;
        ::setenv("ORVA_SETTINGS_DIR", settings.Path().c_str(), 1);
        if (c.stored != nullptr) {
            std::string plain = std::string("$UpdateServer: ") + c.stored + "\n";
            BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
            ASSERT_TRUE(settings.Write("OrvaPlugins.cfg", plain));
        }
        BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
        if (c.variable != nullptr)
            ::setenv("ORVA_UPDATE_SERVER", c.variable, 1);
        else
            ::unsetenv("ORVA_UPDATE_SERVER");
        user.OnOpen([&c](const OpenRequest&) { return c.handedOver; });

        const std::size_t openedBefore = user.Opened().size();
        const std::size_t alertsBefore = user.Alerts().size();
        int asked = 0;
        Steps({Click(15), CloseCounting(asked)});
        CDlgInfo dialog;
        EXPECT_TRUE(dialog.ShowDialog());
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(user.Opened().size(), openedBefore + 1);
        EXPECT_EQ(user.Opened().back().kind, OpenRequest::Kind::Address);
        EXPECT_EQ(user.Opened().back().target, c.asked);
        EXPECT_EQ(AlertsSince(alertsBefore), std::vector<std::string>{});
        ::unsetenv("ORVA_UPDATE_SERVER");
    }
}

} // namespace
