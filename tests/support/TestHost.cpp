#include "TestHost.hpp"

#include <algorithm>

namespace {

TestHost& Self(void* ctx) {
    return *static_cast<TestHost*>(ctx);
}

std::string Join(const char* operation, std::initializer_list<long long> args) {
    std::string call = operation;
    for (long long arg : args)
        call += " " + std::to_string(arg);
    return call;
}

} // namespace

TestHost::TestHost() {
    table_.size = sizeof table_;
    table_.hostContext = this;
    table_.registerMenu = [](void* ctx, short menu, short prompt, API_MenuCodeID pos, GSFlags flags) {
        return Self(ctx).RegisterMenu(menu, prompt, pos, flags);
    };
    table_.registerBuiltInLibrary = [](void* ctx) { return Self(ctx).RegisterBuiltInLibrary(); };
    table_.installMenuHandler = [](void* ctx, short menu, APIMenuCommandProc* proc) {
        return Self(ctx).InstallMenuHandler(menu, proc);
    };
    table_.keepInMemory = [](void* ctx, bool keep) { Self(ctx).KeepInMemory(keep); };
    table_.getOwnResModule = [](void* ctx) { return Self(ctx).GetOwnResModule(); };
    table_.resourceGetLocUStr = [](void* ctx, GS::UniChar* buffer, short resID, Int32 index,
                                   GSResModule module, UInt32 units) {
        return Self(ctx).GetLocUStr(buffer, resID, index, module, units);
    };
    table_.getOwnLocation = [](void* ctx, IO::Location* loc) { return Self(ctx).GetOwnLocation(loc); };
    SetImportedFuncAddrs(&table_);
}

TestHost::~TestHost() {
    SetImportedFuncAddrs(nullptr);
}

API_EnvirParams TestHost::MakeEnvirParams() const {
    API_EnvirParams envir{};
    envir.serverInfo.serverApplication = applicationCode_;
    return envir;
}

void TestHost::SetString(short listNumber, Int32 entry, std::u16string text) {
    strings_[{listNumber, entry}] = std::move(text);
}

std::vector<std::string> TestHost::Calls(const std::string& operation) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls_) {
        if (call.compare(0, operation.size(), operation) == 0 &&
            (call.size() == operation.size() || call[operation.size()] == ' '))
            matching.push_back(call);
    }
    return matching;
}

APIMenuCommandProc* TestHost::Handler(short menuResID) const {
    const auto found = handlers_.find(menuResID);
    return found == handlers_.end() ? nullptr : found->second;
}

GSErrCode TestHost::RegisterMenu(short menuStrResID, short promptStrResID, API_MenuCodeID menuPosCode,
                                 GSFlags menuFlags) {
    calls_.push_back(Join("Register_Menu", {menuStrResID, promptStrResID, menuPosCode, menuFlags}));
    return registerMenuResult_;
}

GSErrCode TestHost::RegisterBuiltInLibrary() {
    calls_.push_back("Register_BuiltInLibrary");
    return builtInLibraryResult_;
}

GSErrCode TestHost::InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc) {
    calls_.push_back(Join("Install_MenuHandler", {menuStrResID}));
    const auto failure = installFailures_.find(menuStrResID);
    if (failure != installFailures_.end())
        return failure->second;
    handlers_[menuStrResID] = handlerProc;
    return NoError;
}

void TestHost::KeepInMemory(bool keepIt) {
    calls_.push_back(Join("KeepInMemory", {keepIt ? 1 : 0}));
}

GSResModule TestHost::GetOwnResModule() {
    calls_.push_back("GetOwnResModule");
    return kResModule;
}

bool TestHost::GetLocUStr(GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule,
                          UInt32 bufferUnits) {
    calls_.push_back(Join("Resource_GetLocUStr", {resID, index}));
    if (buffer == nullptr || bufferUnits == 0 || resModule != kResModule)
        return false;
    const auto found = strings_.find({resID, index});
    if (found == strings_.end())
        return false;
    const std::size_t units = std::min<std::size_t>(found->second.size(), bufferUnits - 1);
    std::copy(found->second.begin(), found->second.begin() + units, buffer);
    buffer[units] = 0;
    return true;
}

GSErrCode TestHost::GetOwnLocation(IO::Location* ownFileLoc) {
    calls_.push_back("GetOwnLocation");
    if (ownLocationResult_ != NoError)
        return ownLocationResult_;
    if (ownFileLoc == nullptr)
        return APIERR_BADPARS;
    if (ownLocation_.IsEmpty())
        return APIERR_GENERAL;
    *ownFileLoc = ownLocation_;
    return NoError;
}
