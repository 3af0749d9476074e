#include "BoundByPermissions.h"
#include "ScriptedDialogs.h"
#include "StartupTestSupport.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "TextAssertions.h"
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
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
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
            ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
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
    // What the start tells of the place when it is not the stores' wording (what stands there is
    // then left as it is): the whole notice, from what stands there and where a link leads.
    std::function<QString(const QString& standing)> told = {};
};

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

    // The settings of a run that reloads its last session at each start, and that session's
    // window.
    static void presetReloadingSession()
    {
        presetSettings([](Prefer& prefer, PreferExt& preferExt) {
            prefer.setStartBrowser(0);
            preferExt.setLastSessionReload(kTrue);
        });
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
        return {
            {"the settings record", sys + "/Pref.vtp", false, {}},
            {"the extended settings", sys + "/PrefExt.xml", false, {}},
            {"the untold notices", sys + "/UntoldNotices.dat", false, {}},
            {"the user hive", RegistryStore().hiveFilePath(RegistryStore::HKEY_CURRENT_USER), false, {}},
            {"the search terms", sys + "/SHistIt.vtp", false, {}},
            {"a window's session file", session + "/8.url", false, presetReloadingSession},
            {"the error log", tmp + "/error.log", true, {}},
            {"the media files' list", tmp + "/wmptmp.log", true, {}},
            {"the downloads' list", tmp + "/downld.log", true, {}},
            {"the crash marker", session + "/session.log", true, presetReloadingSession},
            {"a bookmark import's prepared file",
             state.sArchivFolder + "/bookmarks.xml.import",
             true,
             {},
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
// (a device), and the user is told once, by the path and what stands there. What is no link goes
// aside as "<name>.damaged", so that the place takes the file again; a link, whatever it leads to,
// stays as the user made it. A file the user may not read is left as it is and told.
TEST_F(FilePlacesTest, WhatStandsAtAFilesPlaceIsKeptAndToldByItsPathAndKind)
{
    const Standing standings[] = {Standing::Folder,       Standing::Pipe,       Standing::Socket,
                                  Standing::LinkToDevice, Standing::LinkToPipe, Standing::LinkLoop,
                                  Standing::DanglingLink, Standing::ClosedFile};
    AppInit::FillFolderPaths();
    // A file closed to its user comes last: its starts run as a user permissions bind, who takes
    // the home over from then on.
    for (const Standing standing : standings) {
        for (const Place& place : places()) {
            // The program's own files are removed when they are files: one it may not read goes.
            if (place.ownFile && standing == Standing::ClosedFile)
                continue;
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
            const QString link = shown + QStringLiteral(" (a link to \"%1\")").arg(target);
            // The run's end (File > Exit) adds nothing of the place to the log: the error log,
            // where it is a file, names it at most once over the whole run, in the notice's words.
            if (standing == Standing::ClosedFile)
                runBoundByPermissions(home.path(), [&] { startup->MainWindow()->close(); });
            else
                startup->MainWindow()->close();
            endStart();
            if (place.path != AppInit::ErrorLogPath()) {
                const QByteArray log = readAll(AppInit::ErrorLogPath());
                QStringList naming;
                for (const QByteArray& line : log.split('\n')) {
                    if (line.contains(shown.toUtf8()))
                        naming << QString::fromUtf8(line.mid(1, line.indexOf("] [") - 1));
                }
                EXPECT_LE(naming.size(), 1) << log.toStdString();
                if (!naming.isEmpty() && !naming.first().startsWith("The registry file")) {
                    EXPECT_TRUE(notice.contains(naming.first().section(" Reason: ", 0, 0)))
                        << "logged: " << naming.first().toStdString() << "\ntold: " << notice.toStdString();
                }
            }
            if (place.told) {
                const QString standingText = isLink(standing) && standing != Standing::LinkLoop
                                                 ? QStringLiteral("a link to \"%1\"").arg(target)
                                             : standing == Standing::LinkLoop
                                                 ? QStringLiteral("a loop of links")
                                                 : QString(nameOf(standing));
                EXPECT_EQ(notice, place.told(standingText));
                EXPECT_EQ(snapshotOf(place.path), before) << "left as it is";
                continue;
            }
            switch (standing) {
            case Standing::Folder:
            case Standing::Pipe:
            case Standing::Socket:
                EXPECT_TRUE(
                    holdsText(notice, QStringLiteral("%1 was %2, not a file. It was kept as \"%3.damaged\".")
                                          .arg(shown, nameOf(standing), place.path)));
                EXPECT_EQ(snapshotOf(place.path + ".damaged"), before) << "kept aside whole";
                break;
            case Standing::LinkToDevice:
            case Standing::LinkToPipe:
                EXPECT_TRUE(holdsText(
                    notice,
                    link + QStringLiteral(" is %1, not a file; it is left as it is.")
                               .arg(standing == Standing::LinkToDevice ? "a device" : "a named pipe")));
                break;
            case Standing::LinkLoop:
                EXPECT_TRUE(holdsText(notice, shown + " cannot be reached: it is a loop of links."));
                break;
            case Standing::DanglingLink:
                EXPECT_TRUE(holdsText(
                    notice,
                    shown + QStringLiteral(" cannot be reached: it is a link to \"%1\", which is not there.")
                                .arg(target)));
                break;
            case Standing::ClosedFile:
                EXPECT_TRUE(holdsText(notice, shown + " cannot be read"));
                // Left where it is, or kept aside where leaving it would let a clearing remove it
                // (a window's session file).
                EXPECT_TRUE(snapshotOf(place.path) == before ||
                            snapshotOf(place.path + ".damaged") == before);
                break;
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
        }
    }
}

// Only the marker the start wrote tells the next start that a run ended abnormally: whatever
// else stood at its place, a run that ended as File > Exit ends it is followed by a start that
// asks nothing, and a link there stays through both.
TEST_F(FilePlacesTest, AfterACleanEndNothingAtTheCrashMarkersPlaceMakesTheNextStartAsk)
{
    const Standing standings[] = {Standing::Folder,     Standing::Pipe,     Standing::Socket,
                                  Standing::LinkToPipe, Standing::LinkLoop, Standing::DanglingLink};
    for (const Standing standing : standings) {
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
    }
}
