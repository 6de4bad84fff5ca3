// Which vector paths the UTF-8 codec takes: the best the processor has, or
// less when the environment variable ORVA_TEXT_SIMD asks for it, so that
// every path can be tested and measured on one machine.
#pragma once

namespace Platform::Codec {

enum class SimdLevel {
    Scalar = 0, // one character at a time (SSE2 runs of ASCII aside)
    Sse = 1,    // SSE4.1, sixteen bytes at a time
    Avx2 = 2,   // AVX2, thirty-two bytes at a time
};

// The best level this processor runs.
SimdLevel MachineSimdLevel();

// The level a setting of ORVA_TEXT_SIMD chooses on a machine that runs at
// most `machine`: "0" none, "sse" at most SSE4.1, "avx2" at most AVX2;
// absent or anything else, the machine's best. Letter case is ignored.
SimdLevel ChooseSimdLevel(const char* setting, SimdLevel machine);

// The level of this process, read once at first use.
SimdLevel TextSimdLevel();

const char* SimdLevelName(SimdLevel level);

} // namespace Platform::Codec
