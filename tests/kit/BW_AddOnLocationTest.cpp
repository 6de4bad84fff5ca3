// The add-on's own location as the host reports it, through the add-on glue
// and the in-process test host.
#include "BW_Location.hpp"
#include "IO.hpp"
#include "KitPaths.hpp"
#include "StringAssertions.hpp"
#include "TestHost.hpp"

#include <gtest/gtest.h>

namespace {

// Each row holds the location given to the host, then what AddOnLocation must answer with false
// (the bundle itself) and with true (the folder around it). A trailing slash is dropped, and
// "/Lib.bundle" as well as "Lib.bundle" have an empty folder text.
TEST(BW_AddOnLocation, IsTheBundleOrTheFolderHoldingIt) {
    struct Case {
        const char* path;
        const char* own;
        const char* folder;
    } cases[] = {
        {"/Apps/AddOns/Lib.bundle", "/Apps/AddOns/Lib.bundle", "/Apps/AddOns"},
        {"/Apps/AddOns/Lib.bundle/", "/Apps/AddOns/Lib.bundle", "/Apps/AddOns"},
        {"/Lib.bundle", "/Lib.bundle", ""},
        {"Lib.bundle", "Lib.bundle", ""},
        {"/Add Ons/caf\xC3\xA9.bundle", "/Add Ons/caf\xC3\xA9.bundle", "/Add Ons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TestHost host;
        host.SetOwnLocation(IO::Location(GS::UniString(c.path, GS::CC_UTF8)));
        EXPECT_EQ(c.own, Utf8(BW_Location::AddOnLocation(false)));
        EXPECT_EQ(c.folder, Utf8(BW_Location::AddOnLocation(true)));
        // Two calls, two queries: an answer remembered from the first call would leave the count
        // at 1.
        EXPECT_EQ(2u, host.Calls("GetOwnLocation").size());
    }
}

TEST(BW_AddOnLocation, IsNullWhenTheHostCannotTell) {
    {
        TestHost host;
        host.SetOwnLocation(IO::Location(GS::UniString("/Apps/Lib.bundle")));
        // The location stays set, so the nulls below come from the error code alone.
        host.FailGetOwnLocation(APIERR_GENERAL);
        EXPECT_TRUE(IsString(BW_Location::AddOnLocation(false), nullptr));
        EXPECT_TRUE(IsString(BW_Location::AddOnLocation(true), nullptr));
    }
    // No host at all.
    EXPECT_TRUE(IsString(BW_Location::AddOnLocation(false), nullptr));
    // A value set beforehand shows that the refused call leaves its output parameter as it was.
    IO::Location untouched(GS::UniString("/kept"));
    EXPECT_EQ(APIERR_NOTSUPPORTED, ACAPI_GetOwnLocation(&untouched));
    EXPECT_EQ(IO::Location(GS::UniString("/kept")), untouched);
}

} // namespace
