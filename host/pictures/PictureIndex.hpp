// index.html beside the pictures: one row per window (by the picture's
// name), one column per language, each picture with its window number and
// title and what the fit check found in it.
#pragma once

#include "PictureBook.hpp"

#include <string>
#include <vector>

namespace orva::pictures {

// languages: suffixes, in the columns' order. False with a reason when the
// file cannot be written.
bool WriteIndex(const PictureBook& book, const std::string& addonName,
                const std::vector<std::string>& languages, std::string& error);

} // namespace orva::pictures
