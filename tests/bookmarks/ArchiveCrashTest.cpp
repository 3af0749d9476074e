#include "ArchiveGenerator.h"
#include "TempHome.h"
#include "WaitFor.h"
#include "bookmarks/ArchiveFile.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <pugixml.hpp>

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
        QProcess saver;
        saver.start(QStringLiteral(ARCHIVE_SAVE_LOOP), {file});
        ASSERT_TRUE(saver.waitForStarted(waitLimit()));
        // Kill it after a different number of saves each round, as the next one is under way.
        const int saves = 1 + round % 3;
        int seen = 0;
        ASSERT_TRUE(waitFor([&] {
            while (saver.canReadLine()) {
                saver.readLine();
                ++seen;
            }
            return seen >= saves || saver.state() == QProcess::NotRunning;
        }));
        ASSERT_EQ(saver.state(), QProcess::Running) << saver.readAllStandardError().toStdString();
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished(waitLimit()));
        const int count = CountArchiveEntries(file);
        ASSERT_TRUE(count == before || count == before + 1) << count << " after " << before;
        before = count;
    }
}
