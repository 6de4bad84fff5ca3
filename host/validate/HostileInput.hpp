// What the validator types into a field to find a handler that trusts its
// input: the texts a careless or hostile person types, made for the field's
// limits as the dialog manager keeps them.
//
//   every field:   the empty text
//   a text field:  its maximum length and one more, a line break, characters
//                  beyond Latin-1 and the letters printf and the shell give
//                  a meaning to
//   a number field: letters, a fraction (in a whole-number field), both
//                  ends of the range and one step past each, 0 when the range
//                  holds it, more decimals than the field keeps
#pragma once

#include "dg/EditField.hpp"

#include <string>
#include <vector>

namespace orva::validate {

std::vector<std::string> HostileInput(const dg::EditLimits& limits);

} // namespace orva::validate
