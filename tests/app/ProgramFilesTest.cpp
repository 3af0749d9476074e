#include "app/ProgramFiles.h"
#include "AppFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

using ProgramFilesTest = AppFixture;

TEST_F(ProgramFilesTest, EveryFileTheProgramNamesIsShippedBesideIt)
{
    const QStringList files = AppInit::ProgramFiles::All();
    for (const QString& file : files) {
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();
    }
    // The pictures are the sizes their names give, and together they are the program icon.
    for (const QString& png : AppInit::ProgramFiles::IconPngs()) {
        const QImage picture(png);
        const int size = QFileInfo(png).baseName().section('-', -1).toInt();
        EXPECT_EQ(picture.size(), QSize(size, size)) << png.toStdString();
    }
    EXPECT_FALSE(AppInit::ProgramFiles::ProgramIcon().isNull());
    EXPECT_TRUE(readAll(AppInit::ProgramFiles::IconSvg()).contains("<svg"));
    EXPECT_TRUE(readAll(AppInit::ProgramFiles::NotifySound()).startsWith("RIFF"));
    EXPECT_TRUE(readAll(AppInit::ProgramFiles::DefaultSearchEngineFile()).contains("%Vantrel%"));
}

// A settings record keeps the default engine file as a full path: written by the program in
// another folder, it names a file that is not there.
TEST_F(ProgramFilesTest, AnotherProgramFoldersDefaultEngineFileIsTodaysDefault)
{
    const QString today = AppInit::ProgramFiles::DefaultSearchEngineFile();
    const QString existingElsewhere = QDir::home().filePath("copy/misc/search.html");
    writeFile(existingElsewhere, "<html></html>");
    const struct
    {
        QString stored;
        QString expected;
    } cases[] = {
        {"/gone/build/misc/search.html", today},
        {today, today},
        {existingElsewhere, existingElsewhere}, // another copy's file that is there
        {"/gone/build/misc/engines.html", "/gone/build/misc/engines.html"}, // the user's own
        {"/gone/build/search.html", "/gone/build/search.html"},
        {"http://x.test/misc/search.html", "http://x.test/misc/search.html"},
        {"misc/search.html", "misc/search.html"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppInit::ProgramFiles::SearchEngineFileOf(c.stored), c.expected) << c.stored.toStdString();
}
