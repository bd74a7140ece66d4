#include "fuzz_input.h"
#include "support/libs/translator/translator_service.h"

// The translation table file as read at start.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)TranslatorService::parse(QString::fromUtf8(fuzzBytes(data, size)));
    return 0;
}
