#include "platform/StagingFolder.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <utility>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral(".vantrel-downloads-");

// Another program of the user's that fetches into a staging folder of its own: it makes one in
// the parent, writes a part of a file into it, tells the folder's path and goes on running until
// it is told to end, or is killed at once (as kill -9 ends a download).
class OtherRun
{
public:
    enum class Then
    {
        IsKilled,
        RunsOn,
    };

    OtherRun(const QString& parent, Then then)
    {
        int told[2];
        int hold[2];
        if (::pipe2(told, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(told[0]);
            ::close(hold[1]);
            const StagingFolder folder(parent, kPrefix);
            const QByteArray path = QFile::encodeName(folder.path());
            const QByteArray part = path + "/big.iso.crdownload";
            const int file = ::open(part.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (file >= 0 && ::write(file, "part of a file", 14) == 14)
                ::close(file);
            if (::write(told[1], path.constData(), path.size()) != path.size())
                ::_exit(1);
            ::close(told[1]);
            if (then == Then::IsKilled)
                ::kill(::getpid(), SIGKILL);
            char end = 0;
            (void)!::read(hold[0], &end, 1);
            // Ends without its own clean-up, as a run that ends abruptly does.
            ::_exit(0);
        }
        ::close(told[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        QByteArray path;
        char buffer[512];
        ssize_t got = 0;
        while ((got = ::read(told[0], buffer, sizeof buffer)) > 0)
            path.append(buffer, got);
        ::close(told[0]);
        m_folder = QFile::decodeName(path);
        if (then == Then::IsKilled)
            end();
    }
    ~OtherRun() { end(); }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

    const QString& folder() const { return m_folder; }

    // Tells it to end and waits until it has.
    void end()
    {
        if (m_hold >= 0)
            ::close(std::exchange(m_hold, -1));
        if (m_pid > 0)
            ::waitpid(std::exchange(m_pid, -1), nullptr, 0);
    }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    QString m_folder;
};

} // namespace

TEST(StagingFolderTest, IsMadeInItsParentAndGoesWithWhatWasFetchedIntoIt)
{
    TempHome home;
    QString path;
    {
        const StagingFolder folder(home.path(), kPrefix);
        ASSERT_TRUE(folder.isValid());
        path = folder.path();
        EXPECT_EQ(QFileInfo(path).absolutePath(), home.path());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(kPrefix)) << path.toStdString();
        writeFile(path + "/data.zip", "fetched");
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString() << " stays after its run";

    const StagingFolder none(home.path() + "/no such folder", kPrefix);
    EXPECT_FALSE(none.isValid()) << "a staging folder made in a folder that is not there";
}

// A start removes what runs that ended left, whatever their process numbers were, and nothing a
// running program uses, nothing of another user's and nothing of the user's own.
TEST(StagingFolderTest, AStartRemovesWhatEndedRunsLeftAndNothingElse)
{
    TempHome home;
    const QString parent = home.path() + "/Downloads";
    ASSERT_TRUE(QDir().mkpath(parent));
    const StagingFolder ours(parent, kPrefix);
    ASSERT_TRUE(ours.isValid());
    OtherRun running(parent, OtherRun::Then::RunsOn);
    const OtherRun killed(parent, OtherRun::Then::IsKilled);
    const OtherRun killedOfAnother(parent, OtherRun::Then::IsKilled);
    const OtherRun killedElsewhere(home.path(), OtherRun::Then::IsKilled);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // nobody's
        ASSERT_EQ(::chown(QFile::encodeName(killedOfAnother.folder()).constData(), 65534, 65534), 0);
    }
    const QString linked = parent + '/' + kPrefix + "linked";
    ASSERT_TRUE(QFile::link(killedElsewhere.folder(), linked));
    const QString olderEmpty = parent + '/' + kPrefix + "older1";
    const QString olderHolding = parent + '/' + kPrefix + "older2";
    ASSERT_TRUE(QDir().mkpath(olderEmpty));
    writeFile(olderHolding + "/song.mp3", "on its way");
    const QString usersOwn = parent + "/vantrel-downloads-mine";
    writeFile(usersOwn + "/keep.txt", "the user's");

    StagingFolder::RemoveLeftovers(parent, kPrefix);

    const struct
    {
        const char* what;
        QString folder;
        bool kept;
    } rows[] = {
        {"the folder of this run", ours.path(), true},
        {"the folder of a running program", running.folder(), true},
        {"the folder of a killed run", killed.folder(), false},
        {"the folder of another user's killed run", killedOfAnother.folder(), asRoot},
        {"a link named as a staging folder", linked, true},
        {"the folder a link leads to", killedElsewhere.folder(), true},
        {"an empty folder of an older version", olderEmpty, false},
        {"a folder of an older version holding a file", olderHolding, true},
        {"a folder of the user's", usersOwn, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(QFileInfo(row.folder).isSymLink() || QFileInfo::exists(row.folder), row.kept)
            << row.what << " (" << row.folder.toStdString() << ") is " << (row.kept ? "gone" : "still there");
    }
    EXPECT_TRUE(QFileInfo::exists(running.folder() + "/big.iso.crdownload"))
        << "a running program's file went";
    EXPECT_TRUE(QFileInfo::exists(olderHolding + "/song.mp3"));

    // The running program ends without its clean-up: the next start removes its folder.
    running.end();
    StagingFolder::RemoveLeftovers(parent, kPrefix);
    EXPECT_FALSE(QFileInfo::exists(running.folder())) << "the folder of a run that ended since stays";
    EXPECT_TRUE(QFileInfo::exists(ours.path())) << "the folder of this run went";
}

// A whole file that could not get its place is kept beside the folder under a name that replaces
// nothing there: what stands at its name (a file, a link of the user's leading nowhere) stays as
// it was.
TEST(StagingFolderTest, AFileKeptInTheParentReplacesNothingThere)
{
    struct Case
    {
        const char* name;
        const char* taken;    // what stands at the name already: "file", "link" or nothing
        const char* keptName; // the name it is kept under
    };
    const Case cases[] = {
        {"data.zip", nullptr, "data.zip"},
        {"data.zip", "file", "data (2).zip"},
        {"data.tar.gz", "file", "data (2).tar.gz"},
        {".profile", "file", ".profile (2)"},
        {"plain", "link", "plain (2)"},
    };
    forEachRow(cases, [](const Case& c) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const StagingFolder folder(home.path(), kPrefix);
        ASSERT_TRUE(folder.isValid());
        const QString fetched = folder.path() + "/fetched";
        writeFile(fetched, "the whole file");
        const QString atName = home.path() + '/' + c.name;
        if (c.taken && QByteArray(c.taken) == "file")
            writeFile(atName, "the user's");
        if (c.taken && QByteArray(c.taken) == "link") {
            ASSERT_TRUE(QFile::link(home.path() + "/nowhere", atName));
        }
        const QString kept = folder.keepInParent(fetched, c.name);
        EXPECT_EQ(kept, home.path() + '/' + c.keptName);
        EXPECT_EQ(readAll(kept), "the whole file");
        EXPECT_FALSE(QFile::exists(fetched));
        if (c.taken && QByteArray(c.taken) == "file") {
            EXPECT_EQ(readAll(atName), "the user's");
        }
        if (c.taken && QByteArray(c.taken) == "link") {
            EXPECT_EQ(QFileInfo(atName).symLinkTarget(), home.path() + "/nowhere");
        }
    });
}
