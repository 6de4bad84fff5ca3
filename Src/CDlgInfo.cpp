#include "CDlgInfo.hpp"

#include "ACAPI.hpp"
#include "BW_AddonIdentity.hpp"
#include "BW_AddonUpdate_Addresses.hpp"
#include "BW_Dialog.hpp"
#include "BW_General.hpp"
#include "BW_HostString.hpp"
#include "BW_Resource.hpp"
#include "FTM.hpp"
#include "IO.hpp"

namespace {

const short kDialogResID = 32501;
const short kClientWidth = 705;
const short kClientHeight = 503;

enum : short {
    kItemOK = 1,
    kItemCancel = 2,
    kItemSuite = 4,
    kItemVersion = 5,
    kItemDate = 6,
    kItemSystem = 7,
    kItemHostVersion = 8,
    kItemSpareFirst = 11, // 11 to 13: emptied
    kItemSaved = 11,      // where the report was saved
    kItemSpareLast = 13,
    kItemSupportPage = 15,
    kItemSave = 16,
};

enum : long {
    kOwnVersion = 16,
    kOwnDate = 17,
    kOwnSystem = 18,
    kOwnSave = 20,
    kOwnDefaultName = 21,
    kOwnReportTitle = 22,
    kOwnNotText = 23,
    kOwnNotWritten = 24,
    kOwnSavedAs = 40,
    kCommonCancel = 5,
    kCommonOK = 64,
};

const char kSupportPagePath[] = "/update/update.html";

const char kReportTypeDescription[] = "Text Files (*.txt)";
const char kReportExtension[] = "TXT";
const char kReportTypeCode[5] = "TEXT";

// The system the add-on was built for, as a support request names it. The
// Intel Mac build has always said "Mactel"; the other builds say which
// system and processor they run on in the same short way.
#if defined(__APPLE__) && defined(__x86_64__)
const char kSystemName[] = "Mactel";
#elif defined(__APPLE__) && defined(__aarch64__)
const char kSystemName[] = "Mac ARM";
#elif defined(__linux__) && defined(__x86_64__)
const char kSystemName[] = "Linux x86-64";
#elif defined(__linux__) && defined(__aarch64__)
const char kSystemName[] = "Linux AArch64";
#elif defined(__linux__)
const char kSystemName[] = "Linux";
#else
const char kSystemName[] = "Unknown";
#endif

// Entry text, one blank, value.
BW_String Labelled(long ownEntry, const BW_String& value) {
    return BW_Resource_GetOwnString(ownEntry) + " " + value;
}

} // namespace

CDlgInfo::CDlgInfo() : dialogID(0) {
    Reset();
}

CDlgInfo::~CDlgInfo() {
    Reset();
}

void CDlgInfo::Reset() {
    dialogID = 0;
    versionRecord = BW_AddonUpdate_Addon();
}

bool CDlgInfo::ShowDialog() {
    // Taken anew at each showing, from a record as new, so that nothing of
    // an earlier showing stays in it.
    versionRecord = BW_AddonUpdate_Addon();
    BW_AddonUpdate_SplitAddonVersion(BW_String(sett_ADDON_VERSION_STRING), versionRecord);
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, kDialogResID, module, CDlgInfo_CallBack,
                         reinterpret_cast<DGUserData>(this)) == kItemOK;
}

short CDlgInfo_CallBack(short message, short dialogID, short item, DGUserData userData, DGMessageData) {
    CDlgInfo* dialog = reinterpret_cast<CDlgInfo*>(userData);
    if (dialog == nullptr)
        return 0;
    switch (message) {
    case DG_MSG_INIT:
        dialog->dialogID = dialogID;
        dialog->SetItems();
        DGSetDialogClientSize(dialogID, kClientWidth, kClientHeight, 0, true);
        DGSetFocus(dialogID, DG_NO_ITEM);
        return 0;
    case DG_MSG_CLOSE:
        dialog->dialogID = 0;
        return 0;
    case DG_MSG_CLICK:
        return dialog->MsgClick(item);
    default:
        return 0;
    }
}

void CDlgInfo::SetItems() {
    DGSetDialogTitle(dialogID, GS::UniString(sett_ADDON_NAME));
    DGSetItemText(dialogID, kItemOK, BW_HostString(BW_Resource_GetCommonString(kCommonOK)));
    DGSetItemText(dialogID, kItemCancel, BW_HostString(BW_Resource_GetCommonString(kCommonCancel)));
    DGSetItemText(dialogID, kItemSuite, BW_HostString(GetSuiteStr()));
    for (short item = kItemSpareFirst; item <= kItemSpareLast; ++item)
        DGSetItemText(dialogID, item, GS::UniString());
    DGSetItemText(dialogID, kItemSave, BW_HostString(BW_Resource_GetOwnString(kOwnSave)));
    DGSetItemText(dialogID, kItemVersion, BW_HostString(GetVersionStr()));
    DGSetItemText(dialogID, kItemDate, BW_HostString(GetDateStr()));
    DGSetItemText(dialogID, kItemSystem, BW_HostString(GetSystemStr()));
    DGSetItemText(dialogID, kItemHostVersion, BW_HostString(GetACVersionStr()));
}

short CDlgInfo::MsgClick(short item) {
    switch (item) {
    case kItemOK:
    case kItemCancel:
        return item;
    case kItemSupportPage:
        // A browser that does not open is not reported: the page is a help,
        // not a step the user waits for.
        BW_General::LaunchURLByPath(BW_AddonUpdate_GetServerAddress() + kSupportPagePath);
        return 0;
    case kItemSave:
        SaveReport();
        return 0;
    default:
        return 0;
    }
}

BW_String CDlgInfo::GetSuiteStr() {
    return BW_String(sett_ADDON_NAME);
}

BW_String CDlgInfo::GetVersionStr() {
    return Labelled(kOwnVersion, versionRecord.version);
}

BW_String CDlgInfo::GetDateStr() {
    return Labelled(kOwnDate, versionRecord.dateText);
}

BW_String CDlgInfo::GetSystemStr() {
    return Labelled(kOwnSystem, BW_String(kSystemName));
}

BW_String CDlgInfo::GetACVersionStr() {
    const long hostVersion = versionRecord.hostVersion;
    return BW_String("ArchiCAD ") + BW_String::LongToString(hostVersion, 0);
}

bool CDlgInfo::AskForFileSave(BW_Location& location, bool& cancelled) {
    cancelled = false;
    if (!BW_Dialog::SaveFile(location, BW_String(kReportTypeDescription), BW_String(kReportExtension),
                             static_cast<long>(FTM::FourCC(kReportTypeCode)),
                             BW_Resource_GetOwnString(kOwnSave), BW_Resource_GetOwnString(kOwnDefaultName))) {
        cancelled = true;
        return true;
    }
    // The extension is what follows the name's last dot; a dot of a folder's
    // name ("/reports.2018/report") gives none.
    const int dot = location.LastIndexOf('.');
    const int slash = location.LastIndexOf('/');
    if (dot < 0 || dot < slash)
        return false;
    const BW_String extension = location.Substring(static_cast<unsigned int>(dot) + 1);
    const BW_String wanted(kReportExtension);
    return extension.length == wanted.length &&
           BW_String::CompareIgnoreCase(extension, 0, wanted, 0, wanted.length) == 0;
}

void CDlgInfo::BuildData(BW_List<BW_String>& lines) {
    lines.Reset();
    lines.AddData(GetSuiteStr() + "\n", BW_List_Append);
    lines.AddData(GetVersionStr() + "\n", BW_List_Append);
    lines.AddData(GetDateStr() + "\n", BW_List_Append);
    lines.AddData(GetSystemStr() + "\n", BW_List_Append);
    lines.AddData(GetACVersionStr() + "\n", BW_List_Append);
    lines.AddData(BW_String("\n"), BW_List_Append);
}

bool CDlgInfo::WriteData(BW_Location& location, BW_List<BW_String>& lines) {
    if (location.data == nullptr || location.length == 0)
        return false;
    IO::File file(location, IO::File::Create);
    if (file.GetStatus() != NoError ||
        file.Open(IO::File::WriteEmptyMode, IO::File::UnlockedAccess) != NoError)
        return false;
    bool written = file.SetPosition(0) == NoError;
    for (long i = 0; written && i < lines.count; ++i) {
        const BW_CString bytes = lines[i].ToCStr(BW_String::Encoding_UTF8);
        if (bytes.data == nullptr) {
            // A line with text that cannot be converted would be lost silently.
            written = lines[i].length == 0;
            continue;
        }
        unsigned int count = bytes.length;
        while (count > 0 && bytes.data[count - 1] == '\0')
            --count;
        if (count > 0 && file.WriteBin(bytes.data, count) != NoError)
            written = false;
    }
    // A file system may only report at the close that the bytes did not
    // reach the disk.
    if (file.Close() != NoError)
        written = false;
    return written;
}

void CDlgInfo::SaveReport() {
    BW_Location location;
    BW_List<BW_String> lines;
    bool cancelled = false;
    // The user ends this either with a ".txt" name or by cancelling.
    while (!AskForFileSave(location, cancelled))
        BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_Resource_GetOwnString(kOwnReportTitle),
                             BW_Resource_GetOwnString(kOwnNotText), BW_String(""));
    if (cancelled)
        return;
    BuildData(lines);
    if (!WriteData(location, lines)) {
        // What an earlier save said is no answer to this one.
        DGSetItemText(dialogID, kItemSaved, GS::UniString());
        BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_Resource_GetOwnString(kOwnReportTitle),
                             BW_Resource_GetOwnString(kOwnNotWritten), BW_String(""));
        return;
    }
    // The user learns where the report went, to attach it to the request.
    DGSetItemText(
        dialogID, kItemSaved,
        BW_HostString(BW_Resource_GetOwnString(kOwnSavedAs).Replace(BW_String("REPORTFILE"), location)));
}
