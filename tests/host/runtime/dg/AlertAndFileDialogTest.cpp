// Alerts, file types and the save and folder dialogs, through the test user.
#include "DialogTestSupport.hpp"
#include "dg/DocumentsFolder.hpp"

#include "FTM.hpp"
#include "ScratchFolder.hpp"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace dgtest;
using orva::screen::AlertView;
using orva::screen::FolderDialogView;
using orva::screen::ReplaceView;
using orva::screen::SaveChoice;
using orva::screen::SaveDialogView;

// Gives a location as text that tests can compare. One that ToPath refuses, such as the selection
// of a cancelled dialog, becomes "<empty>", so a table row can state "no file" as plainly as a
// path.
std::string PathOf(const IO::Location& location) {
    GS::UniString path;
    return location.ToPath(&path) == NoError ? path.ToUTF8() : "<empty>";
}

IO::Location Loc(const char* path) {
    return IO::Location(U(path));
}

using Alerts = DialogFixture;

// Each row sets the user's answer, raises one alert and checks both DGAlert's result and the view
// the user got. A button counts by its position, not by its rank among the filled ones: with only
// "Two" given, answering 2 returns 2 and the first label stays empty. Answering 2 when only "Yes"
// exists returns 0.
TEST_F(Alerts, ShowTheirTextsAndButtonsAndReturnThePressedOne) {
    struct Case {
        const char* b1;
        const char* b2;
        const char* b3;
        short pressed; // what the user answers
        short result;
        std::vector<std::string> labels; // as the user sees them
    } cases[] = {
        {"Yes", "No", "Later", 3, 3, {"Yes", "No", "Later"}},
        {"Only", "", "", 1, 1, {"Only", "", ""}},
        {"", "", "", 1, 1, {"OK", "", ""}}, // the host's own button
        {"", "Two", "", 2, 2, {"", "Two", ""}},
        {"Yes", "", "", 2, 0, {"Yes", "", ""}}, // a button the alert lacks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.b1) + "/" + c.b2 + "/" + c.b3);
        // Set before DGAlert, which asks this handler for its answer before it returns; the
        // handler refers to the row, so it must be replaced in each round.
        user.OnAlert([&](const AlertView&) { return c.pressed; });
        EXPECT_EQ(c.result,
                  DGAlert(-1, U("Title"), U("Large «text»"), U("small"), U(c.b1), U(c.b2), U(c.b3)));
        const AlertView& seen = user.Alerts().back();
        EXPECT_EQ(-1, seen.kind);
        EXPECT_EQ("Title", seen.title.ToUTF8());
        EXPECT_EQ("Large «text»", seen.largeText.ToUTF8());
        EXPECT_EQ("small", seen.smallText.ToUTF8());
        std::vector<std::string> labels;
        for (const auto& b : seen.buttons)
            labels.push_back(b.ToUTF8());
        // All three places are compared, empty ones too, so a label that slipped into another
        // position would fail here.
        EXPECT_EQ(c.labels, labels);
    }
}

// The loop mode and the shown windows are checked inside the alert's handler, because modal mode
// holds only while the alert is up. Once DGAlert has returned, the loop must be back in the
// default mode.
TEST_F(Alerts, AreModalWindowsForTheRunLoopAndShowWindowsFirst) {
    Recorder recorder;
    const short id = DGModelessInit(kModule, 20, kModule, RecordingCallBack, Data(recorder));
    DGShowModelessDialog(id, 0);
    user.OnAlert([&](const AlertView&) {
        EXPECT_EQ(Platform::RunLoop::kModalMode, orva::screen::Screen::Get().LoopMode());
        // The window shown just before is on the screen when the alert comes.
        EXPECT_EQ(std::vector<std::string>{"20"}, user.Log(orva::screen::TestUser::Event::Kind::Shown));
        return short(1);
    });
    // No button has a text here, so the host's own OK takes the first place and the answer 1 is
    // valid.
    EXPECT_EQ(1, DGAlert(-1, U(""), U("hello"), U("")));
    EXPECT_EQ(Platform::RunLoop::kDefaultMode, orva::screen::Screen::Get().LoopMode());
    DGModelessClose(id);
}

using FileTypes = DialogFixture;

// The id is kept outside the inner block on purpose: the same number must be accepted as a filter
// while the manager lives and refused after its destructor has run.
TEST_F(FileTypes, TypesLiveWithTheirManagerAndDecodeTheDefaultEncoding) {
    FTM::TypeID id = 0;
    {
        FTM::FileTypeManager manager("Module");
        // 0xE9 is é in the application's default 8-bit encoding.
        const FTM::FileType type("Fichiers texte (\xE9t\xE9)", "TXT", FTM::FourCC("GSAC"),
                                 FTM::FourCC("TEXT"), 145, nullptr, nullptr, true);
        EXPECT_EQ("Fichiers texte (été)", type.GetDescription().ToUTF8());
        EXPECT_EQ(0x54455854u, type.GetTypeCode()); // "TEXT", first letter highest
        EXPECT_EQ(FTM::FourCC("GSAC"), type.GetCreator());
        id = manager.AddType(type, FTM::RootGroup);
        EXPECT_NE(0u, id);
        // A refused type gets the id 0, which is why the accepted one just above must differ from
        // 0.
        EXPECT_EQ(0u, manager.AddType(type, 12345)); // no such group
        DG::FileDialog dialog(DG::FileDialog::Save);
        // Shows that the id works at this point, so that the refusal after the block can come only
        // from the manager's end.
        EXPECT_TRUE(dialog.AddFilter(id, 0));
    }
    DG::FileDialog dialog(DG::FileDialog::Save);
    EXPECT_FALSE(dialog.AddFilter(id, 0)); // its manager is gone
}

using SaveDialogs = DialogFixture;

// Every row runs one dialog through the same path: filters, setUp, the user's answer, Invoke, then
// what the user was shown and what the dialog reports. SelectFile with a full path splits it, so
// "/home/a b/x.csv" offers the folder "/home/a b" and the name "x.csv"; a bare name leaves the
// folder as it was. Without a title the dialog says "Save".
TEST_F(SaveDialogs, OfferFiltersFolderAndNameAndReturnTheChoice) {
    FTM::FileTypeManager manager("Module");
    const FTM::TypeID text = manager.AddType(
        FTM::FileType("Text Files (*.txt)", "TXT", FTM::FourCC("GSAC"), FTM::FourCC("TEXT"), 145));
    const FTM::TypeID csv =
        manager.AddType(FTM::FileType("CSV", "csv;tsv", FTM::FourCC("GSAC"), FTM::FourCC("CSV "), 145));
    // The fields from title to offered are what the user must see; those from confirmed on are
    // what the dialog must report afterwards. Filters count from 0, so the answer 7 with two
    // filters ends as 0.
    struct Case {
        const char* name;
        std::function<void(DG::FileDialog&)> setUp;
        std::optional<SaveChoice> answer;
        const char* title;
        const char* folder; // "<documents>": none given, so the host's documents folder
        const char* offered;
        bool confirmed;
        const char* file;
        std::size_t filter;
    } cases[] = {
        {"folder then bare name",
         [](DG::FileDialog& d) {
             d.SetTitle(U("Save the report"));
             d.SetFolder(Loc("/tmp/reports"));
             d.SelectFile(Loc("Report.txt"), true);
         },
         SaveChoice{Loc("/tmp/reports/Mine.TXT"), 0}, "Save the report", "/tmp/reports", "Report.txt", true,
         "/tmp/reports/Mine.TXT", 0},
        {"a path sets the folder too", [](DG::FileDialog& d) { d.SelectFile(Loc("/home/a b/x.csv"), true); },
         SaveChoice{Loc("/home/a b/y.csv"), 1}, "Save", "/home/a b", "x.csv", true, "/home/a b/y.csv", 1},
        {"nothing offered", [](DG::FileDialog&) {}, SaveChoice{Loc("/z"), 7}, "Save", "<documents>", "", true,
         "/z", 0},
        {"cancelled", [](DG::FileDialog& d) { d.SelectFile(Loc("r.txt")); }, std::nullopt, "Save",
         "<documents>", "r.txt", false, "<empty>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DG::FileDialog dialog(DG::FileDialog::Save);
        // The order matters: the text type becomes filter 0 and csv filter 1, and both the rows'
        // answers and the checks on seen.filters rely on it.
        ASSERT_TRUE(dialog.AddFilter(text, 0));
        ASSERT_TRUE(dialog.AddFilter(csv, 0));
        c.setUp(dialog);
        user.OnSave([&](const SaveDialogView&) { return c.answer; });
        EXPECT_EQ(c.confirmed, dialog.Invoke());
        const SaveDialogView& seen = user.SaveDialogs().back();
        EXPECT_EQ(c.title, seen.title.ToUTF8());
        // The marker is replaced by asking the host for its documents folder now, so the table
        // need not name a path that differs between machines.
        EXPECT_EQ(std::string(c.folder) == "<documents>" ? PathOf(orva::dg::DocumentsFolder()) : c.folder,
                  PathOf(seen.folder));
        EXPECT_EQ(c.offered, seen.name.ToUTF8());
        ASSERT_EQ(2u, seen.filters.size());
        EXPECT_EQ("Text Files (*.txt)", seen.filters[0].description.ToUTF8());
        EXPECT_EQ("csv;tsv", seen.filters[1].extensions.ToUTF8());
        EXPECT_EQ(c.file, PathOf(dialog.GetSelectedFile(0)));
        EXPECT_EQ(c.filter, dialog.GetSelectedFilter()); // an index past the filters counts as the first
        // At most one file is selected, so index 1 is past the end even after a confirmed save,
        // and the next check expects an empty location for it.
        EXPECT_EQ(c.confirmed ? 1u : 0u, dialog.GetSelectedFileCount());
        EXPECT_EQ("<empty>", PathOf(dialog.GetSelectedFile(1)));
    }
}

// AddExtension appends the filter's first extension unless the name already ends in one of them,
// whatever its case. With "csv;tsv", "/t/data" gains ".csv" and "/t/data.TSV" stays, while
// "/t/data.txt" becomes "/t/data.txt.csv" because txt is not in the list.
TEST_F(SaveDialogs, TheNameComesBackAsTypedUnlessAskedToAddTheExtension) {
    FTM::FileTypeManager manager("Module");
    const FTM::TypeID csv =
        manager.AddType(FTM::FileType("CSV", "csv;tsv", FTM::FourCC("GSAC"), FTM::FourCC("CSV "), 145));
    struct Case {
        short option;
        const char* typed;
        const char* result;
    } cases[] = {
        {DG::FileDialog::NameAsTyped, "/t/data", "/t/data"},
        {DG::FileDialog::AddExtension, "/t/data", "/t/data.csv"},
        {DG::FileDialog::AddExtension, "/t/data.TSV", "/t/data.TSV"},
        {DG::FileDialog::AddExtension, "/t/data.txt", "/t/data.txt.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DG::FileDialog dialog(DG::FileDialog::Save);
        dialog.AddFilter(csv, c.option);
        user.OnSave([&](const SaveDialogView&) { return SaveChoice{Loc(c.typed), 0}; });
        ASSERT_TRUE(dialog.Invoke());
        EXPECT_EQ(c.result, PathOf(dialog.GetSelectedFile(0)));
    }
}

// As desktop save dialogs do: a file that is there is replaced only when the
// user says so; otherwise the dialog comes back on the name chosen.
TEST_F(SaveDialogs, AFileThatIsThereIsReplacedOnlyWhenTheUserSaysSo) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Write("important.txt", "keep me"));
    ASSERT_TRUE(folder.MakeFolder("reports"));
    // The link's target does not exist, so a check that follows links would report nothing there.
    // The row for link.txt expects the question all the same.
    ASSERT_EQ(0, ::symlink((folder / "nowhere").c_str(), (folder / "link.txt").c_str()));
    FTM::FileTypeManager manager("Module");
    const FTM::TypeID text =
        manager.AddType(FTM::FileType("Text", "txt", FTM::FourCC("GSAC"), FTM::FourCC("TEXT"), 145));
    // A row is a script for one Invoke: chosen feeds the save dialog and replace the question,
    // each in order, and asked lists the names the question must have shown. An empty replace
    // means that the question must not come at all.
    struct Case {
        const char* name;
        short option;
        std::vector<std::string> chosen; // the save dialog's answers, then cancelled
        std::vector<bool> replace;       // the answers to the question
        std::vector<std::string> asked;  // the files the question named
        const char* result;              // nullptr: cancelled
    } cases[] = {
        {"a new name", DG::FileDialog::NameAsTyped, {"new.txt"}, {}, {}, "new.txt"},
        {"replaced",
         DG::FileDialog::NameAsTyped,
         {"important.txt"},
         {true},
         {"important.txt"},
         "important.txt"},
        {"kept, then another",
         DG::FileDialog::NameAsTyped,
         {"important.txt", "other.txt"},
         {false},
         {"important.txt"},
         "other.txt"},
        {"kept, then cancelled",
         DG::FileDialog::NameAsTyped,
         {"important.txt"},
         {false},
         {"important.txt"},
         nullptr},
        // The name as it is saved, with the extension the dialog adds.
        {"there once the extension is added",
         DG::FileDialog::AddExtension,
         {"important"},
         {true},
         {"important.txt"},
         "important.txt"},
        {"a link that leads nowhere is there",
         DG::FileDialog::NameAsTyped,
         {"link.txt"},
         {true},
         {"link.txt"},
         "link.txt"},
        // A folder is no file to replace; the writer cannot open it and says so.
        {"a folder", DG::FileDialog::NameAsTyped, {"reports"}, {}, {}, "reports"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DG::FileDialog dialog(DG::FileDialog::Save);
        ASSERT_TRUE(dialog.AddFilter(text, c.option));
        dialog.SetTitle(U("Save the report"));
        dialog.SetFolder(Loc(folder.Path().c_str()));
        // The user keeps the dialogs of earlier rows as well, so this row's share is found by
        // subtracting the count from before.
        const std::size_t savesBefore = user.SaveDialogs().size();
        std::size_t answered = 0;
        // The return type is written out because the two returns differ in type. Running past the
        // script cancels: in "kept, then cancelled" the first call chooses important.txt, the
        // replacement is declined, and the second call finds no answer left.
        user.OnSave([&](const SaveDialogView&) -> std::optional<SaveChoice> {
            if (answered >= c.chosen.size())
                return std::nullopt;
            return SaveChoice{Loc((folder / c.chosen[answered++]).c_str()), 0};
        });
        std::vector<std::string> asked;
        user.OnReplace([&](const ReplaceView& question) {
            EXPECT_EQ("Save the report", question.title.ToUTF8());
            // Cuts off the folder and the slash after it: with the folder "/tmp/s", 6 characters
            // long, the name in "/tmp/s/new.txt" starts at 7.
            asked.push_back(PathOf(question.file).substr(folder.Path().size() + 1));
            // The name was pushed first, so size() - 1 is this question's index. A question the
            // row does not expect makes at() throw instead of getting a made-up answer.
            return c.replace.at(asked.size() - 1);
        });
        EXPECT_EQ(c.result != nullptr, dialog.Invoke());
        EXPECT_EQ(c.asked, asked);
        EXPECT_EQ(c.result != nullptr ? folder / c.result : "<empty>", PathOf(dialog.GetSelectedFile(0)));
        // Each answer that kept the file brought the dialog back, on that name.
        const std::size_t kept =
            static_cast<std::size_t>(std::count(c.replace.begin(), c.replace.end(), false));
        // One dialog opens in any case, and each declined replacement opens one more: "kept, then
        // another" has one false, so 1 + 1 = 2.
        ASSERT_EQ(1 + kept, user.SaveDialogs().size() - savesBefore);
        if (kept > 0) {
            // Both rows that decline a replacement chose important.txt, hence the fixed name
            // below; a new row that declines another file would need its own.
            EXPECT_EQ(folder.Path(), PathOf(user.SaveDialogs().back().folder));
            EXPECT_EQ("important.txt", user.SaveDialogs().back().name.ToUTF8());
        }
    }
    EXPECT_EQ("keep me", folder.Read("important.txt")); // the dialog itself writes nothing
    EXPECT_TRUE(user.Problems().empty());
}

// The handler would confirm if it were called, so a false Invoke together with an empty list of
// dialogs proves that nobody was asked.
TEST_F(SaveDialogs, CannotBeShownWithoutAUserOrOfAnotherKind) {
    DG::FileDialog other(static_cast<DG::FileDialog::Type>(1));
    user.OnSave([](const SaveDialogView&) { return SaveChoice{Loc("/x"), 0}; });
    EXPECT_FALSE(other.Invoke());
    EXPECT_TRUE(user.SaveDialogs().empty());
    // The test user is only detached from the screen, not destroyed, so its record can still be
    // read below.
    orva::screen::Screen::Get().SetUser(nullptr);
    DG::FileDialog save(DG::FileDialog::Save);
    EXPECT_FALSE(save.Invoke());
    EXPECT_TRUE(user.SaveDialogs().empty());
}

using FolderDialogs = DialogFixture;

// The start folder is an offer, not a result: on cancel GetFolder is empty and does not fall back
// to "/start". An empty title is replaced by "Choose a folder".
TEST_F(FolderDialogs, OfferTheStartAndReturnTheChoice) {
    struct Case {
        const char* title;
        std::optional<IO::Location> answer;
        const char* shownTitle;
        bool confirmed;
        const char* folder;
    } cases[] = {
        {"Where is the library?", Loc("/opt/OVK_Library"), "Where is the library?", true, "/opt/OVK_Library"},
        {"", Loc("/srv"), "Choose a folder", true, "/srv"},
        {"Pick", std::nullopt, "Pick", false, "<empty>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        DG::FolderDialog dialog;
        dialog.SetTitle(U(c.title));
        dialog.SetFolder(Loc("/start"));
        user.OnFolder([&](const FolderDialogView&) { return c.answer; });
        EXPECT_EQ(c.confirmed, dialog.Invoke());
        EXPECT_EQ(c.shownTitle, user.FolderDialogs().back().title.ToUTF8());
        EXPECT_EQ("/start", PathOf(user.FolderDialogs().back().folder));
        EXPECT_EQ(c.folder, PathOf(dialog.GetFolder()));
    }
}

} // namespace
