// A project described in a text file, so that a person (or a test) can open
// orva-host on a project of their own: its file, its libraries, the parts
// it knows without a definition, and its rendering engine.
//
//   # comment
//   project "House.pln"               the project file; untitled without it
//   library "Libraries/Furniture"     a library folder (must exist)
//   embedded-library "Embedded"       the project's embedded library, at
//                                     this place among the libraries
//   missing-part "Old Chair" object   a part the project uses that no
//                                     library defines (object, window, door,
//                                     lamp or macro)
//   rendering-engine 2                the current engine, by its number in
//                                     the host's list
//
// Relative paths are taken from the folder holding the description. project,
// embedded-library and rendering-engine may each be given once.
#pragma once

#include "Project.hpp"

#include <string>

namespace orva {

// Reads the file at path (bytes, as the file system names it) into project,
// which should be new. False with one line "FILE:LINE: what is wrong" (or a
// line saying the file cannot be read), in the host's language; project may
// then hold the lines before the faulty one.
bool LoadProjectDescription(const std::string& path, Project& project, std::string& error);
// The same on text already read; name is the file's name in messages and
// baseFolder the folder that relative paths start from.
bool ParseProjectDescription(const std::string& utf8, const std::string& name, const std::string& baseFolder,
                             Project& project, std::string& error);

} // namespace orva
