// The project's libraries, loading the suite's full library from beside the
// add-on or from a folder the user picks, and the lookups that do so.
#include "BW_Library.hpp"
#include "BW_General.hpp"
#include "BW_LibPart.hpp"
#include "LibraryFixture.hpp"
#include "resources/HostTexts.hpp"

#include <string>
#include <vector>

namespace {

// Keeps the list's order, so that comparing the result checks the order as well.
std::vector<std::string> Texts(const BW_List<BW_Location>& list) {
    std::vector<std::string> texts;
    for (long i = 0; i < list.count; ++i)
        texts.push_back(Utf8(list[i]));
    return texts;
}

using Libraries = LibraryFixture;

// The host puts the embedded library first wherever it was added, and the others follow in the
// order they were added. With C embedded, adding A, B, C gives C, A, B. The kit must hand on this
// order as it is.
TEST_F(Libraries, ComeInTheHostsOrderWithTheEmbeddedLibraryFirst) {
    for (const char* name : {"A", "B", "C"})
        Folder(name);
    struct Case {
        int embedded; // place among A, B, C; -1: none
        std::vector<std::string> expected;
    } cases[] = {
        {-1, {"A", "B", "C"}},
        {0, {"A", "B", "C"}},
        {1, {"B", "A", "C"}},
        {2, {"C", "A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.embedded);
        // A new host for each case starts with no libraries. The kit's calls take no host argument
        // and reach the one created last.
        TestHost fresh;
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            orva::Libraries& libraries = fresh.OpenProject().libraries;
            ASSERT_EQ(NoError,
                      i == c.embedded ? libraries.AddEmbedded(Loc(names[i])) : libraries.Add(Loc(names[i])));
        }
        BW_List<BW_Location> list;
        // An entry from before shows that the list is replaced and not appended to.
        list.AddData(KitLoc("left over"), -1);
        ASSERT_TRUE(BW_Library::Libraries(list));
        std::vector<std::string> expected;
        for (const std::string& name : c.expected)
            expected.push_back(Path(name));
        EXPECT_EQ(expected, Texts(list));
    }
}

// The old entry must go even when the query fails, so that a caller who ignores the result does
// not work with stale libraries.
TEST_F(Libraries, AnUnansweredQueryGivesAnEmptyListAndFalse) {
    Folder("A");
    ASSERT_EQ(NoError, AddLibrary("A"));
    host.FailEnvironment(APIEnv_GetLibrariesID, APIERR_GENERAL);
    BW_List<BW_Location> list;
    list.AddData(KitLoc("left over"), -1);
    EXPECT_FALSE(BW_Library::Libraries(list));
    EXPECT_EQ(0, list.count);
}

// The check compares just the last folder name and ignores letter case, so "Deep/x/ovk_LIBRARY"
// counts as the full library although it lies elsewhere and does not hold the part. Finding one in
// use is a success, not a failure: Load returns true and adds nothing.
TEST_F(Libraries, LoadAddsNothingWhileALibraryOfTheFullLibrarysNameIsInUse) {
    Part("AddOns/OVK_Library/Bench.gsm");
    for (const char* folder : {"Elsewhere/OVK_Library", "Deep/x/ovk_LIBRARY", "Other/Ovk_library"}) {
        SCOPED_TRACE(folder);
        TestHost fresh;
        // The full library is looked for in the folder that holds the add-on, so this location
        // leads to AddOns/OVK_Library.
        fresh.SetOwnLocation(Loc("AddOns/OrvaSuiteLibrary.bundle"));
        Folder("Plain");
        Folder(folder);
        ASSERT_EQ(NoError, fresh.OpenProject().libraries.Add(Loc(folder)));
        ASSERT_EQ(NoError,
                  fresh.OpenProject().libraries.Add(Loc("Plain"))); // the full library is not the last
        EXPECT_TRUE(BW_Library::Load(true));
        EXPECT_EQ(std::vector<std::string>{}, fresh.Calls("Environment ALIB"));
        // The part exists only in the library beside the add-on, so -1 confirms that this library
        // was not loaded.
        EXPECT_EQ(-1, BW_LibPart::Index(BW_String("Bench"), APILib_ObjectID));
        // Without the check the library beside the add-on is added all the same.
        EXPECT_TRUE(BW_Library::Load(false));
        EXPECT_EQ(std::vector<std::string>{"Environment ALIB " + Path("AddOns/OVK_Library")},
                  fresh.Calls("Environment ALIB"));
        EXPECT_NE(-1, BW_LibPart::Index(BW_String("Bench"), APILib_ObjectID));
    }
}

TEST_F(Libraries, LoadAddsTheFullLibraryBesideTheAddon) {
    Part("AddOns/OVK_Library/Bench.gsm");
    Folder("Plain");
    ASSERT_EQ(NoError, AddLibrary("Plain"));
    EXPECT_TRUE(BW_Library::Load(true));
    // The query for the libraries in use has to come before the adding, since its answer decides
    // whether anything is added.
    const std::vector<std::string> calls = {"Environment GLIB",
                                            "Environment ALIB " + Path("AddOns/OVK_Library")};
    EXPECT_EQ(calls, host.Calls("Environment"));
    EXPECT_EQ(HostIndexOf("AddOns/OVK_Library/Bench.gsm"),
              BW_LibPart::Index(BW_String("Bench"), APILib_ObjectID));

    // A query that fails does not stop the loading.
    host.FailEnvironment(APIEnv_GetLibrariesID, APIERR_GENERAL);
    // The full library is already in use here, but with the query failing Load cannot know that
    // and still returns true.
    EXPECT_TRUE(BW_Library::Load(true));
    // A host that refuses the folder makes the loading fail.
    host.FailEnvironment(APIEnv_AddLibrariesID, APIERR_GENERAL);
    // Without the check there is no query, so the false can come only from the refused adding.
    EXPECT_FALSE(BW_Library::Load(false));
}

// Having nothing to add is not an error: Load returns true in each of these cases, and the absence
// of an adding call is what tells them from a real loading.
TEST_F(Libraries, LoadHasNothingToAddWithoutAFullLibraryFolder) {
    // Not when the host cannot say where the add-on lies.
    Part("AddOns/OVK_Library/Bench.gsm");
    host.FailGetOwnLocation(APIERR_GENERAL);
    EXPECT_TRUE(BW_Library::Load(false));
    EXPECT_EQ(std::vector<std::string>{}, host.Calls("Environment ALIB"));
    // Nor when there is no folder of the name beside the add-on.
    for (const char* beside : {"Empty/", "File/"}) {
        SCOPED_TRACE(beside);
        TestHost fresh;
        // Each round has its own parent folder, so the file made for the second cannot show up in
        // the first. Under "Empty/" nothing lies beside the add-on.
        fresh.SetOwnLocation(Loc(std::string(beside) + "AddOns/OrvaSuiteLibrary.bundle"));
        Folder(std::string(beside) + "AddOns");
        if (std::string(beside) == "File/")
            Part("File/AddOns/OVK_Library"); // a file of the name, not a folder
        // The check must make no difference here, because there is nothing to add either way.
        for (bool check : {true, false}) {
            EXPECT_TRUE(BW_Library::Load(check));
            EXPECT_EQ(std::vector<std::string>{}, fresh.Calls("Environment ALIB"));
        }
    }
}

// The second argument decides whether the dialog's title starts with the add-on's name: the same
// question is shown as "OrvaSuiteLibrary: Where is it?" with true and as "Where is it?" with
// false.
TEST_F(Libraries, AskAddsTheFolderTheUserPicks) {
    Part("Picked/Sofa.gsm");
    UserPicks("Picked");
    EXPECT_TRUE(BW_Library::Ask(BW_String("Where is it?"), true));
    EXPECT_EQ("OrvaSuiteLibrary: Where is it?", user.FolderDialogs().back().title.ToUTF8());
    EXPECT_EQ(std::vector<std::string>{"Environment ALIB " + Path("Picked")}, host.Calls("Environment ALIB"));
    EXPECT_EQ(HostIndexOf("Picked/Sofa.gsm"), BW_LibPart::Index(BW_String("Sofa"), APILib_ObjectID));

    EXPECT_TRUE(BW_Library::Ask(BW_String("Where is it?"), false));
    EXPECT_EQ("Where is it?", user.FolderDialogs().back().title.ToUTF8());
    // Without a title the dialog keeps the host's own.
    EXPECT_TRUE(BW_Library::Ask(BW_String(""), false));
    EXPECT_EQ(orva::Text(orva::HostText::FolderTitle), user.FolderDialogs().back().title.ToUTF8());

    // The kit does not look into the folder; the host refuses a file.
    Part("not a folder");
    UserPicks("not a folder");
    // The user did pick something, so this false comes from the host's refusal and not from a
    // cancelled dialog.
    EXPECT_FALSE(BW_Library::Ask(BW_String("Where is it?"), true));

    // The earlier picks left adding calls in the log, which would hide that a cancelled dialog
    // adds none.
    host.ClearCalls();
    UserPicks(nullptr);
    EXPECT_FALSE(BW_Library::Ask(BW_String("Where is it?"), true));
    EXPECT_EQ(std::vector<std::string>{}, host.Calls("Environment ALIB"));
}

// The project starts with one library that holds just the table. The lookups under test go on in
// steps until the part is found: search the project, load the library beside the add-on and search
// again, then ask the user and search a last time. The number of searches in the log tells how far
// a lookup went.
class FullLibrary : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        Part("Project/Table.gsm");
        ASSERT_EQ(NoError, AddLibrary("Project"));
        host.ClearCalls();
    }
    std::string Question() const { return "OrvaSuiteLibrary: Where is the OrvaSuite library?"; }
};

// The first search succeeds, so the later steps must not run: no library query, no adding and no
// dialog.
TEST_F(FullLibrary, APartOfTheProjectIsFoundAtOnce) {
    EXPECT_EQ(HostIndexOf("Project/Table.gsm"),
              BW_LibPart::IndexFullLib(BW_String("Table.gsm"), APILib_ObjectID));
    EXPECT_EQ(1u, host.Calls("LibPart_Search").size());
    EXPECT_EQ(std::vector<std::string>{}, host.Calls("Environment"));
    EXPECT_TRUE(user.FolderDialogs().empty());
}

TEST_F(FullLibrary, APartBesideTheAddonIsFoundAfterLoading) {
    Part("AddOns/OVK_Library/Bench.gsm");
    // Both lookups have to behave alike here, since the project uses no library with the full
    // library's name.
    for (auto* lookup : {&BW_LibPart::IndexFullLib, &BW_LibPart::IndexFullLibNoCheckLibs}) {
        TestHost fresh;
        fresh.SetOwnLocation(Loc("AddOns/OrvaSuiteLibrary.bundle"));
        EXPECT_NE(-1, lookup(BW_String("Bench"), APILib_ObjectID));
        // One search before the loading and one after it.
        EXPECT_EQ(2u, fresh.Calls("LibPart_Search").size());
        EXPECT_EQ(1u, fresh.Calls("Environment ALIB").size());
    }
    EXPECT_TRUE(user.FolderDialogs().empty());
}

TEST_F(FullLibrary, WithoutALibraryBesideTheAddonTheUserIsAsked) {
    Part("Picked/Sofa.gsm");
    UserPicks("Picked");
    // Makes sure that the part is not in the project yet, so that the index found below can come
    // only from the picked folder.
    EXPECT_EQ(-1, BW_LibPart::Index(BW_String("Sofa"), APILib_ObjectID));
    host.ClearCalls();
    const long index = BW_LibPart::IndexFullLib(BW_String("Sofa"), APILib_ObjectID);
    EXPECT_EQ(HostIndexOf("Picked/Sofa.gsm"), index);
    ASSERT_EQ(1u, user.FolderDialogs().size());
    EXPECT_EQ(Question(), user.FolderDialogs().back().title.ToUTF8());
    // One search at the start, one after the attempt to load from beside the add-on, and one after
    // adding the picked folder.
    EXPECT_EQ(3u, host.Calls("LibPart_Search").size());
    // Only the folder the user picked was added.
    EXPECT_EQ(std::vector<std::string>{"Environment ALIB " + Path("Picked")}, host.Calls("Environment ALIB"));
}

TEST_F(FullLibrary, TheCheckOfTheProjectsLibrariesDecidesWhetherTheUserIsAsked) {
    // The project uses a library called OVK_Library that lacks the part; the
    // one beside the add-on has it.
    Folder("Old/OVK_Library");
    ASSERT_EQ(NoError, AddLibrary("Old/OVK_Library"));
    Part("AddOns/OVK_Library/Bench.gsm");
    UserPicks(nullptr);
    // The check finds the old library's name in use and adds nothing, so the second search fails
    // as well and the user is asked. The dialog is cancelled, which leaves -1.
    EXPECT_EQ(-1, BW_LibPart::IndexFullLib(BW_String("Bench"), APILib_ObjectID));
    EXPECT_EQ(1u, user.FolderDialogs().size());
    // The helper gives 0 for a file the host has not loaded, so the library beside the add-on was
    // really left out.
    EXPECT_EQ(HostIndexOf("AddOns/OVK_Library/Bench.gsm"), 0);

    EXPECT_NE(-1, BW_LibPart::IndexFullLibNoCheckLibs(BW_String("Bench"), APILib_ObjectID));
    // Still the one dialog from before: without the check the library is added and the part found,
    // so there is no need to ask.
    EXPECT_EQ(1u, user.FolderDialogs().size());
}

// A null or an empty alert text stands for the default sentence, while another text is shown as
// given. With showAlert false nothing is shown, but the result is the same: false, and an index of
// -1.
TEST_F(FullLibrary, CancellingEndsTheLookupAndTheAlertSaysWhatIsMissing) {
    UserPicks(nullptr);
    user.OnAlert([](const orva::screen::AlertView&) { return short(1); });
    struct Case {
        bool (*lookup)(const BW_String&, long&, bool, const BW_String&, API_LibTypeID);
        bool showAlert;
        BW_String alertText;
        const char* shown; // nullptr: no alert
    } cases[] = {
        {&BW_General::GetLPIdxFullLib, true, BW_String(""), "A library part is missing."},
        {&BW_General::GetLPIdxFullLib, true, BW_String(), "A library part is missing."},
        {&BW_General::GetLPIdxFullLib, true, BW_String("No sofa."), "No sofa."},
        {&BW_General::GetLPIdxFullLib, false, BW_String("No sofa."), nullptr},
        {&BW_General::GetLPIdxFullLibNoCheckLibs, true, BW_String(""), "A library part is missing."},
        {&BW_General::GetLPIdxFullLibNoCheckLibs, false, BW_String(""), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown == nullptr ? "no alert" : c.shown));
        host.ClearCalls();
        // The alerts of earlier cases stay in the user's record, so each case counts from what is
        // there already.
        const std::size_t alerts = user.Alerts().size();
        // Starts with a value that is neither -1 nor left by chance, to show that the failing
        // lookup writes the index.
        long index = 5;
        EXPECT_FALSE(c.lookup(BW_String("Sofa"), index, c.showAlert, c.alertText, APILib_ObjectID));
        EXPECT_EQ(-1, index);
        // Looked up before and after loading; not again once the user cancelled.
        EXPECT_EQ(2u, host.Calls("LibPart_Search").size());
        if (c.shown == nullptr) {
            EXPECT_EQ(alerts, user.Alerts().size());
            continue;
        }
        ASSERT_EQ(alerts + 1, user.Alerts().size());
        // The message goes into the large text alone; title and small text stay empty.
        const orva::screen::AlertView& alert = user.Alerts().back();
        EXPECT_EQ(-1, alert.kind);
        EXPECT_EQ("", alert.title.ToUTF8());
        EXPECT_EQ(c.shown, alert.largeText.ToUTF8());
        EXPECT_EQ("", alert.smallText.ToUTF8());
        EXPECT_EQ("OK", alert.buttons[0].ToUTF8());
    }

    // For a part in the project the same function returns true and replaces the -1 with the host's
    // index.
    long index = -1;
    EXPECT_TRUE(BW_General::GetLPIdxFullLib(BW_String("Table"), index, true, BW_String(""), APILib_ObjectID));
    EXPECT_EQ(HostIndexOf("Project/Table.gsm"), index);
}

} // namespace
