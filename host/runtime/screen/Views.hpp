// What a user is shown besides dialogs: alerts, the save and folder dialogs,
// and the host's menus.
#pragma once

#include "GSRoot.hpp"
#include "IO.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace orva::screen {

struct AlertView {
    short kind = -1;
    GS::UniString title;
    GS::UniString largeText;
    GS::UniString smallText;
    // Buttons 1 to 3; an empty label means the button is not there. At least
    // button 1 has a label.
    std::array<GS::UniString, 3> buttons;

    bool HasButton(short number) const {
        return number >= 1 && number <= 3 && !buttons[static_cast<std::size_t>(number - 1)].IsEmpty();
    }
};

struct FileFilterView {
    GS::UniString description;
    GS::UniString extensions; // ";"-separated, without dots
};

struct SaveDialogView {
    GS::UniString title;
    IO::Location folder; // where the dialog opens
    GS::UniString name;  // offered in the name field
    std::vector<FileFilterView> filters;
};

struct SaveChoice {
    IO::Location file;
    std::size_t filter = 0; // index into the filters, 0 when there are none
};

struct FolderDialogView {
    GS::UniString title;
    IO::Location folder; // where the dialog opens
};

// The save dialog's question before it replaces a file that is there.
struct ReplaceView {
    GS::UniString title; // the save dialog's
    IO::Location file;   // the file chosen
};

// A request to open something with the user's default application.
struct OpenRequest {
    enum class Kind { Document, Folder, Address } kind = Kind::Document;
    std::string target; // the path or address, as the bytes handed over
};

struct MenuItemView {
    GS::UniString text;
    bool checked = false;
    bool enabled = true;
};

// One of the host's menus; items are numbered from 1.
struct MenuView {
    short number = 0; // how the host names the menu (its menu string list)
    GS::UniString title;
    std::vector<MenuItemView> items;
};

} // namespace orva::screen
