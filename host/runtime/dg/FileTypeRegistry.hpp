// Every file type registered by the process's file-type managers, so that
// the save dialog can find a type by its identifier.
#pragma once

#include "FTM.hpp"

namespace orva::dg {

// The type, or null when no living manager registered it.
const FTM::FileType* FindFileType(FTM::TypeID id);

} // namespace orva::dg
