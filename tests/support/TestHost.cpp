#include "TestHost.hpp"

#include "HostExtensions.hpp"
#include "ProjectCalls.hpp"
#include "dg/DialogManager.hpp"
#include "resources/HostLanguage.hpp"

#include <algorithm>

namespace {

// The cast is valid because the constructor stores this, as a TestHost pointer, in hostContext; a
// table with another context must not use these entries.
TestHost& Self(void* ctx) {
    return *static_cast<TestHost*>(ctx);
}

// Builds one record by adding a space and a decimal number per argument: "Register_Menu" with
// {32501, 0, 13, 0} gives "Register_Menu 32501 0 13 0". Tests compare these strings, so a change
// of format here changes what they must expect.
std::string Join(const char* operation, std::initializer_list<long long> args) {
    std::string call = operation;
    for (long long arg : args)
        call += " " + std::to_string(arg);
    return call;
}

} // namespace

// The lambdas capture nothing, since only then do they convert to plain function pointers; the
// object they work on arrives as ctx.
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
    table_.interfaceFunction = [](void* ctx, API_InterfaceID code, void* par1, void* par2, void* par3) {
        return Self(ctx).Interface(code, par1, par2, par3);
    };
    table_.environmentFunction = [](void* ctx, API_EnvironmentID code, void* par1, void* par2, void* par3) {
        return Self(ctx).Environment(code, par1, par2, par3);
    };
    table_.libPartSearch = [](void* ctx, API_LibPart* libPart, bool createIfMissing, bool placeableOnly) {
        return Self(ctx).LibPartSearch(libPart, createIfMissing, placeableOnly);
    };
    table_.libPartGet = [](void* ctx, API_LibPart* libPart) { return Self(ctx).LibPartGet(libPart); };
    table_.registerModelessWindow = [](void* ctx, Int32 id, APIModelessWindowCallBackProc* proc,
                                       GSFlags flags, const API_Guid* guid) {
        return Self(ctx).RegisterModelessWindow(id, proc, flags, guid);
    };
    table_.unregisterModelessWindow = [](void* ctx, Int32 id) {
        return Self(ctx).UnregisterModelessWindow(id);
    };
    table_.resourceSetLanguage = [](void* ctx, const char* suffix) {
        return Self(ctx).SetResourceLanguage(suffix);
    };
    // Comes after the entries are filled, because from here on the glue may call through the
    // table.
    SetImportedFuncAddrs(&table_);
}

// The glue lets go of the table before the members are destroyed; otherwise it would keep a
// pointer into a dead object.
TestHost::~TestHost() {
    SetImportedFuncAddrs(nullptr);
    // The dialog manager outlives this host, so the language set by SetResourceLanguage is taken
    // back here and does not reach the next test.
    orva::dg::DialogManager::Get().SetModuleLanguage(kResModule, -1);
    // The engine list is shared too, but it is reset only if this host has replaced it.
    if (customEngines_)
        orva::modeler::RenderingEngineList::Get().Reset();
}

void TestHost::SetRenderingEngines(std::vector<orva::modeler::RenderingEngine> engines) {
    orva::modeler::RenderingEngineList::Get().Set(std::move(engines));
    customEngines_ = true;
}

// The braces zero the whole record, so fields other than the application code read as 0.
API_EnvirParams TestHost::MakeEnvirParams() const {
    API_EnvirParams envir{};
    envir.serverInfo.serverApplication = applicationCode_;
    return envir;
}

void TestHost::SetString(short listNumber, Int32 entry, std::u16string text) {
    strings_[{listNumber, entry}] = std::move(text);
}

// Matches the operation as a whole leading word: "LibPart_Get" finds "LibPart_Get 3", while
// "Register" does not find "Register_Menu 32501 0 13 0", because the character after the match is
// neither a space nor the end. Leading arguments may be given as well, as in "Interface SMIT
// 32501".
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

// The call is recorded before the answer is chosen, so a test also sees attempts that were made to
// fail.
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
    // A failing install leaves handlers_ as it was, so Handler answers nullptr unless an earlier
    // install for that list succeeded.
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

// Answers false without touching the buffer for a null or zero-sized buffer, a foreign module or
// an entry the test has not set.
bool TestHost::GetLocUStr(GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule,
                          UInt32 bufferUnits) {
    calls_.push_back(Join("Resource_GetLocUStr", {resID, index}));
    if (buffer == nullptr || bufferUnits == 0 || resModule != kResModule)
        return false;
    const auto found = strings_.find({resID, index});
    if (found == strings_.end())
        return false;
    // One unit is kept for the closing 0: a text of 10 units in a buffer of 4 gives 3 units and
    // the 0. The subtraction cannot wrap, as a size of 0 was refused above.
    const std::size_t units = std::min<std::size_t>(found->second.size(), bufferUnits - 1);
    std::copy(found->second.begin(), found->second.begin() + units, buffer);
    buffer[units] = 0;
    return true;
}

// The failure set by the test comes first, then the null check, then the empty location, so a set
// failure is returned even for a null pointer.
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

GSErrCode TestHost::SetResourceLanguage(const char* languageSuffix) {
    calls_.push_back(std::string("Resource_SetLanguage ") +
                     (languageSuffix != nullptr ? languageSuffix : "(null)"));
    // A null suffix becomes -1 and takes the same way out as a suffix whose index is negative: the
    // call is recorded, but the dialog language stays as it was.
    const int language = languageSuffix != nullptr ? orva::LanguageIndexOfSuffix(languageSuffix) : -1;
    if (language < 0)
        return APIERR_BADPARS;
    orva::dg::DialogManager::Get().SetModuleLanguage(kResModule, language);
    return NoError;
}

// Items count from 1, so three items get the keys 1 to 3; index 0 stands for the title in
// Interface. Installing a menu again clears its title and these items.
void TestHost::InstallMenu(short menuResID, Int32 items) {
    menuTitles_[menuResID] = GS::UniString();
    for (Int32 item = 1; item <= items; ++item)
        menuItems_[{menuResID, item}] = MenuItemState{};
}

// Adds the item if it is not there yet, with empty text, so it does not depend on InstallMenu
// having run.
void TestHost::SetMenuItemFlags(short menuResID, Int32 item, GSFlags flags) {
    menuItems_[{menuResID, item}].flags = flags;
}

std::string TestHost::MenuItemText(short menuResID, Int32 item) const {
    const auto found = menuItems_.find({menuResID, item});
    return found == menuItems_.end() ? "<no item>" : found->second.text.ToUTF8();
}

std::string TestHost::MenuTitle(short menuResID) const {
    const auto found = menuTitles_.find(menuResID);
    return found == menuTitles_.end() ? "<no menu>" : found->second.ToUTF8();
}

// A missing item gives -1, which keeps it apart from an existing item without flags, whose value
// is 0.
GSFlags TestHost::MenuItemFlags(short menuResID, Int32 item) const {
    const auto found = menuItems_.find({menuResID, item});
    return found == menuItems_.end() ? -1 : found->second.flags;
}

// Handles four menu codes. The checks run from the general to the particular: unknown code,
// missing reference, nonzero reserved field, then the title or the item itself. The call is
// recorded before the refusals that depend on the menu's contents.
GSErrCode TestHost::Interface(API_InterfaceID code, void* par1, void* par2, void* par3) {
    const auto* ref = static_cast<const API_MenuItemRef*>(par1);
    const char* name = code == APIInterface_SetMenuItemTextID    ? "Interface SMIT"
                       : code == APIInterface_SetMenuTitleID     ? "Interface SMTT"
                       : code == APIInterface_GetMenuItemFlagsID ? "Interface FIMG"
                       : code == APIInterface_SetMenuItemFlagsID ? "Interface FIMS"
                                                                 : nullptr;
    // The record holds just the numeric code here, since par1 need not be a menu reference for
    // other codes and must not be read.
    if (name == nullptr) {
        calls_.push_back(Join("Interface", {code}));
        return APIERR_NOTSUPPORTED;
    }
    if (ref == nullptr) {
        calls_.push_back(name);
        return APIERR_BADPARS;
    }
    const bool setsFlags = code == APIInterface_SetMenuItemFlagsID;
    // For the getter, par2 is the place for the result, so the value behind it is read for the
    // record only when flags are being set.
    const GSFlags* flags = static_cast<const GSFlags*>(par2);
    calls_.push_back(setsFlags && flags != nullptr ? Join(name, {ref->menuResID, ref->itemIndex, *flags})
                                                   : Join(name, {ref->menuResID, ref->itemIndex}));
    if (ref->reserved != 0)
        return APIERR_BADPARS;
    // A title belongs to the whole menu: the item index must be 0, and the lookup goes to
    // menuTitles_ instead of menuItems_.
    if (code == APIInterface_SetMenuTitleID) {
        const auto menu = menuTitles_.find(ref->menuResID);
        if (ref->itemIndex != 0 || par3 == nullptr)
            return APIERR_BADPARS;
        if (menu == menuTitles_.end())
            return APIERR_BADID;
        menu->second = *static_cast<const GS::UniString*>(par3);
        return NoError;
    }
    const auto item = menuItems_.find({ref->menuResID, ref->itemIndex});
    if (item == menuItems_.end())
        return APIERR_BADID;
    switch (code) {
    case APIInterface_SetMenuItemTextID:
        if (par3 == nullptr)
            return APIERR_BADPARS;
        item->second.text = *static_cast<const GS::UniString*>(par3);
        return NoError;
    case APIInterface_GetMenuItemFlagsID:
        if (par2 == nullptr)
            return APIERR_BADPARS;
        *static_cast<GSFlags*>(par2) = item->second.flags;
        return NoError;
    // Only the setting of flags can arrive here: unknown codes and titles have returned above, and
    // the other two codes have their own cases.
    default:
        if (flags == nullptr)
            return APIERR_BADPARS;
        item->second.flags = *flags;
        return NoError;
    }
}

namespace {

// Takes the bytes from the highest to the lowest, with shifts of 24, 16, 8 and 0, so 0x474C4942
// becomes "GLIB".
std::string FourChars(API_EnvironmentID code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((static_cast<UInt32>(code) >> shift) & 0xFF);
    return text;
}

std::string PathOf(const IO::Location* location) {
    GS::UniString path;
    return location != nullptr && location->ToPath(&path) == NoError ? path.ToUTF8() : "<none>";
}

} // namespace

// Builds the record with the path or engine identifiers where the code has them, then lets a set
// failure win over the project. With such a failure the project is neither asked nor changed.
GSErrCode TestHost::Environment(API_EnvironmentID code, void* par1, void* par2, void* par3) {
    std::string call = "Environment " + FourChars(code);
    if (code == APIEnv_AddLibrariesID)
        call += " " + PathOf(static_cast<const IO::Location*>(par1));
    if (code == APIEnv_ChangeRenderingEngineID && par1 != nullptr) {
        const auto* id = static_cast<const RenderingEngineID*>(par1);
        call += " " + std::to_string(id->developerID) + " " + std::to_string(id->localID);
    }
    calls_.push_back(call);
    const auto failure = environmentFailures_.find(code);
    if (failure != environmentFailures_.end())
        return failure->second;
    return orva::ProjectEnvironment(project_, code, par1, par2, par3);
}

GSErrCode TestHost::LibPartSearch(API_LibPart* libPart, bool createIfMissing, bool placeableOnly) {
    std::string call = "LibPart_Search";
    if (libPart != nullptr) {
        const GS::UniChar* name = libPart->documentName;
        // The search for the closing 0 stops at API_LibPartNameLen, so a name that fills the whole
        // array is not read past its end.
        const GS::UniChar* end = std::find(name, name + API_LibPartNameLen, GS::UniChar(0));
        call += " " + GS::UniString(name, static_cast<std::size_t>(end - name)).ToUTF8() + " " +
                std::to_string(libPart->typeID);
    }
    // The text built so far serves as the operation, and the two switches follow as 1 or 0. With a
    // null part the record is only "LibPart_Search" and the switches.
    calls_.push_back(Join(call.c_str(), {createIfMissing ? 1 : 0, placeableOnly ? 1 : 0}));
    if (libPartSearchResult_ != NoError)
        return libPartSearchResult_;
    return orva::ProjectLibPartSearch(project_, libPart, createIfMissing, placeableOnly);
}

GSErrCode TestHost::LibPartGet(API_LibPart* libPart) {
    calls_.push_back(libPart != nullptr ? Join("LibPart_Get", {libPart->index}) : "LibPart_Get");
    if (libPartGetResult_ != NoError)
        return libPartGetResult_;
    return orva::ProjectLibPartGet(project_, libPart);
}

// Keeps the flags under the identifier, so a second registration replaces the first. The callback
// is noted in the record but not stored, and this host does not call it.
GSErrCode TestHost::RegisterModelessWindow(Int32 referenceID, APIModelessWindowCallBackProc* callBackProc,
                                           GSFlags controlFlags, const API_Guid* guid) {
    const API_Guid none = APINULLGuid;
    const bool hasGuid =
        guid != nullptr && !std::equal(guid->bytes, guid->bytes + sizeof guid->bytes, none.bytes);
    calls_.push_back(Join("RegisterModelessWindow", {referenceID, controlFlags}) +
                     (callBackProc != nullptr ? " callback" : "") + (hasGuid ? " guid" : ""));
    // A null pointer is refused, whereas a pointer to the null GUID is accepted and merely
    // recorded without " guid".
    if (guid == nullptr)
        return APIERR_BADPARS;
    modelessWindows_[referenceID] = controlFlags;
    return NoError;
}

GSErrCode TestHost::UnregisterModelessWindow(Int32 referenceID) {
    calls_.push_back(Join("UnregisterModelessWindow", {referenceID}));
    // erase returns the number of entries removed, so 0 means that the window was not registered.
    return modelessWindows_.erase(referenceID) != 0 ? GSErrCode(NoError) : GSErrCode(APIERR_BADID);
}

std::vector<Int32> TestHost::ModelessWindows() const {
    std::vector<Int32> ids;
    for (const auto& entry : modelessWindows_)
        ids.push_back(entry.first);
    return ids;
}
