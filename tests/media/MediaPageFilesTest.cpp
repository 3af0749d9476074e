/*
 * Checks the files of a media page in the temporary folder: their names come from a number, the
 * page is written as UTF-8, and the path of a written page is appended to a list file. A failed
 * write leaves neither page nor list entry, just a line in the error log.
 */
#include "media/MediaPageFiles.h"
#include "AppFixture.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class MediaPageFilesTest : public AppFixture
{
};

TEST_F(MediaPageFilesTest, AWrittenPageIsListedForTheNextStart)
{
    const QString path = MediaPageFiles::CreateWMPFilename(77);
    EXPECT_EQ(path, AppInit::State().sTmpFolder + "/77.htm");
    EXPECT_EQ(MediaPageFiles::PlaylistFilename(77), AppInit::State().sTmpFolder + "/77.wpl");
    ASSERT_TRUE(MediaPageFiles::WriteWMPDocToFile(QStringLiteral("<p>\u00e9</p>"), path));
    EXPECT_EQ(readAll(path), QByteArray("<p>\xc3\xa9</p>"));
    ASSERT_TRUE(MediaPageFiles::WriteWMPDocToFile("again", path));
    // Two writes to the same path leave two lines: the list is appended to without looking for
    // duplicates.
    EXPECT_EQ(readAll(AppInit::WmpTempListPath()), (path + "\r\n" + path + "\r\n").toUtf8());
}

TEST_F(MediaPageFilesTest, APageThatCannotBeWrittenIsLoggedAndNotListed)
{
    const QString path = AppInit::State().sTmpFolder + "/no-such-folder/1.htm";
    EXPECT_FALSE(MediaPageFiles::WriteWMPDocToFile("page", path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(AppInit::WmpTempListPath()));
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[MDIForm_WriteWMPDocToFile()]"));
}

} // namespace
