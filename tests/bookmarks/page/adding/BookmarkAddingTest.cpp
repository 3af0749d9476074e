#include "bookmarks/page/adding/BookmarkAdding.h"
#include "../../../ui/FakeControl.h"
#include "../../../ui/MainWindowHarness.h"
#include "AppFixture.h"
#include "PanelAdding.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "bookmarks/dialogs/frmBMProperty.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/WindowCloser.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelState.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolBar>

// The adding commands against a main window with engine-less windows and a real archive.
class BookmarkAddingTest : public AppFixture, protected MainWindowHarness
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        LoadSettings();
        recorder.install(wiring.services());
        ShowMainWindow();
        AppInit::LockExternalInput(false);
        panel.Start(*form,
                    "<folder idinfo=\"1\"><title>F</title></folder>"
                    "<item idinfo=\"2\"><title>x</title><link>http://x/</link></item>",
                    "k2");
    }

    void TearDown() override
    {
        panel.Stop();
        form.reset();
        settle();
    }

    frmBrowser* open(const QString& url, const QString& caption)
    {
        form->VisitUrl(url, true, true);
        frmBrowser* window = form->Registry().Browser.Item(form->Registry().Browser.Count());
        fakeControl(window).locationUrl = url;
        window->sFormCaption = caption;
        return window;
    }

    PanelAdding panel{home.path()};
    ScriptedDialogs dialogs;
};

TEST_F(BookmarkAddingTest, TheFrontWindowPrefillsTheDialogByItsKind)
{
    struct Case
    {
        const char* name;
        std::function<void(frmBrowser*)> arrange;
        QString address;
        bool feed;
        bool media; // no bars to choose
    };
    const QString folder = home.path();
    const Case cases[] = {
        {"a page gives its address", [](frmBrowser*) {}, "http://a.test/page", false, false},
        {"a feed window gives the feed with the feed box ticked",
         [](frmBrowser* w) { w->sXmlFeedUrl = "http://a.test/feed.xml"; }, "http://a.test/feed.xml", true,
         false},
        {"a folder listing gives its path",
         [folder](frmBrowser* w) {
             fakeControl(w).locationUrl = QUrl::fromLocalFile(folder + "/").toString();
         },
         folder, false, false},
        {"a media window gives what its player plays",
         [this](frmBrowser* w) {
             w->sVideoUrl = "http://a.test/song.mp3";
             recorder.isPlayer = [w](const frmBrowser* window) { return window == w; };
         },
         "http://a.test/song.mp3", false, true},
    };
    for (const Case& c : cases) {
        recorder.isPlayer = [](const frmBrowser*) { return false; };
        frmBrowser* window = open("http://a.test/page", "The page");
        window->CMDToolbar->setVisible(false);
        c.arrange(window);
        bool shown = false;
        answerWhenShown<frmBMProperty>(form.get(), [&](frmBMProperty& dialog) {
            shown = true;
            EXPECT_EQ(dialog.Text1()->text(), "The page") << c.name;
            EXPECT_EQ(dialog.Text2()->text(), c.address) << c.name;
            EXPECT_EQ(dialog.Check3()->isChecked(), c.feed) << c.name;
            if (!c.feed) {
                EXPECT_EQ(dialog.Check1()->isChecked(), !c.media) << c.name;
                EXPECT_FALSE(dialog.Check2()->isChecked()) << c.name;
                EXPECT_EQ(dialog.Check1()->isEnabled(), !c.media) << c.name;
            }
            dialog.Cancel_Click();
        });
        panel.adding->Execute(ToolCommand::AppendFromFrontWindow);
        EXPECT_TRUE(shown) << c.name;
        EXPECT_FALSE(panel.adding->PropertiesHandover().bNewBkmFrom);
        window->close();
        settle();
    }
    EXPECT_EQ(panel.target.saves, 0);
}

TEST_F(BookmarkAddingTest, OkOfTheDialogAddsAfterTheSelectionAndEmptiesThePrefill)
{
    open("http://a.test/page", "The page");
    answerWhenShown<frmBMProperty>(form.get(), [](frmBMProperty& dialog) { dialog.Ok_Click(); });
    panel.adding->Execute(ToolCommand::AppendFromAllWindows);
    EXPECT_EQ(panel.target.Entries(""), QStringList({"F", "x|http://x/", "The page|http://a.test/page"}));
    EXPECT_EQ(panel.target.saves, 1);
    EXPECT_TRUE(panel.state->BkTitel.isEmpty());
    EXPECT_TRUE(panel.state->BkUrl.isEmpty());

    // A typed new bookmark starts empty, even after a prefill that was cancelled.
    panel.state->BkTitel = "left over";
    answerWhenShown<frmBMProperty>(form.get(), [](frmBMProperty& dialog) {
        EXPECT_TRUE(dialog.Text1()->text().isEmpty());
        dialog.Cancel_Click();
    });
    panel.adding->Execute(ToolCommand::AddBookmark);
}

TEST_F(BookmarkAddingTest, NothingOpensWithoutASelectedNodeOrWithoutWindows)
{
    bool shown = false;
    answerWhenShown<QDialog>(form.get(), [&](QDialog& dialog) {
        shown = true;
        dialog.reject();
    });
    for (int id : {ToolCommand::AppendFromFrontWindow, ToolCommand::AddFromAllWindows,
                   ToolCommand::AddLinksOfDocument})
        panel.adding->Execute(id);
    panel.tree.Selection().clear();
    panel.adding->Execute(ToolCommand::AppendBookmark);
    settle();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(panel.adding->Execute(ToolCommand::DeleteBookmark));
}

TEST_F(BookmarkAddingTest, AllWindowsGoThroughTheChecklistAndSaveOnce)
{
    open("http://a.test/1", "One");
    open("http://a.test/2", "Two");
    open("http://a.test/3", "Three");
    panel.tree.Select(panel.tree.Nodes("k1"));
    panel.state->BkAddInto = true;
    bool shown = false;
    answerWhenShown<frmBookmList>(form.get(), [&](frmBookmList& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), "Add Bookmarks");
        ASSERT_EQ(dialog.Checklist().model().rowCount(), 3);
        dialog.Checklist().SetChecked(1, false);
        dialog.Ok_Click();
    });
    panel.adding->Execute(ToolCommand::AddFromAllWindows);
    ASSERT_TRUE(shown);
    EXPECT_EQ(form->Closer().nStarterWindow, 2);
    EXPECT_EQ(panel.target.Entries("k1"), QStringList({"One|http://a.test/1", "Three|http://a.test/3"}));
    EXPECT_EQ(panel.target.saves, 1);
}

TEST_F(BookmarkAddingTest, APageThatCannotAnswerShowsTheErrorAndASecondCollectionWaits)
{
    frmBrowser* window = open("http://a.test/page", "The page");
    panel.adding->Execute(ToolCommand::AppendLinksOfDocument);
    panel.adding->Execute(ToolCommand::AddLinksOfDocument);
    EXPECT_TRUE(panel.adding->CollectingLinks());
    EXPECT_EQ(fakeControl(window).scripts.size(), 1);
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    EXPECT_FALSE(panel.adding->CollectingLinks());
    EXPECT_EQ(dialogs.shown().first().icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.shown().first().title, "Error message");
    EXPECT_EQ(dialogs.shown().first().text, "The page gave no answer [0] - mn_HinzuvonURLList_Click()");
}
