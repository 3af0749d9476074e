/*
 * Looks up folder ids and checks that the user's own resolve to fixed names under the home folder,
 * while the others tried give an empty path.
 */
#include "platform/SpecialFolders.h"

#include "TempHome.h"

#include <gtest/gtest.h>

TEST(SpecialFolders, UserFoldersLieInHomeAndWindowsOnlyFoldersAreEmpty)
{
    TempHome home;
    EXPECT_EQ(SpecialFolders::path(SpecialFolders::Personal), home.path() + "/Documents");
    EXPECT_EQ(SpecialFolders::path(SpecialFolders::MyMusic), home.path() + "/Music");
    EXPECT_EQ(SpecialFolders::path(SpecialFolders::MyPictures), home.path() + "/Pictures");
    EXPECT_EQ(SpecialFolders::path(SpecialFolders::AppData), home.path() + "/.config");
    // The bare number 0x7777 must come back empty just as the named ids do; a failure prints its
    // id.
    for (int csidl : std::initializer_list<int>{SpecialFolders::Windows, SpecialFolders::ProgramFiles,
                                                SpecialFolders::Favorites, SpecialFolders::Drives,
                                                SpecialFolders::BitBucket, 0x7777})
        EXPECT_TRUE(SpecialFolders::path(csidl).isEmpty()) << csidl;
}
