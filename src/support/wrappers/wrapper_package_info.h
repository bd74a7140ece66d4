#pragma once

#include <QString>
#include <optional>

#include "support/utils/async.h"

// The application's version and build number. `init` reads them; the getters need it first.
class WrapperPackageInfo {
public:
    Task<void> init();
    // Throw std::logic_error before `init`.
    QString getVersion() const;
    QString getBuildNumber() const;

private:
    std::optional<QString> version_;
    std::optional<QString> buildNumber_;
};
