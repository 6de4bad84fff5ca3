// One fuzzer program: libFuzzer's entry calls the target the build names.
#include "FuzzTargets.hpp"

#ifndef ORVA_FUZZ_FUNCTION
#error "ORVA_FUZZ_FUNCTION names the target function"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return OrvaFuzz::ORVA_FUZZ_FUNCTION(data, size);
}
