// Where a desktop host opens its file dialogs when the add-on names no
// folder: the user's documents folder.
#pragma once

#include "IO.hpp"

#include <string>

namespace orva::dg {

// The documents folder as the desktop names it: XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs) when that
// folder exists, else ~/Documents when it exists, else the home folder, else
// the current folder.
IO::Location DocumentsFolder();

// The value of XDG_DOCUMENTS_DIR in the text of a user-dirs.dirs file, with
// "$HOME" replaced by home: "" when the file does not set it, or sets it in a
// form other than "$HOME/…" or "/…" (the only two the file format has).
std::string DocumentsEntry(const std::string& userDirs, const std::string& home);

} // namespace orva::dg
