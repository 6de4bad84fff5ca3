// The add-on API's project operations (ACAPI_Environment and the library
// part calls) carried out on a project, as the host answers them for every
// add-on.
#pragma once

#include "ACAPI.hpp"
#include "Project.hpp"

namespace orva {

// APIERR_NOTSUPPORTED for a code that is not a project selector.
GSErrCode ProjectEnvironment(Project& project, API_EnvironmentID code, void* par1, void* par2, void* par3);
GSErrCode ProjectLibPartSearch(Project& project, API_LibPart* libPart, bool createIfMissing,
                               bool placeableOnly);
GSErrCode ProjectLibPartGet(const Project& project, API_LibPart* libPart);

} // namespace orva
