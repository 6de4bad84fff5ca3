// The result window of the update check: its layout for the check's state
// and what its buttons do.
#include "BW_AddonUpdate_ResultWindow.hpp"

#include "ACAPI.hpp"
#include "BW_AddonIdentity.hpp"
#include "BW_AddonUpdate_Addresses.hpp"
#include "BW_AddonUpdate_Check.hpp"
#include "BW_AddonUpdate_State.hpp"
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_General.hpp"
#include "BW_HostString.hpp"
#include "BW_Resource.hpp"

namespace {

const short kClientWidth = 655;
const short kClientHeight = 172;

// These are the item numbers of the dialog resource, so they must change together with it;
// ResultWindow_Click also returns them.
enum : short {
    kItemWebSite = 1,
    kItemCancel = 2,
    kItemOverall = 3, // the resource's "checking" text until a result with a library
    kItemAddon = 4,
    kItemDownload = 5,
    kItemLibrary = 6,
    kItemDownloadLibrary = 7,
};

// Indexes for BW_Resource_GetCommonString. The texts marked with a placeholder name need a Replace
// before they are shown.
enum : long {
    kCommonCancel = 5,
    kCommonUpdateAvailable = 34,
    kCommonUpToDate = 35,
    kCommonWebSite = 37,
    kCommonDownload = 79,
    kCommonAddonUpToDate = 80, // with ADDONNAME
    kCommonAddonUpdate = 81,   // with ADDONNAME
    kCommonLibrary = 82,       // with ADDONLIBNAME
    kCommonDownloadLibrary = 84,
};

const GSFlags kWindowFlags =
    API_ModelessWindow_KeepInFront | API_ModelessWindow_HideWithPalettes | API_ModelessWindow_InWindowMenu;

const char kDownloadPagePath[] = "/update_plugins/updates.htm";

void ResultWindow_SetText(short dialId, short item, const BW_String& text) {
    DGSetItemText(dialId, item, BW_HostString(text));
}

// The query's values are digits and the identity name: nothing to escape.
BW_String ResultWindow_DownloadPage(bool library) {
    // The path begins with a slash, so the server address is expected to end without one. With
    // host release 22, language 3 and a library, the query reads "?acver=22&lang=3&addon=" plus
    // the identity name plus "&lib=Unknown".
    BW_String address = BW_AddonUpdate_GetServerAddress() + kDownloadPagePath;
    address += "?acver=";
    address += BW_String::LongToString(BW_AddonUpdate_HostRelease, 0);
    address += "&lang=";
    address += BW_String::LongToString(gBW_Language, 0);
    address += "&addon=";
    address += sett_ADDON_NAME;
    if (library)
        address += "&lib=Unknown";
    return address;
}

// The window goes first, then the browser is asked for the page.
short ResultWindow_Click(short dialId, short item) {
    switch (item) {
    case kItemWebSite:
        DGModelessClose(dialId);
        BW_General::LaunchURLByPath(BW_AddonUpdate_GetWebSiteAddress());
        return item;
    case kItemCancel:
        sUpdateCancelled = 1;
        DGModelessClose(dialId);
        return item;
    case kItemDownload:
    case kItemDownloadLibrary:
        DGModelessClose(dialId);
        BW_General::LaunchURLByPath(ResultWindow_DownloadPage(item == kItemDownloadLibrary));
        return item;
    case DG_NO_ITEM:
        return DG_NO_ITEM;
    default:
        return 0;
    }
}

} // namespace

// Reads sUpdateStatus, sHasLibrary and sUpdateAddonLibName, so these must be set before the call.
// The result branch decides the visibility of each item that the checking branch hides, so a
// window first laid out while checking can be laid out again once the result is in.
void BW_AddonUpdate_ResultUpdateInit(short dialId) {
    DGSetDialogClientSize(dialId, kClientWidth, kClientHeight, 0, true);
    // Opens the bracket that DGEndMoveGrowItems closes below. Both branches run on to that call,
    // so a return added in between would leave it open.
    DGBeginMoveGrowItems(dialId);
    DGSetDialogTitle(dialId, GS::UniString(sett_ADDON_NAME, GS::CC_Default));
    ResultWindow_SetText(dialId, kItemCancel, BW_Resource_GetCommonString(kCommonCancel));
    ResultWindow_SetText(dialId, kItemWebSite, BW_Resource_GetCommonString(kCommonWebSite));
    ResultWindow_SetText(dialId, kItemDownload, BW_Resource_GetCommonString(kCommonDownload));
    // A plain caption to begin with; the branch for a result with a library replaces it with the
    // library's own wording.
    ResultWindow_SetText(dialId, kItemDownloadLibrary, BW_Resource_GetCommonString(kCommonDownload));

    if (sUpdateStatus == BW_AddonUpdate_Checking) {
        // Cancel and the resource's own "checking" text only.
        DGHideItem(dialId, kItemWebSite);
        DGHideItem(dialId, kItemDownload);
        DGHideItem(dialId, kItemDownloadLibrary);
        DGHideItem(dialId, kItemAddon);
        DGHideItem(dialId, kItemLibrary);
    } else {
        // Any status other than checking and up to date takes the "update available" texts,
        // BW_AddonUpdate_NoCheck included.
        const bool upToDate = sUpdateStatus == BW_AddonUpdate_UpToDate;
        DGShowItem(dialId, kItemWebSite);
        DGShowItem(dialId, kItemAddon);
        DGShowItem(dialId, kItemLibrary);
        DGShowItem(dialId, kItemDownload);
        // Set both ways, since an earlier layout of the same window may have left the button in
        // the other state. The library's button does not follow this verdict.
        if (upToDate)
            DGDisableItem(dialId, kItemDownload);
        else
            DGEnableItem(dialId, kItemDownload);
        const BW_String overall =
            BW_Resource_GetCommonString(upToDate ? kCommonUpToDate : kCommonUpdateAvailable);
        // With a library there are three texts: the overall verdict, the add-on's line and the
        // library's line. Without one the verdict alone is enough, so it goes into the add-on's
        // item and the overall item is hidden.
        if (sHasLibrary) {
            DGShowItem(dialId, kItemDownloadLibrary);
            ResultWindow_SetText(dialId, kItemOverall, overall);
            const BW_String addon =
                BW_Resource_GetCommonString(upToDate ? kCommonAddonUpToDate : kCommonAddonUpdate);
            ResultWindow_SetText(dialId, kItemAddon, addon.Replace("ADDONNAME", sett_ADDON_NAME));
            ResultWindow_SetText(dialId, kItemDownloadLibrary,
                                 BW_Resource_GetCommonString(kCommonDownloadLibrary));
            const BW_String library = BW_Resource_GetCommonString(kCommonLibrary);
            // The library name can be left over from an earlier check, so it is used only under
            // sHasLibrary.
            ResultWindow_SetText(dialId, kItemLibrary,
                                 library.Replace(BW_String("ADDONLIBNAME"), sUpdateAddonLibName));
        } else {
            DGHideItem(dialId, kItemDownloadLibrary);
            DGHideItem(dialId, kItemLibrary);
            DGHideItem(dialId, kItemOverall);
            ResultWindow_SetText(dialId, kItemAddon, overall);
        }
    }
    DGEndMoveGrowItems(dialId);
    DGRedrawItem(dialId, DG_ALL_ITEMS);
}

short BW_AddonUpdate_ResultUpdate_Handler(short message, short dialId, short item, DGUserData,
                                          DGMessageData) {
    switch (message) {
    case DG_MSG_INIT:
        // Paired with the unregistering at DG_MSG_CLOSE; each window registered here has to pass
        // through there.
        ACAPI_RegisterModelessWindow(dialId, nullptr, kWindowFlags, APINULLGuid);
        // The first layout follows the status at this moment, so the check must have set
        // sUpdateStatus before it creates the window.
        BW_AddonUpdate_ResultUpdateInit(dialId);
        return 0;
    case DG_MSG_CLOSE:
        // The closing window is always the latest check's: an earlier one is
        // closed before a new one is made.
        ACAPI_UnregisterModelessWindow(dialId);
        // The shared state is cleared only for the window it names; for another id the message
        // does no more than unregister that window.
        if (dialId == sIDUpdateDialog) {
            sIDUpdateDialog = 0;
            sUpdateWindowShown = false;
            // Cancel, the close box or the host closing it: a check still
            // downloading ends with its window, and leaves no file behind.
            BW_AddonUpdate_StopDownload();
        }
        return 1;
    case DG_MSG_CLICK:
        return ResultWindow_Click(dialId, item);
    default:
        return 0;
    }
}
