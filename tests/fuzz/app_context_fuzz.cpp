#include "app/models/app_context.h"
#include "fuzz_input.h"

// An app context as the broker listener reads it out of a task, and written back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json json = fuzzJson(fuzzBytes(data, size));
    try {
        const AppContext context = AppContext::fromJson(json);
        (void)context.isPaymentScreen();
        (void)context.toJson().dump();
    } catch (const JsonReadError&) {
    }
    return 0;
}
