/*
 * Holds the version and build number taken from build-time macros. `init` fills both optionals,
 * and each getter throws std::logic_error while its optional is still empty.
 */
#include "support/wrappers/wrapper_package_info.h"

#include <stdexcept>

Task<void> WrapperPackageInfo::init() {
    version_ = QStringLiteral(LUMENO_VERSION);
    buildNumber_ = QStringLiteral(LUMENO_BUILD_NUMBER);
    co_return;
}

QString WrapperPackageInfo::getVersion() const {
    if (!version_) throw std::logic_error("WrapperPackageInfo.getVersion before init");
    return *version_;
}

QString WrapperPackageInfo::getBuildNumber() const {
    if (!buildNumber_) throw std::logic_error("WrapperPackageInfo.getBuildNumber before init");
    return *buildNumber_;
}
