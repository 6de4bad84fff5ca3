// The add-on's own location as the host reports it, through the add-on glue
// and a host function table of the test's own.
#include "AddonProtocol.hpp"
#include "BW_Location.hpp"
#include "IO.hpp"
#include "KitPaths.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

namespace {

struct TestHost {
    GS::UniString path;
    GSErrCode answer = NoError;
};

GSErrCode GetOwnLocation(void* context, IO::Location* ownFileLoc) {
    const TestHost& host = *static_cast<TestHost*>(context);
    if (host.answer == NoError)
        *ownFileLoc = IO::Location(host.path);
    return host.answer;
}

class BW_AddOnLocation : public ::testing::Test {
protected:
    void Install(TestHost& host) {
        API_HostFunctionTable table{};
        table.size = sizeof table;
        table.hostContext = &host;
        table.getOwnLocation = &GetOwnLocation;
        ASSERT_EQ(NoError, SetImportedFuncAddrs(&table));
    }
    void TearDown() override { SetImportedFuncAddrs(nullptr); }
};

TEST_F(BW_AddOnLocation, IsTheBundleOrTheFolderHoldingIt) {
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
        host.path = GS::UniString(c.path, GS::CC_UTF8);
        Install(host);
        EXPECT_EQ(c.own, Utf8(BW_Location::AddOnLocation(false)));
        EXPECT_EQ(c.folder, Utf8(BW_Location::AddOnLocation(true)));
    }
}

TEST_F(BW_AddOnLocation, IsNullWhenTheHostCannotTell) {
    TestHost failing;
    failing.path = GS::UniString("/Apps/Lib.bundle");
    failing.answer = APIERR_GENERAL;
    Install(failing);
    EXPECT_TRUE(IsString(BW_Location::AddOnLocation(false), nullptr));
    EXPECT_TRUE(IsString(BW_Location::AddOnLocation(true), nullptr));

    // A host without the operation, or no host at all.
    API_HostFunctionTable withoutIt{};
    withoutIt.size = sizeof withoutIt;
    ASSERT_EQ(NoError, SetImportedFuncAddrs(&withoutIt));
    EXPECT_TRUE(IsString(BW_Location::AddOnLocation(true), nullptr));
    SetImportedFuncAddrs(nullptr);
    EXPECT_TRUE(IsString(BW_Location::AddOnLocation(false), nullptr));
    IO::Location untouched(GS::UniString("/kept"));
    EXPECT_EQ(APIERR_NOTSUPPORTED, ACAPI_GetOwnLocation(&untouched));
    EXPECT_EQ(IO::Location(GS::UniString("/kept")), untouched);
}

} // namespace
