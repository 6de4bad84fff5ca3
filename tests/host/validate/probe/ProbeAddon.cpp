// A small add-on for the validator's own tests: a menu with a greeting (an
// alert), the kit's check for updates and a window of its own, in seven
// languages. Built once sound, and
// once for each fault the validator must find, with one of these defined:
//
//   PROBE_CRASHES            the greeting writes through a null pointer
//   PROBE_HANGS              the greeting waits for ever
//   PROBE_ANSWERS_ERROR      the greeting's handler answers an error
//   PROBE_LEAKS_DESCRIPTOR   every load opens a descriptor and keeps it
//   PROBE_KEEPS_MEMORY       every load allocates 256 KiB and never frees them
//   PROBE_WRITES_HOME        the greeting keeps a log in the home folder
//   PROBE_WRITES_OUTSIDE     the greeting appends to the file $PROBE_OUTSIDE_FILE names,
//                            wherever it is (as if it were the system's temporary folder)
//   PROBE_ASKS_ELSEWHERE     the greeting downloads from another server
//   PROBE_EXPORTS_MORE       the module exports a third function (see the CMake file)
//   PROBE_NO_EXTRA_LANGUAGES the add-on shows no extra language (not a fault)
//
// PROBE_NAME is the add-on's name.
#include "ACAPI.hpp"
#include "BW_DevKit.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char sett_ADDON_NAME[32] = PROBE_NAME;
const char sett_ADDON_SETTINGS_FILE_NAME[32] = PROBE_NAME "_220";
const char sett_ADDON_NAME_EXTENDED_STRING[32] = PROBE_NAME " 22.0 (AC220)";
const bool sett_ADDON_HAS_OWN_LANGUAGE = true;
const char sett_ADDON_SHOWED_LANGUAGES[] = "";
#if defined(PROBE_NO_EXTRA_LANGUAGES)
const char sett_ADDON_SUPP_EXTRA_LANGUAGES[] = "";
#else
const char sett_ADDON_SUPP_EXTRA_LANGUAGES[] = "jap rus";
#endif
const bool sett_ADDON_ONLY_PLUS_VERSION = false;
const char sett_ADDON_VERSION_STRING[] = PROBE_NAME " 22.0.1.2201 (AC220) 15/01/2019";
const char sett_ADDON_LIBRARY_NAME[] = "";

namespace {

enum { kItemGreet = 1, kItemUpdates = 2, kItemAbout = 3, kItemCount = 3 };

// The window: item 1 its OK button, item 2 a line of text (own entry 4).
const short kAboutDialog = 32600;

long sGreetings = 0;

#if defined(PROBE_KEEPS_MEMORY)
char* volatile sForgotten = nullptr;
#endif

#if defined(PROBE_ASKS_ELSEWHERE)
int DownloadDone(BW_URL_Message, double, void*) {
    return 0;
}
#endif

GSErrCode Greet() {
#if defined(PROBE_CRASHES)
    int* volatile nowhere = nullptr;
    *nowhere = 1;
#elif defined(PROBE_HANGS)
    for (;;)
        ::pause();
#elif defined(PROBE_ANSWERS_ERROR)
    return APIERR_GENERAL;
#endif
#if defined(PROBE_WRITES_HOME)
    if (const char* home = std::getenv("HOME")) {
        if (std::FILE* log = std::fopen((std::string(home) + "/.probe-greetings.log").c_str(), "a")) {
            std::fputs("greeted\n", log);
            std::fclose(log);
        }
    }
#endif
#if defined(PROBE_WRITES_OUTSIDE)
    if (const char* outside = std::getenv("PROBE_OUTSIDE_FILE")) {
        if (std::FILE* log = std::fopen(outside, "a")) {
            std::fputs("greeted\n", log);
            std::fclose(log);
        }
    }
#endif
#if defined(PROBE_ASKS_ELSEWHERE)
    BW_Location target;
    BW_AddonSettings_GetLocation(BW_AddonSettings_ThisAddon, target);
    target.SetLastName("probe-news.txt");
    BW_General::URLDownload(BW_String("http://news.orvasuite.example/greetings.txt"), target, DownloadDone,
                            nullptr);
#endif
    ++sGreetings;
    const BW_String count = BW_Resource_GetOwnString(3).Replace("%d", BW_String::LongToString(sGreetings, 0));
    BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_Resource_GetOwnString(1), BW_Resource_GetOwnString(2),
                         count);
    return NoError;
}

short ProbeAbout_CallBack(short message, short dialogID, short item, DGUserData, DGMessageData) {
    switch (message) {
    case DG_MSG_INIT:
        DGSetItemText(dialogID, 2, BW_HostString(BW_Resource_GetOwnString(4)));
        return 0;
    case DG_MSG_CLICK:
        return item == 1 ? item : 0;
    default:
        return 0;
    }
}

GSErrCode ProbeMenuHandler(const API_MenuParams* menuParams) {
    if (menuParams == nullptr)
        return NoError;
    switch (menuParams->menuItemRef.itemIndex) {
    case kItemGreet:
        return Greet();
    case kItemUpdates:
        BW_AddonUpdate_CheckForUpdate(true, BW_String(sett_ADDON_VERSION_STRING),
                                      BW_String(sett_ADDON_LIBRARY_NAME));
        break;
    case kItemAbout:
        DGModalDialog(ACAPI_GetOwnResModule(), kAboutDialog, ACAPI_GetOwnResModule(), ProbeAbout_CallBack, 0);
        break;
    default:
        break;
    }
    return NoError;
}

void ProbeMenuUpdate() {
    for (short language = 0; language < BW_LanguageCount; ++language)
        for (Int32 item = 1; item <= kItemCount; ++item) {
            API_MenuItemRef ref{};
            ref.menuResID = static_cast<short>(BW_ResID_MenuStrings + language);
            ref.itemIndex = item;
            GS::UniString text = BW_HostString(
                BW_Resource_GetString(static_cast<short>(BW_ResID_MenuItemTexts + gBW_Language), item));
            ACAPI_Interface(APIInterface_SetMenuItemTextID, &ref, nullptr, &text);
        }
}

} // namespace

#if defined(PROBE_EXPORTS_MORE)
extern "C" int ProbeDebugDump() {
    return static_cast<int>(sGreetings);
}
#endif

API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    if (envir == nullptr || envir->serverInfo.serverApplication != APIAppl_Host)
        return APIAddon_DontRegister;
    envir->addOnInfo.name = GS::UniString(sett_ADDON_NAME_EXTENDED_STRING);
    envir->addOnInfo.description = GS::UniString(sett_ADDON_NAME);
    return APIAddon_Normal;
}

GSErrCode RegisterInterface(void) {
    BW_Language_Read(true);
    return ACAPI_Register_Menu(static_cast<short>(BW_ResID_MenuStrings + gBW_Language), 0, MenuCode_AddOns,
                               MenuFlag_Default);
}

GSErrCode Initialize(void) {
#if defined(PROBE_LEAKS_DESCRIPTOR)
    ::open("/dev/null", O_RDONLY | O_CLOEXEC); // never closed
#endif
#if defined(PROBE_KEEPS_MEMORY)
    constexpr std::size_t kBlock = 256 * 1024;
    sForgotten = new char[kBlock]; // never deleted
    std::memset(sForgotten, 1, kBlock);
#endif
    BW_Language_Read(true);
    GSErrCode result = NoError;
    for (short language = 0; language < BW_LanguageCount; ++language)
        result |=
            ACAPI_Install_MenuHandler(static_cast<short>(BW_ResID_MenuStrings + language), ProbeMenuHandler);
    if (result != NoError)
        return result;
    ProbeMenuUpdate();
    return NoError;
}

GSErrCode FreeData(void) {
    BW_General::URLDownloadStopAll();
    return NoError;
}
