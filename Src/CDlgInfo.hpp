// The Information window: the facts a support request needs (the add-on,
// its version and release date, the system, the host release), shown in the
// window, saved on request as a small UTF-8 text report, and a button that
// opens the maker's support page.
#pragma once

#include "BW_AddonUpdate_Versions.hpp"
#include "BW_List.hpp"
#include "BW_Location.hpp"
#include "BW_String.hpp"
#include "DG.hpp"

class CDlgInfo {
public:
    CDlgInfo();
    ~CDlgInfo();
    CDlgInfo(const CDlgInfo&) = delete;
    CDlgInfo& operator=(const CDlgInfo&) = delete;

    // Not open, and the version record as new.
    void Reset();
    // Takes the version record from the add-on's own version text and runs
    // the window modally; true when it was closed with OK (item 1).
    bool ShowDialog();
    // Fills the window's texts when it opens.
    void SetItems();
    // A click: the item to close the window with, or 0 to keep it open.
    short MsgClick(short item);

    // The five facts, one line each, as the window shows them and the report
    // holds them.
    BW_String GetSuiteStr();
    BW_String GetVersionStr();
    BW_String GetDateStr();
    BW_String GetSystemStr();
    BW_String GetACVersionStr();

    // The save dialog for the report. True when the user cancelled (cancelled
    // set) or chose a name with the extension ".txt" in any letter case;
    // false for any other name, which the caller refuses.
    bool AskForFileSave(BW_Location& location, bool& cancelled);
    // Replaces the list's content with the report's lines, each with its
    // line feed: the five facts and an empty line.
    void BuildData(BW_List<BW_String>& lines);
    // Writes the lines as UTF-8 into the file at location, created when
    // missing and emptied first; true when every byte reached the file.
    bool WriteData(BW_Location& location, BW_List<BW_String>& lines);

    // The window's identifier while it is open, 0 otherwise.
    short dialogID;
    // The add-on's own version text, taken apart.
    BW_AddonUpdate_Addon versionRecord;

private:
    // Asks for a ".txt" name until the user gives one or cancels, then
    // writes the report there; every failure is told in an alert.
    void SaveReport();
};

// The dialog manager's callback of the window; userData is the CDlgInfo.
short CDlgInfo_CallBack(short message, short dialogID, short item, DGUserData userData,
                        DGMessageData messageData);
