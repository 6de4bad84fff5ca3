// The language dialog at work: the add-on's own strings, dialogs and icons
// served by the in-process host and its dialog manager, the test user at the
// screen, and the settings in a real temporary folder.
#pragma once

#include "BW_AddonSettings.hpp"
#include "BW_Dlg_Language.hpp"
#include "BW_Resource.hpp"
#include "BW_SettingsFormat.hpp"

#include "ScopedLanguage.hpp"
#include "ScratchFolder.hpp"
#include "TestHost.hpp"
#include "dg/DialogManager.hpp"
#include "resources/ResourceReader.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace langdlg {

using orva::dg::Dialog;
using orva::screen::Action;

const char kOwnFile[] = "OrvaSuiteLibrary_220.cfg";
const char kVersionLine[] = "Version: Bellwin Factory Develop (03/08/2018)";
// A time long past: a file that still carries it was not written.
const std::time_t kOldTime = 1000000000;

// What the user sees of the dialog while it waits, and the language the kit
// has meanwhile.
struct Look {
    std::string title;
    short width = 0;
    short height = 0;
    short focus = 0;
    std::string ok, cancel, note; // items 1, 2, 6
    // The list: "fields:begin-end height", then one word per row, the icon
    // number, "*" before the selected row, the row's text in quotes when it
    // has one and "@module" when the icon is not the add-on's own.
    std::string layout;
    std::string rows;
    bool anyItemShows = false; // some item's text is the caller's text
    short language = -1;
};

inline std::string Text(const Dialog& window, short item) {
    const orva::dg::DialogItem* found = window.FindItem(item);
    return found == nullptr ? "<no item>" : found->text.ToUTF8();
}

inline Look LookAt(const Dialog& window) {
    Look look;
    look.title = window.Title().ToUTF8();
    look.width = window.Width();
    look.height = window.Height();
    look.focus = window.Focus();
    look.ok = Text(window, 1);
    look.cancel = Text(window, 2);
    look.note = Text(window, 6);
    look.language = gBW_Language;
    for (const orva::dg::DialogItem& item : window.Items())
        look.anyItemShows = look.anyItemShows || item.text.ToUTF8() == kVersionLine;
    const orva::dg::DialogItem* listItem = window.FindItem(3);
    if (listItem == nullptr)
        return look;
    const orva::dg::ListBox& list = listItem->list;
    look.layout = std::to_string(list.FieldCount()) + ":";
    if (list.FieldCount() >= 1)
        look.layout += std::to_string(list.Field(1).begin) + "-" + std::to_string(list.Field(1).end);
    look.layout += " " + std::to_string(list.RowHeight()) + (list.Drawing() ? "" : " not drawing");
    for (short row = 1; row <= list.RowCount(); ++row) {
        if (!look.rows.empty())
            look.rows += " ";
        if (row == list.Selected())
            look.rows += "*";
        const orva::dg::ListCell& cell = list.Cell(row, 1);
        look.rows += std::to_string(cell.icon.GetResourceId());
        if (!cell.text.IsEmpty())
            look.rows += "\"" + cell.text.ToUTF8() + "\"";
        if (cell.icon.GetResModule() != TestHost::kResModule)
            look.rows += "@" + std::to_string(cell.icon.GetResModule());
    }
    return look;
}

// One answer of the user to the waiting dialog (given its identifier).
using Step = std::function<Action(short id)>;

inline Step Click(short item) {
    return [item](short id) { return Action::Click(id, item); };
}
inline Step Select(short row) {
    return [row](short id) { return Action::SelectRow(id, 3, row); };
}
inline Step GiveUp() {
    return [](short) { return Action::GiveUp(); };
}
// The selection goes (the host can take it away), then OK is clicked.
inline Step DeselectThenOK() {
    return [](short id) {
        DGListDeselectItem(id, 3, DG_ALL_ITEMS);
        return Action::Click(id, 1);
    };
}

class LanguageDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        strings_ = new orva::StringResources;
        std::string error;
        ASSERT_TRUE(orva::LoadStringResources(ORVA_RESOURCES_DIR, *strings_, error)) << error;
    }
    static void TearDownTestSuite() {
        delete strings_;
        strings_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
        // Every test starts from its own empty settings folder.
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
        BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);

        for (short list : strings_->ListNumbers())
            for (const auto& [entry, text] : *strings_->FindList(list))
                host.SetString(
                    list, entry,
                    std::u16string(reinterpret_cast<const char16_t*>(text.ToUStr()), text.GetLength()));
        std::vector<orva::dg::ResourceError> errors;
        ASSERT_TRUE(Manager().Resources().Load(TestHost::kResModule, ORVA_RESOURCES_DIR, errors));
        orva::screen::Screen::Get().SetUser(&user);
    }
    void TearDown() override {
        EXPECT_TRUE(Manager().ShownWindows().empty());
        orva::screen::Screen::Get().SetUser(nullptr);
        Manager().Resources().Forget(TestHost::kResModule);
    }
    static orva::dg::DialogManager& Manager() { return orva::dg::DialogManager::Get(); }

    // Entry of the add-on's common string table in that language, as its
    // resource file has it.
    static std::string Common(short language, int entry) {
        const GS::UniString* text =
            strings_->Find(static_cast<short>(BW_ResID_CommonStrings + language), entry);
        EXPECT_NE(nullptr, text) << "language " << language << " entry " << entry;
        return text == nullptr ? std::string() : text->ToUTF8();
    }

    // Opens the dialog and answers its waits with steps in turn (then gives
    // up); looks holds what the user saw at each wait, first one first.
    bool Run(std::vector<Step> steps) {
        looks.clear();
        auto next = std::make_shared<std::size_t>(0);
        user.OnWindow(BW_ResID_LanguageDialog, [this, steps = std::move(steps), next](const Dialog& window) {
            looks.push_back(LookAt(window));
            if (*next >= steps.size())
                return Action::GiveUp();
            return steps[(*next)++](window.Id());
        });
        return BW_Dlg_Language(BW_String(kVersionLine));
    }

    // The add-on's settings file as plain text, "<missing>" when there is none.
    std::string StoredOwn() const {
        if (!folder.Exists(kOwnFile))
            return "<missing>";
        std::string bytes = folder.Read(kOwnFile);
        BW_SettingsFormat_SwapNibbles(bytes.data(), bytes.size());
        return bytes;
    }
    // Writes the settings file with a modification time long past, and
    // loads it as the add-on would.
    void StoreOwn(const std::string& plain) {
        if (plain == "<missing>")
            return;
        std::string bytes = plain;
        BW_SettingsFormat_SwapNibbles(bytes.data(), bytes.size());
        ASSERT_TRUE(folder.Write(kOwnFile, bytes));
        const struct timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, (folder / kOwnFile).c_str(), times, 0));
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    }
    // Whether the settings file was left as StoreOwn wrote it (or is still
    // missing): same text, never written since.
    ::testing::AssertionResult Untouched(const std::string& plain) const {
        if (StoredOwn() != plain)
            return ::testing::AssertionFailure() << "the file holds \"" << StoredOwn() << "\"";
        struct stat st;
        if (plain != "<missing>" &&
            (::stat((folder / kOwnFile).c_str(), &st) != 0 || st.st_mtim.tv_sec != kOldTime))
            return ::testing::AssertionFailure() << "the file was written again";
        return ::testing::AssertionSuccess();
    }

    ScratchFolder folder;
    TestHost host;
    orva::screen::TestUser user;
    std::vector<Look> looks;

private:
    static orva::StringResources* strings_;
};

inline orva::StringResources* LanguageDialog::strings_ = nullptr;

} // namespace langdlg
