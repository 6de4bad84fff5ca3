// The open project's title, through the in-process host.
#include "BW_General.hpp"
#include "KitPaths.hpp"
#include "StringAssertions.hpp"
#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length is passed along with the pointer, so the text is taken by count and an empty path
// gives an empty name.
IO::Location FromUnits(const std::u16string& path) {
    return IO::Location(GS::UniString(reinterpret_cast<const GS::UniChar*>(path.data()), path.size()));
}

TEST(BW_ProjectTitle, IsTheProjectFilesName) {
    const std::u16string longName(300, u'n');
    // The pair fills the units at index 254 and 255. A cut at 255 units would keep only its first
    // half, so the title expected for this name is the 254 letters before it.
    const std::u16string pairAtTheCut = std::u16string(254, u'a') + u"\U0001F600.pln";
    struct Case {
        std::u16string path; // empty: untitled
        std::u16string title;
        bool untitled;
    } cases[] = {
        {u"", u"", true},
        {u"/Projects/House 2.pln", u"House 2.pln", false},
        {u"House.pln", u"House.pln", false},
        {u"/Projects/caf\u00E9.pla", u"caf\u00E9.pla", false},
        {u"/Projects/dir/", u"", false},
        {u"/Projects/" + longName, longName.substr(0, 255), false},
        {u"/Projects/" + std::u16string(255, u'x'), std::u16string(255, u'x'), false},
        // A character outside the plane that the cut would halve is left out.
        {u"/p/" + pairAtTheCut, std::u16string(254, u'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GS::UniString(reinterpret_cast<const GS::UniChar*>(c.path.c_str())).ToUTF8());
        TestHost host;
        host.OpenProject().file.Set(FromUnits(c.path));
        // Both outputs start with a wrong value: a text that no case expects, and the opposite of
        // the expected flag. A call that returned true without writing them would fail here.
        BW_String title("before");
        bool untitled = !c.untitled;
        EXPECT_TRUE(BW_General::ArchiCADProjectTitle(title, &untitled));
        EXPECT_EQ(c.untitled, untitled);
        // Has to stop the case, since the next line reads through this pointer. An untitled
        // project must also give an empty string and not the null one.
        ASSERT_NE(nullptr, title.data);
        EXPECT_EQ(c.title, std::u16string(reinterpret_cast<const char16_t*>(title.data), title.length));
        // The flag is optional: with nullptr the title must come out the same. The count of 0
        // compares the strings to their ends.
        BW_String again;
        EXPECT_TRUE(BW_General::ArchiCADProjectTitle(again, nullptr));
        EXPECT_EQ(0, BW_String::Compare(title, 0, again, 0, 0));
    }
}

TEST(BW_ProjectTitle, IsEmptyAndUntitledWhenTheHostDoesNotAnswer) {
    TestHost host;
    // A named project is open, so the empty title and the untitled flag expected below can only
    // come from the failed request.
    host.OpenProject().file.Set(IO::Location(GS::UniString("/Projects/House.pln")));
    host.FailEnvironment(APIEnv_ProjectID, APIERR_GENERAL);
    BW_String title("before");
    bool untitled = false;
    EXPECT_FALSE(BW_General::ArchiCADProjectTitle(title, &untitled));
    EXPECT_TRUE(IsString(title, ""));
    EXPECT_TRUE(untitled);
    EXPECT_EQ(std::vector<std::string>{"Environment PROJ"}, host.Calls("Environment"));
}

} // namespace
