// The update check and its schedule: starting the download of the versions
// file, the download's events, and the evaluation of the downloaded file.
#include "BW_AddonUpdate_Check.hpp"

#include "ACAPI.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_AddonSettings_Alert.hpp"
#include "BW_AddonUpdate_Addresses.hpp"
#include "BW_AddonUpdate_Menu.hpp"
#include "BW_AddonUpdate_ResultWindow.hpp"
#include "BW_AddonUpdate_Schedule.hpp"
#include "BW_AddonUpdate_State.hpp"
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_Dialog.hpp"
#include "BW_File.hpp"
#include "BW_General.hpp"
#include "BW_Resource.hpp"
#include "DG.hpp"
#include "platform/loop/Clock.hpp"

#include <cstdio>
#include <random>

const char BW_AddonUpdate_VersionsPath[] = "/update_plugins/versions16.txt";

namespace {

const long kEntryCheckFailed = 33;
const long kEntryAlreadyChecking = 90;

bool UpdateCheck_IsEmpty(const BW_String& text) {
    return text.data == nullptr || text.length == 0;
}

void UpdateCheck_Alert(long entry) {
    const BW_String message = BW_Resource_GetCommonString(entry);
    BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_String(""), message, BW_String(""));
}

// Every failure the user sees is this one alert. A window still saying
// "checking" would outlast the check, so it goes first.
void UpdateCheck_Fail() {
    if (sIDUpdateDialog != 0)
        DGModelessClose(sIDUpdateDialog);
    UpdateCheck_Alert(kEntryCheckFailed);
}

// The running check's file in the settings folder: a name of its own, so that
// checks of several hosts or add-ons sharing the folder never meet in one
// file.
BW_Location sCheckFile;

// "__updcf__-XXXXXXXXXXXXXXXX.tmp" beside the settings files, sixteen random
// hexadecimal digits: no other check picks it, and nobody can put a link
// there beforehand.
bool UpdateCheck_NewDownloadTarget(BW_Location& target) {
    if (BW_AddonSettings_GetLocation(BW_AddonSettings_ThisAddon, target) != 0)
        return false;
    std::random_device device;
    const unsigned long long token =
        (static_cast<unsigned long long>(device()) << 32) ^ static_cast<unsigned long long>(device());
    char name[40];
    std::snprintf(name, sizeof name, "__updcf__-%016llx.tmp", token);
    target.SetLastName(name);
    return true;
}

// The name earlier releases downloaded to: what a check of theirs left there
// goes, the entry itself (a link is removed, never what it leads to).
void UpdateCheck_RemoveOldFile(const BW_Location& target) {
    BW_Location old = target;
    old.SetLastName(BW_AddonUpdate_VersionsFileName);
    BW_File::Delete(old);
}

// Whether the settings folder takes a new file, which the download needs:
// one made there exclusively and removed at once.
bool UpdateCheck_FolderTakesFiles(const BW_Location& target) {
    BW_File probe;
    if (probe.OpenTemporary(target) != BW_File::Result_Success)
        return false;
    BW_Location made;
    probe.GetLocation(made);
    probe.Close();
    BW_File::Delete(made);
    return true;
}

void UpdateCheck_RemoveFile() {
    if (sCheckFile.data != nullptr && sCheckFile.length > 0)
        BW_File::Delete(sCheckFile);
    sCheckFile.SetToNullString();
}

long UpdateCheck_Now() {
    return BW_AddonUpdate_WallClockSeconds(Platform::WallClockNow());
}

void UpdateCheck_ShowWindow() {
    DGShowModelessDialog(sIDUpdateDialog, 0);
    sUpdateWindowShown = true;
}

void UpdateCheck_Evaluate() {
    const int result = BW_AddonUpdate_JudgeFile(sCheckFile, sCurrentAddonVersion, nullptr, nullptr);
    // The file is only the carrier of this one evaluation.
    UpdateCheck_RemoveFile();
    // An error page, random bytes, a text without any version line: the
    // check learnt nothing, which is no "up to date".
    if (result != BW_AddonUpdate_UpToDate && result != BW_AddonUpdate_UpdateAvailable) {
        UpdateCheck_Fail();
        return;
    }
    // Nothing new is worth telling only to someone who asked.
    if (result == BW_AddonUpdate_UpToDate && !sUpdateCalledByUser)
        return;
    sUpdateStatus = static_cast<short>(result);
    // A window the user closed meanwhile (sIDUpdateDialog 0) stays closed.
    if (sIDUpdateDialog == 0)
        return;
    BW_AddonUpdate_ResultUpdateInit(sIDUpdateDialog);
    UpdateCheck_ShowWindow();
}

int BW_AddonUpdate_UpdateCallBack(BW_URL_Message message, double, void*) {
    switch (message) {
    case BW_URL_Connected:
        // Cancel stops the download itself (BW_AddonUpdate_StopDownload);
        // the answer to this message is always "go on".
        sUpdateCancelled = 0;
        break;
    case BW_URL_Progress:
        break;
    case BW_URL_Failed:
        sUpdateDownloading = false;
        UpdateCheck_RemoveFile();
        UpdateCheck_Fail();
        break;
    case BW_URL_Completed:
        sUpdateDownloading = false;
        UpdateCheck_Evaluate();
        break;
    }
    return sUpdateCancelled;
}

// Check for updates picked while a check runs: an automatic one, still
// unseen, becomes the user's own, its window in the checking state; a
// window already on the screen is told about.
void UpdateCheck_AskedWhileRunning() {
    sUpdateCalledByUser = true;
    if (sIDUpdateDialog != 0 && !sUpdateWindowShown) {
        UpdateCheck_ShowWindow();
        return;
    }
    UpdateCheck_Alert(kEntryAlreadyChecking);
}

} // namespace

void BW_AddonUpdate_StopDownload() {
    if (!sUpdateDownloading)
        return;
    sUpdateDownloading = false;
    BW_General::URLDownloadStop(BW_AddonUpdate_UpdateCallBack, nullptr);
    UpdateCheck_RemoveFile();
}

BW_String BW_AddonUpdate_LastCheckKey() {
    return BW_String("LastUpdateCheck_") + BW_String::LongToString(BW_AddonUpdate_HostRelease, 0) + "0";
}

bool BW_AddonUpdate_CheckForUpdate(bool calledByUser, const BW_String& currentVersion,
                                   const BW_String& libraryName) {
    // A second check would share the download file, the state and the window
    // with the running one: it starts nothing. Someone who asks gets the
    // running check's answer, whatever it turns out to be.
    if (sUpdateDownloading) {
        if (calledByUser)
            UpdateCheck_AskedWhileRunning();
        return true;
    }
    sUpdateCalledByUser = calledByUser;
    const BW_String key = BW_AddonUpdate_LastCheckKey();
    sHasLibrary = !UpdateCheck_IsEmpty(libraryName);
    if (sHasLibrary)
        sUpdateAddonLibName = libraryName;
    BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, true);

    if (!calledByUser) {
        // A stored time in the future (a clock set back) counts as it is:
        // the next automatic check waits until 14 days after it.
        const long last = BW_AddonSettings_GetLong(BW_AddonSettings_ThisAddon, key, true);
        if (last != 0 && !BW_AddonUpdate_IntervalPassed(UpdateCheck_Now(), last))
            return true;
    }

    sCurrentAddonVersion = currentVersion;
    if (UpdateCheck_IsEmpty(sCurrentAddonVersion))
        return false;
    BW_Location target;
    if (!UpdateCheck_NewDownloadTarget(target)) {
        // No settings folder can be found or made (a file in its place): say so.
        BW_AddonSettings_ShowNotSavedAlert();
        return false;
    }
    UpdateCheck_RemoveOldFile(target);
    // The download is kept beside the settings: a folder that takes no new
    // file is the settings folder's fault, not the connection's.
    if (!UpdateCheck_FolderTakesFiles(target)) {
        BW_AddonSettings_ShowNotSavedAlert();
        return true;
    }

    const BW_String url = BW_AddonUpdate_GetServerAddress() + BW_AddonUpdate_VersionsPath;
    if (!BW_General::URLDownload(url, target, BW_AddonUpdate_UpdateCallBack, nullptr,
                                 BW_AddonUpdate_MaxVersionsFileBytes)) {
        UpdateCheck_Alert(kEntryCheckFailed);
        return true;
    }
    sCheckFile = target;
    // The window of an earlier check (hidden, or showing its result) gives
    // way to this check's: one window, named by sIDUpdateDialog. Closed
    // before this check counts as running, which its closing would stop.
    if (sIDUpdateDialog != 0)
        DGModelessClose(sIDUpdateDialog);
    sUpdateDownloading = true;
    sUpdateCancelled = 0;
    sUpdateStatus = BW_AddonUpdate_Checking;
    const GSResModule module = ACAPI_GetOwnResModule();
    sIDUpdateDialog =
        DGModelessInit(module, BW_ResID_UpdateResultDialog, module, BW_AddonUpdate_ResultUpdate_Handler, 0);
    // Someone who asked sees the check running, with its Cancel, from now
    // on; an automatic check stays out of sight until it has a result.
    if (calledByUser && sIDUpdateDialog != 0)
        UpdateCheck_ShowWindow();
    // Stored before the outcome is known: a check that fails also puts the
    // next automatic one off by 14 days. A time that cannot be stored is
    // told as the settings' failure, and the check goes on.
    if (!BW_AddonSettings_LoadSetSave(BW_AddonSettings_ThisAddon, key,
                                      BW_String::LongToString(UpdateCheck_Now(), 0), true))
        BW_AddonSettings_ShowNotSavedAlert();
    return true;
}

bool BW_AddonUpdate_AutoUpdate(const BW_String& currentVersion, const BW_String& libraryName) {
    const BW_String stored =
        BW_AddonSettings_Get(BW_AddonSettings_ThisAddon, BW_AddonUpdate_AutoUpdateKey, true);
    if (UpdateCheck_IsEmpty(stored)) {
        // The first attempt only switches the check on; the next one checks.
        BW_AddonSettings_LoadSetSave(BW_AddonSettings_ThisAddon, BW_AddonUpdate_AutoUpdateKey, "1", true);
        return true;
    }
    if (BW_String::ToLong(stored.ToCStr(BW_String::Encoding_Default).data) != BW_AddonUpdate_AutoUpdateOn)
        return true;
    return BW_AddonUpdate_CheckForUpdate(false, currentVersion, libraryName);
}
