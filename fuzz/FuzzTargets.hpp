// The fuzz targets as plain functions: the libFuzzer programs call one of
// them per input, and the regression test replays the found inputs through
// the same functions in the ordinary test suite.
#pragma once

#include <cstddef>
#include <cstdint>

namespace OrvaFuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

#define ORVA_FUZZ_TARGET(name, function) int function(const std::uint8_t* data, std::size_t size);
#include "FuzzTargetList.inc"
#undef ORVA_FUZZ_TARGET

} // namespace OrvaFuzz
