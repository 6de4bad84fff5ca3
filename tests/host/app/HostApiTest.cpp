// orva-host's side of the add-on API, reached through the function table as
// a module reaches it: string copies into the add-on's buffer, the entry
// points an operation is allowed in, and the menus built from string lists.
#include "HostApi.hpp"
#include "dg/DialogManager.hpp"
#include "resources/HostLanguage.hpp"
#include "resources/ResourceReader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests build their API under this module number and use kOwn + 1 as a module that is not its
// own, so the two numbers must stay distinct from anything else a test registers.
constexpr GSResModule kOwn = 3;

// A text that does not parse records a failure with the reader's message, but the function still
// returns what it has. EXPECT is needed here because the ASSERT macros cannot be used in a
// function that returns a value.
orva::StringResources Strings(const std::string& text) {
    orva::StringResources strings;
    std::string error;
    EXPECT_TRUE(orva::ReadStringFile(text, "test.txt", strings, error)) << error;
    return strings;
}

TEST(HostApiTest, CopiesAStringIntoTheBufferItIsGivenAndNoFurther) {
    orva::MenuRegistry menus;
    orva::HostApi api(kOwn, Strings("list 10\n1 \"abcd\"\n2 \"\"\n"), menus);
    const API_HostFunctionTable& t = api.Table();

    struct Case {
        const char* name;
        short list;
        Int32 entry;
        GSResModule module;
        // The capacity passed with the buffer, counted in UTF-16 units and including the
        // terminating zero: "abcd" needs 5.
        UInt32 units;
        bool found;
        std::u16string buffer; // all 6 units afterwards
    };
    // A cut string still counts as found: with 3 units, "ab" and the zero are written and the
    // other three units stay '#'. With 0 units not even the zero fits, so the call answers false,
    // as it does for a missing entry. The expected buffers that hold a zero are given an explicit
    // length, since the literal would otherwise end at that zero.
    const Case cases[] = {
        {"Room to spare", 10, 1, kOwn, 6, true, std::u16string(u"abcd\0#", 6)},
        {"Exactly the room", 10, 1, kOwn, 5, true, std::u16string(u"abcd\0#", 6)},
        {"Cut to the room", 10, 1, kOwn, 3, true, std::u16string(u"ab\0###", 6)},
        {"Room for the terminator only", 10, 1, kOwn, 1, true, std::u16string(u"\0#####", 6)},
        {"No room", 10, 1, kOwn, 0, false, u"######"},
        {"Empty entry", 10, 2, kOwn, 6, true, std::u16string(u"\0#####", 6)},
        {"Missing entry", 10, 3, kOwn, 6, false, u"######"},
        {"Missing list", 11, 1, kOwn, 6, false, u"######"},
        {"Another module", 10, 1, kOwn + 1, 6, false, u"######"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled afresh for each case, so a '#' left afterwards marks a unit the call did not
        // write.
        std::u16string buffer(6, u'#');
        EXPECT_EQ(t.resourceGetLocUStr(t.hostContext, reinterpret_cast<GS::UniChar*>(buffer.data()), c.list,
                                       c.entry, c.module, c.units),
                  c.found);
        EXPECT_EQ(buffer, c.buffer);
    }
    // The entry exists and the stated room is ample, so the null buffer alone causes the refusal.
    EXPECT_FALSE(t.resourceGetLocUStr(t.hostContext, nullptr, 10, 1, kOwn, 6));
    EXPECT_EQ(t.getOwnResModule(t.hostContext), kOwn);
}

// Each add-on names the language of its own resources; the dialog manager
// shows each module's dialogs in its add-on's language.
TEST(HostApiTest, TellsTheDialogManagerTheLanguageOfItsOwnResourcesOnly) {
    orva::MenuRegistry menus;
    orva::HostApi api(kOwn, Strings(""), menus);
    orva::HostApi other(kOwn + 1, Strings(""), menus);
    const API_HostFunctionTable& t = api.Table();
    const API_HostFunctionTable& o = other.Table();
    // The store is reached through DialogManager::Get() and not owned by this test, so the
    // languages set below are forgotten again at the end.
    orva::dg::ResourceStore& store = orva::dg::DialogManager::Get().Resources();
    // The host's language has to differ from the 0 expected for "ita"; otherwise the fallback and
    // the add-on's own choice would look the same.
    orva::SetHostLanguage(1);

    // Codes match exactly: upper case, two letters and a trailing blank are all refused.
    for (const char* refused : {"ITA", "", "it", "xyz", "ita "})
        EXPECT_EQ(t.resourceSetLanguage(t.hostContext, refused), APIERR_BADPARS) << refused;
    EXPECT_EQ(t.resourceSetLanguage(t.hostContext, nullptr), APIERR_BADPARS);
    EXPECT_EQ(store.Language(kOwn), 1); // the host's until one is named

    EXPECT_EQ(t.resourceSetLanguage(t.hostContext, "ita"), NoError);
    EXPECT_EQ(o.resourceSetLanguage(o.hostContext, "rus"), NoError);
    // A refused code leaves the accepted one in force, so the language read next is still that of
    // "ita".
    EXPECT_EQ(t.resourceSetLanguage(t.hostContext, "bad"), APIERR_BADPARS);
    EXPECT_EQ(store.Language(kOwn), 0);
    EXPECT_EQ(store.Language(kOwn + 1), 6);
    // The add-on's resources go with it.
    store.Forget(kOwn);
    store.Forget(kOwn + 1);
    // With its entry forgotten, the module falls back to the host's language, 1.
    EXPECT_EQ(store.Language(kOwn), 1);
}

TEST(HostApiTest, RegistrationsOnlyInRegisterInterfaceInstallsOnlyInInitialize) {
    using P = orva::AddonPhase;
    struct Case {
        P phase;
        GSErrCode menu;
        GSErrCode library;
        GSErrCode install;
    };
    const Case cases[] = {
        {P::Loaded, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD},
        {P::CheckEnvironment, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD},
        {P::RegisterInterface, NoError, NoError, APIERR_REFUSEDCMD},
        {P::Initialize, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD, NoError},
        {P::Running, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD},
        {P::FreeData, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        // A new registry and API for each phase, so a menu registered in one case cannot affect
        // the counts of the next.
        orva::MenuRegistry menus;
        orva::HostApi api(kOwn, Strings("list 10\n1 \"Menu\"\n2 \"Item\"\n"), menus);
        const API_HostFunctionTable& t = api.Table();
        api.SetPhase(c.phase);
        EXPECT_EQ(t.registerMenu(t.hostContext, 10, 0, MenuCode_AddOns, 0), c.menu);
        EXPECT_EQ(t.registerBuiltInLibrary(t.hostContext), c.library);
        // A refused call must leave no trace: the library flag and the menu count below follow the
        // answers given.
        EXPECT_EQ(api.HasBuiltInLibrary(), c.library == NoError);
        // In the Initialize case no menu 10 exists in this registry, yet the install succeeds: a
        // handler needs no registered menu.
        EXPECT_EQ(t.installMenuHandler(t.hostContext, 10, [](const API_MenuParams*) { return GSErrCode(5); }),
                  c.install);
        EXPECT_EQ(menus.Menus().size(), c.menu == NoError ? 1u : 0u);
    }
}

TEST(MenuRegistryTest, BuildsMenusFromTheirStringLists) {
    // Entry 1 is the title and the items start at entry 2. List 10 lacks entry 4, so its items are
    // entries 2 and 3, and entry 5 is left out.
    const orva::StringResources strings =
        Strings("list 10\n1 \"Title\"\n2 \"One\"\n3 \"Two\"\n5 \"Not reached\"\n"
                "list 11\n1 \"Title only\"\n"
                "list 12\n2 \"No title\"\n"
                "list 13\n1 \"Prompt\"\n");
    struct Case {
        const char* name;
        short list;
        short prompt;
        API_MenuCodeID position;
        GSErrCode expected;
    };
    // An unknown position is a bad parameter; a list that is missing, or lacks its title or items,
    // is a bad ID.
    const Case cases[] = {
        {"Items up to the first gap", 10, 0, MenuCode_AddOns, NoError},
        {"With a prompt list", 10, 13, MenuCode_AddOns, NoError},
        {"Unknown position", 10, 0, 12, APIERR_BADPARS},
        {"Missing list", 14, 0, MenuCode_AddOns, APIERR_BADID},
        {"Missing prompt list", 10, 14, MenuCode_AddOns, APIERR_BADID},
        {"No item", 11, 0, MenuCode_AddOns, APIERR_BADID},
        {"No title", 12, 0, MenuCode_AddOns, APIERR_BADID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orva::MenuRegistry menus;
        EXPECT_EQ(menus.Register(kOwn, strings, c.list, c.prompt, c.position, 0), c.expected);
        // This must stop the test on a mismatch, because the code below reads the first menu.
        ASSERT_EQ(menus.Menus().size(), c.expected == NoError ? 1u : 0u);
        if (c.expected == NoError) {
            const orva::Menu& menu = menus.Menus()[0];
            EXPECT_EQ(menu.title.ToUTF8(), "Title");
            ASSERT_EQ(menu.items.size(), 2u);
            EXPECT_EQ(menu.items[1].text.ToUTF8(), "Two");
            // The same module cannot register the same list twice, even if the first registration
            // had a prompt list and this one has none.
            EXPECT_EQ(menus.Register(kOwn, strings, c.list, 0, c.position, 0), APIERR_REFUSEDCMD);
        }
    }
}

TEST(MenuRegistryTest, PicksReachTheHandlerOfTheirMenu) {
    // The handler is a plain function pointer, so its lambda can capture nothing and must record
    // into static storage. Clearing it keeps a repeated run in one process from seeing old picks.
    static std::vector<std::pair<short, Int32>> picked;
    picked.clear();
    const orva::StringResources strings = Strings("list 10\n1 \"Title\"\n2 \"One\"\n3 \"Two\"\n");
    orva::MenuRegistry menus;
    ASSERT_EQ(menus.Register(kOwn, strings, 10, 0, MenuCode_AddOns, 0), NoError);
    // A handler for a list that is not registered is accepted and never called.
    EXPECT_EQ(menus.InstallHandler(kOwn, 11, [](const API_MenuParams*) { return GSErrCode(9); }), NoError);
    EXPECT_EQ(menus.Pick(kOwn, 10, 1), APIERR_BADID) << "no handler yet";
    EXPECT_EQ(menus.InstallHandler(kOwn, 10, nullptr), APIERR_BADPARS);
    EXPECT_EQ(menus.InstallHandler(kOwn, 10,
                                   [](const API_MenuParams* p) {
                                       picked.emplace_back(p->menuItemRef.menuResID,
                                                           p->menuItemRef.itemIndex);
                                       return GSErrCode(4);
                                   }),
              NoError);

    // Pick passes on the handler's own answer, here 4, and not a code of the registry.
    EXPECT_EQ(menus.Pick(kOwn, 10, 2), 4);
    // Items count from 1 and the menu has two, so 0, 3 and -1 all fall outside.
    for (Int32 item : {0, 3, -1})
        EXPECT_EQ(menus.Pick(kOwn, 10, item), APIERR_BADID) << item;
    // List 11 has a handler that would answer 9; the error shows that the missing menu is noticed
    // before the handler is called.
    EXPECT_EQ(menus.Pick(kOwn, 11, 1), APIERR_BADID);
    EXPECT_EQ(menus.Pick(kOwn + 1, 10, 1), APIERR_BADID);
    EXPECT_EQ(picked, (std::vector<std::pair<short, Int32>>{{10, 2}}));

    menus.Remove(kOwn);
    EXPECT_TRUE(menus.Menus().empty());
    // The same pick answered 4 before the module was removed.
    EXPECT_EQ(menus.Pick(kOwn, 10, 2), APIERR_BADID);
}

} // namespace
