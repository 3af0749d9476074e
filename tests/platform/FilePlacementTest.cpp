#include "platform/FilePlacement.h"
#include "NamedPipe.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

dev_t DeviceOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

// Whether the thread is asleep in the kernel (waiting for a lock, a thread's end, bytes), as
// /proc tells its state: "S".
bool Sleeps(pid_t thread)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "S";
}

// The outcome of one placement, once the event loop has told it.
struct Outcome
{
    std::optional<QString> why;
    FilePlacement::Done done()
    {
        return [this](const QString& told) { why = told; };
    }
};

// 8 MiB that tell where each part came from.
QByteArray LargeContent()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < 8 * 1024 * 1024; ++i)
        bytes.append(QByteArray::number(i).rightJustified(16, '.'));
    return bytes;
}

} // namespace

// On the same file system the file is renamed into place; over a file that was there, which
// stays until then; a place that cannot be taken says why and keeps the fetched file.
TEST(FilePlacementTest, PlacesAFileOrSaysWhyNot)
{
    TempHome home;
    FilePlacement placement;
    const struct
    {
        const char* what;
        std::optional<QByteArray> there; // what stands at the place before
        QString place;
        bool placed;
    } rows[] = {
        {"a new file", std::nullopt, home.path() + "/new.zip", true},
        {"over a file", QByteArray("old"), home.path() + "/old.zip", true},
        {"in a folder that is not there", std::nullopt, home.path() + "/missing/x.zip", false},
    };
    forEachRow(rows, [&](const auto& row) {
        SCOPED_TRACE(row.what);
        const QString fetched = home.path() + "/fetched.part";
        writeFile(fetched, "the new content");
        if (row.there)
            writeFile(row.place, *row.there);
        Outcome outcome;
        placement.place(fetched, row.place, outcome.done());
        EXPECT_FALSE(outcome.why) << "told before the event loop turned";
        ASSERT_TRUE(waitFor([&] { return outcome.why.has_value(); })) << "the placement told nothing";
        if (row.placed) {
            EXPECT_EQ(*outcome.why, QString());
            EXPECT_EQ(readAll(row.place), "the new content");
            EXPECT_FALSE(QFileInfo::exists(fetched)) << "the fetched file stays beside its place";
        } else {
            EXPECT_FALSE(outcome.why->isEmpty()) << "a failure told as success";
            EXPECT_FALSE(QFileInfo::exists(row.place));
            QFile::remove(fetched);
        }
    });
}

// A fetched file in another file system than the test's home (/dev/shm), a named pipe that the
// test feeds when it likes (NamedPipe.h: a copy that does not read it in time is let go at the
// wait's limit, and fails the test in words); the test is skipped, saying so, where there is no
// such file system.
class FilePlacementAcrossFileSystems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!otherFileSystem.isValid() || DeviceOf(otherFileSystem.path()) == DeviceOf(home.path()))
            GTEST_SKIP() << "no second file system: /dev/shm is missing or holds the test's home";
    }

    TempHome home;
    QTemporaryDir otherFileSystem{QStringLiteral("/dev/shm/vantrel-placement-XXXXXX")};
    QString fetched = otherFileSystem.path() + QStringLiteral("/fetched.part");
};

// Across file systems the file is copied, which for gigabytes takes half a minute: the program
// goes on meanwhile. The fetched file here is a named pipe in another file system (/dev/shm), fed
// only once the event loop has turned after the copy began: a copy that held the loop gets its
// bytes only after the wait's limit, and the test says so.
TEST_F(FilePlacementAcrossFileSystems, LeavesTheEventLoopTurning)
{
    const QString place = home.path() + "/big.iso";
    const QByteArray content = LargeContent();
    std::atomic<bool> loopTurned{false};
    NamedPipe pipe(fetched, {content, [&] { return loopTurned.load(); }});
    ASSERT_TRUE(pipe.made());
    QTimer::singleShot(0, [&] { loopTurned = true; });
    FilePlacement placement;
    Outcome outcome;
    placement.place(fetched, place, outcome.done());
    ASSERT_TRUE(waitFor([&] { return outcome.why.has_value(); })) << "the placement told nothing";
    EXPECT_TRUE(pipe.fedWhenAsked())
        << "the copy held the event loop: nothing else ran until the file was in place";
    EXPECT_EQ(*outcome.why, QString());
    EXPECT_TRUE(readAll(place) == content)
        << "the file is not whole at its place (" << QFileInfo(place).size() << " of " << content.size()
        << " bytes)";
}

// A copy still running when the program ends is given up: the place stays as it was, and no
// part of the copy is left beside it.
TEST_F(FilePlacementAcrossFileSystems, GivenUpLeavesThePlaceAsItWas)
{
    const QString place = home.path() + "/kept.iso";
    writeFile(place, "the user's file");
    Outcome outcome;
    // The copy waits for its first bytes; the program ends meanwhile, and waits for the copy to
    // end: then the bytes come.
    std::atomic<bool> ending{false};
    const pid_t mainThread = ::getpid();
    NamedPipe pipe(fetched, {QByteArray(4096, 'x'), [&] { return ending && Sleeps(mainThread); }});
    ASSERT_TRUE(pipe.made());
    {
        FilePlacement placement;
        placement.place(fetched, place, outcome.done());
        ASSERT_TRUE(waitFor([&] { return pipe.opened(); })) << "the copy never opened the fetched file";
        ending = true;
    }
    EXPECT_FALSE(outcome.why) << "a placement given up was told";
    const QByteArray kept = readAll(place);
    EXPECT_TRUE(kept == "the user's file")
        << "kept.iso holds " << kept.size() << " bytes of the copy given up in place of the user's file";
    EXPECT_EQ(QDir(home.path()).entryList({"kept.iso*"}, QDir::Files | QDir::Hidden),
              QStringList({"kept.iso"}));
}
