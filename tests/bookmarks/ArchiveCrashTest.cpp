#include "ArchiveGenerator.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "bookmarks/ArchiveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Starts the crash helper on the file and kills it once it has told of the given number of
// finished steps, as the next one is under way.
void KillAfter(const QString& file, const QStringList& mode, int steps)
{
    QProcess helper;
    helper.start(QStringLiteral(ARCHIVE_SAVE_LOOP), QStringList{file} + mode);
    ASSERT_TRUE(helper.waitForStarted(waitLimit()))
        << "the crash helper did not start: " << helper.errorString().toStdString();
    int seen = 0;
    ASSERT_TRUE(waitFor([&] {
        while (helper.canReadLine()) {
            helper.readLine();
            ++seen;
        }
        return seen >= steps || helper.state() == QProcess::NotRunning;
    })) << "the crash helper had told "
        << seen << " of " << steps << " finished saves after " << waitLimit() / 1000
        << " s: " << helper.readAllStandardError().toStdString();
    ASSERT_EQ(helper.state(), QProcess::Running) << helper.readAllStandardError().toStdString();
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished(waitLimit()))
        << "the crash helper, killed, had not ended after " << waitLimit() / 1000 << " s";
}

} // namespace

// A process killed while it saves leaves the archive whole: the old or the new content.
TEST(ArchiveCrash, AKilledSaveLeavesTheOldOrTheNewFile)
{
    TempHome home;
    const QString file = home.path() + "/bookmarks.xml";
    constexpr int kEntries = 100000;
    {
        pugi::xml_document document;
        GenerateArchive(document, kEntries);
        ASSERT_TRUE(ArchiveFile::Write(file, document).isEmpty());
    }
    // The saver adds one entry and takes it away again, from what the file holds now.
    int before = kEntries;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        // Killed after a different number of saves each round.
        ASSERT_NO_FATAL_FAILURE(KillAfter(file, {}, 1 + round % 3));
        const int count = CountArchiveEntries(file);
        ASSERT_TRUE(count == before || count == before + 1) << count << " after " << before;
        before = count;
    } // What the killed saves left under their temporary names goes with the next save.
    pugi::xml_document document;
    ASSERT_TRUE(ArchiveFile::Load(file, document, true).isEmpty());
    ASSERT_TRUE(ArchiveFile::Write(file, document).isEmpty());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"bookmarks.xml"});
}

// A process killed while it keeps a copy of the archive leaves no cut copy under a copy's name:
// every "bookmarks.replaced-..." file holds the whole archive; what the killed copy left under
// its temporary name goes with the next copy.
TEST(ArchiveCrash, AKilledCopyLeavesNoCutFileUnderACopysName)
{
    TempHome home;
    const QString file = home.path() + "/bookmarks.xml";
    {
        pugi::xml_document document;
        GenerateArchive(document, 30000);
        ASSERT_TRUE(ArchiveFile::Write(file, document).isEmpty());
    }
    const QByteArray archive = readAll(file);
    const auto copies = [&] {
        return QDir(home.path()).entryList({QStringLiteral("bookmarks.replaced-*")}, QDir::Files, QDir::Name);
    };
    for (int round = 1; round <= 16; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(KillAfter(file, {QStringLiteral("keep")}, round % 3));
        for (const QString& copy : copies()) {
            EXPECT_EQ(readAll(home.path() + '/' + copy), archive) << copy.toStdString() << " is cut";
            QFile::remove(home.path() + '/' + copy);
        }
        EXPECT_EQ(readAll(file), archive);
    }
    const ArchiveFile::Replacement kept = ArchiveFile::KeepBackup(file);
    ASSERT_TRUE(kept.ok()) << kept.failure.toStdString();
    EXPECT_EQ(readAll(kept.keptFile), archive);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QFileInfo(kept.keptFile).fileName(), "bookmarks.xml"}))
        << "a killed copy's temporary file stays";
}
