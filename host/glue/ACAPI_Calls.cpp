// The ACAPI operations of ACAPI.hpp and HostExtensions.hpp: each forwards to the host that loaded
// the module, or answers as if the host lacked it when it is not there.
#include "ACAPI.hpp"
#include "HostExtensions.hpp"
#include "ImportedFunctions.hpp"

// Turns the add-on's plain calls into calls through the function pointers that
// SetImportedFuncAddrs stored, handing back the hostContext that came in the same table. Each
// function fetches the table anew and tests its own member before the jump, so a table handed over
// later takes effect at the next call. A member is null before the first handover, after a refused
// one, and where an older host's table was too short to hold it. Arguments and results pass
// through unexamined, so checking them is left to the host.
GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, API_MenuCodeID menuPosCode,
                              GSFlags menuFlags) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.registerMenu == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.registerMenu(host.hostContext, menuStrResID, promptStrResID, menuPosCode, menuFlags);
}

GSErrCode ACAPI_Register_BuiltInLibrary(void) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.registerBuiltInLibrary == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.registerBuiltInLibrary(host.hostContext);
}

GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.installMenuHandler == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.installMenuHandler(host.hostContext, menuStrResID, handlerProc);
}

void ACAPI_KeepInMemory(bool keepIt) {
    const API_HostFunctionTable& host = Glue::Host();
    // There is no code to return here, so a missing member drops the request and the caller cannot
    // tell.
    if (host.keepInMemory != nullptr)
        host.keepInMemory(host.hostContext, keepIt);
}

GSResModule ACAPI_GetOwnResModule(void) {
    const API_HostFunctionTable& host = Glue::Host();
    // The result is a module number rather than an error code, so InvalidResModule has to carry
    // the failure.
    if (host.getOwnResModule == nullptr)
        return InvalidResModule;
    return host.getOwnResModule(host.hostContext);
}

bool ACAPI_Resource_GetLocUStr(GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule,
                               UInt32 bufferUnits) {
    const API_HostFunctionTable& host = Glue::Host();
    // On this path the buffer has not been written, so a caller must test the result before
    // reading it.
    if (host.resourceGetLocUStr == nullptr)
        return false;
    return host.resourceGetLocUStr(host.hostContext, buffer, resID, index, resModule, bufferUnits);
}

GSErrCode ACAPI_Resource_SetLanguage(const char* languageSuffix) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.resourceSetLanguage == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.resourceSetLanguage(host.hostContext, languageSuffix);
}

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.getOwnLocation == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.getOwnLocation(host.hostContext, ownFileLoc);
}

GSErrCode ACAPI_Interface(API_InterfaceID code, void* par1, void* par2, void* par3) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.interfaceFunction == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.interfaceFunction(host.hostContext, code, par1, par2, par3);
}

GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1, void* par2, void* par3) {
    const API_HostFunctionTable& host = Glue::Host();
    // ProjectEnvironment gives this same code for a selector it does not handle, so the caller
    // cannot tell that case from a missing member.
    if (host.environmentFunction == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.environmentFunction(host.hostContext, code, par1, par2, par3);
}

GSErrCode ACAPI_LibPart_Search(API_LibPart* libPart, bool createIfMissing, bool placeableOnly) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.libPartSearch == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.libPartSearch(host.hostContext, libPart, createIfMissing, placeableOnly);
}

GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.libPartGet == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.libPartGet(host.hostContext, libPart);
}

GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIModelessWindowCallBackProc* callBackProc,
                                       GSFlags controlFlags, const API_Guid& guid) {
    const API_HostFunctionTable& host = Glue::Host();
    if (host.registerModelessWindow == nullptr)
        return APIERR_NOTSUPPORTED;
    // The GUID crosses the table as a pointer to the caller's object, which may be a temporary and
    // is then gone once the full call expression ends.
    return host.registerModelessWindow(host.hostContext, referenceID, callBackProc, controlFlags, &guid);
}

GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID) {
    const API_HostFunctionTable& host = Glue::Host();
    // A table whose size ended 4 bytes into this 8-byte pointer was rounded down to the member
    // before it, so the test sees null rather than half an address.
    if (host.unregisterModelessWindow == nullptr)
        return APIERR_NOTSUPPORTED;
    return host.unregisterModelessWindow(host.hostContext, referenceID);
}
