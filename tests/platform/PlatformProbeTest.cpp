/*
 * Expects a constant version record from the probe, but account details that match the running
 * process.
 */
#include "platform/PlatformProbe.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(PlatformProbe, AnswersWithTheModernProfile)
{
    const OsVersionRecord record = PlatformProbe::versionRecord();
    EXPECT_EQ(record.platformId, 2);
    EXPECT_EQ(record.majorVersion, 6);
    EXPECT_EQ(record.minorVersion, 1);
    EXPECT_TRUE(record.servicePackText.isEmpty());
}

TEST(PlatformProbe, ReportsTheRealSystem)
{
    // Administrator rights follow the effective user id, while the name below belongs to the real
    // one.
    EXPECT_EQ(PlatformProbe::isUserAdmin(), geteuid() == 0);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(PlatformProbe::logonUserName(), QString::fromLocal8Bit(user->pw_name));
    EXPECT_FALSE(PlatformProbe::osDisplayName().isEmpty());
}
