// An in-process host for tests of add-on and kit code: hands its function
// table to the add-on glue linked into the test program, records every call
// made through it, and answers as the test has set it up.
#pragma once

#include "AddonProtocol.hpp"
#include "IO.hpp"
#include "Project.hpp"
#include "modeler/RenderingEngineList.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

class TestHost {
public:
    // The resource module the host reports as the add-on's own.
    static constexpr GSResModule kResModule = 7;

    TestHost();  // the glue now calls this host
    ~TestHost(); // the glue forgets it
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // --- what the host answers ------------------------------------------------
    // The host application code MakeEnvirParams puts in (APIAppl_Host at first).
    void SetApplicationCode(Int32 code) { applicationCode_ = code; }
    API_EnvirParams MakeEnvirParams() const;
    void FailRegisterMenu(GSErrCode code) { registerMenuResult_ = code; }
    void FailRegisterBuiltInLibrary(GSErrCode code) { builtInLibraryResult_ = code; }
    // The install for this one menu string list answers code; others succeed.
    void FailInstall(short menuResID, GSErrCode code) { installFailures_[menuResID] = code; }
    // An entry of a string list of the add-on's own resource module.
    void SetString(short listNumber, Int32 entry, std::u16string text);
    // Where the add-on lies (no location at first: GetOwnLocation fails).
    void SetOwnLocation(const IO::Location& location) { ownLocation_ = location; }
    void FailGetOwnLocation(GSErrCode code) { ownLocationResult_ = code; }
    // A menu the host has installed, with `items` items of empty text and no
    // flags; the menu item functions refuse menus that are not installed
    // (APIERR_BADID), as the host does.
    void InstallMenu(short menuResID, Int32 items);
    void SetMenuItemFlags(short menuResID, Int32 item, GSFlags flags);
    // The project the add-on works on, answered by the host's own project
    // code: libraries are real folders, parts real files in them.
    orva::Project& OpenProject() { return project_; }
    const orva::Project& OpenProject() const { return project_; }
    // From now on the environment function `code`, or the library-part
    // search or get, answers `error` without doing anything.
    void FailEnvironment(API_EnvironmentID code, GSErrCode error) { environmentFailures_[code] = error; }
    void FailLibPartSearch(GSErrCode error) { libPartSearchResult_ = error; }
    void FailLibPartGet(GSErrCode error) { libPartGetResult_ = error; }
    // The modeller's engines while this host lives (the host's own after).
    void SetRenderingEngines(std::vector<orva::modeler::RenderingEngine> engines);

    // --- what the add-on did --------------------------------------------------
    // Every call in order, as "Operation arg arg ...", for example
    // "Register_Menu 32501 0 13 0" or "Resource_GetLocUStr 32533 7".
    const std::vector<std::string>& Calls() const { return calls_; }
    // The calls of one operation only.
    std::vector<std::string> Calls(const std::string& operation) const;
    void ClearCalls() { calls_.clear(); }
    // The handler installed for a menu string list, or nullptr.
    APIMenuCommandProc* Handler(short menuResID) const;
    // An item of an installed menu: its text as UTF-8, its flags.
    std::string MenuItemText(short menuResID, Int32 item) const;
    // The title of an installed menu as UTF-8 ("" until one is set).
    std::string MenuTitle(short menuResID) const;
    GSFlags MenuItemFlags(short menuResID, Int32 item) const;

    // --- the operations, as the glue reaches them -------------------------------
    GSErrCode RegisterMenu(short menuStrResID, short promptStrResID, API_MenuCodeID menuPosCode,
                           GSFlags menuFlags);
    GSErrCode RegisterBuiltInLibrary();
    GSErrCode InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
    void KeepInMemory(bool keepIt);
    GSResModule GetOwnResModule();
    bool GetLocUStr(GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule, UInt32 bufferUnits);
    GSErrCode GetOwnLocation(IO::Location* ownFileLoc);
    // Recorded as "Resource_SetLanguage suffix"; as the host does, the dialog
    // manager shows the add-on's dialogs in that language from then on
    // (until this host goes).
    GSErrCode SetResourceLanguage(const char* languageSuffix);
    // Recorded as "Interface SMIT menu item", "Interface SMTT menu item",
    // "Interface FIMG menu item" and "Interface FIMS menu item flags".
    GSErrCode Interface(API_InterfaceID code, void* par1, void* par2, void* par3);
    // Recorded as "Environment GLIB", "Environment ALIB path",
    // "Environment PROJ", "Environment GREN", "Environment CREN developer
    // local", "LibPart_Search name type createIfMissing placeableOnly" (the
    // name as UTF-8) and "LibPart_Get index".
    GSErrCode Environment(API_EnvironmentID code, void* par1, void* par2, void* par3);
    GSErrCode LibPartSearch(API_LibPart* libPart, bool createIfMissing, bool placeableOnly);
    GSErrCode LibPartGet(API_LibPart* libPart);
    // Recorded as "RegisterModelessWindow id flags" (with " callback" when
    // one is given and " guid" when it is not the null GUID) and
    // "UnregisterModelessWindow id"; unregistering a window that is not
    // registered answers APIERR_BADID.
    GSErrCode RegisterModelessWindow(Int32 referenceID, APIModelessWindowCallBackProc* callBackProc,
                                     GSFlags controlFlags, const API_Guid* guid);
    GSErrCode UnregisterModelessWindow(Int32 referenceID);
    // The windows registered now, in the order of their identifiers.
    std::vector<Int32> ModelessWindows() const;

private:
    API_HostFunctionTable table_{};
    Int32 applicationCode_ = APIAppl_Host;
    GSErrCode registerMenuResult_ = NoError;
    GSErrCode builtInLibraryResult_ = NoError;
    std::map<short, GSErrCode> installFailures_;
    std::map<std::pair<short, Int32>, std::u16string> strings_;
    IO::Location ownLocation_;
    GSErrCode ownLocationResult_ = NoError;
    std::map<short, APIMenuCommandProc*> handlers_;
    struct MenuItemState {
        GS::UniString text;
        GSFlags flags = 0;
    };
    std::map<std::pair<short, Int32>, MenuItemState> menuItems_;
    std::map<short, GS::UniString> menuTitles_;
    std::vector<std::string> calls_;
    orva::Project project_;
    std::map<API_EnvironmentID, GSErrCode> environmentFailures_;
    GSErrCode libPartSearchResult_ = NoError;
    GSErrCode libPartGetResult_ = NoError;
    bool customEngines_ = false;
    std::map<Int32, GSFlags> modelessWindows_;
};
