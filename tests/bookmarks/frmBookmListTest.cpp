/*
 * Checks the window list dialog in its two uses: choosing open windows to close, and choosing
 * entries of the last session to reopen. Pages are opened in the main window on fake browser
 * controls. For the modal cases an action is queued first, then the opener is called; the action
 * ticks rows and closes the dialog, and the returned list or the registry of open windows shows
 * the result. The layout tests instead build the dialog from a hand-over and show it without
 * blocking, so that they can measure its columns.
 */
#include "bookmarks/exchange/frmBookmList.h"
#include "../history/HistoryTestSupport.h"
#include "../ui/MainWindowHarness.h"
#include "AppFixture.h"
#include "TableRows.h"
#include "WaitFor.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "history/SessionRestore.h"
#include "platform/ui/WindowTitle.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>

// The dialog shown modally by its openers, answered from the event loop as a person would.
class frmBookmListTest : public AppFixture, protected MainWindowHarness
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Set before a page is opened, so that browser windows are built on the fake control and
        // need no web engine.
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        LoadSettings();
        ShowMainWindow();
        AppInit::LockExternalInput(false);
    }

    void TearDown() override
    {
        form.reset();
        settle();
    }

    // Runs the action on the dialog once it shows.
    void whenShown(std::function<void(frmBookmList&)> action)
    {
        answerWhenShown<frmBookmList>(form.get(), [action](frmBookmList& dialog) {
            EXPECT_FALSE(AppInit::State().bAcceptInput);
            action(dialog);
        });
    }

    frmBrowser* open(const QString& url)
    {
        form->VisitUrl(url, true, true);
        // The registry counts from 1, so the item at Count() is the window just added.
        return form->Registry().Browser.Item(form->Registry().Browser.Count());
    }

    QStringList sessionUrls()
    {
        QStringList urls;
        for (const HistoryItem& item : lastSessionOnDisk())
            urls << item.URL();
        // Sorted, so that the comparison does not depend on the order in which the entries are
        // read back.
        urls.sort();
        return urls;
    }
};

TEST_F(frmBookmListTest, TheCloseModesListAllOthersOrPopupsAndHandBackTheCheckedWindows)
{
    frmBrowser* one = open("http://1.test/");
    frmBrowser* two = open("http://2.test/");
    two->bIsPopup = true;
    frmBrowser* three = open("http://3.test/");
    const QList<frmBrowser*> windows{one, two, three};
    // A media window is listed by what its player plays.
    recorder.install(wiring.services());
    one->sVideoUrl = "http://1.test/song.mp3";
    recorder.isPlayer = [one](const frmBrowser* window) { return window == one; };

    struct Case
    {
        int mode;
        int rows;
        QList<PageWindow*> chosen;
    };
    // Mode 4 lists the three windows, mode 5 leaves out window three, which is passed as the
    // current one, and mode 6 lists the popup alone. With window two unticked, one and three
    // remain, then one, then nothing.
    for (const Case& c : {Case{4, 3, {one, three}}, Case{5, 2, {one}}, Case{6, 1, {}}}) {
        whenShown([&c](frmBookmList& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Close selected Windows");
            EXPECT_EQ(dialog.Checklist().model().rowCount(), c.rows);
            // Window one is no popup, so mode 6 does not list it.
            if (c.mode != 6) {
                EXPECT_EQ(dialog.Checklist().model().item(0, 2)->text(), "http://1.test/song.mp3");
            }
            // The row of the second window is unchecked wherever it is listed.
            for (int row = 0; row < dialog.Checklist().model().rowCount(); ++row) {
                // Found by number and not by position: mode 6 has the popup in row 0, where modes
                // 4 and 5 have window one.
                if (dialog.Checklist().Number(row) == 2)
                    dialog.Checklist().SetChecked(row, false);
            }
            if (c.chosen.isEmpty())
                dialog.close(); // the close box: nothing chosen
            else
                dialog.Ok()->click();
        });
        // The iterator range converts the pointers one by one; a QList of frmBrowser pointers does
        // not itself convert to a list of another pointer type.
        const QList<PageWindow*> chosen = frmBookmList::ChooseWindowsToClose(
            form.get(), c.mode, {windows.begin(), windows.end()}, three, 0);
        EXPECT_EQ(chosen, c.chosen) << c.mode;
        EXPECT_TRUE(AppInit::State().bAcceptInput);
    }
}

TEST_F(frmBookmListTest, EveryHeaderIsWholeAndTheAddressesTakeWhatIsLeft)
{
    frmBrowser* window = open("http://1.test/");
    QList<HistoryItem> entries(2);
    entries[0].setURL("http://a.test/");
    forEachRow({0, 4, 7}, [&](const int mode) {
        UrlListHandover handover;
        handover.nUrlListCommand = mode;
        handover.Browser = {window};
        // Windows and session entries are both filled in, so one hand-over serves the modes that
        // list windows and the one that lists entries.
        handover.SessionItems = &entries;
        frmBookmList dialog(handover, form.get());
        dialog.show();
        // Column and viewport widths are measured after the window is exposed, when the layout has
        // been applied.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, waitLimit()));
        const QHeaderView* header = dialog.ReportControl1()->header();
        int sum = 0;
        for (int section = 0; section < header->count(); ++section) {
            const QString caption = dialog.Checklist().model().headerData(section, Qt::Horizontal).toString();
            EXPECT_GT(header->sectionSize(section), header->fontMetrics().horizontalAdvance(caption))
                << mode << " " << caption.toStdString();
            sum += header->sectionSize(section);
        }
        // The columns fill the list, the addresses with room to be read.
        EXPECT_EQ(sum, dialog.ReportControl1()->viewport()->width()) << mode;
        EXPECT_GE(header->sectionSize(UrlChecklist::kAddressColumn),
                  40 * dialog.ReportControl1()->fontMetrics().averageCharWidth())
            << mode;
        // The width has a lower and an upper bound: the title must not be cut, and the dialog must
        // fit the screen.
        EXPECT_GE(dialog.width(), WindowTitle::WholeTitleWidth(dialog.windowTitle())) << mode;
        EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width()) << mode;
    });
}

// Short titles leave their room to the addresses, which then show whole rather than cut in
// the middle beside a half-empty title column.
TEST_F(frmBookmListTest, ShortTitlesLeaveTheirRoomToTheAddresses)
{
    // With 58 characters this is longer than the 40 average ones the test above asks for, so the
    // column must also get the room the short titles do not use.
    const QString address = "http://127.0.0.1:38481/a/rather/long/path/to/the/next.html";
    QList<HistoryItem> entries(2);
    entries[0].setURL(address);
    entries[0].setTitle("Next");
    entries[1].setURL("http://b.test/");
    entries[1].setTitle("B");
    UrlListHandover handover;
    handover.nUrlListCommand = 7;
    handover.SessionItems = &entries;
    frmBookmList dialog(handover, form.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, waitLimit()));
    const QTreeView* list = dialog.ReportControl1();
    const QHeaderView* header = list->header();
    EXPECT_GE(header->sectionSize(UrlChecklist::kAddressColumn),
              list->fontMetrics().horizontalAdvance(address));
}

TEST_F(frmBookmListTest, AfterAnAbnormalEndOkReopensExactlyTheCheckedEntries)
{
    sessions.AddItem("1", "http://a.test/", "A", false, false);
    sessions.AddItem("2", "http://b.test/", "B", false, false);
    sessions.AddItem("3", "http://c.test/", "C", false, true);
    // The log still says that the session is running, as after a run that did not end normally.
    AppInit::WriteSessionLog("Session running...", "");
    preferExt->setSessionReload(kTrue);
    // The entries, the log and the setting have to be in place first, since InitSession() decides
    // from what it finds. ForceReload() is asserted so that the rest really tests the forced
    // restore.
    sessions.InitSession(*preferExt);
    ASSERT_TRUE(sessions.ForceReload());

    whenShown([](frmBookmList& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Restore selected Windows");
        EXPECT_TRUE(AppInit::IsAppBusy());
        // Rows count from 0, so this unticks B and leaves A and C.
        dialog.Checklist().SetChecked(1, false);
        dialog.Ok()->click();
    });
    SessionRestore restore(sessions, form->SessionWindows());
    form->SesssionDlg(restore);
    EXPECT_TRUE(form->bReloadSession);
    EXPECT_FALSE(AppInit::IsAppBusy());
    ASSERT_EQ(form->Registry().Browser.Count(), 2);
    EXPECT_EQ(form->Registry().Browser.Item(1)->StartingAddress, "http://a.test/");
    EXPECT_EQ(form->Registry().Browser.Item(2)->StartingAddress, "http://c.test/");
    // The crashed run's files went before the reopening; the reopened windows keep theirs.
    EXPECT_EQ(sessionUrls(), (QStringList{"http://a.test/", "http://c.test/"}));
}

TEST_F(frmBookmListTest, CancelOrNoRowLeftLetsTheNormalStartGoOn)
{
    sessions.AddItem("1", "http://a.test/", "A", false, false);
    preferExt->setSessionReload(kTrue);
    sessions.InitSession(*preferExt);
    // One restore object serves both rounds, so cancelling the first must not use up the entries
    // for the second.
    SessionRestore restore(sessions, form->SessionWindows());

    whenShown([](frmBookmList& dialog) { dialog.Cancel()->click(); });
    form->SesssionDlg(restore);
    EXPECT_FALSE(form->bReloadSession);

    whenShown([](frmBookmList& dialog) {
        // The rows start ticked, so one click on the header unticks the single row and OK goes off
        // with it.
        dialog.Checklist().OnHeaderClick();
        EXPECT_FALSE(dialog.Ok()->isEnabled());
        dialog.Checklist().SetChecked(0, true);
        EXPECT_TRUE(dialog.Ok()->isEnabled());
        dialog.Checklist().SetChecked(0, false);
        dialog.Ok()->click(); // disabled: nothing happens
        // The click on the disabled button left the dialog open, so the close box has to end the
        // modal call.
        dialog.close();
    });
    form->SesssionDlg(restore);
    EXPECT_FALSE(form->bReloadSession);
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
    EXPECT_FALSE(AppInit::IsAppBusy());
}
