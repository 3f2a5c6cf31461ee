// The libFuzzer program of one target, chosen at build time with
// -DPLENARA_FUZZ_TARGET=Level (or Scene, InputScript, Preferences).

#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = FuzzTargets::PLENARA_FUZZ_TARGET(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "property broken: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
