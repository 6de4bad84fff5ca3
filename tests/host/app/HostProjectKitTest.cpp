// The kit's library, project and rendering-engine services answered by
// orva-host's own add-on API: the function table the host hands to a
// module, handed here to the glue linked into this program.
#include "BW_General.hpp"
#include "BW_LibPart.hpp"
#include "BW_Library.hpp"
#include "HostApi.hpp"
#include "ProjectDescription.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lays out a small project and an add-on folder on disk, loads the project description, and points
// the kit's glue at the host's function table, so that each kit call in the tests is answered from
// that project. The files must exist before the description is loaded, and the location and phase
// are set before the first kit call. The glue's table pointer outlives a single test, so it is set
// and cleared around each one.
class KitOnHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.IsValid());
        temp.Write("AddOns/OrvaSuiteLibrary.bundle/OrvaSuiteLibrary.so", "");
        // Lies beside the bundle and is not named in project.txt, so it is reached only through
        // the add-on's own location.
        temp.Write("AddOns/OVK_Library/Bench.gsm", "");
        temp.Write("Project/Libraries/Table.gsm", "");
        // The text gives the part its kind: it is found as a window and not as a door, while the
        // empty Table.gsm is found as an object.
        temp.Write("Project/Openings/Window 01.gsm", "kind window\n");
        // Library names are relative to the folder of project.txt. Ghost has no file at all, only
        // this line.
        temp.Write("Project/project.txt", "project \"My House.pln\"\n"
                                          "library \"Libraries\"\n"
                                          "embedded-library \"Openings\"\n"
                                          "missing-part \"Ghost\" object\n");
        const std::string description = Path("Project/project.txt");
        std::string error;
        ASSERT_TRUE(orva::LoadProjectDescription(description, project, error)) << error;
        api.SetOwnLocation(Loc("AddOns/OrvaSuiteLibrary.bundle"));
        api.SetPhase(orva::AddonPhase::Running);
        ASSERT_EQ(NoError, SetImportedFuncAddrs(&api.Table()));
    }
    // Runs before the fixture's members are destroyed, so the glue never holds the table of a host
    // API that is gone.
    void TearDown() override { SetImportedFuncAddrs(nullptr); }

    std::string Path(const std::string& relative) const { return (temp.FsPath() / relative).string(); }
    IO::Location Loc(const std::string& relative) const {
        return IO::Location(GS::UniString(Path(relative).c_str(), GS::CC_UTF8));
    }
    // Takes the stated length instead of looking for a terminator, and keeps a null string apart
    // from an empty one.
    static std::string Utf8(const BW_String& s) {
        return s.data == nullptr ? "<null>" : GS::UniString(s.data, s.length).ToUTF8();
    }

    ScratchFolder temp;
    // Declared before api, which receives its address and so must be destroyed first. SetUp fills
    // it later, and api sees the result through the pointer.
    orva::Project project;
    orva::MenuRegistry menus;
    orva::HostApi api{1, orva::StringResources(), menus, &project};
};

TEST_F(KitOnHost, PartsAndLibrariesAreTheProjects) {
    // A name matches with or without ".gsm", but the kind must match too, otherwise the index is
    // -1.
    EXPECT_EQ(1, BW_LibPart::Index(BW_String("Table.gsm"), APILib_ObjectID));
    EXPECT_EQ(2, BW_LibPart::Index(BW_String("Window 01"), APILib_WindowID));
    EXPECT_EQ(-1, BW_LibPart::Index(BW_String("Window 01"), APILib_DoorID));
    API_LibPart ghost;
    EXPECT_EQ(BW_LibPart_MissingDefinition, BW_LibPart::Search(BW_String("Ghost"), APILib_ObjectID, ghost));
    BW_Location location;
    ASSERT_TRUE(BW_LibPart::Location(2, location));
    EXPECT_EQ(Path("Project/Openings/Window 01.gsm"), Utf8(location));

    // The embedded library comes first although project.txt names it second.
    BW_List<BW_Location> libraries;
    ASSERT_TRUE(BW_Library::Libraries(libraries));
    ASSERT_EQ(2, libraries.count);
    EXPECT_EQ(Path("Project/Openings"), Utf8(libraries[0])); // the embedded one
    EXPECT_EQ(Path("Project/Libraries"), Utf8(libraries[1]));

    // The full library beside the add-on's bundle, added once.
    EXPECT_EQ(4, BW_LibPart::IndexFullLib(BW_String("Bench"), APILib_ObjectID));
    // The search for Bench has already added the library, so this load succeeds without a second
    // entry: the count is 3, not 4.
    EXPECT_TRUE(BW_Library::Load(false));
    ASSERT_TRUE(BW_Library::Libraries(libraries));
    ASSERT_EQ(3, libraries.count);
    EXPECT_EQ(Path("AddOns/OVK_Library"), Utf8(libraries[2]));
}

TEST_F(KitOnHost, TitleAndEngineAreTheProjects) {
    BW_String title;
    // Starts as true so that the false checked below can only come from the call.
    bool untitled = true;
    ASSERT_TRUE(BW_General::ArchiCADProjectTitle(title, &untitled));
    EXPECT_FALSE(untitled);
    EXPECT_EQ("My House.pln", Utf8(title));

    EXPECT_EQ(1, BW_General::CheckCurrentRenderingEngine(BW_String("basic")));
    // Engine names are compared without regard to case: set as "SKETCH", the engine answers to
    // "sketch".
    EXPECT_TRUE(BW_General::SetRenderingEngine(BW_String("SKETCH")));
    EXPECT_EQ(1, BW_General::CheckCurrentRenderingEngine(BW_String("sketch")));
    EXPECT_EQ(0, BW_General::CheckCurrentRenderingEngine(BW_String("basic")));
    RenderingEngineID current{};
    // Read from the project itself, to show that the kit's change reached it and not just the
    // kit's own answer.
    ASSERT_EQ(NoError, project.engines.Current(&current));
    EXPECT_EQ(2u, current.localID);
    EXPECT_FALSE(BW_General::SetRenderingEngine(BW_String("Raytracer")));
}

} // namespace
