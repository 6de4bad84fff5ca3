// The host's side of the add-on API for one loaded add-on: the function
// table handed to its module and the operations behind it.
#pragma once

#include "AddonProtocol.hpp"
#include "IO.hpp"
#include "Menus.hpp"
#include "ModelessWindows.hpp"
#include "Project.hpp"
#include "resources/StringResources.hpp"

#include <memory>

namespace orva {

// Where the add-on is in its life; some operations are allowed only inside
// one entry point, as they are in the host the add-ons are written for.
enum class AddonPhase { Loaded, CheckEnvironment, RegisterInterface, Initialize, Running, FreeData };

class HostApi {
public:
    // The add-on works on project, which every add-on of the host shares;
    // without one it gets an untitled project of its own, with no libraries.
    HostApi(GSResModule resModule, StringResources strings, MenuRegistry& menus, Project* project = nullptr);
    HostApi(const HostApi&) = delete;
    HostApi& operator=(const HostApi&) = delete;

    // Valid as long as this object lives.
    const API_HostFunctionTable& Table() const { return table_; }

    void SetPhase(AddonPhase phase) { phase_ = phase; }
    AddonPhase Phase() const { return phase_; }
    GSResModule ResModule() const { return resModule_; }
    const StringResources& Strings() const { return strings_; }
    bool KeepsInMemory() const { return keepInMemory_; }
    bool HasBuiltInLibrary() const { return builtInLibrary_; }
    // Where the add-on lies, as ACAPI_GetOwnLocation reports it.
    void SetOwnLocation(const IO::Location& location) { ownLocation_ = location; }

    // The operations, as the add-on reaches them through the table.
    GSErrCode RegisterMenu(short menuStrResID, short promptStrResID, API_MenuCodeID menuPosCode,
                           GSFlags menuFlags);
    GSErrCode RegisterBuiltInLibrary();
    GSErrCode InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
    void KeepInMemory(bool keepIt) { keepInMemory_ = keepIt; }
    bool GetLocUStr(GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule,
                    UInt32 bufferUnits) const;
    // The language the dialog manager shows the add-on's resources in, by
    // its suffix; APIERR_BADPARS for no suffix or an unknown one. Allowed in
    // every phase: the add-on reads its preference before it registers.
    GSErrCode SetResourceLanguage(const char* languageSuffix);
    // APIERR_GENERAL while no location was set.
    GSErrCode GetOwnLocation(IO::Location* ownFileLoc) const;
    // The menu item functions on the add-on's own menus; APIERR_NOTSUPPORTED
    // for any other code.
    GSErrCode Interface(API_InterfaceID code, void* par1, void* par2, void* par3);
    // The project operations (see ProjectCalls.hpp).
    GSErrCode Environment(API_EnvironmentID code, void* par1, void* par2, void* par3);
    GSErrCode LibPartSearch(API_LibPart* libPart, bool createIfMissing, bool placeableOnly);
    GSErrCode LibPartGet(API_LibPart* libPart) const;
    const Project& OpenProject() const { return *project_; }
    // Only an open modeless dialog of the add-on's own resource module can be
    // registered (APIERR_BADID otherwise), from Initialize on while the
    // add-on runs (APIERR_REFUSEDCMD otherwise); APIERR_BADPARS without a
    // GUID. Unregistering is allowed at any time.
    GSErrCode RegisterModelessWindow(Int32 referenceID, APIModelessWindowCallBackProc* callBackProc,
                                     GSFlags controlFlags, const API_Guid* guid);
    GSErrCode UnregisterModelessWindow(Int32 referenceID);
    const ModelessWindowRegistry& ModelessWindows() const { return modelessWindows_; }
    // Closes the add-on's registered windows while its module is still loaded.
    void CloseModelessWindows() { modelessWindows_.CloseAll(); }

private:
    API_HostFunctionTable table_{};
    GSResModule resModule_;
    StringResources strings_;
    IO::Location ownLocation_;
    MenuRegistry& menus_;
    std::unique_ptr<Project> ownProject_; // when no shared project was given
    Project* project_;
    ModelessWindowRegistry modelessWindows_;
    AddonPhase phase_ = AddonPhase::Loaded;
    bool keepInMemory_ = false;
    bool builtInLibrary_ = false;
};

} // namespace orva
