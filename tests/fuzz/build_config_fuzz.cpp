#include "app/libs/zarvin_core/models/build_config.h"
#include "fuzz_input.h"

// The build configuration file with its design configuration, read and written back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json json = fuzzJson(fuzzBytes(data, size));
    try {
        const BuildConfig config = BuildConfig::fromJson(json);
        (void)config.toJson().dump();
    } catch (const JsonReadError&) {
    }
    return 0;
}
