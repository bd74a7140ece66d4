#pragma once

#include <optional>

#include "app/models/payload.h"
#include "support/utils/async.h"

// The stored pairing payload; the display is paired exactly while it holds one.
class ServicePayloads {
public:
    static inline const QString keyPayload = QStringLiteral("ServicePayloads.keyPayload");

    // Restores the stored payload; a value that cannot be read fails and leaves the display unpaired.
    Task<void> init();
    const std::optional<RootPayload>& rootPayload() const { return rootPayload_; }
    void setData(std::optional<RootPayload> payload);
    void clear() { setData(std::nullopt); }

private:
    std::optional<RootPayload> rootPayload_;
};
