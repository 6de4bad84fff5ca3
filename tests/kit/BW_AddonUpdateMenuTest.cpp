// The automatic update check's menu item: its check mark set from the stored
// switch at start-up, and the switch turned over from the menu, against a
// test host's menus and a real settings folder.
#include "ACAPI.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_AddonUpdate_Menu.hpp"
#include "SettingsFolder.hpp"
#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const GSFlags kChecked = API_MenuItemChecked;
const GSFlags kDisabled = API_MenuItemDisabled;

class AutoUpdateMenuItem : public testing::Test {
protected:
    // The add-on's settings file holds plain ("" for none); the kit reads it afresh.
    void Store(const std::string& plain) {
        settings = std::make_unique<SettingsFolder>(plain);
        settings->UseHere();
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    }

    TestHost host;
    std::unique_ptr<SettingsFolder> settings;
};

std::vector<std::string> Queries(short first, short last, short item) {
    std::vector<std::string> calls;
    for (int menu = first; menu <= last; ++menu)
        calls.push_back("Interface FIMG " + std::to_string(menu) + " " + std::to_string(item));
    return calls;
}

TEST_F(AutoUpdateMenuItem, StartUpSetsTheMarkFromTheStoredSwitch) {
    struct Case {
        const char* stored;
        GSFlags fromUnchecked; // the flags after start-up, from an item without a mark
        GSFlags fromChecked;   // and from a checked, disabled one
    };
    const Case cases[] = {
        {"", kChecked, kChecked | kDisabled},
        {"$AutoUpdate: \n", kChecked, kChecked | kDisabled},
        {"$AutoUpdate: 1\n", kChecked, kChecked | kDisabled},
        {"$AutoUpdate: 0\n", 0, kDisabled},
        // Other numbers leave the mark as the menu had it.
        {"$AutoUpdate: 2\n", 0, kChecked | kDisabled},
        {"$AutoUpdate: -1\n", 0, kChecked | kDisabled},
        {"$AutoUpdate: off\n", 0, kChecked | kDisabled},
    };
    for (const Case& c : cases) {
        for (const GSFlags initial : {GSFlags(0), kChecked | kDisabled}) {
            SCOPED_TRACE(std::string(c.stored) + " from flags " + std::to_string(initial));
            Store(c.stored);
            host.InstallMenu(32502, 5);
            host.SetMenuItemFlags(32502, 4, initial);

            EXPECT_TRUE(BW_AddonUpdate_SetMenuUpdateCheck(32500, 4));
            EXPECT_EQ(host.MenuItemFlags(32502, 4), initial == 0 ? c.fromUnchecked : c.fromChecked);
            EXPECT_EQ(host.MenuItemFlags(32502, 3), 0);                     // only the named item
            EXPECT_EQ(settings->Own(), *c.stored ? c.stored : "<missing>"); // nothing is written
        }
    }
}

TEST_F(AutoUpdateMenuItem, AsksAboutSevenMenusAndWritesOnlyInstalledOnes) {
    Store("");
    host.InstallMenu(32503, 5);
    for (bool switching : {false, true}) {
        SCOPED_TRACE(switching ? "switch" : "start-up");
        host.ClearCalls();
        EXPECT_TRUE(switching ? BW_AddonUpdate_SwitchAutoUpdateValue(32500, 4)
                              : BW_AddonUpdate_SetMenuUpdateCheck(32500, 4));
        std::vector<std::string> expected = Queries(32500, 32506, 4);
        expected.insert(expected.begin() + 4,
                        switching ? "Interface FIMS 32503 4 0" : "Interface FIMS 32503 4 2");
        EXPECT_EQ(host.Calls("Interface"), expected);
    }
}

TEST_F(AutoUpdateMenuItem, PickedTwiceTheMarkAndTheStoredSwitchReturnToTheirFirstState) {
    struct Case {
        const char* stored;
        GSFlags initial;
        std::vector<std::string> files; // after the first and the second pick
        std::vector<GSFlags> flags;
    };
    const Case cases[] = {
        {"$Language_str: ger\n",
         kChecked,
         {"$Language_str: ger\n$AutoUpdate: 0\n", "$Language_str: ger\n$AutoUpdate: 1\n"},
         {0, kChecked}},
        {"$AutoUpdate: 0\n",
         kDisabled,
         {"$AutoUpdate: 1\n", "$AutoUpdate: 0\n"},
         {kChecked | kDisabled, kDisabled}},
        // The mark decides, not the stored value.
        {"$AutoUpdate: 2\n", 0, {"$AutoUpdate: 1\n", "$AutoUpdate: 0\n"}, {kChecked, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(c.stored);
        host.InstallMenu(32501, 5);
        host.SetMenuItemFlags(32501, 4, c.initial);
        for (std::size_t pick = 0; pick < 2; ++pick) {
            EXPECT_TRUE(BW_AddonUpdate_SwitchAutoUpdateValue(32500, 4));
            EXPECT_EQ(host.MenuItemFlags(32501, 4), c.flags[pick]) << "pick " << pick + 1;
            EXPECT_EQ(settings->Own(), c.files[pick]) << "pick " << pick + 1;
        }
    }
}

TEST_F(AutoUpdateMenuItem, WithoutAnInstalledMenuNothingIsStored) {
    Store("");
    EXPECT_TRUE(BW_AddonUpdate_SwitchAutoUpdateValue(32500, 4));
    EXPECT_TRUE(BW_AddonUpdate_SetMenuUpdateCheck(32500, 4));
    EXPECT_EQ(settings->Own(), "<missing>");
    host.InstallMenu(32500, 3);
    EXPECT_TRUE(BW_AddonUpdate_SwitchAutoUpdateValue(32500, 4)); // the menu has no item 4
    EXPECT_EQ(settings->Own(), "<missing>");
}

TEST_F(AutoUpdateMenuItem, ListNumbersStopAtTheLargestOne) {
    Store("");
    for (bool switching : {false, true}) {
        host.ClearCalls();
        switching ? BW_AddonUpdate_SwitchAutoUpdateValue(32765, 2)
                  : BW_AddonUpdate_SetMenuUpdateCheck(32765, 2);
        EXPECT_EQ(host.Calls("Interface"), Queries(32765, 32767, 2)) << (switching ? "switch" : "start-up");
    }
}

} // namespace
