#include "app/ProgramFiles.h"
#include "AppFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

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
