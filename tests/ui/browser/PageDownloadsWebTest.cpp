#include "../WebMainWindowFixture.h"
#include "EnvironmentValue.h"
#include "NamedPipe.h"
#include "Recorded.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/ErrorLog.h"
#include "platform/ui/PopupNotifier.h"
#include "platform/ui/StatusBarPanes.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/WindowOpenQueue.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray zipBytes()
{
    QByteArray bytes("PK\x03\x04", 4);
    for (int i = 0; i < 200000; ++i)
        bytes.append(static_cast<char>(i * 7 % 251));
    return bytes;
}

// A socket bound at the path, which stays there as a socket once closed.
bool makeSocketFile(const QByteArray& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound =
        socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}

// Records the files the desktop is asked to open instead of opening them.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

// Documents the engine shows itself and files it saves, in browser windows of a real main
// window: what the user sees, where the file goes, and what the window keeps.
class PageDownloadsWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        server.setPage("/links",
                       LocalPageServer::titledPage(
                           "Links", "<a id='zip' href='/files/data.zip'>zip</a>"
                                    "<a id='blank' target='_blank' href='/files/data.zip'>zip</a>"));
        server.setFile("/files/data.zip", zipBytes(), "application/zip");
        server.setFile("/doc.pdf", onePagePdf(), "application/pdf");
    }

    // Windows ended while their downloads are on their way: with the server holding the file,
    // with the box up (twice), and with a second file the engine tells of once the window has gone.
    void windowsEndWhileTheirDownloadsAreOnTheirWay();

    void TearDown() override { form.reset(); }

    QString statusText() const
    {
        return form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->text();
    }

    // What the status bar was expected to say (a beginning ends in "..."), and what it says.
    std::string statusNot(const QString& expected) const
    {
        return QStringLiteral("expected the status bar to say \"%1\", it says \"%2\"")
            .arg(expected, statusText())
            .toStdString();
    }

    static QString downloadFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    }

    // The window shows the linking page as before, and its session entry says so.
    void expectLinksPageKept(frmBrowser* window)
    {
        EXPECT_EQ(window->LocationURL(), server.url("/links"));
        EXPECT_EQ(window->sFormCaption, "Links");
        EXPECT_TRUE(readAll(window->SessionFilePath())
                        .contains(("URL=" + server.url("/links") + "\r\nTitle=Links").toLatin1()))
            << readAll(window->SessionFilePath()).toStdString();
    }
};

TEST_F(PageDownloadsWebTest, APdfFromAServerShowsWithItsAddressAndTitle)
{
    const QString url = server.url("/doc.pdf");
    frmBrowser* window = open(url);
    ASSERT_TRUE(loaded(window, url));
    EXPECT_EQ(window->Snapshot.contentType, "application/pdf");
    EXPECT_EQ(window->sMimeType, "Adobe Acrobat Document");
    // A document without a title goes by its address without the scheme.
    const QString caption = url.mid(QStringLiteral("http://").size());
    EXPECT_EQ(window->sFormCaption, caption);
    EXPECT_TRUE(
        readAll(window->SessionFilePath()).contains(("URL=" + url + "\r\nTitle=" + caption).toLatin1()))
        << readAll(window->SessionFilePath()).toStdString();
    EXPECT_TRUE(dialogs.saveFileAsked().isEmpty());
}

TEST_F(PageDownloadsWebTest, AFileLinkIsSavedWhereTheUserSays)
{
    frmBrowser* window = open(server.url("/links"));
    ASSERT_TRUE(loaded(window, server.url("/links")));
    const QString target = home.path() + "/chosen/data.zip";
    QDir().mkpath(home.path() + "/chosen");
    dialogs.answerSaveFile(target);

    runInPage(window, "document.getElementById('zip').click()");
    ASSERT_TRUE(waitFor([&] { return statusText().startsWith("Download complete"); }))
        << statusNot("Download complete...");
    EXPECT_EQ(statusText(), "Download complete: " + target);
    EXPECT_EQ(dialogs.saveFileAsked(), QStringList({downloadFolder() + "/data.zip"}));
    EXPECT_EQ(readAll(target), zipBytes());
    EXPECT_EQ(QDir(home.path() + "/chosen").entryList(QDir::Files), QStringList({"data.zip"}));
    // A notice tells it without stopping the user; its link opens the file.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    const auto* notice = form->findChild<PopupNotifier*>("DownloadNotice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    ASSERT_TRUE(holdsEntries(notice->Items(), 1, "item of the download notice"));
    EXPECT_EQ(notice->Items().first().caption, "data.zip has been saved in " + home.path() + "/chosen.");
    OpenedUrls opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");
    Q_EMIT notice->itemLabel(notice->Items().last().id)->linkActivated("#");
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
    EXPECT_FALSE(notice->isVisible());
    ASSERT_TRUE(loaded(window, server.url("/links")));
    expectLinksPageKept(window);

    // The next download's notice takes the place of the last.
    const QString second = home.path() + "/chosen/again.zip";
    dialogs.answerSaveFile(second);
    runInPage(window, "document.getElementById('zip').click()");
    ASSERT_TRUE(waitFor([&] { return statusText() == "Download complete: " + second; }))
        << statusNot("Download complete: " + second);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(form->findChildren<PopupNotifier*>("DownloadNotice").size(), 1);
    EXPECT_TRUE(notice->isVisible());
    ASSERT_TRUE(holdsEntries(notice->Items(), 1, "item of the download notice"));
    EXPECT_EQ(notice->Items().first().caption, "again.zip has been saved in " + home.path() + "/chosen.");
}

// The name a server or a link gives a file is a name in the download folder, never a way out
// of it: the box proposes its last part there.
TEST_F(PageDownloadsWebTest, TheNameAServerGivesAFileIsProposedInTheDownloadFolder)
{
    struct Case
    {
        QByteArray sent;
        QString proposed;
    };
    const QList<Case> cases = {
        {"../../.bashrc", ".bashrc"},
        {"<img src=/tmp/x>a.zip", "x>a.zip"},
        {"sub/dir/b.zip", "b.zip"},
        {"plain.zip", "plain.zip"},
    };
    frmBrowser* window = open(server.url("/links"));
    ASSERT_TRUE(loaded(window, server.url("/links")));
    int n = 0;
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.sent.toStdString());
        const QString path = QStringLiteral("/named/%1").arg(++n);
        server.setFile(path, zipBytes(), "application/octet-stream",
                       "Content-Disposition: attachment; filename=\"" + c.sent + "\"\r\n");
        dialogs.answerSaveFile(QString());
        const qsizetype asked = dialogs.saveFileAsked().size();
        runInPage(window, "location.href = '" + path + "'");
        ASSERT_TRUE(waitFor([&] { return dialogs.saveFileAsked().size() > asked; })) << "no box came";
        EXPECT_EQ(dialogs.saveFileAsked().last(), downloadFolder() + "/" + c.proposed);
    });
}

TEST_F(PageDownloadsWebTest, AFileAddressTypedIntoTheAddressBoxIsSavedAndThePagesAddressShowsAgain)
{
    frmBrowser* window = open(server.url("/links"));
    ASSERT_TRUE(loaded(window, server.url("/links")));
    const QString target = home.path() + "/typed.zip";
    dialogs.answerSaveFile(target);

    window->bPageDone = false;
    window->txtAdresstext->setEditText(server.url("/files/data.zip"));
    window->NavigateToAddressText();
    ASSERT_TRUE(waitFor([&] { return statusText() == "Download complete: " + target; }))
        << statusNot("Download complete: " + target);
    EXPECT_EQ(readAll(target), zipBytes());
    ASSERT_TRUE(loaded(window, server.url("/links")));
    EXPECT_EQ(window->txtAdresstext->currentText(), server.url("/links"));
    expectLinksPageKept(window);
}

TEST_F(PageDownloadsWebTest, ACancelledSaveLeavesNothingAndTheWindowAsItWas)
{
    frmBrowser* window = open(server.url("/links"));
    ASSERT_TRUE(loaded(window, server.url("/links")));

    runInPage(window, "document.getElementById('zip').click()");
    ASSERT_TRUE(waitFor([&] { return !dialogs.saveFileAsked().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return statusText() == "Download cancelled: data.zip"; }))
        << statusNot("Download cancelled: data.zip");
    ASSERT_TRUE(loaded(window, server.url("/links")));
    expectLinksPageKept(window);
    EXPECT_FALSE(QDir(downloadFolder()).exists() && !QDir(downloadFolder()).isEmpty());
}

TEST_F(PageDownloadsWebTest, AWindowOpenedOnlyForAFileCloses)
{
    frmBrowser* window = open(server.url("/links"));
    ASSERT_TRUE(loaded(window, server.url("/links")));
    const QString target = home.path() + "/data.zip";
    dialogs.answerSaveFile(target);

    runInPage(window, "document.getElementById('blank').click()");
    ASSERT_TRUE(waitFor([&] { return !dialogs.saveFileAsked().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 1; }));
    EXPECT_EQ(form->Registry().Browser.Item(1), window);
    ASSERT_TRUE(waitFor([&] { return readAll(target) == zipBytes(); }));
    // Only the remaining window's session entry is left.
    EXPECT_EQ(QDir(AppInit::State().sSessionFolder).entryList(QDir::Files),
              QStringList({QFileInfo(window->SessionFilePath()).fileName()}));
}

// What the download wrote goes; a link the user put at the chosen place stays, even one that
// leads nowhere yet.
TEST_F(PageDownloadsWebTest, AFailedDownloadRemovesItsPartialFileAndSaysSo)
{
    // The server promises more than it sends and closes the connection.
    server.setFile("/files/cut.zip", zipBytes(), "application/zip", QByteArray(), 1000);
    server.setPage("/cut", LocalPageServer::titledPage("Cut", "<a id='cut' href='/files/cut.zip'>cut</a>"));
    frmBrowser* window = open(server.url("/cut"));
    ASSERT_TRUE(loaded(window, server.url("/cut")));
    const struct
    {
        const char* name;
        const char* fileName; // chosen in the save box
        const char* linkTo;   // of the link standing there; none for nothing there
    } cases[] = {
        {"nothing at the chosen place", "cut.zip", nullptr},
        {"a link of the user's leading nowhere", "linked.zip", "not-there-yet.zip"},
    };
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.name);
        const QString target = home.path() + '/' + c.fileName;
        if (c.linkTo) {
            ASSERT_TRUE(QFile::link(c.linkTo, target));
        }
        // The case before said the same.
        form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->clear();
        dialogs.answerSaveFile(target);

        runInPage(window, "document.getElementById('cut').click()");
        const QString failed = QStringLiteral("Download of %1 failed").arg(c.fileName);
        ASSERT_TRUE(waitFor([&] { return statusText().startsWith(failed); })) << statusNot(failed + "...");
        const QDir::Filters everything = QDir::Files | QDir::System | QDir::Hidden;
        EXPECT_EQ(QDir(home.path()).entryList({QString(c.fileName) + '*'}, everything),
                  c.linkTo ? QStringList{c.fileName} : QStringList())
            << QDir(home.path()).entryList(everything).join(' ').toStdString();
        if (c.linkTo) {
            EXPECT_EQ(QFileInfo(target).symLinkTarget(), home.path() + '/' + c.linkTo);
        }
    });
}

// A window may end at any moment of a download of its page: while the file's answer is still on
// its way (the engine tells of the download only once it arrives), or while the box asks where
// the file goes (the user closed it, or its page did). Nothing reads the page that has gone: the
// program goes on, no box is asked for a window that has gone, and a later download is saved as
// ever.
void PageDownloadsWebTest::windowsEndWhileTheirDownloadsAreOnTheirWay()
{
    server.setPage("/late",
                   LocalPageServer::titledPage("Late", "<a id='late' href='/files/late.zip'>late</a>"));
    server.setFile("/files/late.zip", zipBytes(), "application/zip");
    const QString target = home.path() + "/late.zip";
    dialogs.answerSaveFile(target);
    const auto closeWindow = [](frmBrowser* window) {
        qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
    };

    // Ended while the server holds the file's answer.
    server.holdAnswers("/files/late.zip");
    QPointer<frmBrowser> window = open(server.url("/late"));
    ASSERT_TRUE(loaded(window, server.url("/late")));
    runInPage(window, "document.getElementById('late').click()");
    ASSERT_TRUE(waitFor([&] { return server.requests().contains("/files/late.zip"); }));
    closeWindow(window);
    ASSERT_TRUE(waitFor([&] { return !window; })) << "the window ended";
    server.releaseAnswers("/files/late.zip");
    // Whatever the engine still tells of it is heard: the page answers a script of another window.
    frmBrowser* other = open(server.url("/links"));
    ASSERT_TRUE(loaded(other, server.url("/links")));
    EXPECT_TRUE(dialogs.saveFileAsked().isEmpty()) << "no box for a window that has gone";
    EXPECT_FALSE(QFile::exists(target));

    // Ended while the box asks where the file goes, twice: each file is saved where the user
    // chose and told over the main window, the second notice replacing the first, which may be
    // the active window by then.
    dialogs.whileSaveFileShown([&] {
        closeWindow(window);
        EXPECT_TRUE(waitFor([&] { return !window; })) << "the window ended while the box was up";
    });
    forEachRow(QStringList{target, home.path() + "/again.zip"}, [&](const QString& chosen) {
        dialogs.answerSaveFile(chosen);
        window = open(server.url("/late"));
        ASSERT_TRUE(loaded(window, server.url("/late")));
        runInPage(window, "document.getElementById('late').click()");
        ASSERT_TRUE(waitFor([&] { return readAll(chosen) == zipBytes(); }))
            << chosen.toStdString() << " is not saved whole where the user chose";
    });
    const auto* notice = form->findChild<PopupNotifier*>("DownloadNotice");
    ASSERT_TRUE(notice) << "no notice tells of the saved files";
    EXPECT_TRUE(notice->parentWidget() == form.get())
        << "the notice is over "
        << (notice->parentWidget() ? notice->parentWidget()->metaObject()->className() : "nothing")
        << ", not over the main window";

    // Two files asked at once, the window ended while the first box is up and the second file's
    // answer held until then: the engine tells of the second once the window has gone, as a
    // download of no page, and the program goes on.
    server.setPage(
        "/two", LocalPageServer::titledPage("Two", "<a id='first' download href='/files/first.zip'>1</a>"
                                                   "<a id='other' download href='/files/other.zip'>2</a>"));
    server.setFile("/files/first.zip", zipBytes(), "application/zip");
    server.setFile("/files/other.zip", zipBytes(), "application/zip");
    server.holdAnswers("/files/first.zip");
    server.holdAnswers("/files/other.zip");
    int boxes = 0;
    dialogs.answerSaveFile(home.path() + "/first.zip");
    window = open(server.url("/two"));
    ASSERT_TRUE(loaded(window, server.url("/two")));
    dialogs.whileSaveFileShown([&] {
        if (++boxes > 1)
            return;
        closeWindow(window);
        EXPECT_TRUE(waitFor([&] { return !window; })) << "the window ended while the box was up";
        server.releaseAnswers("/files/other.zip");
    });
    runInPage(window, "document.getElementById('first').click(); document.getElementById('other').click()");
    ASSERT_TRUE(waitFor([&] {
        return server.requests().contains("/files/first.zip") &&
               server.requests().contains("/files/other.zip");
    }));
    server.releaseAnswers("/files/first.zip");
    ASSERT_TRUE(waitFor([&] { return boxes > 0 && !window; }));
    const QPointer<frmBrowser> third = open(server.url("/links"));
    ASSERT_TRUE(loaded(third, server.url("/links")));

    // The program goes on: a later download is saved as ever.
    dialogs.whileSaveFileShown(nullptr);
    const QString second = home.path() + "/second.zip";
    dialogs.answerSaveFile(second);
    runInPage(other, "document.getElementById('zip').click()");
    ASSERT_TRUE(waitFor([&] { return statusText() == "Download complete: " + second; }))
        << statusNot("Download complete: " + second);
}

TEST_F(PageDownloadsWebTest, AWindowEndedWhileItsDownloadIsOnItsWayEndsNothingElse)
{
    // Each of these ends once ended the program under its download: they run in a program of
    // their own (this one again, up to here), so that such an end fails this test in words and
    // the tests after it still run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            windowsEndWhileTheirDownloadsAreOnTheirWay();
            std::fflush(nullptr);
            ::_exit(HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "")
        << "the program did not go on to the end of the steps as they expected";
}

// A file of this computer that the engine does not show is the user's own already: no box
// offers to copy it, nothing lands in the download folder, and the window says what it is. A
// named pipe, which the engine would wait on for a writer without end, or a socket is said to be
// no file at once, as the stores say it, and the window's load ends.
TEST_F(PageDownloadsWebTest, ALocalFileIsNotOfferedAsADownloadAndIsSaidAsWhatItIs)
{
    enum class Stands
    {
        File,
        Pipe,
        Socket,
    };
    struct Case
    {
        QString file;
        Stands stands;
        QByteArray content;
        QString told;
    };
    const QList<Case> cases = {
        {home.path() + "/list.m3u", Stands::File, "#EXTM3U\n#EXTINF:5,Tone\ntone.wav\n",
         "Not opened: a window does not show the playlist \"" + home.path() + "/list.m3u\"."},
        {home.path() + "/bad.m3u", Stands::File,
         QByteArray("#EXTM3U\n#EXT\0\xffNF:5,T\x01ne\nto\x02e.wav\n", 29),
         "Not opened: a window does not show the playlist \"" + home.path() + "/bad.m3u\"."},
        {home.path() + "/data.zip", Stands::File, zipBytes(),
         "Not opened: a window does not show the file \"" + home.path() + "/data.zip\"."},
        {home.path() + "/piped.m3u",
         Stands::Pipe,
         {},
         "Not opened: the playlist \"" + home.path() +
             "/piped.m3u\" cannot be read: it is a named pipe, not a file."},
        {home.path() + "/fifo",
         Stands::Pipe,
         {},
         "Not opened: \"" + home.path() + "/fifo\" cannot be read: it is a named pipe, not a file."},
        {home.path() + "/socket",
         Stands::Socket,
         {},
         "Not opened: \"" + home.path() + "/socket\" cannot be read: it is a socket, not a file."},
    };
    // The engine tells of a file it does not show twice, the second time maybe after the next
    // window spoke.
    QList<QPointer<frmBrowser>> earlier;
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.file.toStdString());
        std::optional<NamedPipe> pipe;
        switch (c.stands) {
        case Stands::File:
            writeFile(c.file, c.content);
            break;
        case Stands::Pipe:
            pipe.emplace(c.file);
            ASSERT_TRUE(pipe->made());
            break;
        case Stands::Socket:
            ASSERT_TRUE(makeSocketFile(QFile::encodeName(c.file)));
            break;
        }
        frmBrowser* window = open(c.file);
        ASSERT_TRUE(waitFor([&] { return statusText() == c.told; })) << statusNot(c.told);
        EXPECT_TRUE(waitFor([&] { return !window->brwWebBrowser->Busy(); })) << "the window goes on loading";
        // Once the windows of the rows before have answered a script, all they had to tell has
        // been told.
        for (const QPointer<frmBrowser>& before : std::as_const(earlier)) {
            if (before)
                pageValue(before, "0");
        }
        EXPECT_EQ(statusText(), c.told) << "a window opened before told of its file again over this one";
        earlier << window;
        EXPECT_TRUE(dialogs.saveFileAsked().isEmpty()) << "no box offers to copy the user's own file";
        if (pipe) {
            EXPECT_FALSE(pipe->opened()) << "the named pipe was opened, which holds its reader without end";
        }
    });
    EXPECT_FALSE(QDir(downloadFolder()).exists() && !QDir(downloadFolder()).isEmpty());
}

// A local page's link to a named pipe beside it is said to lead to no file, at once, and the page
// stays.
TEST_F(PageDownloadsWebTest, ALocalPagesLinkToANamedPipeIsSaidAndThePageStays)
{
    const QString fifo = home.path() + "/fifo";
    const NamedPipe pipe(fifo);
    ASSERT_TRUE(pipe.made());
    const QString page = home.path() + "/links.html";
    writeFile(page,
              "<html><head><title>Local</title></head><body><a id='pipe' href='fifo'>pipe</a></body></html>");
    const QString pageUrl = QUrl::fromLocalFile(page).toString();
    frmBrowser* window = open(page);
    ASSERT_TRUE(loaded(window, pageUrl));

    runInPage(window, "document.getElementById('pipe').click()");
    const QString told = "Not opened: \"" + fifo + "\" cannot be read: it is a named pipe, not a file.";
    EXPECT_TRUE(waitFor([&] { return statusText() == told; })) << statusNot(told);
    EXPECT_TRUE(waitFor([&] { return !window->brwWebBrowser->Busy(); })) << "the window goes on loading";
    EXPECT_EQ(window->LocationURL(), pageUrl);
    EXPECT_FALSE(pipe.opened()) << "the named pipe was opened, which holds its reader without end";
}

// A named pipe is said to be no file at once, however its address is spelled and by whichever
// door it comes (a later start's hand-over, the address box, a local page's link): what is judged
// is the path the engine would open. A link to the pipe is named as the user wrote it.
TEST_F(PageDownloadsWebTest, ANamedPipeIsSaidAtOnceWhateverItsSpellingAndDoor)
{
    const QString fifo = home.path() + "/fifo";
    const QString link = home.path() + "/link";
    const NamedPipe pipe(fifo);
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QDir().mkpath(home.path() + "/sub"));
    ASSERT_TRUE(QFile::link(fifo, link));
    enum class Door
    {
        HandOver,
        Typed,
        LocalPagesLink,
    };
    struct Case
    {
        Door door;
        QString address;
        QString opened; // the path the words name
    };
    const QString h = home.path();
    const QList<std::pair<QString, QString>> spellings = {
        {"file://localhost" + h + "/fifo", fifo},
        {"file://LOCALHOST" + h + "/fifo", fifo},
        {"file://127.0.0.1" + h + "/fifo", fifo},
        {"view-source:file://" + h + "/fifo", fifo},
        {"view-source:file://localhost" + h + "/fifo", fifo},
        {"view-source:%66ile://" + h + "/fifo", fifo},
        {"file://" + h + "/%66%69%66%6F", fifo},
        {"file://" + h + "/sub/../fifo", fifo},
        {"file://" + h + "/not-there/../fifo", fifo},
        {"file://" + h + "/./sub/%2e%2e/fifo", fifo},
        {"file://" + h + "/link", link},
    };
    QList<Case> cases;
    for (const Door door : {Door::HandOver, Door::Typed, Door::LocalPagesLink}) {
        for (const auto& [address, opened] : spellings) {
            // The engine follows no page's link to a page's source: it refuses that itself.
            if (door != Door::LocalPagesLink || !address.startsWith("view-source:"))
                cases << Case{door, address, opened};
        }
    }
    const char* doorNames[] = {"a later start's hand-over", "the address box", "a local page's link"};
    const QString linksPage = home.path() + "/links.html";
    const QString linksPageUrl = QUrl::fromLocalFile(linksPage).toString();
    frmBrowser* typedInto = openLoaded("/links");
    ASSERT_TRUE(typedInto);
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(std::string(doorNames[int(c.door)]) + ": " + c.address.toStdString());
        form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->clear();
        QPointer<frmBrowser> window;
        switch (c.door) {
        case Door::HandOver:
            form->OpenQueue().AddWndUrl(c.address);
            form->OpenQueue().StartWndOpenTimer();
            ASSERT_TRUE(waitFor([&] { return form->OpenQueue().WndUrlColl().Count() == 0; }));
            window = form->Registry().Browser.Item(form->Registry().Browser.Count());
            break;
        case Door::Typed:
            window = typedInto;
            window->txtAdresstext->setEditText(c.address);
            window->NavigateToAddressText();
            break;
        case Door::LocalPagesLink:
            writeFile(linksPage, "<html><head><title>Local</title></head><body><a id='pipe' href='" +
                                     c.address.toUtf8() + "'>pipe</a></body></html>");
            window = open(linksPage);
            ASSERT_TRUE(loaded(window, linksPageUrl));
            runInPage(window, "document.getElementById('pipe').click()");
            break;
        }
        const QString told =
            "Not opened: \"" + c.opened + "\" cannot be read: it is a named pipe, not a file.";
        EXPECT_TRUE(waitFor([&] { return statusText() == told; })) << statusNot(told);
        EXPECT_TRUE(waitFor([&] { return !window || !window->brwWebBrowser->Busy(); }))
            << "the window goes on loading";
        if (window && window != typedInto)
            qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
    });
    EXPECT_FALSE(pipe.opened())
        << "the named pipe was opened by one of the spellings, which holds its reader "
           "without end";
}

// The box is asked from the event loop, once the engine's own call has returned: while it is
// up, the engine goes on and fetches the file.
TEST_F(PageDownloadsWebTest, TheFileIsFetchedWhileTheBoxAsksWhereItGoes)
{
    frmBrowser* window = open(server.url("/links"));
    ASSERT_TRUE(loaded(window, server.url("/links")));
    const QString target = home.path() + "/data.zip";
    dialogs.answerSaveFile(target);
    bool fetchedMeanwhile = false;
    dialogs.whileSaveFileShown(
        [&] { fetchedMeanwhile = waitFor([&] { return statusText().startsWith("Downloading data.zip"); }); });
    runInPage(window, "document.getElementById('zip').click()");
    ASSERT_TRUE(waitFor([&] { return statusText() == "Download complete: " + target; }))
        << statusNot("Download complete: " + target);
    EXPECT_TRUE(fetchedMeanwhile) << "the engine fetched nothing while the box was up";
    EXPECT_EQ(readAll(target), zipBytes());
}

// The temporary folder may be a small RAM file system: a file is fetched beside the download
// folder, on the file system where it is kept, never in the temporary folder, and arrives whole;
// its staging folder goes once it has its place.
TEST_F(PageDownloadsWebTest, AFileIsFetchedWhereItIsKeptNeverInTheTemporaryFolder)
{
    frmBrowser* window = open(server.url("/links"));
    ASSERT_TRUE(loaded(window, server.url("/links")));
    const QString temporaryFolder = home.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(temporaryFolder));
    const EnvironmentValue temporaryFolderSet("TMPDIR", QFile::encodeName(temporaryFolder));
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QString target = downloadFolder() + "/data.zip";
    dialogs.answerSaveFile(target);
    QStringList fetchedInto;
    QStringList inTheTemporaryFolder;
    // Looked at once the whole file is in: the engine writes a download's first bytes before it
    // hears where the download goes, into a download folder it keeps for the whole run (here an
    // earlier case's home, gone, so the temporary folder), and moves them on within moments.
    dialogs.whileSaveFileShown([&] {
        waitFor([&] {
            fetchedInto = QDir(downloadFolder()).entryList({".vantrel-downloads-*"}, everything);
            if (fetchedInto.isEmpty())
                return false;
            const QFileInfoList fetched =
                QDir(downloadFolder() + '/' + fetchedInto.first()).entryInfoList({"data.zip*"}, QDir::Files);
            return !fetched.isEmpty() && fetched.first().size() == zipBytes().size();
        });
        inTheTemporaryFolder = QDir(temporaryFolder).entryList(everything);
    });
    runInPage(window, "document.getElementById('zip').click()");
    ASSERT_TRUE(waitFor([&] { return statusText() == "Download complete: " + target; }))
        << statusNot("Download complete: " + target);
    EXPECT_FALSE(fetchedInto.isEmpty())
        << "the file was not fetched in the download folder, where it is kept";
    EXPECT_EQ(inTheTemporaryFolder, QStringList()) << "the download went into the temporary folder";
    EXPECT_TRUE(readAll(target) == zipBytes())
        << "the file is not whole (" << QFileInfo(target).size() << " of " << zipBytes().size() << " bytes)";
    EXPECT_EQ(QDir(downloadFolder()).entryList(everything), QStringList({"data.zip"}))
        << "the download folder keeps more than the file";
}

// A download that fails while the box asks where it goes is told once the user has answered: the
// status bar may have said something else since, and the user who chose Save waits for the file.
TEST_F(PageDownloadsWebTest, ADownloadThatFailedWhileTheBoxWasUpIsToldWhenTheUserAnswers)
{
    // The server promises more than it sends and closes the connection.
    server.setFile("/files/cut.zip", zipBytes(), "application/zip", QByteArray(), 1000);
    server.setPage("/cut", LocalPageServer::titledPage("Cut", "<a id='cut' href='/files/cut.zip'>cut</a>"));
    frmBrowser* window = open(server.url("/cut"));
    ASSERT_TRUE(loaded(window, server.url("/cut")));
    const QString target = home.path() + "/cut.zip";
    dialogs.answerSaveFile(target);
    const QString failed = QStringLiteral("Download of cut.zip failed");
    bool failedMeanwhile = false;
    dialogs.whileSaveFileShown([&] {
        failedMeanwhile = waitFor([&] { return statusText().startsWith(failed); });
        form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->clear();
    });
    runInPage(window, "document.getElementById('cut').click()");
    ASSERT_TRUE(waitFor([&] { return !dialogs.saveFileAsked().isEmpty(); })) << "no box came";
    ASSERT_TRUE(failedMeanwhile) << "the download did not fail while the box was up";
    EXPECT_TRUE(waitFor([&] { return statusText().startsWith(failed); })) << statusNot(failed + "...");
    EXPECT_FALSE(QFile::exists(target));
}

// Every end of a download is told in the status bar, and stays there once the window it started
// in has gone, whichever door it came by: a link in a window that keeps its page, a link that opens
// a window only for the file, an address a later start hands over; saved, not put in place, its
// connection ended by the server while the box is up, cancelled, or with nowhere to fetch it into. A
// failure is logged too; a whole file that cannot be put where the user chose stays in the download
// folder, where the words say.
TEST_F(PageDownloadsWebTest, EveryEndOfADownloadIsToldWhateverBecameOfItsWindow)
{
    enum class Door
    {
        KeepsPage,
        BlankLink,
        HandOver,
    };
    enum class End
    {
        Saved,
        NotPlaced,
        ServerEnded,
        Cancelled,
        NoFolder,
    };
    struct Case
    {
        Door door;
        End end;
    };
    QList<Case> cases;
    for (const Door door : {Door::KeepsPage, Door::BlankLink, Door::HandOver}) {
        for (const End end : {End::Saved, End::NotPlaced, End::ServerEnded, End::Cancelled, End::NoFolder})
            cases << Case{door, end};
    }
    const char* doorNames[] = {"a window that keeps its page", "a target=_blank link",
                               "a later start's hand-over"};
    const char* endNames[] = {"saved", "not placed", "server ended the connection", "cancelled",
                              "no folder to fetch into"};
    // Nowhere to fetch a file into: the download folder is a file, the temporary folder missing.
    struct NoFolderToFetchInto
    {
        QString downloads = downloadFolder();
        QString aside = downloads + "-aside";
        EnvironmentValue temporaryFolder;
        explicit NoFolderToFetchInto(const QString& missing)
            : temporaryFolder("TMPDIR", QFile::encodeName(missing))
        {
            QDir().rename(downloads, aside);
            writeFile(downloads, "a file");
        }
        ~NoFolderToFetchInto()
        {
            QFile::remove(downloads);
            QDir().rename(aside, downloads);
        }
    };
    // Where no file can go: its folder is a file.
    const QString notAFolder = home.path() + "/not-a-folder";
    writeFile(notAFolder, "a file");
    frmBrowser* keeper = openLoaded("/links");
    ASSERT_TRUE(keeper);
    int n = 0;
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(std::string(doorNames[int(c.door)]) + ", " + endNames[int(c.end)]);
        const QString name = QStringLiteral("row%1.zip").arg(++n);
        const QString file = "/files/" + name;
        if (c.end == End::ServerEnded) // promises more than it sends and closes the connection
            server.setFile(file, zipBytes(), "application/zip", QByteArray(), 1000);
        else
            server.setFile(file, zipBytes(), "application/zip");
        const QString page = QStringLiteral("/page%1").arg(n);
        server.setPage(page, LocalPageServer::titledPage(
                                 "Page", "<a id='same' href='" + file.toUtf8() + "'>same</a><a id='blank' " +
                                             "target='_blank' href='" + file.toUtf8() + "'>blank</a>"));
        QString target = home.path() + '/' + name;
        QString told;
        switch (c.end) {
        case End::Saved:
            told = "Download complete: " + target;
            break;
        case End::NotPlaced:
            target = notAFolder + '/' + name;
            told = "Download of " + name + " failed: ";
            break;
        case End::ServerEnded:
            told = "Download of " + name +
                   " failed: the server ended the connection before the whole file was sent";
            break;
        case End::Cancelled:
            target.clear();
            told = "Download cancelled: " + name;
            break;
        case End::NoFolder:
            told = "Download of " + name + " failed: no folder to fetch it into";
            break;
        }
        std::optional<NoFolderToFetchInto> noFolder;
        if (c.end == End::NoFolder)
            noFolder.emplace(home.path() + "/no-such-folder");
        dialogs.answerSaveFile(target);
        // The failure of a connection ended while the box is up is told then, and again once the
        // user has chosen Save: the status bar may have said something else meanwhile.
        dialogs.whileSaveFileShown([&] {
            if (c.end != End::ServerEnded)
                return;
            EXPECT_TRUE(waitFor([&] { return statusText().startsWith(told); }))
                << "while the box is up, " << statusNot(told + "...");
            form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->clear();
        });
        form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->clear();
        const int windowsBefore = form->Registry().Browser.Count();
        const qsizetype asked = dialogs.saveFileAsked().size();
        QPointer<frmBrowser> keepsPage;
        switch (c.door) {
        case Door::KeepsPage:
            keepsPage = openLoaded(page);
            ASSERT_TRUE(keepsPage);
            runInPage(keepsPage, "document.getElementById('same').click()");
            break;
        case Door::BlankLink:
            keeper->Navigate(server.url(page));
            ASSERT_TRUE(loaded(keeper, server.url(page)));
            runInPage(keeper, "document.getElementById('blank').click()");
            break;
        case Door::HandOver:
            form->OpenQueue().AddWndUrl(server.url(file));
            form->OpenQueue().StartWndOpenTimer();
            break;
        }
        if (c.end != End::NoFolder) {
            ASSERT_TRUE(waitFor([&] { return dialogs.saveFileAsked().size() > asked; })) << "no box came";
        }
        ASSERT_TRUE(waitFor([&] { return statusText().startsWith(told); })) << statusNot(told + "...");
        const QString words = statusText();
        // The window the download started in has gone, or goes now: the words stay.
        if (keepsPage) {
            ASSERT_TRUE(loaded(keepsPage, server.url(page)));
            qobject_cast<QMdiSubWindow*>(keepsPage->parentWidget())->close();
        }
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == windowsBefore; }))
            << "the window opened for the file is still there";
        EXPECT_EQ(statusText(), words) << "the words went with the window";
        const QByteArray logged = readAll(AppInit::ErrorLogPath());
        EXPECT_EQ(logged.contains(words.toUtf8()), c.end != End::Saved && c.end != End::Cancelled)
            << "the error log holds: " << logged.toStdString();
        if (c.end == End::Saved) {
            EXPECT_EQ(readAll(target), zipBytes());
        }
        if (c.end == End::NotPlaced) {
            const QString kept = downloadFolder() + '/' + name;
            EXPECT_TRUE(words.endsWith(". The file is kept as " + kept)) << words.toStdString();
            EXPECT_TRUE(readAll(kept) == zipBytes())
                << "the whole file is not kept in the download folder (" << QFileInfo(kept).size() << " of "
                << zipBytes().size() << " bytes)";
        }
        if (c.end == End::NoFolder) {
            EXPECT_EQ(dialogs.saveFileAsked().size(), asked)
                << "a box asked where a file goes that nothing fetches";
        }
        if (c.end == End::ServerEnded || c.end == End::NoFolder) {
            EXPECT_EQ(words, told);
            EXPECT_FALSE(QFile::exists(target));
        }
        dialogs.whileSaveFileShown(nullptr);
    });
}

#include "PageDownloadsWebTest.moc"
#include "TableRows.h"
