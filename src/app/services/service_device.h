#pragma once

#include <QString>
#include <optional>

#include "support/utils/async.h"

// The device name sent with connect and subscribe.
class ServiceDevice {
public:
    static inline const QString keyDeviceName = QStringLiteral("ServiceDevice.keyDeviceName");

    // Reads the stored name (none when absent).
    Task<void> init();
    // The name; without one, fetched once (concurrent callers share the fetch). Never fails.
    Task<QString> getDeviceName();

private:
    std::optional<QString> name_;
    std::optional<Future<QString>> fetch_;
};
