#include "../ui/mainwindow/MainWindowFixture.h"
#include "app/ProgramFiles.h"
#include "app/UiText.h"
#include "ui/mainwindow/MailNotify.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Whether a shared library whose file name starts with the text is mapped into this process.
bool mapped(const QString& fileNameStart)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int path = line.indexOf('/');
        if (path >= 0 &&
            QFileInfo(QString::fromLocal8Bit(line.mid(path))).fileName().startsWith(fileNameStart))
            return true;
    }
    return false;
}

QStringList mappedOf(const QStringList& fileNameStarts)
{
    QStringList found;
    for (const QString& start : fileNameStarts) {
        if (mapped(start))
            found << start;
    }
    return found;
}

// The program as started with one page: its wiring, its main window and a window on the page.
// What that start does not use is made, loaded or read only when first used. The cases share
// the process, and a library once loaded stays, so each looks only at its own.
class FirstUseTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeForm();
        open(QStringLiteral("http://127.0.0.1:9/page.html"));
    }
};

TEST_F(FirstUseTest, TheMediaReadersLoadWithTheFirstMediaFileRead)
{
    const QStringList readers = {"libvantrel_media_readers.so", "libtag.so", "libmediainfo.so", "libzen.so",
                                 "libexiv2.so"};
    EXPECT_EQ(mappedOf(readers), QStringList());

    // A media window on a local sound file reads the file's tags for its caption.
    const QString sound = AppInit::State().sTmpFolder + "/notify.wav";
    ASSERT_TRUE(QFile::copy(AppInit::ProgramFiles::NotifySound(), sound));
    wiring.services().media().OpenWMPWindow(sound);
    EXPECT_EQ(mappedOf(readers), readers);
}

TEST_F(FirstUseTest, QtMultimediaLoadsWithTheFirstNoticeThatSounds)
{
    const QStringList sound = {"libvantrel_sound.so", "libQt6Multimedia.so", "libpulse.so"};
    EXPECT_EQ(mappedOf(sound), QStringList());
    form->ShowMailNotify(AppInit::UIText(1130), QStringLiteral("pop.example.org"), false);
    EXPECT_EQ(mappedOf(sound), QStringList());
    form->ShowMailNotify(AppInit::UIText(1130), QStringLiteral("pop.example.org"), true);
    EXPECT_EQ(mappedOf(sound), sound);
}

TEST_F(FirstUseTest, TheMediaLibraryOpensWithTheMediaPage)
{
    const QString store = AppInit::State().sSysFolder + "/MediaLibrary.db";
    EXPECT_FALSE(QFileInfo::exists(store));
    EXPECT_FALSE(mapped("libqsqlite.so"));
    form->ShowToolPage(6);
    EXPECT_TRUE(QFileInfo::exists(store));
    EXPECT_TRUE(mapped("libqsqlite.so"));
}

TEST_F(FirstUseTest, TodaysHistoryFileOpensWithTheFirstVisit)
{
    const QString today =
        AppInit::State().sHistFolder + '/' + QDate::currentDate().toString("dd.MM.yyyy") + ".xml";
    EXPECT_EQ(QDir(AppInit::State().sHistFolder).entryList(QDir::Files), QStringList());
    wiring.services().history().AddToHistory(QStringLiteral("http://127.0.0.1:9/page.html"),
                                             QStringLiteral("Page"), true, true, false);
    EXPECT_TRUE(QFileInfo::exists(today));
}

} // namespace
