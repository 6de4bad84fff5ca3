// Reads the icons file of an add-on's resources (icons.txt):
//
//   icon NUMBER "file"
//   text [LANGUAGE] "description"
//
// "text" belongs to the last icon; LANGUAGE as in dialogs.txt.
#pragma once

#include "dg/IconResource.hpp"
#include "dg/ResourceError.hpp"

namespace orva::dg {

// Parses the file's text into table (emptied first); on error false, with
// table left empty.
bool ParseIconResources(const std::string& utf8, IconResourceTable& table, ResourceError& error);

} // namespace orva::dg
