// Any add-on's windows reached as the validator reaches them: the add-on
// started afresh with the language stored where it reads it, every item of
// its menus picked by the validator's explorer, and whatever comes up
// answered as a thorough person would (every list row and button once, the
// close box, both answers of a save or folder dialog, every button of an
// alert), while a PictureUser draws each window, alert and file dialog.
// The explorer knows windows only as the dialog manager models them (their
// items and buttons), so that every kind of item is met and drawn.
//
// Pictures are named by the menu item that led to them, its menu by its
// place among the add-on's menus (the same in every language):
// "menu1-item2-32734" (the window of dialog resource 32734 as it opened),
// "menu1-item1-alert", "menu1-item3-save"; a window's state after an answer
// given in it carries the answer: "menu1-item2-32734-row3-2" (row 2 of
// list 3 selected), "…-click5". What shows before the first pick is
// "start-…".
#pragma once

#include "PictureBook.hpp"

#include <string>
#include <vector>

namespace orva::pictures {

struct ExplorationPlace {
    std::string bundle;   // the bundle to start
    std::string settings; // an empty folder: the add-on's settings folder (ORVA_SETTINGS_DIR names it)
    std::string saved;    // an empty folder where save and folder dialogs are answered
    int language = 1;     // stored as the add-on's preference
};

struct ExplorationResult {
    std::string addonName; // as the add-on names itself
    // What the explorer met that a user should not (a command's error,
    // "_ERR_NO_", a window that cannot be closed), one line each, with the
    // language first.
    std::vector<std::string> met;
};

// One language's exploration into book. False with the reason when the
// add-on cannot be started.
bool ExploreMenus(const ExplorationPlace& place, PictureBook& book, ExplorationResult& result,
                  std::string& error);

} // namespace orva::pictures
