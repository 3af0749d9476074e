/*
 * Checks the commands that open, clone and reload browser windows, with scripted dialogs and fake
 * web controls instead of real ones. A test prepares preferences, dialog answers or the state of a
 * fake control, runs a command, and then reads the new window from the registry, whose positions
 * start at 1. Media openings are recorded as text in the media list, so their order and options
 * can be compared directly. Since opening a window adds to that list too, tests clear it before
 * the step they measure.
 */
#include "ui/mainwindow/WindowCommands.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "WindowsFixture.h"
#include "app/AppState.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/WindowSizing.h"
#include "ui/browser/frmBrowser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

class WindowCommandsTest : public WindowsFixture
{
protected:
    // Writes the file anew on each call, so the path given to a dialog always names an existing
    // page.
    QString localPage()
    {
        const QString path = home.path() + "/page.html";
        writeFile(path, "<html><body>local</body></html>");
        return path;
    }
};

TEST_F(WindowCommandsTest, OpenFileAsksInDocumentsWithTheCommonFilesFirstAndOpensTheChoice)
{
    const QString path = localPage();
    // The answer and the callback must be in place before the command, because the dialog is shown
    // and answered while the command runs.
    dialogs.answerOpenFile(path);
    bool inputAcceptedWhileOpen = true;
    dialogs.whileOpenFileShown([&] { inputAcceptedWhileOpen = AppInit::State().bAcceptInput; });

    form->MDICommandBars_Execute(MainCommand::OpenFile);

    ASSERT_EQ(dialogs.openFileAsked().size(), 1);
    const ScriptedDialogs::OpenFileAsked asked = dialogs.openFileAsked().first();
    EXPECT_EQ(asked.title, "Open File...");
    EXPECT_EQ(asked.folder, AppInit::State().sDocumentsFolder);
    // The filter index counts from 1 while the list below counts from 0, so index 2 preselects
    // filters.at(1), the common files.
    EXPECT_EQ(asked.filterIndex, 2);
    const QStringList filters = Dialogs::NameFilters(asked.filter);
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters.at(0), "Any File (*.*) (*)");
    EXPECT_TRUE(filters.at(1).startsWith("Common files (*.htm *.html *.xml")) << filters.at(1).toStdString();
    EXPECT_TRUE(filters.at(1).endsWith("*.gif *.wpl)")) << filters.at(1).toStdString();
    EXPECT_TRUE(filters.at(2).startsWith("Media files (all types) (*.avi")) << filters.at(2).toStdString();
    EXPECT_TRUE(filters.at(2).endsWith("*.wmd *.wm)")) << filters.at(2).toStdString();

    // The first value was taken by the callback while the dialog was shown, the second check reads
    // the flag after the command returned.
    EXPECT_FALSE(inputAcceptedWhileOpen);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), path);
}

TEST_F(WindowCommandsTest, CancelOpensNothingAndDropsAreRefusedOnlyWhileTheDialogIsOpen)
{
    QMimeData drop;
    drop.setText("http://127.0.0.1/dropped");
    bool takenWhileOpen = true;
    // The drop is tried from inside the open dialog, the only moment at which it has to be
    // refused.
    dialogs.whileOpenFileShown([&] { takenWhileOpen = dropOnFrame(drop); });

    // No answer was scripted, so the dialog counts as cancelled: no window opens, and input must
    // be accepted again all the same.
    form->OpenFile(); // the browser window's command 120
    EXPECT_FALSE(takenWhileOpen);
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
    EXPECT_TRUE(AppInit::State().bAcceptInput);

    // The very same data is taken now, so the refusal came from the open dialog and not from what
    // was dropped.
    EXPECT_TRUE(dropOnFrame(drop));
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), "http://127.0.0.1/dropped");
}

TEST_F(WindowCommandsTest, AMediaFilePausesThePlayingPagesAndOpensAPlayingMediaWindow)
{
    dialogs.answerOpenFile("/music/song.mp3");
    form->Commands().OpenFileInBrowser();
    // The pause has to come first, so that the pages already playing fall silent before the new
    // player starts.
    EXPECT_EQ(media, QStringList({"pause", "open /music/song.mp3 play nobars"}));
}

TEST_F(WindowCommandsTest, TheToolkitDialogStartsInTheFolderWithTheFilterAndGivesThePath)
{
    Dialogs::install(nullptr); // the real dialogs; the fixture's are put back by its end
    const QString path = localPage();
    QString title, selectedFilter, folder;
    bool cancel = false;
    // Reads what the dialog shows before ending it, and follows the cancel flag by reference, so
    // one answer serves both halves of the test.
    const auto answer = [&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        selectedFilter = dialog.selectedNameFilter();
        folder = dialog.directory().absolutePath();
        if (cancel) {
            dialog.reject();
        } else {
            // Typed as a person would: the dialog's own selection waits for its folder listing.
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "the dialog has no file name box";
                dialog.reject();
                return;
            }
            name->setText(path);
            // QFileDialog declares accept() protected, while in QDialog it is public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog&>(dialog).accept();
        }
    };

    // Arranged before ShowOpenFile, because that call returns only when the dialog has ended.
    answerWhenShown<QFileDialog>(form.get(), answer);
    EXPECT_EQ(ShowOpenFile(form.get(), "Open File...", home.path(), WindowCommands::OpenFileFilter(), 2),
              path);
    EXPECT_EQ(title, "Open File...");
    EXPECT_TRUE(selectedFilter.startsWith("Common files")) << selectedFilter.toStdString();
    EXPECT_EQ(folder, QDir(home.path()).absolutePath());

    // A rejected dialog gives an empty path, which callers can tell from a chosen file.
    cancel = true;
    answerWhenShown<QFileDialog>(form.get(), answer);
    EXPECT_EQ(ShowOpenFile(form.get(), "Open File...", home.path(), WindowCommands::OpenFileFilter(), 2), "");
}

TEST_F(WindowCommandsTest, NameFiltersTranslateTheCommonDialogForm)
{
    // Descriptions and patterns alternate between bars. Spaces at the ends are trimmed, semicolons
    // become spaces, and *.* becomes *. An entry without a usable pattern is dropped: in the third
    // row "Empty" has only a semicolon and "Odd" has no pattern part, so nothing remains.
    const std::pair<QString, QStringList> cases[] = {
        {"Any (*.*) |*.*|", {"Any (*.*) (*)"}},
        {"Pages |*.htm;*.html; |Text|*.txt", {"Pages (*.htm *.html)", "Text (*.txt)"}},
        {"Empty |;|Odd", {}},
        {"", {}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(Dialogs::NameFilters(filter), expected) << filter.toStdString();
}

TEST_F(WindowCommandsTest, APageClonesToItsAddressWithItsBars)
{
    frmBrowser* page = open("http://127.0.0.1/page");
    // The control now stands on another address than the one opened, so the copy shows whether
    // cloning follows the current page.
    fakeControl(page).locationUrl = "http://127.0.0.1/page?x=1";
    // Only a valid snapshot of type text/html counts as a page. Without these two lines the clone
    // command would open nothing.
    page->Snapshot.valid = true;
    page->Snapshot.contentType = "text/html";
    // One bar is hidden and the other left shown, so the copy must take over each bar's state
    // separately.
    page->CMDAdressbar->setVisible(false);

    form->MDICommandBars_Execute(MainCommand::Clone);

    ASSERT_EQ(form->Registry().Browser.Count(), 2);
    frmBrowser* copy = form->Registry().Browser.Item(2);
    EXPECT_EQ(navigatedTo(copy), "http://127.0.0.1/page?x=1");
    EXPECT_FALSE(adressbarShown(copy));
    EXPECT_TRUE(toolbarShown(copy));
}

TEST_F(WindowCommandsTest, CloningFollowsWhatTheWindowShows)
{
    // A feed clones as a feed window.
    frmBrowser* feed = open("about:blank");
    // The window itself stays on about:blank. The feed address alone makes it a feed window, and
    // the copy has to carry it over.
    feed->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    form->CloneActive();
    ASSERT_EQ(form->Registry().Browser.Count(), 2);
    frmBrowser* feedCopy = form->Registry().Browser.Item(2);
    EXPECT_EQ(feedCopy->sXmlFeedUrl, "http://127.0.0.1/feed.xml");
    EXPECT_EQ(navigatedTo(feedCopy), "about:blank");
    EXPECT_FALSE(adressbarShown(feedCopy));
    EXPECT_FALSE(toolbarShown(feedCopy));

    // A media window clones as a media window on its media address.
    wiring.services().media().OpenWMPWindowWithOptions(QStringLiteral("http://127.0.0.1/a.mp3"), false, true);
    // Removes the entries of the first opening, so that the next comparison sees the clone's pause
    // and open alone.
    media.clear();
    form->CloneActive();
    EXPECT_EQ(media, QStringList({"pause", "open http://127.0.0.1/a.mp3 play nobars"}));

    // A document that is not a page clones to nothing, nor does a window that has shown nothing.
    for (const char* contentType : {"application/pdf", "image/png", "text/plain", ""}) {
        SCOPED_TRACE(contentType);
        frmBrowser* document = open("http://127.0.0.1/doc");
        fakeControl(document).locationUrl = "http://127.0.0.1/doc";
        // The empty type stands for a window that has shown nothing, so its snapshot is invalid.
        // The other three are valid but not pages.
        document->Snapshot.valid = *contentType != 0;
        document->Snapshot.contentType = contentType;
        // Counted after the document's own window was opened, so only a copy could change the
        // number.
        const int before = form->Registry().Browser.Count();
        form->CloneActive();
        EXPECT_EQ(form->Registry().Browser.Count(), before);
    }

    // A folder clones to its path.
    QDir(home.path()).mkpath("shown");
    frmBrowser* folder = open(QUrl::fromLocalFile(home.path() + "/shown/").toString());
    fakeControl(folder).locationUrl = QUrl::fromLocalFile(home.path() + "/shown/").toString();
    form->CloneActive();
    // The address opened was a file URL ending in a slash. The copy must go to the plain folder
    // path without scheme or trailing slash, as cleanPath gives it.
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(form->Registry().Browser.Count())),
              QDir::cleanPath(home.path() + "/shown"));
}

TEST_F(WindowCommandsTest, CloneWithoutAWindowDoesNothing)
{
    form->CloneActive();
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
    EXPECT_TRUE(media.isEmpty());
}

TEST_F(WindowCommandsTest, TheHomePageOpensAsPageFeedOrMedia)
{
    struct Case
    {
        // What is expected follows title and url. An empty page means that the address is not
        // checked, as in the media row, and an empty media means that nothing may be played.
        QString title, url, page, feed, media;
    };
    // A title starting with <FEED /> makes a feed only if more text follows: "<FEED />" alone
    // opens as a page, "<FEED />News" as a feed. Spaces around an address are trimmed, and the
    // .mp3 ending leads to a media window.
    const Case cases[] = {
        {"Home", "http://127.0.0.1/home", "http://127.0.0.1/home", "", ""},
        {"<FEED />", "http://127.0.0.1/home", "http://127.0.0.1/home", "", ""},
        {"<FEED />News", " http://127.0.0.1/feed.xml ", "about:blank", "http://127.0.0.1/feed.xml", ""},
        {"Radio", " http://127.0.0.1/live.mp3", "", "", "open http://127.0.0.1/live.mp3 play bars"},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.title.toStdString());
        prefer->setHomeTitle(c.title);
        prefer->setHomeUrl(c.url);
        media.clear();
        const int before = form->Registry().Browser.Count();
        form->MDICommandBars_Execute(MainCommand::NewWindow);
        ASSERT_EQ(form->Registry().Browser.Count(), before + 1);
        frmBrowser* window = form->Registry().Browser.Item(form->Registry().Browser.Count());
        if (!c.page.isEmpty()) {
            EXPECT_EQ(navigatedTo(window), c.page);
        }
        EXPECT_EQ(window->sXmlFeedUrl, c.feed);
        EXPECT_EQ(media.join(','), c.media.isEmpty() ? QString() : QString("pause," + c.media));
    });
    // The last row left a media title and address in the preferences, so a plain page is put back
    // before the home button is tried.
    prefer->setHomeTitle("Home");
    prefer->setHomeUrl("http://127.0.0.1/home");
    form->MDICommandBars_Execute(MainCommand::HomeButton);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(form->Registry().Browser.Count())),
              "http://127.0.0.1/home");
}

TEST_F(WindowCommandsTest, AFeedWindowBesideAnotherWindowIsNarrowAndNormalAndAsksForItsIcon)
{
    const auto icons = [this] { return recorder.callsStartingWith("SetFeedIconUrl "); };
    prefer->setAllowResizeWin(1);
    preferExt->setTabIconVisible(1);
    frmBrowser* page = open("http://127.0.0.1/page");
    // The page gets state 2 first. State 0 on the feed window then shows that it did not take over
    // its neighbour's state.
    form->SetActiveFormState(page, 2);

    form->OpenXmlFeedBkm("http://127.0.0.1/feed.xml");

    ASSERT_EQ(form->Registry().Browser.Count(), 2);
    frmBrowser* feed = form->Registry().Browser.Item(2);
    EXPECT_EQ(icons(), QStringList({"SetFeedIconUrl http://127.0.0.1/feed.xml"}));
    EXPECT_EQ(feed->WindowState(), 0);
    // The width belongs to the parent widget around the form, and the constant is in twips, so it
    // is converted to pixels for comparison.
    EXPECT_EQ(feed->parentWidget()->width(), TwipsToPixels(WindowSizing::kFeedWidthTwips, feed));
    EXPECT_EQ(feed->sFormCaption, "");

    preferExt->setTabIconVisible(0);
    form->OpenXmlFeedBkm("http://127.0.0.1/other.xml");
    // The one request is the earlier one. With tab icons switched off, the second feed adds none.
    EXPECT_EQ(icons().size(), 1);
}

TEST_F(WindowCommandsTest, ANewBlankWindowShowsAboutBlank)
{
    form->MDICommandBars_Execute(MainCommand::NewBlankWindow);
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), "about:blank");
}

TEST_F(WindowCommandsTest, RefreshReloadsTheActiveWindowOrEveryWindow)
{
    form->MDICommandBars_Execute(MainCommand::RefreshActive); // no window: nothing to reload

    open();
    open();
    open();
    // Gives the IDs of the windows whose control recorded a Refresh and clears each record, so
    // every call reports only what happened since the last one.
    const auto reloaded = [&] {
        QStringList ids;
        for (int i = 1; i <= form->Registry().Browser.Count(); ++i) {
            frmBrowser* window = form->Registry().Browser.Item(i);
            if (fakeControl(window).calls.contains("Refresh"))
                ids << QString::number(window->ID);
            fakeControl(window).calls.clear();
        }
        return ids;
    };
    // The result is thrown away: this call empties the records left by opening the windows.
    reloaded();
    form->MDICommandBars_Execute(MainCommand::RefreshActive);
    EXPECT_EQ(reloaded(), QStringList({QString::number(form->ActiveBrowser()->ID)}));

    form->MDICommandBars_Execute(MainCommand::RefreshAll);
    EXPECT_EQ(reloaded(), QStringList({"1", "2", "3"}));
}
