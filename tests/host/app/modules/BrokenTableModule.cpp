// A module with both exports whose entry table is unusable: too short with
// ORVA_SHORT_TABLE, otherwise lacking its FreeData entry point.
#include "AddonProtocol.hpp"

namespace {
API_AddonType Check(API_EnvirParams*) {
    return APIAddon_Normal;
}
GSErrCode Nothing(void) {
    return NoError;
}

#ifdef ORVA_SHORT_TABLE
const API_AddonEntryTable sTable = {static_cast<UInt32>(API_AddonEntryTableMinSize - 1), Check, Nothing,
                                    Nothing, Nothing};
#else
const API_AddonEntryTable sTable = {sizeof(API_AddonEntryTable), Check, Nothing, Nothing, nullptr};
#endif
} // namespace

extern "C" __attribute__((visibility("default"))) const API_AddonEntryTable* GetExportedFuncAddrs(void) {
    return &sTable;
}
extern "C" __attribute__((visibility("default"))) GSErrCode
SetImportedFuncAddrs(const API_HostFunctionTable*) {
    return NoError;
}
