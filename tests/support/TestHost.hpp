// An in-process host for tests of add-on and kit code: hands its function
// table to the add-on glue linked into the test program, records every call
// made through it, and answers as the test has set it up.
#pragma once

#include "AddonProtocol.hpp"
#include "IO.hpp"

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

    // --- what the add-on did --------------------------------------------------
    // Every call in order, as "Operation arg arg ...", for example
    // "Register_Menu 32501 0 13 0" or "Resource_GetLocUStr 32533 7".
    const std::vector<std::string>& Calls() const { return calls_; }
    // The calls of one operation only.
    std::vector<std::string> Calls(const std::string& operation) const;
    void ClearCalls() { calls_.clear(); }
    // The handler installed for a menu string list, or nullptr.
    APIMenuCommandProc* Handler(short menuResID) const;

    // --- the operations, as the glue reaches them -------------------------------
    GSErrCode RegisterMenu(short menuStrResID, short promptStrResID, API_MenuCodeID menuPosCode,
                           GSFlags menuFlags);
    GSErrCode RegisterBuiltInLibrary();
    GSErrCode InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);
    void KeepInMemory(bool keepIt);
    GSResModule GetOwnResModule();
    bool GetLocUStr(GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule, UInt32 bufferUnits);
    GSErrCode GetOwnLocation(IO::Location* ownFileLoc);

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
    std::vector<std::string> calls_;
};
