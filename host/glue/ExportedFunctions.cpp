// The module's entry table: the four entry points the add-on defines.
// Kept in a file of its own so that programs linking the glue without an
// add-on (the kit's tests) do not need the entry points.
#include "AddonProtocol.hpp"

namespace {
const API_AddonEntryTable sEntryTable = {
    sizeof(API_AddonEntryTable), CheckEnvironment, RegisterInterface, Initialize, FreeData,
};
}

extern "C" const API_AddonEntryTable* GetExportedFuncAddrs(void) {
    return &sEntryTable;
}
