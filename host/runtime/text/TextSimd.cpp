// The vector level of the text codecs.
#include "text/TextSimd.hpp"

#include <cstdlib>
#include <strings.h>

namespace Platform::Codec {

SimdLevel MachineSimdLevel() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    // The AVX2 code is built for avx2 and popcnt together and counts characters with popcnt, so a
    // processor lacking it gets no vector level.
    if (!__builtin_cpu_supports("popcnt"))
        return SimdLevel::Scalar;
    if (__builtin_cpu_supports("avx2"))
        return SimdLevel::Avx2;
    if (__builtin_cpu_supports("sse4.1"))
        return SimdLevel::Sse;
#endif
    return SimdLevel::Scalar;
}

SimdLevel ChooseSimdLevel(const char* setting, SimdLevel machine) {
    SimdLevel asked = machine;
    if (setting != nullptr) {
        if (strcasecmp(setting, "0") == 0)
            asked = SimdLevel::Scalar;
        else if (strcasecmp(setting, "sse") == 0)
            asked = SimdLevel::Sse;
        else if (strcasecmp(setting, "avx2") == 0)
            asked = SimdLevel::Avx2;
    }
    // The enumerators rise with capability, so the smaller one wins: "avx2" on a machine that
    // stops at Sse gives Sse, and a setting can lower the level but not raise it.
    return asked < machine ? asked : machine;
}

SimdLevel TextSimdLevel() {
    // Initialised once, even when threads race here; later changes to the environment have no
    // effect.
    static const SimdLevel sLevel = ChooseSimdLevel(std::getenv("ORVA_TEXT_SIMD"), MachineSimdLevel());
    return sLevel;
}

const char* SimdLevelName(SimdLevel level) {
    switch (level) {
    case SimdLevel::Avx2:
        return "avx2";
    case SimdLevel::Sse:
        return "sse";
    default:
        return "0";
    }
}

} // namespace Platform::Codec
