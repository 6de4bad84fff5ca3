// The host's function table as this module keeps it, for the glue's ACAPI
// calls.
#pragma once

#include "AddonProtocol.hpp"

namespace Glue {

// The table last handed over by SetImportedFuncAddrs, sized to this
// module's declaration: members the host did not supply are null. All null
// before the host has called, and after it handed over a refused table.
const API_HostFunctionTable& Host();

} // namespace Glue
