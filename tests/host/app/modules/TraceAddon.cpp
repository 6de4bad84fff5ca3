// A test add-on that writes down, in the file named by ORVA_TEST_TRACE, each
// entry point the host calls and what the host answered when the entry point
// tried to register the add-on's menu. The entry point named by
// ORVA_TEST_FAIL fails; so does the command of its menu when that names
// "MenuCommand". ORVA_TEST_CRASH makes the add-on crash (SIGSEGV) where it
// says: "load" while its module is loaded, at an entry point by name, or
// "command" when its menu item is picked. ORVA_TEST_SLOW_FREEDATA makes
// FreeData take that many seconds, once it has written itself down.
#include "ACAPI.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool Trace(const char* entry) {
    const GSErrCode menu = ACAPI_Register_Menu(100, 0, MenuCode_AddOns, MenuFlag_Default);
    if (const char* path = std::getenv("ORVA_TEST_TRACE")) {
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s %d\n", entry, menu);
            std::fclose(file);
        }
    }
    const char* failing = std::getenv("ORVA_TEST_FAIL");
    return failing == nullptr || std::strcmp(failing, entry) != 0;
}

void CrashAt(const char* where) {
    const char* crash = std::getenv("ORVA_TEST_CRASH");
    if (crash != nullptr && std::strcmp(crash, where) == 0)
        std::raise(SIGSEGV);
}

__attribute__((constructor)) void WhileLoaded() {
    CrashAt("load");
}

GSErrCode MenuCommand(const API_MenuParams*) {
    CrashAt("command");
    return Trace("MenuCommand") ? GSErrCode(NoError) : APIERR_GENERAL;
}

} // namespace

API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    CrashAt("CheckEnvironment");
    if (!Trace("CheckEnvironment"))
        return APIAddon_DontRegister;
    envir->addOnInfo.name = GS::UniString("Trace add-on");
    return APIAddon_Normal;
}

GSErrCode RegisterInterface(void) {
    return Trace("RegisterInterface") ? GSErrCode(NoError) : APIERR_GENERAL;
}
GSErrCode Initialize(void) {
    CrashAt("Initialize");
    if (!Trace("Initialize"))
        return APIERR_BADID;
    return ACAPI_Install_MenuHandler(100, MenuCommand);
}
GSErrCode FreeData(void) {
    const bool traced = Trace("FreeData");
    if (const char* slow = std::getenv("ORVA_TEST_SLOW_FREEDATA"))
        ::sleep(static_cast<unsigned>(std::atoi(slow)));
    return traced ? GSErrCode(NoError) : APIERR_GENERAL;
}
