// One libFuzzer target; RR_FUZZ_KIND (set by the build) says which loader it drives.

#include "fuzz/FuzzInputs.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#ifndef RR_FUZZ_KIND
#error "RR_FUZZ_KIND names the loader (scene, template, data, save, replay)"
#endif

#define RR_STRINGIFY_INNER(x) #x
#define RR_STRINGIFY(x) RR_STRINGIFY_INNER(x)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const rr::fuzz::InputKind kind = *rr::fuzz::kindNamed(RR_STRINGIFY(RR_FUZZ_KIND));
    rr::fuzz::loadInput(kind, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
