// The greeting's settings window, dialog 32520 of the add-on's resources: a
// text field for the name, a radio group for the greeting's word, a pop-up
// for the sign-off, a check box that shows the count and a whole-number
// field for how often. OK stores what it shows; Cancel leaves the stored
// settings as they were.
#pragma once

#include "DG.hpp"
#include "GreetingSettings.hpp"

class CDlgSettings {
public:
    // Runs the window modally; true when it was closed with OK and the
    // settings were stored.
    bool ShowDialog();
    // Puts the stored settings into the window when it opens.
    void SetItems();
    // A change the user made: the count's check box greys its field out.
    void MsgChange(short item);
    // A click: the item to close the window with, or 0 to keep it open.
    short MsgClick(short item);

    short dialogID = 0;
    GreetingSettings settings;
    bool stored = false;

private:
    // The window's items as the settings they show.
    GreetingSettings Shown() const;
    void EnableCountEvery();
};

// The dialog manager's callback of the window; userData is the CDlgSettings.
short CDlgSettings_CallBack(short message, short dialogID, short item, DGUserData userData,
                            DGMessageData messageData);
