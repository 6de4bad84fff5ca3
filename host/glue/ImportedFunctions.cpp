#include "ImportedFunctions.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

API_HostFunctionTable sHost{};

// The bytes of a table of the given size that hold whole members. After the
// size, every member is a pointer; a size that ends inside one (only a
// malformed host sends it) leaves that member null, so that its call answers
// APIERR_NOTSUPPORTED instead of jumping through half an address.
std::size_t WholeMemberBytes(std::size_t size) {
    constexpr std::size_t first = offsetof(API_HostFunctionTable, hostContext);
    static_assert(sizeof(API_HostFunctionTable) % sizeof(void*) == 0 && first % sizeof(void*) == 0,
                  "the members after the size are pointers");
    size = std::min(size, sizeof(API_HostFunctionTable));
    return size <= first ? size : first + (size - first) / sizeof(void*) * sizeof(void*);
}

} // namespace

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
    const std::size_t known = WholeMemberBytes(table->size);
    std::memcpy(&copy, table, known);
    copy.size = static_cast<UInt32>(known);
    sHost = copy;
    return NoError;
}
