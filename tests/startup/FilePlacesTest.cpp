#include "BoundByPermissions.h"
#include "NamedPipe.h"
#include "ScriptedDialogs.h"
#include "StartupTestSupport.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "platform/RegistryStore.h"
#include "platform/RegularFile.h"
#include "platform/ui/ModalDialog.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "startup/StartupSequence.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Outcome = StartupSequence::Outcome;
using StartupTest::presetSettings;

namespace {

// What stands at a file's place instead of the file.
enum class Standing
{
    Folder,
    Pipe,
    Socket,
    LinkToDevice,
    LinkToPipe,
    LinkLoop,
    DanglingLink, // into a folder that is not there (a drive not mounted)
    ClosedFile,   // a regular file its user may not read
};

const char* nameOf(Standing standing)
{
    switch (standing) {
    case Standing::Folder:
        return "a folder";
    case Standing::Pipe:
        return "a named pipe";
    case Standing::Socket:
        return "a socket";
    case Standing::LinkToDevice:
        return "a link to a device";
    case Standing::LinkToPipe:
        return "a link to a pipe";
    case Standing::LinkLoop:
        return "a loop of links";
    case Standing::DanglingLink:
        return "a link into a folder that is not there";
    case Standing::ClosedFile:
        return "a file its user may not read";
    }
    return "?";
}

bool isLink(Standing standing)
{
    return standing == Standing::LinkToDevice || standing == Standing::LinkToPipe ||
           standing == Standing::LinkLoop || standing == Standing::DanglingLink;
}

// Puts the thing at the path; where a link leads, in target.
void put(const QString& path, Standing standing, const QString& elsewhere, QString& target)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (standing) {
    case Standing::Folder:
        writeFile(path + "/inside", "the user's");
        return;
    case Standing::Pipe:
        ASSERT_TRUE(makeNamedPipe(path));
        return;
    case Standing::Socket: {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
        std::copy(name.begin(), name.end(), address.sun_path);
        ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(socket);
        return;
    }
    case Standing::LinkToDevice:
        target = "/dev/zero";
        break;
    case Standing::LinkToPipe:
        target = elsewhere + "/pipe";
        if (!QFileInfo::exists(target)) {
            ASSERT_TRUE(makeNamedPipe(target));
        }
        break;
    case Standing::LinkLoop:
        target = path;
        break;
    case Standing::DanglingLink:
        target = elsewhere + "/Away/" + QFileInfo(path).fileName();
        break;
    case Standing::ClosedFile:
        writeFile(path, "the user's");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
        return;
    }
    ASSERT_TRUE(QFile::link(target, path));
}

// A file the start reads or removes: a store's or one of the program's own.
struct Place
{
    const char* name;
    QString path;
    bool ownFile; // the program's own (a log, a list, the crash marker): removed when it is a file
    // What a start needs to read the file (the last session's reload for its window files).
    std::function<void()> prepare;
    // What the notice adds after what stands there, where that was kept aside and where it is
    // left as it is: what the run does without the file.
    QString afterKeptAside;
    QString afterLeftAsIs;
    // A file its user may not read is kept aside rather than left where a clearing would take it.
    bool keepsClosedFileAside = false;
    // What the start tells of the place when it is not the stores' wording (what stands there is
    // then left as it is): the whole notice, from what stands there and where a link leads.
    std::function<QString(const QString& standing)> told = {};
};

// What the start tells of what stands at the place, before what the run does without the file:
// one wording per kind of thing, naming the path and what stands there.
QString toldOf(Standing standing, const QString& path, const QString& target, bool keptAside)
{
    const QString shown = '"' + path + '"';
    const QString link = shown + QStringLiteral(" (a link to \"%1\")").arg(target);
    switch (standing) {
    case Standing::Folder:
    case Standing::Pipe:
    case Standing::Socket:
        return QStringLiteral("%1 was %2, not a file. It was kept as \"%3.damaged\".")
            .arg(shown, nameOf(standing), path);
    case Standing::LinkToDevice:
        return link + " is a device, not a file; it is left as it is.";
    case Standing::LinkToPipe:
        return link + " is a named pipe, not a file; it is left as it is.";
    case Standing::LinkLoop:
        return "The file " + shown + " cannot be reached: it is a loop of links.";
    case Standing::DanglingLink:
        return "The file " + shown +
               QStringLiteral(" cannot be reached: it is a link to \"%1\", which is not there.").arg(target);
    case Standing::ClosedFile:
        return keptAside ? QStringLiteral("The file %1 cannot be read: Permission denied. It was kept as "
                                          "\"%2.damaged\".")
                               .arg(shown, path)
                         : "The file " + shown + " cannot be read: Permission denied; it is left as it is.";
    }
    return {};
}

class FilePlacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
    }

    void TearDown() override { endStart(); }

    void endStart()
    {
        startup.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The settings of a run that reloads its last session at each start.
    static void presetReloading()
    {
        presetSettings([](Prefer& prefer, PreferExt& preferExt) {
            prefer.setStartBrowser(0);
            preferExt.setLastSessionReload(kTrue);
        });
    }

    // Those settings and that session's window.
    static void presetReloadingSession()
    {
        presetReloading();
        CSessionManager last;
        last.setSessionFolder(AppInit::State().sSessionFolder);
        last.AddItem("7", "http://last.test/", "Last", false, false);
    }

    std::vector<Place> places() const
    {
        const AppInit::ModuleState& state = AppInit::State();
        const QString sys = state.sSysFolder;
        const QString tmp = state.sTmpFolder;
        const QString session = state.sSessionFolder;
        const QString reopened = "\nIts window of the last session cannot be reopened.";
        return {
            {"the settings record",
             sys + "/Pref.vtp",
             false,
             {},
             " The settings start from their defaults.",
             " The settings start from their defaults and are not saved in this session."},
            {"the extended settings",
             sys + "/PrefExt.xml",
             false,
             {},
             " The extended settings start from their defaults.",
             " The extended settings start from their defaults and are not saved in this session."},
            {"the untold notices",
             sys + "/UntoldNotices.dat",
             false,
             {},
             "",
             " A notice that cannot be shown at once is not kept for the next start until it is mended."},
            {"the user hive",
             RegistryStore().hiveFilePath(RegistryStore::HKEY_CURRENT_USER),
             false,
             {},
             " The registry starts empty.",
             " The program's registry entries are not saved in it."},
            {"the search terms",
             sys + "/SHistIt.vtp",
             false,
             {},
             " The search terms start empty.",
             " The search terms start empty and are not saved in this session."},
            {"a window's session file", session + "/8.url", false, presetReloadingSession, reopened, reopened,
             true},
            // What stands there is all the session folder holds.
            {"a session file alone", session + "/8.url", false, presetReloading, reopened, reopened, true},
            {"the error log",
             tmp + "/error.log",
             true,
             {},
             "",
             " The program's errors are not logged in this session."},
            {"the media files' list",
             tmp + "/wmptmp.log",
             true,
             {},
             "",
             " The media files this session leaves in its temporary folder are not removed at the next "
             "start."},
            {"the downloads' list",
             tmp + "/downld.log",
             true,
             {},
             "",
             " The page sources this session downloads are not removed at the next start."},
            {"the crash marker", session + "/session.log", true, presetReloadingSession, "",
             " The next start cannot tell whether this session ended abnormally."},
            {"a bookmark import's prepared file",
             state.sArchivFolder + "/bookmarks.xml.import",
             true,
             {},
             "",
             "",
             false,
             [path = state.sArchivFolder + "/bookmarks.xml.import"](const QString& standing) -> QString {
                 return '"' + path + "\" is " + standing +
                        " and stands where the new archive is prepared; it may be what an interrupted "
                        "import left. It is left as it is: move it away, and the import can run.";
             }},
        };
    }

    QString dataFolder() const { return home.path() + "/Documents/Vantrel"; }
    QString elsewhere() const { return home.path() + "/Elsewhere"; }

    // Every notice the start has told naming the path, once it has told that one or has no
    // notice left to tell (the start keeps its notices before it shows the main window).
    QStringList noticesNaming(const QString& shown)
    {
        waitFor([&] {
            for (const ScriptedDialogs::Shown& notice : dialogs->shown()) {
                if (notice.text.contains(shown))
                    return true;
            }
            return !Notices::Pending();
        });
        settle();
        QStringList naming;
        for (const ScriptedDialogs::Shown& notice : dialogs->shown()) {
            if (notice.text.contains(shown))
                naming << notice.text;
        }
        return naming;
    }

    TempHome home;
    std::unique_ptr<ScriptedDialogs> dialogs = std::make_unique<ScriptedDialogs>(QMessageBox::No);
    ProgramWiring wiring;
    std::unique_ptr<StartupSequence> startup;
};

} // namespace

// Something other than a file at the place of a file the start reads or removes: nothing of the
// user's is removed, nothing is opened that would hold the start (a pipe) or feed it without end
// (a device), and the user is told once, by the path and what stands there, and the error log
// says it once in the same words. What is no link goes aside as "<name>.damaged", so that the
// place takes the file again; a link, whatever it leads to, stays as the user made it. A file the
// user may not read is left as it is and told.
TEST_F(FilePlacesTest, WhatStandsAtAFilesPlaceIsKeptAndToldByItsPathAndKind)
{
    const Standing standings[] = {Standing::Folder,       Standing::Pipe,       Standing::Socket,
                                  Standing::LinkToDevice, Standing::LinkToPipe, Standing::LinkLoop,
                                  Standing::DanglingLink, Standing::ClosedFile};
    AppInit::FillFolderPaths();
    // A file closed to its user comes last: its starts run as a user permissions bind, who takes
    // the home over from then on.
    forEachRow(standings, [&](const Standing standing) {
        forEachRow(places(), [&](const Place& place) {
            // The program's own files are removed when they are files: one it may not read goes.
            if (place.ownFile && standing == Standing::ClosedFile)
                return;
            SCOPED_TRACE(std::string(place.name) + ", " + nameOf(standing));
            endStart();
            dialogs.reset();
            dialogs = std::make_unique<ScriptedDialogs>(QMessageBox::No);
            QDir(dataFolder()).removeRecursively();
            QDir(elsewhere()).removeRecursively();
            QDir().mkpath(elsewhere());
            AppInit::ResetModuleState();
            AppInit::FillFolderPaths();
            if (place.prepare)
                place.prepare();
            else
                presetSettings([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
            // A place outside the data folder (the registry's) keeps nothing of the row before.
            QFile::remove(place.path);
            QDir(place.path + ".damaged").removeRecursively();
            QFile::remove(place.path + ".damaged");
            QString target;
            put(place.path, standing, elsewhere(), target);
            const QByteArray before = snapshotOf(place.path);

            Outcome outcome = Outcome::Failed;
            const auto run = [&] {
                startup = std::make_unique<StartupSequence>(wiring.services());
                outcome = startup->Main({});
            };
            if (standing == Standing::ClosedFile)
                runBoundByPermissions(home.path(), run);
            else
                run();
            ASSERT_EQ(outcome, Outcome::Running);

            const QString shown = '"' + QDir::toNativeSeparators(place.path) + '"';
            const QStringList told = noticesNaming(shown);
            EXPECT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
            const QString notice = told.value(0);
            // The run's end (File > Exit) adds nothing of the place to the log: the error log,
            // where it is a file, names it once over the whole run, in the notice's words.
            if (standing == Standing::ClosedFile)
                runBoundByPermissions(home.path(), [&] { startup->MainWindow()->close(); });
            else
                startup->MainWindow()->close();
            endStart();
            const bool keptAside = standing == Standing::Folder || standing == Standing::Pipe ||
                                   standing == Standing::Socket ||
                                   (standing == Standing::ClosedFile && place.keepsClosedFileAside);
            const QString standingText = isLink(standing) && standing != Standing::LinkLoop
                                             ? QStringLiteral("a link to \"%1\"").arg(target)
                                         : standing == Standing::LinkLoop ? QStringLiteral("a loop of links")
                                                                          : QString(nameOf(standing));
            const QString expected = place.told
                                         ? place.told(standingText)
                                         : toldOf(standing, place.path, target, keptAside) +
                                               (keptAside ? place.afterKeptAside : place.afterLeftAsIs);
            EXPECT_EQ(notice, expected);
            if (place.path != AppInit::ErrorLogPath()) {
                const QByteArray log = readAll(AppInit::ErrorLogPath());
                QStringList naming;
                for (const QByteArray& line : log.split('\n')) {
                    if (line.contains(shown.toUtf8()))
                        naming << QString::fromUtf8(line.mid(1, line.indexOf("] [") - 1));
                }
                // A log line is one line: the notice's line breaks are blanks there.
                const QString expectedLine = QString(expected).replace('\n', ' ');
                EXPECT_EQ(naming, QStringList{expectedLine}) << log.toStdString();
            }
            if (place.told) {
                EXPECT_EQ(snapshotOf(place.path), before) << "left as it is";
                return;
            }
            if (keptAside) {
                EXPECT_EQ(snapshotOf(place.path + ".damaged"), before) << "kept aside whole";
            } else if (standing == Standing::ClosedFile) {
                EXPECT_EQ(snapshotOf(place.path), before) << "left as it is";
            }
            if (isLink(standing)) {
                EXPECT_TRUE(QFileInfo(place.path).isSymLink()) << "the user's link stays";
                EXPECT_EQ(QFileInfo(place.path).symLinkTarget(), QFileInfo(target).absoluteFilePath());
                EXPECT_FALSE(QFileInfo::exists(place.path + ".damaged") ||
                             QFileInfo(place.path + ".damaged").isSymLink());
            }
            if (standing == Standing::LinkToPipe) {
                EXPECT_EQ(RegularFile::KindAt(target), RegularFile::Kind::Pipe) << "nothing put in its place";
            }
            // A place the start could not free keeps no crash marker: the last session was not
            // taken for one that ended abnormally.
            for (const ScriptedDialogs::Shown& box : dialogs->shown())
                EXPECT_FALSE(box.text.contains("terminated abnormally")) << box.text.toStdString();
        });
    });
}

// Only the marker the start wrote tells the next start that a run ended abnormally: whatever
// else stood at its place, a run that ended as File > Exit ends it is followed by a start that
// asks nothing, and a link there stays through both.
TEST_F(FilePlacesTest, AfterACleanEndNothingAtTheCrashMarkersPlaceMakesTheNextStartAsk)
{
    const Standing standings[] = {Standing::Folder,     Standing::Pipe,     Standing::Socket,
                                  Standing::LinkToPipe, Standing::LinkLoop, Standing::DanglingLink};
    forEachRow(standings, [&](const Standing standing) {
        SCOPED_TRACE(nameOf(standing));
        endStart();
        QDir(dataFolder()).removeRecursively();
        QDir(elsewhere()).removeRecursively();
        QDir().mkpath(elsewhere());
        presetReloadingSession();
        const QString marker = AppInit::SessionLogPath();
        QString target;
        put(marker, standing, elsewhere(), target);

        dialogs.reset();
        dialogs = std::make_unique<ScriptedDialogs>(QMessageBox::No);
        startup = std::make_unique<StartupSequence>(wiring.services());
        ASSERT_EQ(startup->Main({}), Outcome::Running);
        settle();
        startup->MainWindow()->close();
        ASSERT_TRUE(waitFor([&] { return !startup->MainWindow()->isVisible(); }));
        endStart();
        {
            // What the next start decides from: the last run did not end abnormally.
            Prefer prefer;
            PreferExt preferExt(prefer);
            prefer.LoadPref();
            preferExt.LoadPrefExt();
            CSessionManager next;
            next.setSessionFolder(AppInit::State().sSessionFolder);
            next.AddItem("7", "http://last.test/", "Last", false, false);
            next.InitSession(preferExt);
            EXPECT_FALSE(next.ForceReload());
        }

        dialogs.reset();
        dialogs = std::make_unique<ScriptedDialogs>(QMessageBox::No);
        startup = std::make_unique<StartupSequence>(wiring.services());
        ASSERT_EQ(startup->Main({}), Outcome::Running);
        settle();
        for (const ScriptedDialogs::Shown& box : dialogs->shown())
            EXPECT_FALSE(box.text.contains("terminated abnormally")) << box.text.toStdString();
        EXPECT_EQ(QFileInfo(marker).isSymLink(), isLink(standing));
    });
}
