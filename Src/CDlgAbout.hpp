// The About window: the suite library's description and two buttons that
// open the suite's documentation, which lies beside the add-on's bundle.
#pragma once

#include "DG.hpp"

class CDlgAbout {
public:
    // Runs the window modally; true when it was closed with OK (item 1).
    bool ShowDialog();
    // Fills the window's texts when it opens.
    void SetItems();
    // A click: the item to close the window with, or 0 to keep it open.
    short MsgClick(short item);

    // The window's identifier while it is open, 0 otherwise.
    short dialogID = 0;
};

// The dialog manager's callback of the window; userData is the CDlgAbout.
short CDlgAbout_CallBack(short message, short dialogID, short item, DGUserData userData,
                         DGMessageData messageData);
