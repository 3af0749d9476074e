#include "../history/HistoryTestSupport.h"
#include "LocalPageServer.h"
#include "StartupTestSupport.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UntoldNotices.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "history/HistoryDate.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ReportList.h"
#include "startup/StartupSequence.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPage.h"
#include "ui/toolpanel/frmTools.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>

// The program's start as main() runs it, with its own dialogs, on an X server with a window
// manager (ctest runs it under scripts/with-window-manager): every store that finds its file
// damaged (kept aside, or a file it could not load) or out of reach behind a link must put its
// notice on the screen, above its owner, answerable, and the page or the restore that raised it
// must have filled first.

using Outcome = StartupSequence::Outcome;

namespace {

QString x11Tool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(waitLimit()))
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// The X server's word on a window: "IsViewable" once it is mapped with all its ancestors.
QString mapState(WId window)
{
    static const QRegularExpression state(QStringLiteral("Map State:\\s*(\\w+)"));
    return state.match(x11Tool(QStringLiteral("xwininfo"), {"-id", QString::number(window)})).captured(1);
}

// The windows the window manager manages, bottom to top.
QList<WId> stackingOrder()
{
    const QString listed = x11Tool(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    QList<WId> windows;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = id.globalMatch(listed.section('#', 1)); match.hasNext();)
        windows.append(WId(match.next().captured().toULongLong(nullptr, 16)));
    return windows;
}

bool windowManagerRuns()
{
    return x11Tool(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
}

// What a message box looked like on the screen before its OK button was pressed.
struct SeenBox
{
    QString text;
    bool exposed = false;
    QString mapState;
    bool ownerShown = false;
    bool aboveOwner = false;
    bool active = false;
    bool pageFilledBehind = false; // the page that raised it had filled when it showed
    bool ended = false;
};

// Sees every modal dialog the program shows, notes each whose owner was not on the screen at that
// moment, and looks at every message box from inside its modal loop: that it is on the screen,
// above its owner and focused; then presses its OK button as a user would (Yes for the
// question after an abnormal end: the user takes the last session back).
class ScreenWatch : public QObject
{
public:
    ScreenWatch() { qApp->installEventFilter(this); }
    ~ScreenWatch() override { qApp->removeEventFilter(this); }

    QStringList unshownOwners;
    QList<SeenBox> seen;
    std::function<bool()> pageFilled = [] { return false; };

    // The box whose text holds the words, once it was answered.
    std::optional<SeenBox> answered(const QString& words) const
    {
        for (const SeenBox& box : seen) {
            if (box.ended && box.text.contains(words))
                return box;
        }
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            QWidget* owner = dialog ? dialog->parentWidget() : nullptr;
            if (dialog && dialog->isModal() && owner && !owner->window()->isVisible())
                unshownOwners.append(dialog->windowTitle());
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QTimer::singleShot(0, box, [this, box] { seen.append(lookAt(*box, pageFilled())); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static SeenBox lookAt(QMessageBox& box, bool pageFilledBehind)
    {
        SeenBox seen;
        seen.pageFilledBehind = pageFilledBehind;
        QPointer<QMessageBox> shown(&box);
        seen.text = box.text();
        seen.exposed =
            waitFor([&] { return shown && shown->windowHandle() && shown->windowHandle()->isExposed(); });
        if (shown)
            seen.active = waitFor([&] { return shown && QApplication::activeWindow() == shown; });
        if (!shown)
            return seen;
        seen.mapState = mapState(box.winId());
        QWidget* owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        seen.ownerShown = owner && owner->isVisible() && mapState(owner->winId()) == "IsViewable";
        const QList<WId> order = stackingOrder();
        seen.aboveOwner = owner && order.indexOf(owner->winId()) >= 0 &&
                          order.indexOf(box.winId()) > order.indexOf(owner->winId());
        QAbstractButton* answer = box.button(QMessageBox::Ok);
        if (!answer)
            answer = box.button(QMessageBox::Yes);
        if (answer)
            QTest::mouseClick(answer, Qt::LeftButton);
        seen.ended = !shown || !shown->isVisible();
        return seen;
    }
};

enum class Raised
{
    AtStart,
    ByTheVisit,
    ByTheVisitNotKept, // the day file is out of reach: the visit is not kept
    ByTheHistoryPage,
    ByTheMediaPage,
    ByTheBookmarkPage,
    ByTheLibraryPage,
    ByTheRestore, // after an abnormal end, the last session taken back
};

struct DamagedStore
{
    const char* store;
    Raised raised;
    // Damages the store's file in the data folder before the start.
    std::function<void()> damage;
    // What the notice names: the file kept aside, or the file left as it is.
    std::function<QString()> named;
};

QString dataPath(const QString& relative)
{
    return AppInit::State().sDataFolder + '/' + relative;
}

QString dayFile(const QDate& day)
{
    return AppInit::State().sHistFolder + '/' + HistoryDate::DayName(day) + ".xml";
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = char(state >> 16);
    }
    return bytes;
}

QString sessionFile(const QString& name)
{
    return AppInit::State().sSessionFolder + '/' + name + ".url";
}

// The window the restore reopens: a page of the data folder.
QString lastWindowAddress()
{
    return QUrl::fromLocalFile(dataPath("last.html")).toString();
}

QString libraryFile()
{
    return dataPath("library.xml");
}

const QDate kEarlier = QDate::currentDate().addDays(-6);
const QDate kWholeDay = QDate::currentDate().addDays(-5);
const QString kWholeDayPage = QStringLiteral("http://127.0.0.1/whole-day.html");

// A folder on a drive that is not mounted: a link the user made into it leads nowhere.
QString driveAway(const QString& name)
{
    return QDir::cleanPath(dataPath("../Drive/" + name));
}

// Puts a link to the drive that is away at the store's place.
void linkAway(const QString& storePath)
{
    QFile::remove(storePath);
    QFile::link(driveAway(QFileInfo(storePath).fileName()), storePath);
}

// The notice of a store behind such a link names the link and where it leads.
QString namesLinkAway(const QString& storePath)
{
    return '"' + storePath + "\" cannot be reached: it is a link to \"" +
           driveAway(QFileInfo(storePath).fileName()) + "\", which is not there";
}

const DamagedStore kStores[] = {
    {"settings", Raised::AtStart, [] { writeFile(dataPath("SYS/Pref.vtp"), "cut short"); },
     []() -> QString { return dataPath("SYS/Pref.vtp.damaged"); }},
    {"settings behind a link to a drive not mounted", Raised::AtStart,
     [] { QFile::link(QDir::cleanPath(dataPath("../Drive/Settings/Pref.vtp")), dataPath("SYS/Pref.vtp")); },
     []() -> QString {
         return QDir::cleanPath(dataPath("../Drive/Settings/Pref.vtp")) + "\", which is not there";
     }},
    {"extended settings", Raised::AtStart,
     [] { writeFile(dataPath("SYS/PrefExt.xml"), "<?xml version=\"1.0\"?>\n<prefext><sessionrel"); },
     []() -> QString { return dataPath("SYS/PrefExt.xml.damaged"); }},
    {"extended settings behind a link to a drive not mounted", Raised::AtStart,
     [] { linkAway(dataPath("SYS/PrefExt.xml")); },
     [] { return namesLinkAway(dataPath("SYS/PrefExt.xml")); }},
    {"today's history day file behind a link to a drive not mounted", Raised::ByTheVisitNotKept,
     [] { linkAway(dayFile(QDate::currentDate())); },
     [] { return namesLinkAway(dayFile(QDate::currentDate())); }},
    {"media library behind a link to a drive not mounted", Raised::ByTheMediaPage,
     [] { linkAway(dataPath("SYS/MediaLibrary.db")); },
     []() -> QString {
         return dataPath("SYS/MediaLibrary.db") + "\" (a link to \"" + driveAway("MediaLibrary.db") +
                "\") cannot be used: the file it links to is not there";
     }},
    {"bookmark archive behind a link to a drive not mounted", Raised::ByTheBookmarkPage,
     [] { linkAway(AppInit::State().sBookmarkFile); },
     [] { return namesLinkAway(AppInit::State().sBookmarkFile); }},
    {"today's history day file", Raised::ByTheVisit, [] { QDir().mkpath(dayFile(QDate::currentDate())); },
     []() -> QString { return dayFile(QDate::currentDate()) + ".damaged"; }},
    {"an earlier history day file", Raised::ByTheHistoryPage,
     [] {
         const QByteArray whole = dayFileXml({{.url = kWholeDayPage, .title = "Whole day"}});
         writeFile(dayFile(kWholeDay), whole);
         writeFile(dayFile(kEarlier), whole.left(120));
     },
     []() -> QString { return QDir::toNativeSeparators(dayFile(kEarlier)); }},
    {"media library", Raised::ByTheMediaPage,
     [] { writeFile(dataPath("SYS/MediaLibrary.db"), randomBytes(20000)); },
     []() -> QString { return dataPath("SYS/MediaLibrary.damaged-"); }},
    {"bookmark archive", Raised::ByTheBookmarkPage,
     [] { writeFile(AppInit::State().sBookmarkFile, "<?xml version=\"1.0\"?>\n<bookmarks><folder"); },
     []() -> QString { return QFileInfo(AppInit::State().sBookmarkFile).fileName(); }},
    {"search terms", Raised::AtStart,
     [] { writeFile(dataPath("SYS/SHistIt.vtp"), "term\r\n\x01\x02\x03\r\n"); },
     []() -> QString { return dataPath("SYS/SHistIt.vtp.damaged"); }},
    {"link library", Raised::ByTheLibraryPage,
     [] {
         writeFile(libraryFile(), "<?xml version=\"1.0\"?>\n<library><folder><title>Cut");
         StartupTest::presetSettings([](Prefer& prefer, PreferExt&) { prefer.setBiblioFile(libraryFile()); });
     },
     []() -> QString { return "'" + libraryFile() + "'"; }},
    {"a session file after an abnormal end", Raised::ByTheRestore,
     [] {
         // The last run was killed with two windows open; one window's file holds only zeros.
         StartupTest::presetSettings([](Prefer&, PreferExt& preferExt) {
             preferExt.setLastSessionReload(0);
             preferExt.setSessionReload(kTrue);
         });
         writeFile(dataPath("last.html"), LocalPageServer::titledPage("Last window"));
         writeFile(sessionFile("7"), "[InternetShortcut]\r\nURL=" + lastWindowAddress().toUtf8() +
                                         "\r\nTitle=Last window\r\nIsRSS=0\r\nIsPopup=0\r\n");
         writeFile(sessionFile("8"), QByteArray(512, '\0'));
         AppInit::WriteSessionLog("Session running...", "");
     },
     []() -> QString { return sessionFile("8") + ".damaged"; }},
};

class NoticesOnScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !windowManagerRuns())
            GTEST_SKIP() << "needs an X display with a window manager (scripts/with-window-manager)";
        ASSERT_TRUE(server.listen());
        server.setPage("/start.html", LocalPageServer::titledPage("Start page"));
    }

    void TearDown() override
    {
        startup.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The page that raised the notice, shown and filled with what could be read.
    ::testing::AssertionResult filled(Raised raised)
    {
        if (!startup || !startup->MainWindow())
            return ::testing::AssertionFailure() << "no main window";
        MDIForm1& form = *startup->MainWindow();
        frmTools* panel = form.Docking().Tools();
        switch (raised) {
        case Raised::AtStart:
            if (!form.isVisible())
                return ::testing::AssertionFailure() << "the main window is not shown";
            break;
        case Raised::ByTheVisit:
            if (!QFileInfo(dayFile(QDate::currentDate())).isFile())
                return ::testing::AssertionFailure() << "the visit went into no new day file";
            break;
        case Raised::ByTheHistoryPage: {
            if (!panel || !panel->isVisible() || panel->SelectedPage() != 2)
                return ::testing::AssertionFailure() << "the history page is not shown";
            const ReportList& list = *panel->ReportControl1;
            bool wholeDayListed = false;
            for (int r = 0; r < list.RecordCount(); ++r)
                wholeDayListed = wholeDayListed || list.Value(r, 1) == kWholeDayPage;
            if (!wholeDayListed)
                return ::testing::AssertionFailure() << "the whole day is not listed";
            break;
        }
        case Raised::ByTheVisitNotKept:
            if (!form.isVisible() || !QFileInfo(dayFile(QDate::currentDate())).isSymLink())
                return ::testing::AssertionFailure() << "the day file's link is not kept";
            break;
        case Raised::ByTheRestore:
            if (!form.isVisible() || form.Registry().Browser.Count() != 1 ||
                form.Registry().Browser.Item(1)->StartingAddress != lastWindowAddress())
                return ::testing::AssertionFailure()
                       << "the last session's good window is not reopened alone";
            break;
        case Raised::ByTheLibraryPage: {
            if (!panel || !panel->isVisible() || panel->SelectedPage() != 4)
                return ::testing::AssertionFailure() << "the link library page is not shown";
            QTreeView* tree = panel->Page(4)->Trees().value(0);
            if (!tree || !tree->isVisible() || tree->model()->rowCount() != 0)
                return ::testing::AssertionFailure() << "the page does not show its emptied tree";
            break;
        }
        case Raised::ByTheMediaPage:
        case Raised::ByTheBookmarkPage: {
            const int tab = raised == Raised::ByTheMediaPage ? 5 : 0;
            if (!panel || !panel->isVisible() || panel->SelectedPage() != tab)
                return ::testing::AssertionFailure() << "the page is not shown";
            QTreeView* tree = panel->Page(tab)->Trees().value(0);
            if (!tree || !tree->isVisible())
                return ::testing::AssertionFailure() << "the page's tree is not shown";
            if (raised == Raised::ByTheMediaPage && tree->model()->rowCount() == 0)
                return ::testing::AssertionFailure() << "the new media library shows no groups";
            break;
        }
        }
        return ::testing::AssertionSuccess();
    }

    void raise(Raised raised)
    {
        ToolPaneDocking& docking = startup->MainWindow()->Docking();
        if (raised == Raised::ByTheHistoryPage)
            docking.ShowHistoryTool();
        else if (raised == Raised::ByTheMediaPage)
            docking.ShowMediaLibraryTool();
        else if (raised == Raised::ByTheBookmarkPage)
            docking.ShowBookmarkTool();
        else if (raised == Raised::ByTheLibraryPage)
            docking.ShowLibraryTool();
    }

    LocalPageServer server;
    std::unique_ptr<StartupSequence> startup;
};

TEST_F(NoticesOnScreenTest, EveryDamagedStoreIsToldInABoxOnTheScreenAboveItsOwner)
{
    forEachRow(kStores, [&](const DamagedStore& store) {
        SCOPED_TRACE(store.store);
        TempHome home;
        AppInit::ResetModuleState();
        AppInit::FillFolderPaths();
        AppInit::CreateDataFolders();
        store.damage();
        const QString named = store.named();

        ProgramWiring wiring;
        ScreenWatch watch;
        watch.pageFilled = [&] { return bool(filled(store.raised)); };
        if (store.raised == Raised::ByTheRestore)
            answerWhenShown<frmBookmList>(
                &watch, [](frmBookmList& checklist) { QTest::mouseClick(checklist.Ok(), Qt::LeftButton); });
        startup = std::make_unique<StartupSequence>(wiring.services());
        ASSERT_EQ(startup->Main({server.url("/start.html")}), Outcome::Running);
        raise(store.raised);

        EXPECT_TRUE(waitFor([&] { return watch.answered(named).has_value(); }))
            << "no box naming " << named.toStdString() << " was answered";
        // A notice raised while its page was made comes once the page has shown.
        EXPECT_TRUE(watch.answered(named).value_or(SeenBox()).pageFilledBehind);
        // Every box of the run was on the screen: the store's notice, and those the test's
        // program folder brings (it has no search-engine file).
        for (const SeenBox& box : std::as_const(watch.seen)) {
            SCOPED_TRACE(box.text.toStdString());
            EXPECT_TRUE(box.exposed);
            EXPECT_EQ(box.mapState, "IsViewable");
            EXPECT_TRUE(box.active);
            EXPECT_TRUE(box.ownerShown);
            EXPECT_TRUE(box.aboveOwner);
            EXPECT_TRUE(box.ended);
        }
        EXPECT_TRUE(waitFor([] { return !Notices::Pending() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(waitFor([&] { return bool(filled(store.raised)); })) << filled(store.raised).message();
        EXPECT_EQ(watch.unshownOwners, QStringList());

        startup.reset();
        settle();
    });
}

// A box the program closes, not its user: the first showing of the notice that holds the words is
// closed from the program's side; every other box is answered by its OK button as a user would. The
// system then asks the program to end while the notice shows again.
class ProgramClosesTheNotice : public QObject
{
public:
    explicit ProgramClosesTheNotice(const QString& words) : m_words(words) { qApp->installEventFilter(this); }
    ~ProgramClosesTheNotice() override { qApp->removeEventFilter(this); }

    int shown = 0; // showings of the notice

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() != QEvent::Show || !box)
            return QObject::eventFilter(watched, event);
        if (!box->text().contains(m_words)) {
            QTimer::singleShot(0, box, [box] {
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    QTest::mouseClick(ok, Qt::LeftButton);
            });
        } else if (++shown == 1) {
            QTimer::singleShot(0, box, [box] { box->close(); });
        } else {
            QTimer::singleShot(0, box, [] { ::raise(SIGTERM); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_words;
};

// A first start with a folder at the extended settings' place: the box telling it is closed by the
// program, not by its user (the toolkit closing windows, the end's closing of the open boxes). It
// was not read: it shows again, and the start after a run that ended before the user answered it
// tells it again; once its OK button is pressed it is kept no more.
TEST_F(NoticesOnScreenTest, ANoticeTheProgramClosedIsToldAgain)
{
    TempHome home;
    AppInit::ResetModuleState();
    AppInit::FillFolderPaths();
    AppInit::CreateDataFolders();
    const QString extended = dataPath("SYS/PrefExt.xml");
    ASSERT_TRUE(QDir().mkpath(extended));
    const QString words = '"' + extended + "\" was a folder, not a file";
    const QString untold = dataPath("SYS/UntoldNotices.dat");
    {
        ProgramWiring wiring;
        ProgramClosesTheNotice closing(words);
        startup = std::make_unique<StartupSequence>(wiring.services());
        ASSERT_EQ(startup->Main({server.url("/start.html")}), Outcome::Running);
        MDIForm1& form = *startup->MainWindow();
        EXPECT_TRUE(waitFor([&] { return closing.shown >= 2 || !form.isVisible(); }))
            << "the notice the program closed was not shown again";
        EXPECT_EQ(closing.shown, 2) << "the notice the program closed was taken as read";
        // Not shown again: the run ends all the same, for the next start to tell what it kept.
        if (closing.shown < 2)
            ::raise(SIGTERM);
        ASSERT_TRUE(waitFor([&] { return !form.isVisible(); })) << "the program did not end as File > Exit";
        startup.reset();
        settle();
    }
    const auto kept = [&] {
        const QList<AppInit::KeptNotice> notices = AppInit::UntoldNotices::Read();
        return std::any_of(notices.cbegin(), notices.cend(),
                           [&](const AppInit::KeptNotice& notice) { return notice.text.contains(words); });
    };
    EXPECT_TRUE(kept()) << "the notice is no longer kept in " << untold.toStdString()
                        << " for the next start";

    ProgramWiring wiring;
    ScreenWatch watch;
    startup = std::make_unique<StartupSequence>(wiring.services());
    ASSERT_EQ(startup->Main({server.url("/start.html")}), Outcome::Running);
    EXPECT_TRUE(waitFor([&] { return watch.answered(words).has_value(); }))
        << "the next start did not tell the notice the program closed";
    EXPECT_TRUE(waitFor([&] { return !kept(); })) << "the notice answered by its OK button is still kept";
}

} // namespace
