/*
 * Fills the function table that an add-on's module calls through, and carries out those calls. A
 * call arrives at a free function in the table, which turns the context pointer back into its
 * HostApi and calls the matching method. The methods answer from the object's own state or pass
 * the work on to the menu registry, the dialog manager, the project or the modeless window
 * registry. Menu calls carry the add-on's resource module along, since the registry is shared.
 * Registration calls also depend on the phase last given to SetPhase, so that must be set before
 * the add-on's entry point runs.
 */
#include "HostApi.hpp"

#include "HostExtensions.hpp"
#include "ProjectCalls.hpp"
#include "dg/DialogManager.hpp"
#include "resources/HostLanguage.hpp"

#include <algorithm>
#include <utility>

namespace orva {

namespace {

// The cast is unchecked: hostContext must be the pointer the constructor stored in the table, so
// the table is usable only while that HostApi lives at the same address.
HostApi& Self(void* hostContext) {
    return *static_cast<HostApi*>(hostContext);
}

GSErrCode RegisterMenuProc(void* ctx, short menuStrResID, short promptStrResID, API_MenuCodeID menuPosCode,
                           GSFlags menuFlags) {
    return Self(ctx).RegisterMenu(menuStrResID, promptStrResID, menuPosCode, menuFlags);
}

GSErrCode RegisterBuiltInLibraryProc(void* ctx) {
    return Self(ctx).RegisterBuiltInLibrary();
}

GSErrCode InstallMenuHandlerProc(void* ctx, short menuStrResID, APIMenuCommandProc* handlerProc) {
    return Self(ctx).InstallMenuHandler(menuStrResID, handlerProc);
}

void KeepInMemoryProc(void* ctx, bool keepIt) {
    Self(ctx).KeepInMemory(keepIt);
}

GSResModule GetOwnResModuleProc(void* ctx) {
    return Self(ctx).ResModule();
}

bool ResourceGetLocUStrProc(void* ctx, GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule,
                            UInt32 bufferUnits) {
    return Self(ctx).GetLocUStr(buffer, resID, index, resModule, bufferUnits);
}

GSErrCode ResourceSetLanguageProc(void* ctx, const char* languageSuffix) {
    return Self(ctx).SetResourceLanguage(languageSuffix);
}

GSErrCode GetOwnLocationProc(void* ctx, IO::Location* ownFileLoc) {
    return Self(ctx).GetOwnLocation(ownFileLoc);
}

GSErrCode InterfaceProc(void* ctx, API_InterfaceID code, void* par1, void* par2, void* par3) {
    return Self(ctx).Interface(code, par1, par2, par3);
}

GSErrCode EnvironmentProc(void* ctx, API_EnvironmentID code, void* par1, void* par2, void* par3) {
    return Self(ctx).Environment(code, par1, par2, par3);
}

GSErrCode LibPartSearchProc(void* ctx, API_LibPart* libPart, bool createIfMissing, bool placeableOnly) {
    return Self(ctx).LibPartSearch(libPart, createIfMissing, placeableOnly);
}

GSErrCode LibPartGetProc(void* ctx, API_LibPart* libPart) {
    return Self(ctx).LibPartGet(libPart);
}

GSErrCode RegisterModelessWindowProc(void* ctx, Int32 referenceID,
                                     APIModelessWindowCallBackProc* callBackProc, GSFlags controlFlags,
                                     const API_Guid* guid) {
    return Self(ctx).RegisterModelessWindow(referenceID, callBackProc, controlFlags, guid);
}

GSErrCode UnregisterModelessWindowProc(void* ctx, Int32 referenceID) {
    return Self(ctx).UnregisterModelessWindow(referenceID);
}

} // namespace

// Without a shared project the object makes and owns one; a given project is only pointed to and
// must outlive this object. Members are initialised in the order the class declares them, so
// ownProject_ has to stay declared before project_, which reads it here.
HostApi::HostApi(GSResModule resModule, StringResources strings, MenuRegistry& menus, Project* project)
    : resModule_(resModule), strings_(std::move(strings)), menus_(menus),
      ownProject_(project == nullptr ? std::make_unique<Project>() : nullptr),
      project_(project == nullptr ? ownProject_.get() : project) {
    table_.size = sizeof table_;
    // The stored address is the reason the class cannot be copied: a copied table would still lead
    // to the first object.
    table_.hostContext = this;
    table_.registerMenu = RegisterMenuProc;
    table_.registerBuiltInLibrary = RegisterBuiltInLibraryProc;
    table_.installMenuHandler = InstallMenuHandlerProc;
    table_.keepInMemory = KeepInMemoryProc;
    table_.getOwnResModule = GetOwnResModuleProc;
    table_.resourceGetLocUStr = ResourceGetLocUStrProc;
    table_.getOwnLocation = GetOwnLocationProc;
    table_.interfaceFunction = InterfaceProc;
    table_.environmentFunction = EnvironmentProc;
    table_.libPartSearch = LibPartSearchProc;
    table_.libPartGet = LibPartGetProc;
    table_.registerModelessWindow = RegisterModelessWindowProc;
    table_.unregisterModelessWindow = UnregisterModelessWindowProc;
    table_.resourceSetLanguage = ResourceSetLanguageProc;
}

GSErrCode HostApi::RegisterMenu(short menuStrResID, short promptStrResID, API_MenuCodeID menuPosCode,
                                GSFlags menuFlags) {
    // Refused in every other phase before the registry is touched, so a late call leaves the menus
    // as they were.
    if (phase_ != AddonPhase::RegisterInterface)
        return APIERR_REFUSEDCMD;
    return menus_.Register(resModule_, strings_, menuStrResID, promptStrResID, menuPosCode, menuFlags);
}

GSErrCode HostApi::RegisterBuiltInLibrary() {
    if (phase_ != AddonPhase::RegisterInterface)
        return APIERR_REFUSEDCMD;
    // Only a flag is set, so a repeated call changes nothing.
    builtInLibrary_ = true;
    return NoError;
}

GSErrCode HostApi::InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc) {
    // Handlers belong to the phase after the menus' own registration; a call made during
    // RegisterInterface is refused.
    if (phase_ != AddonPhase::Initialize)
        return APIERR_REFUSEDCMD;
    return menus_.InstallHandler(resModule_, menuStrResID, handlerProc);
}

bool HostApi::GetLocUStr(GS::UniChar* buffer, short resID, Int32 index, GSResModule resModule,
                         UInt32 bufferUnits) const {
    // An add-on reads only its own strings: another module's number gives false. The zero check
    // also protects the subtraction below, where an unsigned 0 - 1 would wrap to a huge length.
    if (buffer == nullptr || bufferUnits == 0 || resModule != resModule_)
        return false;
    const GS::UniString* text = strings_.Find(resID, index);
    if (text == nullptr)
        return false;
    // Text that is too long is cut to leave room for the closing zero. With bufferUnits 8 and a
    // text of 10 units, 7 are copied and the zero goes into buffer[7].
    const std::size_t units = std::min<std::size_t>(text->GetLength(), bufferUnits - 1);
    std::copy(text->ToUStr(), text->ToUStr() + units, buffer);
    buffer[units] = 0;
    return true;
}

GSErrCode HostApi::SetResourceLanguage(const char* languageSuffix) {
    // No suffix and an unknown one both end up negative, and the dialog manager's language then
    // stays as it was.
    const int language = languageSuffix != nullptr ? LanguageIndexOfSuffix(languageSuffix) : -1;
    if (language < 0)
        return APIERR_BADPARS;
    dg::DialogManager::Get().SetModuleLanguage(resModule_, language);
    return NoError;
}

GSErrCode HostApi::GetOwnLocation(IO::Location* ownFileLoc) const {
    if (ownFileLoc == nullptr)
        return APIERR_BADPARS;
    // The caller's location is left untouched when there is none to report.
    if (ownLocation_.IsEmpty())
        return APIERR_GENERAL;
    *ownFileLoc = ownLocation_;
    return NoError;
}

GSErrCode HostApi::Interface(API_InterfaceID code, void* par1, void* par2, void* par3) {
    // Every supported code takes the menu item reference in par1, but texts come in par3 and flags
    // in par2. Each case checks its own pointers before use, so an unsupported code never has its
    // arguments dereferenced.
    const auto* ref = static_cast<const API_MenuItemRef*>(par1);
    switch (code) {
    case APIInterface_SetMenuItemTextID: {
        const auto* text = static_cast<const GS::UniString*>(par3);
        if (ref == nullptr || text == nullptr)
            return APIERR_BADPARS;
        return menus_.SetItemText(resModule_, *ref, *text);
    }
    case APIInterface_SetMenuTitleID: {
        const auto* title = static_cast<const GS::UniString*>(par3);
        if (ref == nullptr || title == nullptr)
            return APIERR_BADPARS;
        return menus_.SetTitle(resModule_, *ref, *title);
    }
    case APIInterface_GetMenuItemFlagsID: {
        // Here par2 is the output, filled through the reference; in the setting case below it is
        // read only.
        auto* flags = static_cast<GSFlags*>(par2);
        if (ref == nullptr || flags == nullptr)
            return APIERR_BADPARS;
        return menus_.GetItemFlags(resModule_, *ref, *flags);
    }
    case APIInterface_SetMenuItemFlagsID: {
        const auto* flags = static_cast<const GSFlags*>(par2);
        if (ref == nullptr || flags == nullptr)
            return APIERR_BADPARS;
        return menus_.SetItemFlags(resModule_, *ref, *flags);
    }
    default:
        return APIERR_NOTSUPPORTED;
    }
}

GSErrCode HostApi::Environment(API_EnvironmentID code, void* par1, void* par2, void* par3) {
    return ProjectEnvironment(*project_, code, par1, par2, par3);
}

GSErrCode HostApi::LibPartSearch(API_LibPart* libPart, bool createIfMissing, bool placeableOnly) {
    return ProjectLibPartSearch(*project_, libPart, createIfMissing, placeableOnly);
}

GSErrCode HostApi::LibPartGet(API_LibPart* libPart) const {
    return ProjectLibPartGet(*project_, libPart);
}

GSErrCode HostApi::RegisterModelessWindow(Int32 referenceID, APIModelessWindowCallBackProc* callBackProc,
                                          GSFlags controlFlags, const API_Guid* guid) {
    // Refused once the phase is FreeData, as well as before Initialize.
    if (phase_ != AddonPhase::Initialize && phase_ != AddonPhase::Running)
        return APIERR_REFUSEDCMD;
    if (guid == nullptr)
        return APIERR_BADPARS;
    // The dialog manager looks dialogs up by a short, so the range is checked before the cast.
    // Otherwise 65537 would be narrowed to 1 and could find an unrelated dialog.
    if (referenceID <= 0 || referenceID > 32767)
        return APIERR_BADID;
    const dg::Dialog* dialog = dg::DialogManager::Get().Find(static_cast<short>(referenceID));
    // Comparing the resource module keeps an add-on from registering a dialog that another one
    // opened.
    if (dialog == nullptr || dialog->IsModal() || dialog->ResModule() != resModule_)
        return APIERR_BADID;
    modelessWindows_.Register(ModelessWindow{referenceID, callBackProc, controlFlags, *guid});
    return NoError;
}

GSErrCode HostApi::UnregisterModelessWindow(Int32 referenceID) {
    // A number that is not registered gives APIERR_BADID, so a second call for the same window
    // does too. The casts give both arms one type.
    return modelessWindows_.Unregister(referenceID) ? GSErrCode(NoError) : GSErrCode(APIERR_BADID);
}

} // namespace orva
