#include "app/UntoldNotices.h"
#include "AppFixture.h"
#include "BoundByPermissions.h"
#include "NamedPipe.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "platform/TerminationSignals.h"

#include <gtest/gtest.h>

#include <QFile>

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <sys/stat.h>

using namespace AppInit;

namespace {

QStringList texts(const QList<KeptNotice>& notices)
{
    QStringList all;
    for (const KeptNotice& notice : notices)
        all << notice.text;
    return all;
}

} // namespace

class UntoldNoticesTest : public AppFixture
{
protected:
    QString file() const { return State().sSysFolder + "/UntoldNotices.dat"; }
    QStringList shownTexts() const
    {
        QStringList all;
        for (const ScriptedDialogs::Shown& shown : dialogs.shown())
            all << shown.text;
        return all;
    }

    ScriptedDialogs dialogs;
};

TEST_F(UntoldNoticesTest, ANoticeIsKeptFromItsFindingUntilItIsTold)
{
    const KeptNotice first =
        UntoldNotices::Keep(QMessageBox::Warning, "Message", "first\nwith a \"line\" more");
    const KeptNotice second = UntoldNotices::Keep(QMessageBox::Critical, "Session", "second");
    EXPECT_TRUE(first.kept);
    EXPECT_NE(first.id, second.id);
    const QList<KeptNotice> read = UntoldNotices::Read();
    ASSERT_EQ(texts(read), (QStringList{"first\nwith a \"line\" more", "second"}));
    EXPECT_EQ(read.at(1).icon, QMessageBox::Critical);
    EXPECT_EQ(read.at(1).title, "Session");

    UntoldNotices::Told(first);
    EXPECT_FALSE(UntoldNotices::Waiting(first));
    EXPECT_TRUE(UntoldNotices::Waiting(second));
    EXPECT_EQ(texts(UntoldNotices::Read()), QStringList{"second"});
    UntoldNotices::Told(second);
    EXPECT_FALSE(QFile::exists(file()));
}

// A link the user made at the file's place stays when the last notice is told, and the file it
// leads to holds none: the told notice is not told again by the next start.
TEST_F(UntoldNoticesTest, AUsersLinkAtTheFilesPlaceStaysWhenItsLastNoticeIsTold)
{
    const KeptNotice notice = UntoldNotices::Keep(QMessageBox::Warning, "Message", "through the link");
    const QString elsewhere = State().sSysFolder + "/notices elsewhere.dat";
    ASSERT_TRUE(QFile::rename(file(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, file()));
    ASSERT_EQ(texts(UntoldNotices::Read()), QStringList{"through the link"});

    UntoldNotices::Told(notice);
    EXPECT_TRUE(QFileInfo(file()).isSymLink()) << "expected the user's link kept, saw it removed";
    EXPECT_EQ(QFileInfo(file()).symLinkTarget(), elsewhere);
    EXPECT_EQ(texts(UntoldNotices::Read()), QStringList{}) << "notices the next start would tell";
}

// A file this code did not write whole goes aside as a store's damaged file does, and is told. One
// that cannot be read (a loop of links, a file closed to the user) is the user's to mend: it stays
// as it is, told by why, and no notice of the run is written over it.
TEST_F(UntoldNoticesTest, ADamagedFileGoesAsideAndOneThatCannotBeReadStaysBothTold)
{
    UntoldNotices::Keep(QMessageBox::Warning, "Message", "kept");
    const QByteArray whole = readAll(file());
    const QString notKept =
        " A notice that cannot be shown at once is not kept for the next start until it is mended.";
    const QByteArray damagedFiles[] = {whole.left(whole.size() - 3), "not a notice file", whole + 'x'};
    for (const QByteArray& damaged : damagedFiles) {
        SCOPED_TRACE(damaged.toStdString());
        writeFile(file(), damaged);
        QString damage;
        EXPECT_TRUE(UntoldNotices::Read(&damage).isEmpty());
        EXPECT_EQ(damage, DamagedFileText(file(), file() + ".damaged"));
        EXPECT_EQ(readAll(file() + ".damaged"), damaged);
        EXPECT_FALSE(QFile::exists(file()));
        QFile::remove(file() + ".damaged");
    }
    EXPECT_TRUE(readAll(ErrorLogPath()).contains("UntoldNotices.dat.damaged"));

    {
        SCOPED_TRACE("a loop of links");
        ASSERT_TRUE(QFile::link(file(), file()));
        QString damage;
        EXPECT_TRUE(UntoldNotices::Read(&damage).isEmpty());
        EXPECT_EQ(damage, "The file \"" + file() + "\" cannot be reached: it is a loop of links." + notKept);
        EXPECT_FALSE(UntoldNotices::Keep(QMessageBox::Warning, "Message", "later").kept);
        EXPECT_EQ(QFileInfo(file()).symLinkTarget(), file());
        EXPECT_TRUE(readAll(ErrorLogPath()).contains("cannot be reached: it is a loop of links."));
        QFile::remove(file());
    }
    {
        SCOPED_TRACE("a file closed to the user");
        writeFile(file(), whole);
        ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), 0), 0);
        QString damage;
        runBoundByPermissions(home.path(), [&] {
            EXPECT_TRUE(UntoldNotices::Read(&damage).isEmpty());
            EXPECT_FALSE(UntoldNotices::Keep(QMessageBox::Warning, "Message", "later").kept);
        });
        EXPECT_EQ(damage, "The file \"" + file() +
                              "\" cannot be read: Permission denied; it is left as it is." + notKept);
        ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), 0600), 0);
        EXPECT_EQ(readAll(file()), whole) << "the notices an earlier run kept stay";
        EXPECT_TRUE(readAll(ErrorLogPath()).contains("cannot be read: Permission denied"));
    }
}

// A notice told twice (by the start that found it and by the next) shows once; one whose box the
// end of the program closed stays for the next start.
TEST_F(UntoldNoticesTest, ANoticeShowsOnceAndStaysWhenASignalClosedItsBox)
{
    const KeptNotice notice = UntoldNotices::Keep(QMessageBox::Warning, "Message", "damaged");
    {
        const TerminationSignals watch;
        dialogs.whileMessageShown([] { ::raise(SIGTERM); });
        TellKeptNotice(nullptr, notice);
        ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() == 1; }));
        settle();
        EXPECT_TRUE(UntoldNotices::Waiting(notice));
    }
    TellKeptNotice(nullptr, UntoldNotices::Read().value(0));
    TellKeptNotice(nullptr, notice);
    ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() == 2; }));
    settle();
    EXPECT_EQ(shownTexts(), (QStringList{"damaged", "damaged"}));
    EXPECT_FALSE(QFile::exists(file()));
}

// A notice a run left untold and the next start finds again (the store is still damaged) is one
// notice: it is told once, and then kept no more.
TEST_F(UntoldNoticesTest, ANoticeFoundAgainWhileItWaitsIsToldOnce)
{
    const KeptNotice left = UntoldNotices::Keep(QMessageBox::Warning, "Message", "damaged");
    const KeptNotice other = UntoldNotices::Keep(QMessageBox::Critical, "Message", "damaged");
    TellKeptNotice(nullptr, UntoldNotices::Read().value(0));
    TellNotice(nullptr, QMessageBox::Warning, "Message", "damaged");
    TellKeptNotice(nullptr, other);
    ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() == 2; }));
    settle();
    EXPECT_EQ(shownTexts(), (QStringList{"damaged", "damaged"})) << "the warning once, the other icon once";
    EXPECT_FALSE(UntoldNotices::Waiting(left));
    EXPECT_FALSE(QFile::exists(file()));
}

// Something other than a file where the notices are kept (a folder, a pipe with no writer, a
// link to one or to a device) is never opened: the start is told by its path and what stands
// there. What is no link goes aside, so later notices are kept again; a link is the user's and
// stays, and notices are then told in their run alone.
TEST_F(UntoldNoticesTest, NoFileWhereTheNoticesAreKeptIsToldByWhatStandsThere)
{
    const QString pipe = home.path() + "/pipe";
    ASSERT_TRUE(makeNamedPipe(pipe));
    const struct
    {
        const char* name;
        std::function<void(const QString&)> put;
        const char* standing;
        bool link;
    } cases[] = {
        {"a folder", [](const QString& path) { writeFile(path + "/inside", "x"); }, "was a folder", false},
        {"a pipe", [](const QString& path) { EXPECT_TRUE(makeNamedPipe(path)); }, "was a named pipe", false},
        {"a link to a pipe", [&](const QString& path) { QFile::link(pipe, path); }, "is a named pipe", true},
        {"a link to a device", [](const QString& path) { QFile::link("/dev/zero", path); }, "is a device",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.put(file());
        QString damage;
        EXPECT_TRUE(UntoldNotices::Read(&damage).isEmpty());
        EXPECT_TRUE(damage.contains('"' + file() + '"')) << damage.toStdString();
        EXPECT_TRUE(damage.contains(c.standing)) << damage.toStdString();
        EXPECT_TRUE(readAll(ErrorLogPath()).contains(c.standing));
        const KeptNotice later = UntoldNotices::Keep(QMessageBox::Warning, "Message", c.name);
        EXPECT_EQ(later.kept, !c.link);
        EXPECT_EQ(QFileInfo(file()).isSymLink(), c.link);
        if (c.link) {
            EXPECT_TRUE(damage.contains("not kept for the next start")) << damage.toStdString();
        } else {
            EXPECT_TRUE(QFileInfo::exists(file() + ".damaged"));
        }
        QFile::remove(file());
        QDir(file() + ".damaged").removeRecursively();
        QFile::remove(file() + ".damaged");
    }
}

// A damage left in place is told by the next start as the ended run's notice, then found again by
// its store: the user reads it once. A finding after that (a reload the user asks for, a page shown
// again) is told again.
TEST_F(UntoldNoticesTest, AnEndedRunsNoticeTheStartToldIsNotToldAgainByTheStoreThatFindsItAgain)
{
    UntoldNotices::Keep(QMessageBox::Warning, "Message", "damaged");
    TellKeptNotice(nullptr, UntoldNotices::Read().value(0));
    ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() == 1; }));
    settle();

    TellNotice(nullptr, QMessageBox::Warning, "Message", "damaged");
    TellNotice(nullptr, QMessageBox::Warning, "Message", "another store's damage");
    // Told after the one said again, so that one has had its turn once this one is shown.
    ASSERT_TRUE(waitFor([&] { return shownTexts().contains("another store's damage"); }));
    settle();
    EXPECT_EQ(shownTexts(), (QStringList{"damaged", "another store's damage"}));
    EXPECT_FALSE(QFile::exists(file())) << "nothing left for the next start to tell";

    TellNotice(nullptr, QMessageBox::Warning, "Message", "damaged");
    ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() == 3; }));
    settle();
    EXPECT_EQ(shownTexts().last(), "damaged");
}
