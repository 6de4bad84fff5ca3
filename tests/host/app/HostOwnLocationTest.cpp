// What ACAPI_GetOwnLocation answers an add-on loaded by the host: the
// location of its bundle folder, wherever the bundle lies.
#include "AddonSession.hpp"
#include "IOTestPaths.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Starts the bundle at path and asks the host's table, as the add-on's glue
// does, for the add-on's own location.
std::string OwnLocationOf(const std::string& bundlePath) {
    orva::MenuRegistry menus;
    std::string error;
    std::unique_ptr<orva::AddonSession> session =
        orva::AddonSession::Start(bundlePath, APIAppl_Host, 1, menus, error);
    if (session == nullptr)
        return "<not started: " + error + ">";
    const API_HostFunctionTable& table = session->Api().Table();
    IO::Location own;
    const GSErrCode err = table.getOwnLocation(table.hostContext, &own);
    return err != NoError ? "<error " + std::to_string(err) + ">" : BytesOf(own);
}

TEST(HostOwnLocation, IsTheBundleFolderWhereverItLies) {
    namespace fs = std::filesystem;
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.IsValid());
    const std::string built = fs::canonical(ORVA_TEST_ADDON_BUNDLE).string();
    EXPECT_EQ(built, OwnLocationOf(built));
    // Given with a final "/" it is still the folder itself.
    EXPECT_EQ(built, OwnLocationOf(built + "/"));

    // A copy in a folder whose name a careless path handling would break.
    const std::string folder = scratch / "Add Ons $x; 'caf\xC3\xA9'\n\xFF";
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string copy = folder + "/OrvaSuiteLibrary.bundle";
    fs::copy(built, copy, fs::copy_options::recursive);
    EXPECT_EQ(copy, OwnLocationOf(copy));
}

TEST(HostOwnLocation, RefusesWithoutAPlaceOrALocation) {
    orva::MenuRegistry menus;
    orva::HostApi api(1, orva::StringResources(), menus);
    const API_HostFunctionTable& table = api.Table();
    IO::Location own(GS::UniString("/kept"));
    EXPECT_EQ(APIERR_GENERAL, table.getOwnLocation(table.hostContext, &own));
    EXPECT_EQ(IO::Location(GS::UniString("/kept")), own);
    api.SetOwnLocation(IO::Location(GS::UniString("/Apps/Lib.bundle")));
    EXPECT_EQ(APIERR_BADPARS, table.getOwnLocation(table.hostContext, nullptr));
    ASSERT_EQ(NoError, table.getOwnLocation(table.hostContext, &own));
    EXPECT_EQ(IO::Location(GS::UniString("/Apps/Lib.bundle")), own);
}

} // namespace
