// orva-host's menus after registration: item texts and flags changed by the
// add-on through the interface function, each add-on on its own menus only,
// and the menu bar the screen shows and picks from.
#include "HostApi.hpp"
#include "HostExtensions.hpp"
#include "HostMenuBar.hpp"
#include "resources/HostLanguage.hpp"
#include "resources/ResourceReader.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr GSResModule kOwn = 3;
constexpr GSResModule kOther = 4;

orva::StringResources Strings(const std::string& text) {
    orva::StringResources strings;
    std::string error;
    EXPECT_TRUE(orva::ReadStringFile(text, "test.txt", strings, error)) << error;
    return strings;
}

// Entry 1 is the title, so item 1 is entry 2, "One", and item 2 is entry 3, "Two". In the
// registry's items they sit at indices 0 and 1.
const char kMenuList[] = "list 10\n1 \"Title\"\n2 \"One\"\n3 \"Two\"\n";

// Two add-ons that both registered a menu from their list 10.
class RegisteredMenus : public testing::Test {
protected:
    void SetUp() override {
        for (orva::HostApi* api : {&own, &other}) {
            // Registration is accepted in this phase alone. The add-ons then move on to Running,
            // the phase in which the tests change their menus.
            api->SetPhase(orva::AddonPhase::RegisterInterface);
            ASSERT_EQ(api->RegisterMenu(10, 0, MenuCode_AddOns, 0), NoError);
            api->SetPhase(orva::AddonPhase::Running);
        }
    }
    // Goes through the function table with its host context, as a module would, so the table's
    // wiring is tested along with the function behind it.
    static GSErrCode Call(orva::HostApi& api, API_InterfaceID code, void* par1, void* par2, void* par3) {
        const API_HostFunctionTable& t = api.Table();
        return t.interfaceFunction(t.hostContext, code, par1, par2, par3);
    }
    // Looks the menu up anew on each use and dereferences the result unchecked, so the menu must
    // be registered and not yet removed.
    const orva::Menu& Own() const { return *menus.Find(kOwn, 10); }
    const orva::Menu& Other() const { return *menus.Find(kOther, 10); }

    // Declared before the two APIs because both are constructed with it: members are built in this
    // order and destroyed in reverse, so the registry outlives them.
    orva::MenuRegistry menus;
    orva::HostApi own{kOwn, Strings(kMenuList), menus};
    orva::HostApi other{kOther, Strings(kMenuList), menus};
};

// Item indices count from 1; index 0 stands for the menu itself when its title is set. A reserved
// value other than 0 makes the host refuse the reference.
API_MenuItemRef Ref(short menu, Int32 item, Int32 reserved = 0) {
    API_MenuItemRef ref{};
    ref.menuResID = menu;
    ref.itemIndex = item;
    ref.reserved = reserved;
    return ref;
}

TEST_F(RegisteredMenus, TheAddonChangesItsOwnItemsTextsAndFlags) {
    GS::UniString text("Zwei");
    API_MenuItemRef ref = Ref(10, 2);
    // The text travels in the third parameter, while flags travel in the second, both when written
    // and when read.
    EXPECT_EQ(Call(own, APIInterface_SetMenuItemTextID, &ref, nullptr, &text), NoError);
    GSFlags flags = API_MenuItemChecked | API_MenuItemDisabled;
    EXPECT_EQ(Call(own, APIInterface_SetMenuItemFlagsID, &ref, &flags, nullptr), NoError);
    GSFlags read = 0;
    EXPECT_EQ(Call(own, APIInterface_GetMenuItemFlagsID, &ref, &read, nullptr), NoError);
    EXPECT_EQ(read, API_MenuItemChecked | API_MenuItemDisabled);

    EXPECT_EQ(Own().items[1].text.ToUTF8(), "Zwei");
    EXPECT_EQ(Own().items[0].text.ToUTF8(), "One");
    // The other add-on's menu of the same number is its own.
    EXPECT_EQ(Other().items[1].text.ToUTF8(), "Two");
    EXPECT_EQ(Other().items[1].flags, 0);
    // The variable still holds the flags read from the first add-on, so the 0 expected next can
    // come only from this call.
    EXPECT_EQ(Call(other, APIInterface_GetMenuItemFlagsID, &ref, &read, nullptr), NoError);
    EXPECT_EQ(read, 0);
}

TEST_F(RegisteredMenus, TheAddonRetitlesItsOwnMenuOnly) {
    GS::UniString title("Titolo");
    API_MenuItemRef ref = Ref(10, 0);
    EXPECT_EQ(Call(own, APIInterface_SetMenuTitleID, &ref, nullptr, &title), NoError);
    EXPECT_EQ(Own().title.ToUTF8(), "Titolo");
    EXPECT_EQ(Other().title.ToUTF8(), "Title");
    EXPECT_EQ(Own().items[0].text.ToUTF8(), "One");

    // A title that differs from "Titolo", so a refused call that still wrote something would show
    // in the checks after each case.
    GS::UniString other("changed");
    struct Case {
        const char* name;
        API_MenuItemRef ref;
        bool withRef;
        bool withTitle;
        GSErrCode expected;
    };
    const Case cases[] = {
        {"a menu not registered", Ref(11, 0), true, true, APIERR_BADID},
        {"an item, not the menu", Ref(10, 1), true, true, APIERR_BADPARS},
        {"a reserved field set", Ref(10, 0, 7), true, true, APIERR_BADPARS},
        {"no reference", Ref(10, 0), false, true, APIERR_BADPARS},
        {"no title", Ref(10, 0), true, false, APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The interface function takes its parameters as non-const pointers, so each case's
        // reference is copied first.
        API_MenuItemRef r = c.ref;
        EXPECT_EQ(Call(own, APIInterface_SetMenuTitleID, c.withRef ? &r : nullptr, nullptr,
                       c.withTitle ? &other : nullptr),
                  c.expected);
        EXPECT_EQ(Own().title.ToUTF8(), "Titolo");
        EXPECT_EQ(Own().items[1].text.ToUTF8(), "Two");
    }
}

TEST_F(RegisteredMenus, RefusesWhatItCannotDoAndChangesNothing) {
    GS::UniString text("changed");
    GSFlags flags = API_MenuItemChecked;
    struct Case {
        const char* name;
        API_InterfaceID code;
        API_MenuItemRef ref;
        bool withRef;
        bool withValue;
        GSErrCode expected;
    };
    const Case cases[] = {
        {"a menu not registered", APIInterface_SetMenuItemTextID, Ref(11, 1), true, true, APIERR_BADID},
        {"item 0", APIInterface_SetMenuItemTextID, Ref(10, 0), true, true, APIERR_BADID},
        {"an item past the last", APIInterface_SetMenuItemFlagsID, Ref(10, 3), true, true, APIERR_BADID},
        {"reading flags of a menu not registered", APIInterface_GetMenuItemFlagsID, Ref(12, 1), true, true,
         APIERR_BADID},
        {"a reserved field set", APIInterface_SetMenuItemFlagsID, Ref(10, 1, 7), true, true, APIERR_BADPARS},
        {"no reference", APIInterface_SetMenuItemTextID, Ref(10, 1), false, true, APIERR_BADPARS},
        {"no text", APIInterface_SetMenuItemTextID, Ref(10, 1), true, false, APIERR_BADPARS},
        {"no flags to write", APIInterface_SetMenuItemFlagsID, Ref(10, 1), true, false, APIERR_BADPARS},
        {"no flags to read into", APIInterface_GetMenuItemFlagsID, Ref(10, 1), true, false, APIERR_BADPARS},
        {"a function the host lacks", API_FourCharCode("XXXX"), Ref(10, 1), true, true, APIERR_NOTSUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        API_MenuItemRef ref = c.ref;
        // The cases share one text and one flags variable; which is passed depends on the
        // function. The unknown function gets the flags.
        void* value = c.code == APIInterface_SetMenuItemTextID ? static_cast<void*>(&text) : &flags;
        // A case without its value passes null in both places. Otherwise the text goes third and
        // the flags second, with null in the remaining place.
        void* par2 = c.code == APIInterface_SetMenuItemTextID || !c.withValue ? nullptr : value;
        void* par3 = c.code == APIInterface_SetMenuItemTextID && c.withValue ? value : nullptr;
        EXPECT_EQ(Call(own, c.code, c.withRef ? &ref : nullptr, par2, par3), c.expected);
        // Both add-ons' menus are checked, since a refused call must not reach the other's menu of
        // the same number either.
        for (const orva::Menu* menu : {&Own(), &Other()}) {
            EXPECT_EQ(menu->items[0].text.ToUTF8(), "One");
            EXPECT_EQ(menu->items[1].text.ToUTF8(), "Two");
            // The two values joined by OR give 0 only if neither item has a flag set.
            EXPECT_EQ(menu->items[0].flags | menu->items[1].flags, 0);
        }
    }
}

// --- the menu bar ----------------------------------------------------------------------

std::vector<std::pair<short, Int32>> sPicked;
// What RecordingHandler answers to a pick. It is a file-level variable because a handler is a
// plain function without a context of its own; SetUp resets it for each test.
GSErrCode sAnswer = NoError;
// The registry that RecordingHandler changes. SetUp must point it at the fixture's registry before
// a pick, as the handler uses it unchecked.
orva::MenuRegistry* sMenus = nullptr;

// Marks the picked item in the menus of kOwn, so it fits only as that add-on's handler. The mark
// is set before the answer is given and stays even if the answer is an error.
GSErrCode RecordingHandler(const API_MenuParams* params) {
    sPicked.emplace_back(params->menuItemRef.menuResID, params->menuItemRef.itemIndex);
    // The handler may change its menu while it is being picked from.
    sMenus->SetItemFlags(kOwn, params->menuItemRef, API_MenuItemChecked);
    return sAnswer;
}

class MenuBar : public RegisteredMenus {
protected:
    void SetUp() override {
        // Comes first because it leaves the add-on in Running; the change to Initialize below
        // would otherwise be undone before the handler is installed.
        RegisteredMenus::SetUp();
        // The tests compare whole messages, so the host's language is fixed here.
        orva::SetHostLanguage(1);
        sPicked.clear();
        sAnswer = NoError;
        sMenus = &menus;
        own.SetPhase(orva::AddonPhase::Initialize);
        // Only the first add-on gets a handler; the other's menu stays without one unless a test
        // installs it.
        ASSERT_EQ(own.InstallMenuHandler(10, RecordingHandler), NoError);
        own.SetPhase(orva::AddonPhase::Running);
        orva::screen::Screen::Get().SetUser(&user);
        orva::screen::Screen::Get().SetMenuBar(&bar);
    }
    // The screen is reached through Screen::Get() and outlives the fixture, so its pointers to the
    // user and the bar are cleared before those members are destroyed.
    void TearDown() override {
        orva::screen::Screen::Get().SetUser(nullptr);
        orva::screen::Screen::Get().SetMenuBar(nullptr);
    }

    // As a member of the derived class, the bar is built after the base's registry and destroyed
    // before it.
    orva::HostMenuBar bar{menus};
    orva::screen::TestUser user;
};

TEST_F(MenuBar, ShowsEveryRegisteredMenuWithItsMarks) {
    // Each menu gets a different mark on a different item, so the checks below would catch a mark
    // shown on the wrong menu or item.
    ASSERT_EQ(menus.SetItemFlags(kOwn, Ref(10, 1), API_MenuItemChecked), NoError);
    ASSERT_EQ(menus.SetItemFlags(kOther, Ref(10, 2), API_MenuItemDisabled), NoError);
    const std::vector<orva::screen::MenuView> views = bar.Menus();
    ASSERT_EQ(views.size(), 2u);
    // The other add-on's list 10 goes by the next free number.
    EXPECT_EQ(views[0].number, 10);
    EXPECT_EQ(views[1].number, 11);
    for (const orva::screen::MenuView& view : views) {
        EXPECT_EQ(view.title.ToUTF8(), "Title");
        ASSERT_EQ(view.items.size(), 2u);
        EXPECT_EQ(view.items[1].text.ToUTF8(), "Two");
    }
    EXPECT_TRUE(views[0].items[0].checked);
    EXPECT_TRUE(views[0].items[1].enabled);
    EXPECT_FALSE(views[1].items[0].checked);
    EXPECT_FALSE(views[1].items[1].enabled);
}

TEST_F(MenuBar, APickReachesTheHandlerWithTheMenuAndTheItem) {
    // Disables item 1 and leaves item 2 enabled, so the same menu serves both the refused and the
    // accepted pick.
    ASSERT_EQ(menus.SetItemFlags(kOwn, Ref(10, 1), API_MenuItemDisabled), NoError);
    struct Case {
        const char* name;
        short menu;
        short item;
        // Also decides the expected result: with no reason Pick must return true and the handler
        // must have run once; with one it must return false and the handler must not run.
        std::string reason; // empty when the pick is made
    };
    const Case cases[] = {
        {"an item", 10, 2, ""},
        {"a menu that is not there", 99, 1, "There is no menu 99."},
        {"an item past the last", 10, 3, "The menu “Title” has no item 3; its items are numbered 1 to 2."},
        {"item 0", 10, 0, "The menu “Title” has no item 0; its items are numbered 1 to 2."},
        {"a disabled item", 10, 1, "Item 1 is disabled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so a refused pick cannot be hidden by the pick made in the first.
        sPicked.clear();
        std::string reason;
        EXPECT_EQ(bar.Pick(c.menu, c.item, reason), c.reason.empty());
        EXPECT_EQ(reason, c.reason);
        using Picks = std::vector<std::pair<short, Int32>>;
        const Picks expected = c.reason.empty() ? Picks{{c.menu, c.item}} : Picks{};
        EXPECT_EQ(sPicked, expected);
    }
    EXPECT_TRUE(user.Events().empty()); // an answer of 0 is not worth telling
}

TEST_F(MenuBar, TheUsersPicksRunThroughTheScreen) {
    // The handler's own change of its item shows at once; a command answered
    // with an error is refused, as a menu without a handler is.
    sAnswer = APIERR_GENERAL;
    // The first pick runs the handler, which marks item 2 and answers with an error. The second
    // names 12, which no menu has: the two menus go by 10 and 11.
    std::vector<orva::screen::Action> actions = {orva::screen::Action::PickMenu(10, 2),
                                                 orva::screen::Action::PickMenu(12, 1)};
    std::size_t next = 0;
    std::vector<bool> checkedBefore;
    // Called each time the screen wants the next action. It notes whether item 2 is checked at
    // that moment, then hands out the next action, and Quit once the list is used up.
    user.OnHost([&](const orva::screen::Screen& screen) {
        checkedBefore.push_back(screen.Menus()[0].items[1].checked);
        return next < actions.size() ? actions[next++] : orva::screen::Action::Quit();
    });
    EXPECT_TRUE(orva::screen::Screen::Get().Serve());
    EXPECT_EQ(sPicked, (std::vector<std::pair<short, Int32>>{{10, 2}}));
    // Three calls: before the first pick the item is unchecked; after it the handler's mark shows,
    // although the answer was an error; the refused second pick changes nothing before Quit.
    EXPECT_EQ(checkedBefore, (std::vector<bool>{false, true, true}));
    // Both failures reach the user as refusals, in the order of the picks, and the first quotes
    // the number the handler answered with.
    EXPECT_EQ(user.Log(orva::screen::TestUser::Event::Kind::Refused),
              (std::vector<std::string>{"The add-on answered item 2 of the menu “Title” with error -7100.",
                                        "There is no menu 12."}));
    EXPECT_TRUE(user.Log(orva::screen::TestUser::Event::Kind::Notice).empty());
}

// Records the menu's number negated, so its picks can be told from those of RecordingHandler: list
// 10 appears here as -10 and there as 10.
GSErrCode OtherHandler(const API_MenuParams* params) {
    sPicked.emplace_back(static_cast<short>(-params->menuItemRef.menuResID), params->menuItemRef.itemIndex);
    return NoError;
}

TEST_F(MenuBar, MenusOfTheSameNumberFromSeveralAddonsEachGoByANumberOfTheirOwn) {
    // The other add-on's list 10 goes by 11; its handler hears its own list's number.
    other.SetPhase(orva::AddonPhase::Initialize);
    ASSERT_EQ(other.InstallMenuHandler(10, OtherHandler), NoError);
    std::string reason;
    // The bar turns the shown number 11 back into the add-on's list 10, so the handler records -10
    // and not -11.
    EXPECT_TRUE(bar.Pick(11, 2, reason)) << reason;
    EXPECT_TRUE(bar.Pick(10, 1, reason)) << reason;
    EXPECT_EQ(sPicked, (std::vector<std::pair<short, Int32>>{{-10, 2}, {10, 1}}));

    // Numbers already taken are skipped; at the top of the range the count goes down.
    struct Registration {
        GSResModule owner;
        short list;
        short shown;
    };
    // The order matters, as each row depends on the numbers taken before it. With 10 and 11 in
    // use, list 10 of module 5 goes by 12, and its list 11, finding 11 and 12 taken, by 13. Module
    // 7 finds 32767 taken and nothing above it, so it gets 32766; module 8 then finds 32766 and
    // 32767 taken and goes down to 32765. List 32000 is free and keeps its number, and the last
    // list 10 passes 10 to 13 to reach 14.
    const Registration more[] = {
        {5, 10, 12},       {5, 11, 13},       {6, 32767, 32767}, {7, 32767, 32766},
        {8, 32766, 32765}, {9, 32000, 32000}, {9, 10, 14},
    };
    // Held through pointers, so each API keeps its address while the vector grows.
    std::vector<std::unique_ptr<orva::HostApi>> apis;
    // Starts with the fixture's two menus, as the bar lists menus in the order they were
    // registered.
    std::vector<short> expected = {10, 11};
    for (const Registration& r : more) {
        // A title and one item, since a list without an item would be refused.
        const std::string list = "list " + std::to_string(r.list) + "\n1 \"Menu\"\n2 \"Item\"\n";
        apis.push_back(std::make_unique<orva::HostApi>(r.owner, Strings(list), menus));
        apis.back()->SetPhase(orva::AddonPhase::RegisterInterface);
        ASSERT_EQ(apis.back()->RegisterMenu(r.list, 0, MenuCode_AddOns, 0), NoError);
        expected.push_back(r.shown);
    }
    std::vector<short> shown;
    for (const orva::screen::MenuView& view : bar.Menus())
        shown.push_back(view.number);
    EXPECT_EQ(shown, expected);
    // An add-on's own menus, as the listing of that add-on shows them.
    std::vector<short> ofFive;
    // Picks out one module's menus but keeps the numbers they have in the whole bar: 12 and 13,
    // not the module's own list numbers 10 and 11.
    for (const orva::screen::MenuView& view : orva::HostMenuBar::MenusOf(menus, 5))
        ofFive.push_back(view.number);
    EXPECT_EQ(ofFive, (std::vector<short>{12, 13}));
}

TEST_F(MenuBar, AMenuWhoseAddonInstalledNoHandlerIsRefused) {
    // With the first add-on's menu gone, number 10 is free and the other add-on's list 10 goes by
    // it. That add-on installed no handler, so the pick below finds a menu and an item but nothing
    // to call.
    menus.Remove(kOwn);
    std::string reason;
    EXPECT_FALSE(bar.Pick(10, 1, reason));
    EXPECT_EQ(reason,
              "Item 1 of the menu “Title” does nothing: its add-on installed no handler for the menu.");
}

} // namespace
