// The host's add-on API as an add-on sees it: the records the host passes,
// the operations an add-on calls, and the four entry points every add-on
// defines. The operations are implemented by the add-on glue, which forwards
// each call to the host that loaded the module (see AddonProtocol.hpp).
// This is the host application's own API; what orva-host offers beyond it
// is in HostExtensions.hpp, which this header does not include.
//
// Records only ever grow at their end, so that a module built against an
// older declaration still reads the fields it knows.
#pragma once

#include "GSModeler.hpp"
#include "GSResModule.hpp"
#include "GSRoot.hpp"
#include "IO.hpp"

#include <vector>

namespace IO {
class Location;
}

// --- error codes ------------------------------------------------------------
// 0 (NoError) is success; every other code is negative.
enum {
    APIERR_GENERAL = -7100,      // the host could not do it
    APIERR_BADPARS = -7101,      // an argument is out of range or absent
    APIERR_BADID = -7102,        // no such resource, menu or item
    APIERR_REFUSEDCMD = -7103,   // not allowed at this point of the add-on's life
    APIERR_NOTSUPPORTED = -7104, // the host that loaded the module lacks this operation
};

// --- environment check ------------------------------------------------------

// Host application codes, read by an add-on's CheckEnvironment.
enum { APIAppl_Host = 1 };

// What CheckEnvironment answers.
typedef enum {
    APIAddon_DontRegister = 0, // the host leaves the add-on out
    APIAddon_Normal = 2        // the host registers the add-on and goes on
} API_AddonType;

struct API_ServerApplicationInfo {
    Int32 serverApplication; // the host application code (APIAppl_*)
};

struct API_AddOnInfo {
    GS::UniString name;        // written by the add-on: the name the host shows
    GS::UniString description; // written by the add-on
};

struct API_EnvirParams {
    API_ServerApplicationInfo serverInfo; // filled by the host
    API_AddOnInfo addOnInfo;              // filled by the add-on
};

// --- menus -----------------------------------------------------------------

// Where the host puts a registered menu.
typedef Int32 API_MenuCodeID;
enum { MenuCode_AddOns = 13 };

// Flags of a registered menu; none are defined yet.
enum { MenuFlag_Default = 0 };

// One item of a registered menu: the menu's string-list number and the
// item's index, counted from 1. The reserved field must be zero, so that a
// later host can give it a meaning; this host refuses a reference that sets it.
struct API_MenuItemRef {
    short menuResID;
    Int32 itemIndex;
    Int32 reserved;
};

// Flags of a menu item, as ACAPI_Interface reads and writes them.
enum {
    API_MenuItemDisabled = 0x0001, // greyed out: the user cannot pick it
    API_MenuItemChecked = 0x0002   // shown with a check mark
};

// What a menu handler receives when the user picks an item.
struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

typedef GSErrCode APIMenuCommandProc(const API_MenuParams* menuParams);

// --- resources --------------------------------------------------------------

// A string-list entry holds at most this many UTF-16 units, so a buffer of
// API_ResourceStringMaxUnits + 1 units always takes an entry whole.
enum { API_ResourceStringMaxUnits = 255 };

// --- interface functions ----------------------------------------------------

// A selector of ACAPI_Interface, spelled as four characters with the first in
// the highest byte.
typedef Int32 API_InterfaceID;
constexpr API_InterfaceID API_FourCharCode(const char (&code)[5]) {
    return static_cast<API_InterfaceID>(static_cast<UInt32>(static_cast<unsigned char>(code[0])) << 24 |
                                        static_cast<UInt32>(static_cast<unsigned char>(code[1])) << 16 |
                                        static_cast<UInt32>(static_cast<unsigned char>(code[2])) << 8 |
                                        static_cast<UInt32>(static_cast<unsigned char>(code[3])));
}

// What ACAPI_Interface does, and what its three parameters are.
enum : API_InterfaceID {
    // Replaces the text of a menu item. par1: const API_MenuItemRef*;
    // par2: none; par3: const GS::UniString*, the new text.
    APIInterface_SetMenuItemTextID = API_FourCharCode("SMIT"),
    // Reads a menu item's flags (API_MenuItem*). par1: const API_MenuItemRef*;
    // par2: GSFlags*, filled in.
    APIInterface_GetMenuItemFlagsID = API_FourCharCode("FIMG"),
    // Writes a menu item's flags. par1: const API_MenuItemRef*; par2: const
    // GSFlags*, the new flags.
    APIInterface_SetMenuItemFlagsID = API_FourCharCode("FIMS"),
};

// --- operations ----------------------------------------------------------------
// Called on the host's main thread only. Without a host (no function table
// handed over, or a host that lacks the operation) each answers
// APIERR_NOTSUPPORTED, false or InvalidResModule.

// Registers the menu built from string list menuStrResID (entry 1 the title,
// entries 2 to n the items), with an optional prompt list (0: none).
// Allowed during RegisterInterface.
GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, API_MenuCodeID menuPosCode,
                              GSFlags menuFlags);
// Registers the add-on's built-in library. Allowed during RegisterInterface.
GSErrCode ACAPI_Register_BuiltInLibrary(void);
// Installs the handler the host calls for items of menu menuStrResID.
// Allowed during Initialize, for any list number, registered or not (an
// add-on may install one per language); only a registered menu's picks
// reach one.
GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
// Asks the host to keep the module loaded after the current command. This
// host keeps every module loaded until it ends, whatever is asked, and
// records the request.
void ACAPI_KeepInMemory(bool keepIt);
// The resource module holding the calling add-on's own resources.
GSResModule ACAPI_GetOwnResModule(void);
// Copies entry index (from 1) of string list resID of resModule into buffer
// as UTF-16 units with a terminating zero unit, writing at most bufferUnits
// units in all. True when the entry exists; false (buffer untouched) when it
// does not, or when buffer is absent or bufferUnits is 0.
bool ACAPI_Resource_GetLocUStr(GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule,
                               UInt32 bufferUnits);
// Fills ownFileLoc with the location of the calling add-on: its bundle
// folder (NAME.bundle), the one file the user sees. APIERR_BADPARS for an
// absent ownFileLoc; ownFileLoc is left alone on any error.
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);
// The host's interface function named by code, on its parameters (see
// API_InterfaceID). For the menu item functions: APIERR_BADID when the
// calling add-on has no such menu installed or the menu no such item,
// APIERR_BADPARS for an absent parameter or a reserved field that is set;
// APIERR_NOTSUPPORTED for a code the host does not know.
GSErrCode ACAPI_Interface(API_InterfaceID code, void* par1 = nullptr, void* par2 = nullptr,
                          void* par3 = nullptr);

// --- entry points ---------------------------------------------------------------
// Every add-on defines these four under exactly these names; the glue hands
// them to the host, which calls them in this order.
extern "C" {
API_AddonType CheckEnvironment(API_EnvirParams* envir);
GSErrCode RegisterInterface(void);
GSErrCode Initialize(void);
GSErrCode FreeData(void);
}

// --- libraries, library parts, project and rendering engine ---------------------
// (Kept together at the end of this header: records and operations of the
// project the host has open.)

// Codes of these operations besides the general ones above.
enum {
    APIERR_NOTFOUND = -7120 // no library part of that name and kind is known
};

// The kinds of library parts. A search names the kind it wants; the host
// passes the part's own kind back. Any 32-bit value may arrive from the
// other side; those not listed are no kind.
typedef enum : Int32 {
    APILib_NoKind = 0,   // not a kind: searches for it find nothing
    APILib_ObjectID = 1, // a placeable object
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_LampID = 4,
    APILib_MacroID = 5 // called by other parts, never placed itself
} API_LibTypeID;

// Length of a library part's document name field, terminator included.
enum { API_LibPartNameLen = 256 };

// One library part. A plain record: clearing it with zero bytes makes an
// empty one. When the host fills a record it allocates `location` with new;
// the caller owns that object and deletes it.
struct API_LibPart {
    API_LibTypeID typeID;
    Int32 index;                                  // in the host's table of parts, from 1
    GS::UniChar documentName[API_LibPartNameLen]; // zero-terminated UTF-16
    IO::Location* location;                       // the part's file; empty for a missing definition
    bool missingDefinition;                       // the project knows the part, no library defines it
};

// One library of the project: a folder.
struct API_LibraryInfo {
    IO::Location location;
};
// The project's libraries as 'GLIB' hands them over.
typedef std::vector<API_LibraryInfo> API_LibraryList;

// What the host knows of the open project.
struct API_ProjectInfo {
    bool untitled;         // never saved: there is no project file
    IO::Location location; // the project file; empty when untitled
};

// A selector of ACAPI_Environment, four characters as for ACAPI_Interface.
typedef Int32 API_EnvironmentID;

enum : API_EnvironmentID {
    // The project's libraries in the host's order. par1: API_LibraryList*,
    // replaced; par2: Int32*, receives the
    // index in that list of the project's embedded library, -1 when there
    // is none (may be null).
    APIEnv_GetLibrariesID = API_FourCharCode("GLIB"),
    // Adds a folder to the project's libraries and makes its parts known.
    // par1: const IO::Location*, an existing folder (APIERR_BADPARS
    // otherwise). A folder that already is a library is not added twice.
    APIEnv_AddLibrariesID = API_FourCharCode("ALIB"),
    // par1: API_ProjectInfo*, filled in.
    APIEnv_ProjectID = API_FourCharCode("PROJ"),
    // The current rendering engine. par1: RenderingEngineID*, filled in;
    // APIERR_GENERAL when the host has no engine at all.
    APIEnv_GetRenderingEngineID = API_FourCharCode("GREN"),
    // Makes an engine current. par1: const RenderingEngineID*; APIERR_BADID
    // for an engine the modeller does not have.
    APIEnv_ChangeRenderingEngineID = API_FourCharCode("CREN"),
};

// The host's environment function named by code (see API_EnvironmentID);
// APIERR_BADPARS for an absent parameter, APIERR_NOTSUPPORTED for a code
// the host does not know.
GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1 = nullptr, void* par2 = nullptr,
                            void* par3 = nullptr);
// Finds the part whose name is libPart->documentName and whose kind is
// libPart->typeID, and fills the record (a new location object included).
// The first part of the host's table that matches is found. With
// createIfMissing, a name the host does not know becomes a part with a
// missing definition, added to the table; with placeableOnly, macros are not
// found. APIERR_BADPARS for an absent record, an empty or unterminated name
// or no kind; APIERR_NOTFOUND when no part matches.
GSErrCode ACAPI_LibPart_Search(API_LibPart* libPart, bool createIfMissing, bool placeableOnly = false);
// Fills the record of the part at libPart->index (a new location object
// included). APIERR_BADPARS for an absent record; APIERR_BADID for an index
// outside the table.
GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart);

// --- modeless windows ---------------------------------------------------------
// An add-on tells the host about each modeless window it opens, so that the
// host can treat it as one of its own palettes and close it before the
// add-on goes.

// A 128-bit identifier; all zero is the null GUID.
struct API_Guid {
    unsigned char bytes[16];
};
constexpr API_Guid APINULLGuid = {};

// How the host treats a registered window among its palettes. This host has
// no palettes: it keeps the flags with the registration and acts on none.
enum {
    API_ModelessWindow_KeepInFront = 0x0001,      // above the project's windows
    API_ModelessWindow_HideWithPalettes = 0x0002, // hidden while the host hides its palettes
    API_ModelessWindow_InWindowMenu = 0x0004      // listed in the host's window menu
};

// What the host tells a registered window's callback.
enum {
    APIModelessWindow_Closing = 1 // the add-on is about to be unloaded; the host closes the window next
};
typedef GSErrCode APIModelessWindowCallBackProc(Int32 referenceID, Int32 message);

// Registers the open modeless dialog referenceID (its dialog identifier) of
// the calling add-on, with an optional callback, the control flags above and
// a GUID (APINULLGuid: none); a second registration of the same window
// replaces the first. APIERR_BADID when referenceID names no open modeless
// dialog of the add-on. Allowed from Initialize on, while the add-on runs.
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIModelessWindowCallBackProc* callBackProc,
                                       GSFlags controlFlags, const API_Guid& guid = APINULLGuid);
// Forgets the registration; APIERR_BADID when the window is not registered.
GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID);
