// A loaded add-on's dialogs and icons are served by the dialog manager for
// as long as the add-on runs; faulty dialog files stop the loading with one
// clear line.
#include "AddonSession.hpp"
#include "ScratchFolder.hpp"
#include "dg/DialogManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Starts add-on sessions and asks the dialog manager's store what it holds for their module
// number. The first test uses the built bundle and follows its dialogs from the start of the
// session to its end; the second replaces one resource file in a copy and expects no session and a
// one-line error. The store is shared by the tests of this process, so each start, failed or
// ended, has to leave nothing under kResModule.
constexpr GSResModule kResModule = 3;

TEST(AddonDialogResources, TheBuiltBundlesDialogsLiveAsLongAsItsSession) {
    orva::MenuRegistry menus;
    std::string error;
    auto session = orva::AddonSession::Start(ORVA_ADDON_BUNDLE, APIAppl_Host, kResModule, menus, error);
    ASSERT_NE(nullptr, session) << error;
    const auto& store = orva::dg::DialogManager::Get().Resources();
    for (short dialog : {32500, 32501, 32734, 32755})
        EXPECT_NE(nullptr, store.FindDialog(kResModule, dialog)) << dialog;
    for (short icon = 32758; icon <= 32764; ++icon)
        EXPECT_NE(nullptr, store.FindIcon(kResModule, icon)) << icon;
    // The session object still exists after this call, so the check below shows that End itself
    // withdraws the dialogs, not the destructor.
    session->End();
    EXPECT_EQ(nullptr, store.FindDialog(kResModule, 32500));
}

TEST(AddonDialogResources, FaultyDialogOrIconFilesStopTheLoading) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    } cases[] = {
        {"dialogs.txt", "dialog 1 10 10\nbogus 2\n", "are faulty: dialogs.txt:2: unknown statement “bogus”"},
        {"dialogs.txt", "dialog 1 10 10\nitem 1 knob 0 0 1 1\n",
         "are faulty: dialogs.txt:2: unknown item kind “knob” (button, text, list, icon, separator, edit, "
         "intedit, realedit, checkbox, radio, popup, groupbox are known)"},
        {"icons.txt", "icon 5 \"a.svg\"\ntext \"x\"\ntext \"y\"\n",
         "are faulty: icons.txt:3: this text is given already for every language"},
        // A lexical fault is the line reader's, with the file's name and line.
        {"dialogs.txt", "dialog 1 10 10\ntitle int \"About\n",
         "are faulty: dialogs.txt:2: expected a closing quote, found the end of the line"},
        {"icons.txt", "icon 5 \"a.svg\"\n\ntext \"\\q\"\n",
         "are faulty: icons.txt:3: expected one of the escapes \\\" \\\\ \\n \\t, found \\q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchFolder folder;
        ASSERT_TRUE(folder.IsValid());
        const fs::path bundle = folder.FsPath() / "OrvaSuiteLibrary.bundle";
        // The rest of the bundle is the built one, so the replaced file is the only reason for a
        // refusal.
        fs::copy(ORVA_ADDON_BUNDLE, bundle, fs::copy_options::recursive);
        folder.Write(std::string("OrvaSuiteLibrary.bundle/Resources/") + c.file, c.text);
        orva::MenuRegistry menus;
        std::string error;
        EXPECT_EQ(nullptr,
                  orva::AddonSession::Start(bundle.string(), APIAppl_Host, kResModule, menus, error));
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
        // In the cases with a faulty icons.txt the dialogs themselves are sound, and they must not
        // stay behind either.
        EXPECT_EQ(nullptr, orva::dg::DialogManager::Get().Resources().FindDialog(kResModule, 32500));
    }
}

} // namespace
