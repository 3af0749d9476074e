/*
 * Drives the bookmark page inside the main window and compares the tree, the archive file and the
 * messages shown after each command. A test usually writes an archive through showPage(body),
 * selects a node by its id, runs a panel command and then reads the results back. The recorder
 * notes the calls that leave the page, such as opening a media window, and dialogs supplies
 * answers to message boxes and keeps their texts. Several tests change the file from a second
 * archive object, to see that the page still acts on the node that was chosen.
 */
#include "bookmarks/page/BookmarkPage.h"
#include "../../ui/mainwindow/QuickFolderArchive.h"
#include "ArchiveGenerator.h"
#include "BookmarkPageFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/dialogs/frmBMProperty.h"
#include "bookmarks/page/BookmarkTreeView.h"
#include "platform/ui/ReportList.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <sys/stat.h>

using AppInit::UIText;
using namespace QuickFolderArchive;

namespace {

QByteArray link(const QByteArray& title, const QByteArray& url, const QByteArray& attributes)
{
    return item(title, url, attributes);
}

// Every kind of node the page tells apart: ids follow the document order, as the load
// numbers them.
const QByteArray kArchive =
    folder(1, "A", item("x", "http://x.test/") + folder(3, "B", item("y", "http://y.test/"))) + // 1-4
    folder(5, "Empty", "") +                                                                    // 5
    folder(6, "Nest", folder(7, "Inner", "")) +                                                 // 6-7
    folder(8, "Start", folder(9, "Deeper", item("s", "http://s.test/"), " start=\"set\"")) +    // 8-10
    folder(11, "Quick", item("q", "http://q.test/"), " quick=\"set\"") +                        // 11-12
    folder(13, "Both", item("b", "http://b.test/"), " quick=\"set\" start=\"set\"") +           // 13-14
    link("Bars", "http://bars.test/", " adressbar=\"0\" toolbar=\"1\"") +                       // 15
    link("Feed", "http://feeds.test/cast.mp3", " type=\"application/rss+xml\"") +               // 16
    link("Song", "http://media.test/song.mp3", "") +                                            // 17
    item("New Folder", "http://named.test/") + folder(19, "new folder", "");                    // 18-19

} // namespace

// Helpers that pick nodes by id, run the panel's commands and read the archive file back, so that
// a test can hold the tree against what was saved.
class BookmarkPageTest : public BookmarkPageFixture
{
protected:
    void SetUp() override
    {
        BookmarkPageFixture::SetUp();
        // Addresses ending in ".mp3" count as media here; a test that needs another rule assigns
        // its own before it shows the page.
        recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
        recorder.install(wiring.services());
    }

    using BookmarkPageFixture::showPage;
    void showPage(const QByteArray& body)
    {
        // The file has to be there before the page shows, because the first showing loads it.
        write(body);
        showPage();
    }

    // A node's key is "k" and its id, so node(4) looks up "k4". An id that is gone gives an
    // invalid index, which the deletion tests use as their proof.
    QModelIndex node(int id) const { return tree().Nodes(QStringLiteral("k%1").arg(id)); }
    // Loaded ids start at 1, which leaves 0 free to mean the root.
    void select(int id) { tree().Select(id ? node(id) : tree().Root()); }
    void run(int command) { panel()->CommandTBars_Execute(command); }
    static QByteArray archiveFile() { return readAll(AppInit::State().sBookmarkFile); }
    // Every title of the archive file, in the file's order.
    static QStringList fileTitles()
    {
        QStringList titles;
        const QString file = QString::fromUtf8(archiveFile());
        // The pattern takes the raw text between the tags, so escaped characters would stay
        // escaped; the titles used here are plain.
        for (const QRegularExpressionMatch& title :
             QRegularExpression("<title>([^<]*)</title>").globalMatch(file))
            titles << title.captured(1);
        return titles;
    }
    // Another copy of the archive (a folder dialog's) loads the file, changes it and saves.
    static void anotherCopySaves(const std::function<void(CBookmarkArchiv&)>& change = {})
    {
        // A separate object works on the same path, so the file changes without the page's own
        // archive taking part. A failed ASSERT here ends this helper but not the test that called
        // it.
        CBookmarkArchiv copy;
        copy.SetBookmFileName(AppInit::State().sBookmarkFile);
        ASSERT_TRUE(copy.Load());
        // Without a change the file is still loaded and saved again, which is enough to count as
        // another copy's save.
        if (change)
            change(copy);
        ASSERT_TRUE(copy.Save());
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedDialogs::Shown& shown : dialogs.shown())
            texts << shown.text;
        return texts;
    }
};

TEST_F(BookmarkPageTest, TheFirstShowingLoadsTheArchiveAndRenumbersItsFile)
{
    // The folder ids 7 and 3 written here do not last: the load numbers the nodes in document
    // order, A 1, x 2, B 3, y 4, z 5. That is why node(4) is "y" below and the file then holds A
    // with id 1.
    showPage(folder(7, "A", item("x", "http://x.test/") + folder(3, "B", item("y", "http://y.test/"))) +
             item("z", "http://z.test/"));
    EXPECT_EQ(topTitles(), (QStringList{"A", "z"}));
    EXPECT_TRUE(page()->TreeView1->isExpanded(tree().Root()));
    EXPECT_EQ(tree().Text(node(4)), "y");
    EXPECT_TRUE(archiveFile().contains("<folder idinfo=\"1\"><title>A</title>"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(BookmarkPageTest, WithoutAFileTheFirstRunAsksOnceAndLeavesAnArchiveWithTheRootAlone)
{
    // With no file to load, the page takes the path of a first run.
    QFile::remove(AppInit::State().sBookmarkFile);
    showPage();
    // Declined Favorites, a sample page that gave nothing: one failure box saying why, a
    // root-only file.
    EXPECT_EQ(messages(), (QStringList{UIText(1617), UIText(1076) + "\n\nrecorded"}));
    EXPECT_EQ(recorder.callsStartingWith("Import").size(), 1);
    // A fresh archive object reads the file by its path, which shows that what was left behind is
    // a loadable archive and not just an empty file.
    EXPECT_TRUE(CBookmarkArchiv().Load(AppInit::State().sBookmarkFile));

    // Leaving the bookmark tool and coming back must not start the first-run questions again, so
    // the count stays at the two boxes already shown.
    form->Docking().ShowHistoryTool();
    form->Docking().ShowBookmarkTool();
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST_F(BookmarkPageTest, BookmarksOpenAsFeedMediaOrPageAndFoldersOpenNothing)
{
    showPage(kArchive);
    QTreeView* view = page()->TreeView1;

    // The three bookmarks are opened in three ways, by the Return key, by the command and by a
    // direct call, so each way is covered along with each kind of address.
    select(15);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    frmBrowser* window = form->Registry().Browser.Item(1);
    // The bookmark's own attributes decide the new window's bars: toolbar="1" shows the toolbar
    // and adressbar="0" hides the address bar.
    EXPECT_TRUE(shown(window, window->CMDToolbar));
    EXPECT_FALSE(shown(window, window->CMDAdressbar));

    select(16);
    run(ToolCommand::OpenBookmark);
    ASSERT_EQ(form->Registry().Browser.Count(), 2);
    // This address ends in ".mp3" and so passes for media too, but the feed type is decisive: it
    // opens in a browser window as a feed.
    EXPECT_EQ(form->Registry().Browser.Item(2)->sXmlFeedUrl, "http://feeds.test/cast.mp3");

    select(17);
    page()->OpenBookmark();
    // The media bookmark goes to the media window and not to a browser window. The filtered list
    // also fixes the order, with the pause recorded before the opening.
    EXPECT_EQ(
        recorder.calls.filter(QRegularExpression("WMP|Pause")),
        (QStringList{"PauseMediaPlaying 0", "OpenWMPWindowWithOptions http://media.test/song.mp3 0 1"}));

    // A folder with entries, an empty folder and the root: neither Return nor a double click may
    // open a window on them.
    for (int id : {1, 5, 0}) {
        select(id);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->currentIndex()).center());
    }
    EXPECT_EQ(form->Registry().Browser.Count(), 2);

    // Open All reaches the service for the folder and does nothing for the bookmark, so one call
    // is recorded after two commands.
    select(1);
    run(ToolCommand::OpenAll);
    select(15);
    run(ToolCommand::OpenAll);
    EXPECT_EQ(recorder.callsStartingWith("OpenAllBookmarks"), (QStringList{"OpenAllBookmarks 1"}));
}

TEST_F(BookmarkPageTest, NewFoldersTakeTheFirstFreeNameAmongFoldersOnly)
{
    // The archive already holds a bookmark titled "New Folder" and a folder titled "new folder".
    // Neither takes the name, the first because it is no folder, the second because its letter
    // case differs.
    showPage(kArchive);
    select(1);
    for (int i = 0; i < 3; ++i)
        run(ToolCommand::AppendFolder);
    // Each lands after the selection and becomes the selection.
    EXPECT_EQ(topTitles().mid(1, 3), (QStringList{"New Folder", "New Folder (1)", "New Folder (2)"}));
    EXPECT_EQ(tree().Text(tree().SelectedItem()), "New Folder (2)");
    EXPECT_TRUE(archiveFile().contains("<title>New Folder (2)</title>"));

    // The count goes on to 3 although the three earlier folders lie at the top level and this one
    // goes inside node 5: names are compared beyond the new folder's siblings. AddFolder places
    // the folder within the selection, where AppendFolder places it after.
    select(5);
    run(ToolCommand::AddFolder);
    EXPECT_EQ(tree().Text(tree().SelectedItem()), "New Folder (3)");
    EXPECT_EQ(tree().SelectedItem().parent(), node(5));
}

TEST_F(BookmarkPageTest, DeletingAsksWarnsOrRemovesByWhatTheNodeHolds)
{
    struct Case
    {
        int id;
        int command;
        QString message; // "" none
        bool removed;
    };
    const QString conflict = "\r\nPlease solve this conflict.";
    // The rows share one archive and run in order. A removal leaves the other nodes' ids as they
    // were, so later rows can still use the ids from the load. Folder 6 holds just an empty
    // folder, yet that is enough for the question; 13 has both marks and gets the start folder's
    // text; 17 is a bookmark, so the folder command passes it by.
    const Case cases[] = {
        {5, ToolCommand::DeleteFolder, "", true},
        {6, ToolCommand::DeleteFolder, UIText(1037), true},
        {9, ToolCommand::DeleteFolder, UIText(1039), false},
        {11, ToolCommand::DeleteFolder, UIText(1084), false},
        {13, ToolCommand::DeleteFolder, UIText(1039), false},
        {15, ToolCommand::DeleteBookmark, UIText(1097), true},
        {17, ToolCommand::DeleteFolder, "", false},
    };
    showPage(kArchive);
    EXPECT_TRUE(UIText(1039).endsWith(conflict));
    EXPECT_TRUE(UIText(1084).endsWith(conflict));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const qsizetype before = dialogs.shown().size();
        select(c.id);
        run(c.command);
        // Looks at the messages this row added. Joining them means that a second, unexpected box
        // would fail the comparison too.
        EXPECT_EQ(messages().mid(before).join('|'), c.message);
        EXPECT_EQ(!node(c.id).isValid(), c.removed);
        // The file is read again after each command, so a removal has to be saved at once, and a
        // refused one has to leave the id in place.
        EXPECT_EQ(!archiveFile().contains(QStringLiteral("idinfo=\"%1\"").arg(c.id).toUtf8()), c.removed);
    }
    // The start folder renamed is still the start folder.
    select(9);
    // Hands the new title to the page directly, as if the label editor had just been confirmed.
    page()->AfterLabelEdit(node(9), "Renamed");
    run(ToolCommand::DeleteFolder);
    // Guards last(), which needs a list that is not empty.
    ASSERT_TRUE(holdsEntries(messages(), 1, "message"));
    EXPECT_EQ(messages().last(), UIText(1039));
    EXPECT_TRUE(node(9).isValid());

    // Cancel keeps the bookmark; Shift+Delete deletes like Delete; the root takes nothing.
    dialogs.answerMessages(QMessageBox::Cancel);
    select(17);
    run(ToolCommand::DeleteBookmark);
    EXPECT_TRUE(node(17).isValid());
    // The answer set above stays in force until it is replaced, so OK has to be set again before
    // the next deletion.
    dialogs.answerMessages(QMessageBox::Ok);
    QTest::keyClick(page()->TreeView1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(node(17).isValid());
    const qsizetype before = dialogs.shown().size();
    // Delete on the root brings no question and removes nothing, so "A" is still in the file.
    select(0);
    QTest::keyClick(page()->TreeView1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.shown().size(), before);
    EXPECT_TRUE(archiveFile().contains("<title>A</title>"));
}

TEST_F(BookmarkPageTest, RenamingWritesTheTitleAsTypedAndRefusesOnlyAConfirmedEmptyText)
{
    showPage(kArchive);
    BookmarkTreeView* view = page()->TreeView1;
    // The open label editor; none while no label is edited.
    const auto editor = [view]() -> QLineEdit* {
        // Qt may keep a closed editor as a hidden child until its deferred deletion runs, so being
        // found is not enough; it must be visible.
        for (QLineEdit* line : view->findChildren<QLineEdit*>()) {
            if (line->isVisible())
                return line;
        }
        return nullptr;
    };
    const auto startRename = [&](int id) {
        select(id);
        run(ToolCommand::RenameFolder);
        // The command does not open the editor at once but on a timer's tick, hence the wait.
        return waitFor([&] { return editor() != nullptr; });
    };
    const auto type = [&](const QString& text, Qt::Key key) {
        editor()->setText(text);
        QTest::keyClick(editor(), key);
    };

    ASSERT_TRUE(startRename(1));
    const QByteArray before = archiveFile();
    // An empty title is refused: an editor is open again afterwards and the file has not changed.
    type("", Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return editor() != nullptr; }));
    EXPECT_EQ(archiveFile(), before);
    // Two spaces are not an empty text. They are stored untrimmed, and the editor closes.
    type("  ", Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !editor(); }));
    EXPECT_TRUE(archiveFile().contains("<folder idinfo=\"1\"><title>  </title>"));

    ASSERT_TRUE(startRename(15));
    // Escape drops the typed text, so neither the tree nor the file may show it.
    type("Changed", Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !editor(); }));
    EXPECT_EQ(tree().Text(node(15)), "Bars");
    EXPECT_FALSE(archiveFile().contains("Changed"));

    // F2 renames the selected folder or bookmark as the Rename command does.
    forEachRow({5, 17}, [&](int id) {
        SCOPED_TRACE(id);
        select(id);
        QTest::keyClick(view, Qt::Key_F2);
        ASSERT_TRUE(waitFor([&] { return editor() != nullptr; }));
        type(QStringLiteral("Key %1").arg(id), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !editor(); }));
        EXPECT_EQ(tree().Text(node(id)), QStringLiteral("Key %1").arg(id));
        EXPECT_TRUE(archiveFile().contains(QStringLiteral("<title>Key %1</title>").arg(id).toUtf8()));
    });

    // The root's label is not edited: the timer's tick passes and no editor opens.
    select(0);
    run(ToolCommand::RenameFolder);
    // The pending flag clears when the tick has been handled. Checking for an editor before that
    // would pass merely because the tick was still to come.
    ASSERT_TRUE(waitFor([&] { return !form->Docking().State().bLabelEditPending; }));
    QTest::keyClick(view, Qt::Key_F2);
    settle();
    EXPECT_FALSE(editor());
    // The root stays open even when the view is told to collapse it.
    view->collapse(tree().Root());
    EXPECT_TRUE(view->isExpanded(tree().Root()));
}

TEST_F(BookmarkPageTest, EditingABookmarkUpdatesItsPictureAndTheQuickMenuOfItsFolder)
{
    // Names folder 11 as the quick folder before the page shows; its one bookmark is "q", id 12,
    // which the menu checks below look for.
    preferExt->setQuickUrlFolder("11");
    showPage(kArchive);
    const auto edit = [&](int id, const std::function<void(frmBMProperty&)>& change) {
        select(id);
        // The answer has to be arranged before the command runs, since the command is what brings
        // the dialog up.
        answerWhenShown<frmBMProperty>(form.get(), [change](frmBMProperty& dialog) {
            change(dialog);
            dialog.Ok_Click();
        });
        run(ToolCommand::BookmarkProperties);
    };

    // The new address ends in ".mp3", so the picture changes to the media one without a reload.
    edit(15, [](frmBMProperty& dialog) { dialog.Text2()->setText("http://bars.test/tune.mp3"); });
    EXPECT_EQ(tree().Image(node(15)), "wmp");
    EXPECT_TRUE(archiveFile().contains("http://bars.test/tune.mp3"));
    // The address still ends in ".mp3", but once Check3 is ticked the feed picture takes
    // precedence over the media picture.
    edit(15, [](frmBMProperty& dialog) { dialog.Check3()->click(); });
    EXPECT_EQ(tree().Image(node(15)), "xml");

    QMenu* quick =
        CommandBars::FindControlIn(form->MainBars->MenuBar, MainCommand::BookmarkTool, false)->menu();
    const auto quickEntry = [quick] {
        // The menu is opened anew for each reading, so the text is what a user opening it now
        // would see. The bookmark is the second entry, at position 1.
        quick->popup(QPoint(20, 20));
        waitFor([quick] { return quick->isVisible(); });
        quick->close();
        return CommandBars::Controls(quick).value(1)->text();
    };
    EXPECT_EQ(quickEntry(), "q");
    // The edit goes through the tree, and the menu bar's quick menu has to follow it.
    edit(12, [](frmBMProperty& dialog) { dialog.Text1()->setText("Quick one"); });
    EXPECT_EQ(quickEntry(), "Quick one");
}

// The menu is that of the node right-clicked, which the click selects whatever was selected
// before; over empty space none opens.
TEST_F(BookmarkPageTest, TheContextMenuIsChosenByTheNodeRightClicked)
{
    showPage(kArchive);
    QTreeView* view = page()->TreeView1;
    CommandBars& bars = panel()->CommandTBars();
    // The menu a right click opens, in words: "" when none opens.
    const auto rightClickOpens = [&](int id) -> QString {
        // Starts from a bookmark that is not the target, so a right click that failed to select
        // would be noticed.
        select(17);
        // A positive id means that node, 0 the root, and a negative number empty space, for which
        // the index stays invalid.
        const QModelIndex target = id > 0 ? node(id) : id == 0 ? tree().Root() : QModelIndex();
        // Near the lower left corner of the viewport, which has to lie below the last row. The
        // indexAt() check that follows fails if a row reaches down there.
        QPoint at(5, view->viewport()->height() - 3);
        if (target.isValid()) {
            view->scrollTo(target);
            at = view->visualRect(target).center();
        }
        EXPECT_EQ(tree().Key(view->indexAt(at)), tree().Key(target));
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
        settle();
        // Over empty space the selection has to remain on 17.
        EXPECT_EQ(tree().Key(tree().SelectedItem()), tree().Key(target.isValid() ? target : node(17)));
        const std::pair<int, const char*> menus[] = {{ToolCommand::ArchivePopup, "the archive's menu"},
                                                     {ToolCommand::EditPopup, "a folder's menu"},
                                                     {ToolCommand::BookmarkPopup, "a bookmark's menu"}};
        QStringList open;
        // Looks at each menu instead of stopping at the first, so two open at once would give "...
        // and ..." and fail the comparison. Each is closed again, ready for the next click.
        for (const auto& [popup, name] : menus) {
            if (bars.popup(popup)->isVisible()) {
                open << name;
                bars.popup(popup)->close();
            }
        }
        return open.join(" and ");
    };
    EXPECT_EQ(rightClickOpens(0), "the archive's menu");
    EXPECT_EQ(rightClickOpens(1), "a folder's menu");
    // On a folder both submenus can be used, the folder's own and the one for bookmarks.
    EXPECT_TRUE(
        CommandBars::FindControlIn(bars.popup(ToolCommand::EditPopup), ToolCommand::FolderPopup, false)
            ->isEnabled());
    EXPECT_TRUE(
        CommandBars::FindControlIn(bars.popup(ToolCommand::EditPopup), ToolCommand::BookmarkPopup, false)
            ->isEnabled());
    EXPECT_EQ(rightClickOpens(15), "a bookmark's menu");
    EXPECT_EQ(rightClickOpens(-1), "");

    // Properties from the menu of a bookmark right-clicked while another was chosen shows the
    // one right-clicked.
    EXPECT_EQ(rightClickOpens(16), "a bookmark's menu");
    QString shown;
    answerWhenShown<frmBMProperty>(form.get(), [&shown](frmBMProperty& dialog) {
        shown = dialog.Text1()->text();
        dialog.reject();
    });
    // The menu was closed again by rightClickOpens(), so its action is triggered directly; the
    // selection made by the click still holds.
    CommandBars::FindControlIn(bars.popup(ToolCommand::BookmarkPopup), ToolCommand::BookmarkProperties)
        ->trigger();
    EXPECT_EQ(shown, "Feed");
}

TEST_F(BookmarkPageTest, ThePlaylistExportIsOfferedForADirectVideoPictureOrAudioBookmark)
{
    // The media rule for this test accepts mp3, wmv and jpg in either letter case, so wpl and gif
    // addresses fall outside it.
    recorder.isMedia = [](const QString& url) {
        return QRegularExpression("\\.(mp3|wmv|jpg)$", QRegularExpression::CaseInsensitiveOption)
            .match(url)
            .hasMatch();
    };
    // A folder with one bookmark uses two ids, so the first five folders are 1, 3, 5, 7 and 9.
    // Deep is 11 with Inner 12 and its bookmark 13; Broken is 14 with entries 15 and 16; Empty is
    // 17.
    showPage(folder(1, "Mp3", item("a", "http://m.test/a.mp3")) +
             folder(3, "Wmv", item("a", "http://m.test/a.wmv")) +
             folder(5, "Jpg", item("a", "http://m.test/a.JPG")) +
             folder(7, "Wpl", item("a", "http://m.test/a.wpl")) +
             folder(9, "Gif", item("a", "http://m.test/a.gif")) +
             folder(11, "Deep", folder(12, "Inner", item("a", "http://m.test/a.mp3"))) +
             folder(14, "Broken",
                    "<item idinfo=\"15\"><title>no link</title></item>" + item("a", "http://m.test/a.mp3")) +
             folder(17, "Empty", ""));
    CommandBars& bars = panel()->CommandTBars();
    QAction* playlist =
        CommandBars::FindControlIn(bars.popup(ToolCommand::ExportFolderMenu), ToolCommand::ExportFolderWpl);
    QAction* exportMenu = CommandBars::FindControlIn(bars.popup(ToolCommand::FolderPopup),
                                                     ToolCommand::ExportFolderMenu, false);
    const auto offered = [&](int id) {
        select(id);
        // The entry's visibility is worked out for the selected node, so this has to run after
        // each selection and before the reading.
        page()->UpdateFolderPopup();
        return playlist->isVisible();
    };
    EXPECT_TRUE(offered(1));
    EXPECT_TRUE(offered(3));
    // The address ends in ".JPG", so the ending is matched without regard to letter case.
    EXPECT_TRUE(offered(5));
    EXPECT_FALSE(offered(7));
    EXPECT_FALSE(offered(9));
    // The mp3 lies in the subfolder Inner; bookmarks further down do not count for Deep.
    EXPECT_FALSE(offered(11));
    // The first entry has no address at all. It is passed over, and the mp3 after it still brings
    // the offer.
    EXPECT_TRUE(offered(14));
    select(17);
    page()->UpdateFolderPopup();
    // For a folder with nothing in it the export menu stays in sight but is disabled.
    EXPECT_TRUE(exportMenu->isVisible());
    EXPECT_FALSE(exportMenu->isEnabled());
}

TEST_F(BookmarkPageTest, SortingOrdersOneLevelOfTheViewAndLeavesTheArchiveAlone)
{
    showPage(folder(1, "Zoo", item("zebra", "http://z.test/") + item("Ant", "http://a.test/")) +
             folder(4, "apple", "") + folder(5, "Moon", ""));
    // Kept to show later that sorting has written nothing.
    const QByteArray file = archiveFile();
    const auto childrenOf = [&](const QModelIndex& node) {
        QStringList titles;
        for (int row = 0; row < tree().Model().rowCount(node); ++row)
            titles << tree().Text(tree().Model().index(row, 0, node));
        return titles;
    };

    select(1);
    run(ToolCommand::SortBookmarkParent); // Bookmark ▸ Sort on a folder: its contents
    EXPECT_EQ(childrenOf(node(1)), (QStringList{"Ant", "zebra"}));
    EXPECT_EQ(topTitles(), (QStringList{"Zoo", "apple", "Moon"}));
    run(ToolCommand::SortFolder); // Folder ▸ Sort on a folder: it among its siblings
    // Letter case is ignored: by character code "apple" would come last, after "Moon" and "Zoo".
    EXPECT_EQ(topTitles(), (QStringList{"apple", "Moon", "Zoo"}));
    EXPECT_EQ(archiveFile(), file);

    // Reading the file again brings its own order back, so the sorting existed in the view alone.
    run(ToolCommand::ReloadArchive);
    EXPECT_EQ(topTitles(), (QStringList{"Zoo", "apple", "Moon"}));
    select(0);
    run(ToolCommand::SortBookmarkParent); // nothing on the root
    EXPECT_EQ(topTitles(), (QStringList{"Zoo", "apple", "Moon"}));
    // The root is still selected. The command above did nothing there, but this key sorts the top
    // level.
    panel()->KeyAction(ToolKey::Open);
    EXPECT_EQ(topTitles(), (QStringList{"apple", "Moon", "Zoo"}));
    EXPECT_EQ(archiveFile(), file);
}

TEST_F(BookmarkPageTest, VisitingAFolderOpensOneWindowForItsDirectBookmarks)
{
    // The ids are Three 1, a 2, Sub 3, deep 4, b 5, c 6, Folders only 7, its Sub 8 and deep 9.
    showPage(folder(1, "Three",
                    item("a", "http://a.test/") + folder(3, "Sub", item("deep", "http://deep.test/")) +
                        item("b", "http://b.test/") +
                        link("c", "http://c.test/rss", " type=\"application/rss+xml\"")) +
             folder(7, "Folders only", folder(8, "Sub", item("deep", "http://deep.test/"))));
    // Folder 7 has no bookmark directly in it and node 2 is itself a bookmark, so neither opens a
    // window nor starts a round trip.
    select(7);
    run(ToolCommand::VisitAllInOneWindow);
    select(2);
    run(ToolCommand::VisitAllInOneWindow);
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
    EXPECT_TRUE(recorder.callsStartingWith("StartBookmarkRoundtrip").isEmpty());

    select(1);
    run(ToolCommand::VisitAllInOneWindow);
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    // The window starts on a blank page; the addresses go to the round trip instead.
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), "about:blank");
    // "deep" is missing because it lies in Sub. The others keep their order in the folder, and the
    // feed is passed on as a feed.
    EXPECT_EQ(recorder.callsStartingWith("StartBookmarkRoundtrip"),
              (QStringList{"StartBookmarkRoundtrip http://a.test/ http://b.test/ http://c.test/rss(feed)"}));
}

TEST_F(BookmarkPageTest, AFeedBookmarkBecomesTheHomePageWithoutTheFeedMarker)
{
    showPage(kArchive);
    select(16);
    run(ToolCommand::SetAsHomePage);
    // A fresh object reads the stored settings, so the check covers what was saved and not what
    // the running program holds in memory.
    Prefer stored;
    stored.LoadPref();
    EXPECT_EQ(stored.HomeTitle().trimmed(), "Feed");
    EXPECT_EQ(stored.HomeUrl().trimmed(), "http://feeds.test/cast.mp3");
    // A folder cannot become the home page, so the values stored for bookmark 16 stay.
    select(1);
    run(ToolCommand::SetAsHomePage);
    stored.LoadPref();
    EXPECT_EQ(stored.HomeTitle().trimmed(), "Feed");
}

TEST_F(BookmarkPageTest, TheQuickFolderEntryMarksAFolderAndClearsItAgain)
{
    showPage(folder(1, "One", item("a", "http://a.test/")) +
             folder(3, "Two", item("b", "http://b.test/"), " quick=\"set\""));
    // The setting and the file's quick mark both name folder 3, so the test starts from a
    // consistent state.
    preferExt->setQuickUrlFolder("3");
    QAction* entry = CommandBars::FindControlIn(panel()->CommandTBars().popup(ToolCommand::FolderPopup),
                                                ToolCommand::ToggleQuickFolder, false);
    const auto choose = [&](int id) {
        select(id);
        // Brings the popup in line with the selected folder before its entry is used.
        page()->UpdateFolderPopup();
        run(ToolCommand::ToggleQuickFolder);
    };
    // Reads through new objects, so the value comes from storage and not from preferExt.
    const auto storedSetting = [] {
        Prefer prefer;
        prefer.LoadPref();
        PreferExt ext(prefer);
        ext.LoadPrefExt();
        return ext.QuickUrlFolder();
    };

    // Folder 1 takes the mark over from folder 3. The menu entry, the setting and the file have to
    // change together, with a single folder marked afterwards.
    choose(1);
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(storedSetting(), "1");
    EXPECT_TRUE(archiveFile().contains("<folder idinfo=\"1\" quick=\"set\">"));
    EXPECT_FALSE(archiveFile().contains("<folder idinfo=\"3\" quick=\"set\">"));

    // Choosing the folder that already has the mark takes it away: the setting becomes empty and
    // no folder in the file is marked.
    choose(1);
    EXPECT_FALSE(entry->isChecked());
    EXPECT_EQ(storedSetting(), "");
    EXPECT_FALSE(archiveFile().contains("quick=\"set\""));
}

// The search leads to a bookmark as deep as the page shows, opening every folder above it.
TEST_F(BookmarkPageTest, ABookmarkAtTheDeepestLevelShownIsFoundAndOpenedFromTheSearch)
{
    pugi::xml_document deep;
    // The generator's number comes out one level deeper, as 200000 gives 200001 levels in the next
    // test. One less than the limit therefore lands exactly on the deepest level shown.
    GenerateDeepArchive(deep, CBookmarkArchiv::kDeepestLevel - 1);
    ASSERT_TRUE(ArchiveFile::Write(AppInit::State().sBookmarkFile, deep).isEmpty());
    showPage();
    ASSERT_TRUE(dialogs.shown().isEmpty());
    run(ToolCommand::BookmarkSearch);
    SearchSplitPane& pane = *panel()->BookmarkSearchPane;
    // The title is "Bottom", so the search has to find it without regard to letter case.
    pane.SearchText()->setText("bottom");
    QTest::keyClick(pane.SearchText(), Qt::Key_Return);
    ReportList& hits = *pane.Hits();
    ASSERT_EQ(hits.RecordCount(), 1);

    // Set by the dialog's answer, so the test fails if the double click opens no dialog.
    bool propertiesShown = false;
    answerWhenShown<frmBMProperty>(form.get(), [&](frmBMProperty& dialog) {
        propertiesShown = true;
        dialog.reject();
    });
    QTest::mouseDClick(hits.viewport(), Qt::LeftButton, {}, hits.visualRect(hits.IndexOfRecord(0)).center());
    EXPECT_TRUE(propertiesShown);
    const QModelIndex bottom = tree().SelectedItem();
    EXPECT_EQ(tree().Text(bottom), "Bottom");
    // Climbs from the bookmark through its folders to the root. ASSERT stops at the first closed
    // one instead of reporting the rest as well.
    for (QModelIndex above = bottom.parent(); above.isValid(); above = above.parent())
        ASSERT_TRUE(page()->TreeView1->isExpanded(above)) << tree().Text(above).toStdString();
}

// An archive nested deeper than the page's tree can show is refused like an unreadable one.
TEST_F(BookmarkPageTest, AnArchiveTooDeepToShowIsNamedWithItsDepthAndLeftAsItIs)
{
    pugi::xml_document deep;
    GenerateDeepArchive(deep, 200000);
    const QString file = AppInit::State().sBookmarkFile;
    ASSERT_TRUE(ArchiveFile::Write(file, deep).isEmpty());
    // Taken before the page touches the file, to compare with at the end.
    const QByteArray before = archiveFile();
    showPage();
    // Told once the panel has shown.
    ASSERT_TRUE(waitFor([&] { return !messages().isEmpty(); }));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(
        messages()[0].startsWith(QString('"' + QDir::toNativeSeparators(file) +
                                         "\" is not a readable bookmark archive.\nIts folders lie 200001 "
                                         "levels deep")))
        << messages()[0].toStdString();
    // None of the archive is shown, not even its upper levels. The append is then refused, because
    // saving a tree without the contents would overwrite the file.
    EXPECT_TRUE(topTitles().isEmpty());
    select(0);
    run(ToolCommand::AppendFolder);
    EXPECT_EQ(archiveFile(), before);
}

// A damaged archive is left in place, so the start after a run that ended before its notice
// was read finds it again: the kept notice is told first, and the page that loads the archive
// then tells nothing more; an edit the damage refuses still says why.
TEST_F(BookmarkPageTest, ADamagedArchiveTheLastRunLeftUntoldIsToldOnceByTheNextStart)
{
    const QString file = AppInit::State().sBookmarkFile;
    writeFile(file, "<?xml version='1.0'?>\n<vtx version=\"1.0\">\n<folder><title>A</title>\n</vtx>\n");
    const QString notice =
        '"' + QDir::toNativeSeparators(file) +
        "\" is not a readable bookmark archive.\nStart-end tags mismatch (line 4, column 3)\n"
        "The file is left as it is. Until it can be read, the bookmarks can be neither "
        "changed nor saved.";
    // Makes the form alone, without the page, since the kept notice has to be told before the page
    // loads the archive.
    makeForm();
    // What the start tells first: the notice the ended run kept, read from where it kept it.
    AppInit::UntoldNotices::Keep(QMessageBox::Warning, UIText(1113), notice);
    AppInit::TellKeptNotice(form.get(), AppInit::UntoldNotices::Read().value(0));
    ASSERT_TRUE(waitFor([&] { return !messages().isEmpty(); }));
    settle();

    form->Docking().ShowBookmarkTool();
    ASSERT_NE(page(), nullptr);
    // An edit on the damaged archive, which has to be refused with the reason.
    select(0);
    run(ToolCommand::AppendFolder);
    // Told after anything the page's load would tell, so that has had its turn once this shows.
    AppInit::TellNotice(form.get(), QMessageBox::Information, UIText(1113), "later");
    ASSERT_TRUE(waitFor([&] { return messages().contains("later"); }));
    settle();
    // The same text is expected twice. If the load told it too, a third would stand before
    // "later".
    EXPECT_EQ(messages(), (QStringList{notice, notice, "later"})) << "the kept notice, the refused edit";
    EXPECT_TRUE(topTitles().isEmpty());
}

// A save that fails is told once and logged; the edits stay in the tree.
TEST_F(BookmarkPageTest, AnUnwritableArchiveSaysOnceWhyItsEditsAreNotSavedAndLogsIt)
{
    showPage(kArchive);
    const QString file = AppInit::State().sBookmarkFile;
    const QByteArray before = archiveFile();
    // Takes away write permission but leaves the file readable, so saving is what fails.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    select(1);
    run(ToolCommand::AppendFolder);
    // This edit cannot be saved either, but it adds no second box: the count below is still 1.
    run(ToolCommand::AppendFolder);
    EXPECT_EQ(topTitles().mid(1, 2), (QStringList{"New Folder", "New Folder (1)"}));
    EXPECT_EQ(archiveFile(), before);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QString("The bookmarks could not be saved to \"" + QDir::toNativeSeparators(file) + "\": ")))
        << dialogs.shown()[0].text.toStdString();
    // The log entry names the operation that failed.
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[CBookmarkArchiv.Save()]"));
}

TEST_F(BookmarkPageTest, ThePropertiesDialogTellsAMediaAddressByItsEndingWhileMediaWindowsAreAStandIn)
{
    // The service now calls nothing media, so the dialog has to go by the ".mp3" ending of
    // bookmark 17 alone.
    recorder.isMedia = [](const QString&) { return false; };
    showPage(kArchive);
    select(17);
    // Starts as true, so the test also fails if the dialog does not show.
    bool barsOffered = true;
    answerWhenShown<frmBMProperty>(form.get(), [&](frmBMProperty& dialog) {
        barsOffered = dialog.Check1()->isEnabled() || dialog.Check2()->isEnabled();
        dialog.Cancel_Click();
    });
    run(ToolCommand::BookmarkProperties);
    EXPECT_FALSE(barsOffered);
}

TEST_F(BookmarkPageTest, AfterAnotherCopySavedACommandHitsTheNodeItWasChosenForOrSaysItIsGone)
{
    const auto editTitle = [this] {
        answerWhenShown<frmBMProperty>(form.get(), [](frmBMProperty& dialog) {
            dialog.Text1()->setText("C2");
            dialog.Ok_Click();
        });
        run(ToolCommand::BookmarkProperties);
    };
    struct Command
    {
        const char* name;
        std::function<void()> run;
        QStringList titles; // afterwards, when the node is still there
    };
    const Command commands[] = {
        {"properties", editTitle, {"F", "C2", "d"}},
        {"rename", [this] { page()->AfterLabelEdit(node(3), "C2"); }, {"F", "C2", "d"}},
        {"delete", [this] { run(ToolCommand::DeleteBookmark); }, {"F", "d"}},
    };
    for (const bool goneElsewhere : {false, true}) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(command.name) + (goneElsewhere ? ", gone elsewhere" : ""));
            write(folder(1, "F", "") + item("b", "http://b.test/") + item("c", "http://c.test/") +
                  item("d", "http://d.test/"));
            // The form is made in the first pass and kept; later passes read the rewritten file by
            // the reload command.
            if (form)
                run(ToolCommand::ReloadArchive);
            else
                showPage();
            select(2);
            run(ToolCommand::DeleteBookmark); // the file keeps F 1, c 3, d 4
            // The quick folder dialog's OK marks F; the next edit reads the file and renumbers.
            anotherCopySaves([goneElsewhere](CBookmarkArchiv& copy) {
                // The copy finds the ids as the file has them, gap included: F is 1 and c is 3.
                copy.SetAsQuickFolder(copy.GetXmlFolderNode("1"));
                if (goneElsewhere) {
                    const pugi::xml_node c = copy.GetXmlItemNode("3");
                    c.parent().remove_child(c);
                }
            });
            // In the page's tree c is still 3. Once the changed file is read and renumbered it
            // holds F 1, c 2, d 3, so a command that went by the old id would hit d.
            select(3);
            const qsizetype before = dialogs.shown().size();
            command.run();
            // With c removed by the other copy, each command leaves F and d alone and says that
            // the node is gone; otherwise it acts on c without that message.
            const QStringList expected = goneElsewhere ? QStringList{"F", "d"} : command.titles;
            EXPECT_EQ(topTitles(), expected);
            EXPECT_EQ(fileTitles(), expected);
            // The quick mark came from the other copy, so it shows that the page's save kept that
            // copy's change.
            EXPECT_TRUE(archiveFile().contains("quick=\"set\""));
            EXPECT_EQ(messages().mid(before).filter("no longer in the bookmark archive").size(),
                      goneElsewhere ? 1 : 0);
        }
    }
}

TEST_F(BookmarkPageTest, ADeletionRemovesTheNodeChosenBeforeItsQuestion)
{
    struct Case
    {
        const char* name;
        int id;
        int command;
        QStringList titles; // of the file afterwards
    };
    // The loaded ids are G 1, g 2, b 3, c 4, d 5. The expected titles lack b as well, because each
    // pass first deletes it to make the gap.
    const Case cases[] = {
        {"a bookmark", 4, ToolCommand::DeleteBookmark, {"G", "g", "d"}},
        {"a folder with a bookmark", 1, ToolCommand::DeleteFolder, {"c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(folder(1, "G", item("g", "http://g.test/")) + item("b", "http://b.test/") +
              item("c", "http://c.test/") + item("d", "http://d.test/"));
        if (form)
            run(ToolCommand::ReloadArchive);
        else
            showPage();
        select(3);
        run(ToolCommand::DeleteBookmark); // a gap: the next reload renumbers
        select(c.id);
        // While the question is open a drag selects d and another copy saves the file.
        dialogs.whileMessageShown([this] {
            select(5);
            anotherCopySaves();
        });
        // Both wrong ways would remove d: it is the selection by the time the question is
        // answered, and after the renumbering it bears the id 4 that c had when chosen.
        run(c.command);
        EXPECT_EQ(fileTitles(), c.titles);
        // The renumbering made c 3 and d 4 before the deletion, so d is found under "k4" in both
        // cases, though it was selected as 5.
        EXPECT_EQ(tree().Text(tree().Nodes("k4")), "d");
    }
}

TEST_F(BookmarkPageTest, AnInsertIntoASortedLevelShowsTheLevelInTheFilesOrder)
{
    showPage(folder(1, "Zoo", item("zebra", "http://z.test/") + item("Ant", "http://a.test/")) +
             folder(4, "apple", "") + folder(5, "Moon", ""));
    select(1);
    run(ToolCommand::SortFolder);
    ASSERT_EQ(topTitles(), (QStringList{"apple", "Moon", "Zoo"}));
    run(ToolCommand::AppendFolder);
    // Zoo stood last in the sorted view but is first in the file. The insertion puts the whole
    // level back into the file's order, with the new folder right after Zoo.
    EXPECT_EQ(topTitles(), (QStringList{"Zoo", "New Folder", "apple", "Moon"}));
    EXPECT_EQ(tree().Text(tree().SelectedItem()), "New Folder");

    // A drop onto a folder whose contents are sorted.
    select(1);
    run(ToolCommand::SortBookmarkParent);
    ASSERT_EQ(childTitles(node(1)), (QStringList{"Ant", "zebra"}));
    Bookmark dropped;
    dropped.Titel = "Bee";
    dropped.URL = "http://bee.test/";
    // With these flags the bookmark becomes the first entry of the selected folder. The older
    // entries follow in the file's order, zebra before Ant, and no longer sorted.
    page()->AddBkmToArchive(dropped, true, false);
    EXPECT_EQ(childTitles(node(1)), (QStringList{"Bee", "zebra", "Ant"}));

    // Both levels already show the file's order, so reloading may not move anything.
    const QStringList top = topTitles();
    const QStringList zoo = childTitles(node(1));
    run(ToolCommand::ReloadArchive);
    EXPECT_EQ(topTitles(), top);
    EXPECT_EQ(childTitles(node(1)), zoo);
}
