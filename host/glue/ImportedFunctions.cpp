#include "ImportedFunctions.hpp"

#include <algorithm>
#include <cstring>

namespace {
API_HostFunctionTable sHost{};
}

namespace Glue {
const API_HostFunctionTable& Host() {
    return sHost;
}
} // namespace Glue

extern "C" GSErrCode SetImportedFuncAddrs(const API_HostFunctionTable* table) {
    if (table == nullptr || table->size < API_HostFunctionTableMinSize) {
        sHost = API_HostFunctionTable{};
        return APIERR_BADPARS;
    }
    // A newer host's table is longer than ours: keep the members we know.
    // An older host's is shorter: the members it lacks stay null.
    API_HostFunctionTable copy{};
    const std::size_t known = std::min<std::size_t>(table->size, sizeof copy);
    std::memcpy(&copy, table, known);
    copy.size = static_cast<UInt32>(known);
    sHost = copy;
    return NoError;
}
