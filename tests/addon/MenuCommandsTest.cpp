// The add-on's menu in-process, through the glue and a test host: the item
// texts and the check mark written at start-up and after a change of
// language, and the dispatcher's work at the first command.
//
// The dispatcher's first-command flag lives as long as the module, so this
// program never picks a command in its own process: every run of commands
// happens in a child process that starts from a module that has handled none.
#include "MenuCommands.hpp"
#include "ACAPI.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_Language.hpp"
#include "BW_Resource.hpp"
#include "ChildProcess.hpp"
#include "MenuTexts.hpp"
#include "ScopedLanguage.hpp"
#include "ScopedUpdateServer.hpp"
#include "SettingsFolder.hpp"
#include "TestHost.hpp"
#include "platform/loop/Clock.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const GSFlags kChecked = API_MenuItemChecked;

// Item texts of the test's resources: every language has its five, except
// Italian, which lacks items 4 and 5, and Russian, which has none. The menu
// titles (entry 1 of the menu string lists) are "Menu L" for each language
// but Russian.
std::u16string ItemText(short language, Int32 item) {
    static const char16_t* const kGerman[] = {u"Über", u"Sprache", u"Prüfen", u"Automatisch",
                                              u"Informationen"};
    if (language == 3)
        return kGerman[item - 1];
    return u"L" + std::u16string(1, static_cast<char16_t>(u'0' + language)) + u" item " +
           std::u16string(1, static_cast<char16_t>(u'0' + item));
}

std::u16string MenuTitle(short language) {
    return u"Menu " + std::u16string(1, static_cast<char16_t>(u'0' + language));
}

void SetItemTexts(TestHost& host) {
    for (short language = 0; language < 6; ++language)
        for (Int32 item = 1; item <= 5; ++item)
            if (language != 0 || item <= 3)
                host.SetString(static_cast<short>(BW_ResID_MenuItemTexts + language), item,
                               ItemText(language, item));
    for (short language = 0; language < 6; ++language)
        host.SetString(static_cast<short>(BW_ResID_MenuStrings + language), 1, MenuTitle(language));
}

std::string Utf8(const std::u16string& text) {
    return GS::UniString(reinterpret_cast<const GS::UniChar*>(text.c_str())).ToUTF8();
}

std::vector<std::string> Texts(const TestHost& host, short menuResID) {
    std::vector<std::string> texts;
    for (Int32 item = 1; item <= 5; ++item)
        texts.push_back(host.MenuItemText(menuResID, item));
    return texts;
}

std::vector<std::string> ExpectedTexts(short language) {
    std::vector<std::string> texts;
    for (Int32 item = 1; item <= 5; ++item)
        texts.push_back(Utf8(ItemText(language == 0 && item > 3 ? 1 : language == 6 ? 1 : language, item)));
    return texts;
}

// The add-on's store is read again from the folder.
void UseSettings(const SettingsFolder& settings) {
    settings.UseHere();
    BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
}

// --- start-up ------------------------------------------------------------------------

TEST(MenuStartUpTest, InitializeLabelsTheRegisteredMenuAndSetsTheCheckMark) {
    struct Case {
        const char* stored;
        short language; // the menu registered for it
        GSFlags itemFour;
    };
    const Case cases[] = {
        {"", 1, kChecked},
        {"$Language_str: ger\n$AutoUpdate: 0\n", 3, 0},
        {"$Language_str: ita\n$AutoUpdate: 2\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TestHost host;
        SettingsFolder settings(c.stored);
        UseSettings(settings);
        SetItemTexts(host);
        const short registered = static_cast<short>(BW_ResID_MenuStrings + c.language);
        host.InstallMenu(registered, 5);

        ASSERT_EQ(Initialize(), NoError);
        EXPECT_EQ(Texts(host, registered), ExpectedTexts(c.language));
        EXPECT_EQ(host.MenuItemFlags(registered, 4), c.itemFour);
        EXPECT_EQ(host.MenuTitle(registered), Utf8(MenuTitle(c.language)));
        // The check mark first, then the title and texts of all seven menus.
        const std::vector<std::string> calls = host.Calls("Interface");
        ASSERT_EQ(calls.size(), 7u + 1u + 42u);
        EXPECT_EQ(calls[0], "Interface FIMG 32500 4");
        EXPECT_EQ(calls[8], "Interface SMTT 32500 0");
        EXPECT_EQ(calls[9], "Interface SMIT 32500 1");
        EXPECT_EQ(calls.back(), "Interface SMIT 32506 5");
    }
}

TEST(MenuStartUpTest, MenuUpdateWritesTheCurrentLanguagesTextsOverEveryMenu) {
    for (short language = 0; language < 7; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        TestHost host;
        SetItemTexts(host);
        host.InstallMenu(32501, 5);
        host.InstallMenu(32506, 5);
        host.SetString(32511, 5, u"");
        ScopedLanguage current(language);

        MenuUpdate();
        std::vector<std::string> expected = ExpectedTexts(language);
        if (language == 0 || language == 1 || language == 6)
            expected[4] = ""; // the international entry itself is empty
        EXPECT_EQ(Texts(host, 32501), expected);
        EXPECT_EQ(Texts(host, 32506), expected);
        // The title too follows the current language, not the list registered.
        const std::string title = Utf8(MenuTitle(language == 6 ? 1 : language));
        EXPECT_EQ(host.MenuTitle(32501), title);
        EXPECT_EQ(host.MenuTitle(32506), title);

        std::vector<std::string> order;
        for (short menu = 32500; menu <= 32506; ++menu) {
            order.push_back("Interface SMTT " + std::to_string(menu) + " 0");
            for (int item = 1; item <= 5; ++item)
                order.push_back("Interface SMIT " + std::to_string(menu) + " " + std::to_string(item));
        }
        EXPECT_EQ(host.Calls("Interface"), order);
    }
}

TEST(MenuStartUpTest, MenuUpdateShowsAMissingTextAsTheLookupReportsIt) {
    TestHost host;
    host.InstallMenu(32501, 5);
    host.SetString(32511, 1, u"About");
    ScopedLanguage current(1);
    MenuUpdate();
    EXPECT_EQ(Texts(host, 32501),
              (std::vector<std::string>{"About", "_ERR_NO_", "_ERR_NO_", "_ERR_NO_", "_ERR_NO_"}));
}

TEST(MenuTextTest, SetTextReplacesOneItemOfAnInstalledMenu) {
    const BW_Char japanese[] = {0x60C5, 0x5831, 0};
    struct Case {
        const char* name;
        BW_String text;
        short menu;
        Int32 item;
        GSErrCode expected;
        std::string itemText; // item 2 of menu 32501 afterwards
    };
    const Case cases[] = {
        {"UTF-8 text", BW_String("Über…", BW_String::Encoding_UTF8), 32501, 2, NoError, "Über…"},
        {"UTF-16 text", BW_String(japanese), 32501, 2, NoError, "情報"},
        {"empty text", BW_String(""), 32501, 2, NoError, ""},
        {"null text", BW_String(), 32501, 2, NoError, ""},
        {"menu not installed", BW_String("x"), 32502, 2, APIERR_BADID, "before"},
        {"no item 0", BW_String("x"), 32501, 0, APIERR_BADID, "before"},
        {"no item 6", BW_String("x"), 32501, 6, APIERR_BADID, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.InstallMenu(32501, 5);
        ASSERT_EQ(BW_Menu_SetText(32501, 2, BW_String("before")), NoError);
        host.ClearCalls();

        EXPECT_EQ(BW_Menu_SetText(c.menu, c.item, c.text), c.expected);
        EXPECT_EQ(host.MenuItemText(32501, 2), c.itemText);
        EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Interface SMIT " + std::to_string(c.menu) + " " +
                                                          std::to_string(c.item)}));
    }
}

// --- commands --------------------------------------------------------------------------

struct Step {
    enum Kind { Pick, StoreLanguage, AskLanguage, Relabel } kind;
    short handlerMenu = 0; // whose handler is called
    short menu = 0;        // the menu named in the record
    Int32 item = 0;
    const char* language = "";
};

Step PickIn(short handlerMenu, short menu, Int32 item) {
    return {Step::Pick, handlerMenu, menu, item, ""};
}
Step Pick(Int32 item) {
    return PickIn(32501, 32501, item);
}
// The preference changes in the store (and its file) after start-up.
Step Store(const char* language) {
    return {Step::StoreLanguage, 0, 0, 0, language};
}
Step Relabel() {
    return {Step::Relabel};
}
Step AskLanguage() {
    return {Step::AskLanguage};
}

APIMenuCommandProc* HandlerOf(short menuResID) {
    APIMenuCommandProc* const handlers[] = {MenuCommandHandler_ITA, MenuCommandHandler_INT,
                                            MenuCommandHandler_FRA, MenuCommandHandler_GER,
                                            MenuCommandHandler_ESP, MenuCommandHandler_JAP};
    return handlers[menuResID - BW_ResID_MenuStrings];
}

// Starts the add-on with the international menu 32501 installed and plays
// the steps in a child process. What each pick left behind, one line each:
// "lang=L ask=A flags=F | calls"; a relabelling gives "item 1: TEXT".
// The add-on's settings hold `stored` before; storedAfter, when given,
// receives them afterwards. The wall clock stands at kNow.
const long kNow = 1600000000;
std::string PlayInFreshAddon(const std::vector<Step>& steps,
                             const std::string& stored = "$Language_str: int\n",
                             std::string* storedAfter = nullptr) {
    SettingsFolder settings(stored);
    settings.UseHere();
    ScopedUpdateServer nobody;
    const std::string trace = ChildProcess::Run([&steps] {
        Platform::ManualClock wallClock(static_cast<double>(kNow));
        Platform::SetWallClock(&wallClock);
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
        TestHost host;
        SetItemTexts(host);
        host.InstallMenu(32501, 5);
        if (Initialize() != NoError)
            return std::string("Initialize failed");
        std::string trace;
        for (const Step& step : steps) {
            host.ClearCalls();
            switch (step.kind) {
            case Step::StoreLanguage:
                BW_AddonSettings_LoadSetSave(BW_AddonSettings_ThisAddon, "Language_str", step.language, true);
                continue;
            case Step::AskLanguage:
                gBW_AskLanguage = true;
                continue;
            case Step::Relabel:
                MenuUpdate();
                trace += "item 1: " + host.MenuItemText(32501, 1) + "\n";
                continue;
            case Step::Pick:
                break;
            }
            API_MenuParams params{};
            params.menuItemRef.menuResID = step.menu;
            params.menuItemRef.itemIndex = step.item;
            const GSErrCode answer = HandlerOf(step.handlerMenu)(&params);
            trace += "lang=" + std::to_string(gBW_Language) + " ask=" + std::to_string(gBW_AskLanguage) +
                     " flags=" + std::to_string(host.MenuItemFlags(32501, 4)) +
                     (answer != NoError ? " answer=" + std::to_string(answer) : "") + " |";
            for (const std::string& call : host.Calls())
                trace += " " + call;
            trace += "\n";
        }
        return trace;
    });
    if (storedAfter != nullptr)
        *storedAfter = settings.Own();
    return trace;
}

const std::string kKeep = " KeepInMemory 1\n";
// The first command of a run reads the preference again and tells the host
// the language of the add-on's resources.
std::string First(const std::string& calls, const std::string& language) {
    const std::string keep = " KeepInMemory 1";
    return keep + " Resource_SetLanguage " + language + calls.substr(keep.size());
}
const std::string kAskForDialog = " KeepInMemory 1 GetOwnResModule\n";
// Item 3: the update check makes its result window from them too.
const std::string kCheck = kAskForDialog;

std::string Switched(GSFlags flags) {
    return " KeepInMemory 1 Interface FIMG 32500 4 Interface FIMG 32501 4 Interface FIMS 32501 4 " +
           std::to_string(flags) +
           " Interface FIMG 32502 4 Interface FIMG 32503 4 Interface FIMG 32504 4 Interface FIMG 32505 4 "
           "Interface FIMG 32506 4\n";
}

TEST(MenuCommandTest, TheFirstCommandReadsTheLanguageAgainAndLaterOnesDoNot) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string trace;
    };
    const Case cases[] = {
        {"About, then About",
         {Store("ger"), Pick(1), Relabel(), Store("fra"), Pick(1), Relabel()},
         "lang=3 ask=0 flags=2 |" + First(kAskForDialog, "ger") + "item 1: Über\n" +
             "lang=3 ask=0 flags=2 |" + kAskForDialog + "item 1: Über\n"},
        {"item 0 first",
         {Store("ger"), Pick(0), Store("fra"), Pick(6), Relabel()},
         "lang=3 ask=0 flags=2 |" + First(kKeep, "ger") + "lang=3 ask=0 flags=2 |" + kKeep +
             "item 1: Über\n"},
        {"item 6 first",
         {Store("spa"), Pick(6), Store("ger"), Pick(0), Relabel()},
         "lang=4 ask=0 flags=2 |" + First(kKeep, "spa") + "lang=4 ask=0 flags=2 |" + kKeep +
             "item 1: L4 item 1\n"},
        {"the switch first",
         {Store("ger"), Pick(4), Store("fra"), Pick(4)},
         "lang=3 ask=0 flags=0 |" + First(Switched(0), "ger") + "lang=3 ask=0 flags=2 |" + Switched(2)},
        // The language dialog is asked for from the add-on's resources (this
        // host has none, so nothing opens).
        {"every command leaves the language dialog allowed",
         {AskLanguage(), Pick(2), AskLanguage(), Pick(3), AskLanguage(), Pick(9)},
         "lang=1 ask=0 flags=2 |" + First(kAskForDialog, "int") + "lang=1 ask=0 flags=2 |" + kCheck +
             "lang=1 ask=0 flags=2 |" + kKeep},
        {"a later Language command opens no dialog while asking is off",
         {Pick(0), AskLanguage(), Pick(2), Pick(2)},
         "lang=1 ask=0 flags=2 |" + First(kKeep, "int") + "lang=1 ask=0 flags=2 |" + kKeep +
             "lang=1 ask=0 flags=2 |" + kAskForDialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayInFreshAddon(c.steps), c.trace);
    }
}

// Whether the automatic check ran shows in the settings: its first attempt
// stores the switch, a check that downloads stores the time.
TEST(MenuCommandTest, TheAutomaticCheckFollowsTheFirstCommandUnlessThatIsTheManualCheck) {
    const std::string language = "$Language_str: int\n";
    const std::string switchedOn = language + "$AutoUpdate: 1\n";
    const std::string checked = "$LastUpdateCheck_220: " + std::to_string(kNow) + "\n";
    struct Case {
        const char* name;
        std::string stored;
        std::vector<Step> steps;
        std::string storedAfter;
    };
    const Case cases[] = {
        // A second automatic attempt would check now that the switch is on.
        {"About first, on a fresh installation, once", language, {Pick(1), Pick(1), Pick(2)}, switchedOn},
        {"About first, switched on", switchedOn, {Pick(1)}, switchedOn + checked},
        {"an item without a command first", switchedOn, {Pick(0)}, switchedOn + checked},
        {"the switch first, turned off", switchedOn, {Pick(4)}, language + "$AutoUpdate: 0\n"},
        // The manual check stores the time; no automatic attempt stores the switch.
        {"the manual check first", language, {Pick(3), Pick(1), Pick(2)}, language + checked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string storedAfter;
        const std::string trace = PlayInFreshAddon(c.steps, c.stored, &storedAfter);
        EXPECT_EQ(trace.rfind("<child", 0), std::string::npos) << trace;
        EXPECT_EQ(storedAfter, c.storedAfter);
    }
}

TEST(MenuCommandTest, APickOfAnotherMenuDoesNothingAndTheFirstCommandIsStillToCome) {
    // The Italian handler is given a record of the international menu, and
    // the international one a record of the Russian menu, which has no
    // handler: neither is theirs.
    const std::vector<Step> steps = {Store("ger"),
                                     AskLanguage(),
                                     PickIn(32500, 32501, 4),
                                     PickIn(32501, 32506, 1),
                                     Store("fra"),
                                     PickIn(32501, 32501, 5),
                                     Store("ita"),
                                     PickIn(32501, 32501, 5)};
    EXPECT_EQ(PlayInFreshAddon(steps), "lang=1 ask=1 flags=2 |\n"
                                       "lang=1 ask=1 flags=2 |\n"
                                       "lang=2 ask=0 flags=2 |" +
                                           First(kAskForDialog, "fra") + "lang=2 ask=0 flags=2 |" +
                                           kAskForDialog);
}

TEST(MenuCommandTest, EveryHandlerAnswersItsOwnMenuAndReturnsNoError) {
    for (short own = 32500; own <= 32505; ++own) {
        SCOPED_TRACE(own);
        // The handler's menu is not the one the host shows here; what counts
        // is that the record names the handler's own menu.
        const short other = own == 32505 ? 32500 : static_cast<short>(own + 1);
        EXPECT_EQ(PlayInFreshAddon({Store("ger"), PickIn(own, own, 1), PickIn(own, other, 1)}),
                  "lang=3 ask=0 flags=2 |" + First(kAskForDialog, "ger") + "lang=3 ask=0 flags=2 |\n");
    }
}

} // namespace
