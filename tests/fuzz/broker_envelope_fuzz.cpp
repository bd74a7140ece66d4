#include <stdexcept>

#include "app/models/rabbit_message.h"
#include "fuzz_input.h"
#include "support/utils/secret_mask.h"

// A broker message body as the listener takes it: masked for the log, parsed, read as the envelope.
// Read errors are the expected outcome of a bad body; anything else is a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body = fuzzBytes(data, size);
    (void)SecretMask::maskJson(QString::fromUtf8(body));
    const Json json = fuzzJson(body);
    try {
        const RabbitMessage message = RabbitMessage::fromJson(json);
        (void)message.isLmUpdateContext();
        (void)message.terminalId();
        (void)message.componentKey();
        (void)message.toJson().dump();
    } catch (const JsonReadError& error) {
        (void)error.withoutSecretValue();
    }
    return 0;
}
