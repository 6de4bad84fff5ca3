// The binary boundary between the host and an add-on module. A module
// exports exactly two functions: the host asks GetExportedFuncAddrs for the
// module's entry table and hands its own function table to
// SetImportedFuncAddrs. Both tables begin with their size in bytes; later
// members are only ever appended, so that a host and a module built against
// different versions of this header use the members both know, and an
// operation the host lacks answers APIERR_NOTSUPPORTED inside the module.
// Only whole members are taken, on both sides: a size that ends inside a
// member (which only a malformed peer sends) is rounded down, and that
// member stays null rather than half an address.
//
// The tables are the glue's business and the host's, never the add-on's: an
// add-on calls the ACAPI_* functions. The host's table holds the
// operations of the host application's API and, after them, those of
// orva-host's extensions (HostExtensions.hpp), in the order they came.
#pragma once

#include "ACAPI.hpp"

#include <cstddef>

// The host's operations for one loaded add-on. hostContext is handed back
// with every call, so the host knows which add-on is calling.
struct API_HostFunctionTable {
    UInt32 size; // sizeof the table as the host built it
    void* hostContext;

    GSErrCode (*registerMenu)(void* hostContext, short menuStrResID, short promptStrResID,
                              API_MenuCodeID menuPosCode, GSFlags menuFlags);
    GSErrCode (*registerBuiltInLibrary)(void* hostContext);
    GSErrCode (*installMenuHandler)(void* hostContext, short menuStrResID, APIMenuCommandProc* handlerProc);
    void (*keepInMemory)(void* hostContext, bool keepIt);
    GSResModule (*getOwnResModule)(void* hostContext);
    bool (*resourceGetLocUStr)(void* hostContext, GS::UniChar* buffer, short resID, Int32 index,
                               GSResModule resModule, UInt32 bufferUnits);
    GSErrCode (*getOwnLocation)(void* hostContext, IO::Location* ownFileLoc);
    GSErrCode (*interfaceFunction)(void* hostContext, API_InterfaceID code, void* par1, void* par2,
                                   void* par3);
    // The project: its libraries and parts, information, rendering engine.
    GSErrCode (*environmentFunction)(void* hostContext, API_EnvironmentID code, void* par1, void* par2,
                                     void* par3);
    GSErrCode (*libPartSearch)(void* hostContext, API_LibPart* libPart, bool createIfMissing,
                               bool placeableOnly);
    GSErrCode (*libPartGet)(void* hostContext, API_LibPart* libPart);
    // Modeless windows the host keeps track of.
    GSErrCode (*registerModelessWindow)(void* hostContext, Int32 referenceID,
                                        APIModelessWindowCallBackProc* callBackProc, GSFlags controlFlags,
                                        const API_Guid* guid);
    GSErrCode (*unregisterModelessWindow)(void* hostContext, Int32 referenceID);
    // The language the add-on's resources are shown in: a host extension
    // (ACAPI_Resource_SetLanguage of HostExtensions.hpp).
    GSErrCode (*resourceSetLanguage)(void* hostContext, const char* languageSuffix);
    // New operations are appended here.
};

// A table shorter than this lacks the first version's members and is refused.
constexpr std::size_t API_HostFunctionTableMinSize =
    offsetof(API_HostFunctionTable, resourceGetLocUStr) + sizeof(API_HostFunctionTable::resourceGetLocUStr);

// The add-on's entry points as the module hands them to the host.
struct API_AddonEntryTable {
    UInt32 size; // sizeof the table as the module built it
    API_AddonType (*checkEnvironment)(API_EnvirParams* envir);
    GSErrCode (*registerInterface)(void);
    GSErrCode (*initialize)(void);
    GSErrCode (*freeData)(void);
    // New entries are appended here.
};

constexpr std::size_t API_AddonEntryTableMinSize =
    offsetof(API_AddonEntryTable, freeData) + sizeof(API_AddonEntryTable::freeData);

extern "C" {
// The module's two exports.
const API_AddonEntryTable* GetExportedFuncAddrs(void);
// Keeps a copy of the host's table; the host's own may go away afterwards.
// A null table makes the module forget its host and answers APIERR_BADPARS,
// as does a table shorter than API_HostFunctionTableMinSize.
GSErrCode SetImportedFuncAddrs(const API_HostFunctionTable* table);

typedef const API_AddonEntryTable* API_GetExportedFuncAddrsProc(void);
typedef GSErrCode API_SetImportedFuncAddrsProc(const API_HostFunctionTable* table);
}

// The names the host looks the exports up by.
constexpr const char API_GetExportedFuncAddrsName[] = "GetExportedFuncAddrs";
constexpr const char API_SetImportedFuncAddrsName[] = "SetImportedFuncAddrs";
