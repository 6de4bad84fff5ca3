// Icon resources of an add-on: the picture's file in the resources folder
// and a description in words, which is what a text screen shows of it.
#pragma once

#include "dg/LocalisedText.hpp"

#include <map>
#include <string>

namespace orva::dg {

struct IconResource {
    short number = 0;
    std::string file; // relative to the resources folder
    LocalisedText description;
};

using IconResourceTable = std::map<short, IconResource>;

} // namespace orva::dg
