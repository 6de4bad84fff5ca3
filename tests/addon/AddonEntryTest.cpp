// The add-on's entry points and menu handlers, driven in-process through the
// glue by a test host, as the host application would drive them.
#include "ACAPI.hpp"
#include "BW_AddonSettings.hpp"
#include "MenuCommands.hpp"
#include "ScopedUpdateServer.hpp"
#include "SettingsFolder.hpp"
#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A settings folder of the test's own, holding the add-on's settings file with
// the given plain text ("" for no file); the add-on's store is read again.
class StoredSettings {
public:
    explicit StoredSettings(const std::string& plain) : folder_(plain) {
        folder_.UseHere();
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    }

private:
    SettingsFolder folder_;
};

// --- CheckEnvironment -----------------------------------------------------------

struct EnvironmentCase {
    Int32 applicationCode;
    API_AddonType expected;
    std::string name;
    std::string description;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << "code " << c.applicationCode;
}

class CheckEnvironmentTest : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(CheckEnvironmentTest, NamesTheAddonOnlyForItsHost) {
    const EnvironmentCase& c = GetParam();
    TestHost host;
    host.SetApplicationCode(c.applicationCode);
    API_EnvirParams envir = host.MakeEnvirParams();
    envir.addOnInfo.name = GS::UniString("as it was");
    envir.addOnInfo.description = GS::UniString("as it was");

    EXPECT_EQ(CheckEnvironment(&envir), c.expected);
    EXPECT_EQ(envir.addOnInfo.name.ToUTF8(), c.name);
    EXPECT_EQ(envir.addOnInfo.description.ToUTF8(), c.description);
    EXPECT_TRUE(host.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, CheckEnvironmentTest,
                         testing::Values(EnvironmentCase{0, APIAddon_DontRegister, "as it was", "as it was"},
                                         EnvironmentCase{1, APIAddon_Normal, "OrvaSuiteLibrary 22.0 (AC220)",
                                                         "OrvaSuiteLibrary"},
                                         EnvironmentCase{2, APIAddon_DontRegister, "as it was", "as it was"}),
                         [](const testing::TestParamInfo<EnvironmentCase>& info) {
                             return "Code" + std::to_string(info.param.applicationCode);
                         });

TEST(CheckEnvironmentTest, NoRecordNoRegistration) {
    EXPECT_EQ(CheckEnvironment(nullptr), APIAddon_DontRegister);
}

// --- RegisterInterface -------------------------------------------------------------

struct RegisterCase {
    const char* name;
    const char* stored; // the add-on's settings file

    GSErrCode menuResult;
    GSErrCode libraryResult;
    GSErrCode expected;
    std::vector<std::string> calls; // the language is told before the menu is chosen
};

void PrintTo(const RegisterCase& c, std::ostream* os) {
    *os << c.name;
}

const RegisterCase kRegisterCases[] = {
    {"NothingStored",
     "",
     NoError,
     NoError,
     NoError,
     {"Resource_SetLanguage int", "Register_Menu 32501 0 13 0", "Register_BuiltInLibrary"}},
    {"Italian",
     "$Language_str: ita\n",
     NoError,
     NoError,
     NoError,
     {"Resource_SetLanguage ita", "Register_Menu 32500 0 13 0", "Register_BuiltInLibrary"}},
    {"German",
     "$Language_str: ger\n",
     NoError,
     NoError,
     NoError,
     {"Resource_SetLanguage ger", "Register_Menu 32503 0 13 0", "Register_BuiltInLibrary"}},
    {"OlderIndexForm",
     "$Language: 2\n",
     NoError,
     NoError,
     NoError,
     {"Resource_SetLanguage fra", "Register_Menu 32502 0 13 0", "Register_BuiltInLibrary"}},
    {"UnsupportedExtraLanguage",
     "$Language_str: jap\n",
     NoError,
     NoError,
     NoError,
     {"Resource_SetLanguage int", "Register_Menu 32501 0 13 0", "Register_BuiltInLibrary"}},
    {"MenuRefused",
     "",
     APIERR_BADID,
     NoError,
     APIERR_BADID,
     {"Resource_SetLanguage int", "Register_Menu 32501 0 13 0"}},
    {"LibraryRefused",
     "",
     NoError,
     APIERR_GENERAL,
     APIERR_GENERAL,
     {"Resource_SetLanguage int", "Register_Menu 32501 0 13 0", "Register_BuiltInLibrary"}},
};

class RegisterInterfaceTest : public testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterInterfaceTest, RegistersTheCurrentLanguagesMenuThenTheLibrary) {
    const RegisterCase& c = GetParam();
    TestHost host;
    host.FailRegisterMenu(c.menuResult);
    host.FailRegisterBuiltInLibrary(c.libraryResult);
    StoredSettings settings(c.stored);

    EXPECT_EQ(RegisterInterface(), c.expected);
    EXPECT_EQ(host.Calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegisterInterfaceTest, testing::ValuesIn(kRegisterCases),
                         [](const testing::TestParamInfo<RegisterCase>& info) { return info.param.name; });

// --- Initialize and FreeData ---------------------------------------------------

const std::vector<std::string> kSixInstalls = {
    "Install_MenuHandler 32500", "Install_MenuHandler 32501", "Install_MenuHandler 32502",
    "Install_MenuHandler 32503", "Install_MenuHandler 32504", "Install_MenuHandler 32505",
};

struct InitializeCase {
    const char* name;
    std::vector<std::pair<short, GSErrCode>> failures;
    GSErrCode expected;
};

void PrintTo(const InitializeCase& c, std::ostream* os) {
    *os << c.name;
}

const InitializeCase kInitializeCases[] = {
    {"AllInstalled", {}, NoError},
    {"FourthFails", {{32503, APIERR_BADID}}, APIERR_BADID},
    {"FirstAndLastFail",
     {{32500, APIERR_BADPARS}, {32505, APIERR_REFUSEDCMD}},
     APIERR_BADPARS | APIERR_REFUSEDCMD},
};

class InitializeTest : public testing::TestWithParam<InitializeCase> {};

TEST_P(InitializeTest, InstallsAllSixHandlersAndReportsTheirFailures) {
    const InitializeCase& c = GetParam();
    TestHost host;
    StoredSettings settings("");
    for (const auto& failure : c.failures)
        host.FailInstall(failure.first, failure.second);

    EXPECT_EQ(Initialize(), c.expected);
    // Every install is made, whatever the earlier ones answered; the check
    // mark and the item texts follow only when all six were installed.
    EXPECT_EQ(host.Calls("Install_MenuHandler"), kSixInstalls);
    EXPECT_EQ(host.Calls("Interface").empty(), c.expected != NoError);
    EXPECT_EQ(host.Handler(32506), nullptr);
    EXPECT_EQ(FreeData(), NoError);
}

INSTANTIATE_TEST_SUITE_P(Cases, InitializeTest, testing::ValuesIn(kInitializeCases),
                         [](const testing::TestParamInfo<InitializeCase>& info) { return info.param.name; });

// --- menu handlers -------------------------------------------------------------------

// The calls of one command, leaving out the language the first command of a
// run of the host reads again and tells the host: whether this command is
// the first depends on the tests run before it in this process.
std::vector<std::string> CommandCalls(const TestHost& host) {
    std::vector<std::string> calls;
    for (const std::string& call : host.Calls())
        if (call != "Resource_SetLanguage int")
            calls.push_back(call);
    return calls;
}

API_MenuParams Pick(short menuResID, Int32 itemIndex) {
    API_MenuParams params{};
    params.menuItemRef.menuResID = menuResID;
    params.menuItemRef.itemIndex = itemIndex;
    return params;
}

TEST(MenuHandlerTest, EachHandlerAnswersOnlyItsOwnMenu) {
    // The first command starts the automatic update check, which switches
    // itself on in the settings of this test's own.
    StoredSettings settings("");
    TestHost host;
    ASSERT_EQ(Initialize(), NoError);
    for (short own = 32500; own <= 32505; ++own) {
        APIMenuCommandProc* handler = host.Handler(own);
        ASSERT_NE(handler, nullptr) << own;
        for (short picked = 32500; picked <= 32506; ++picked) {
            host.ClearCalls();
            const API_MenuParams params = Pick(picked, 1);
            EXPECT_EQ(handler(&params), NoError);
            // Item 1 opens the About window, which asks for the add-on's resources.
            const std::vector<std::string> expected =
                picked == own ? std::vector<std::string>{"KeepInMemory 1", "GetOwnResModule"}
                              : std::vector<std::string>{};
            EXPECT_EQ(CommandCalls(host), expected) << "handler of " << own << ", pick in " << picked;
        }
    }
}

TEST(MenuHandlerTest, EveryItemIndexKeepsTheModuleLoaded) {
    StoredSettings settings("");
    ScopedUpdateServer nobody;
    TestHost host;
    // Item 4, the automatic update check's switch, also asks about its menus;
    // item 2 asks for the add-on's resources to open the language dialog
    // (which this host does not have, so nothing opens).
    for (Int32 item : {0, 1, 2, 3, 5, 6, -1}) {
        host.ClearCalls();
        const API_MenuParams params = Pick(32501, item);
        EXPECT_EQ(MenuCommandHandler_INT(&params), NoError);
        // Items 1, 2, 3 and 5 open the About, language, update result and
        // Information windows, which ask for the add-on's resources.
        const std::vector<std::string> expected =
            item == 1 || item == 2 || item == 3 || item == 5
                ? std::vector<std::string>{"KeepInMemory 1", "GetOwnResModule"}
                : std::vector<std::string>{"KeepInMemory 1"};
        EXPECT_EQ(CommandCalls(host), expected) << "item " << item;
    }
    // The update check's download is still on its way: the add-on's end stops it.
    EXPECT_EQ(FreeData(), NoError);
}

TEST(MenuHandlerTest, NoRecordDoesNothing) {
    TestHost host;
    EXPECT_EQ(MenuCommandHandler_INT(nullptr), NoError);
    EXPECT_TRUE(host.Calls().empty());
}

} // namespace
