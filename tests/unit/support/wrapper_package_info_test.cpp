/*
 * Checks that both getters throw std::logic_error until init() has been awaited, and afterwards
 * return the LUMENO_VERSION and LUMENO_BUILD_NUMBER macros as strings.
 */
#include "support/wrappers/wrapper_package_info.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "await.h"

TEST(WrapperPackageInfo, GettersNeedInit) {
    WrapperPackageInfo info;
    EXPECT_THROW(info.getVersion(), std::logic_error);
    EXPECT_THROW(info.getBuildNumber(), std::logic_error);
    awaitTask(info.init());
    EXPECT_EQ(info.getVersion(), QStringLiteral(LUMENO_VERSION));
    EXPECT_EQ(info.getBuildNumber(), QStringLiteral(LUMENO_BUILD_NUMBER));
    EXPECT_FALSE(info.getVersion().isEmpty());
}
