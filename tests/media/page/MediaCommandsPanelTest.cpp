/*
 * Drives the media library page of the tool panel inside the main window and checks its commands,
 * toolbar controls, context menu and selection. A fixture builds the form and shows the page; a
 * test then clicks nodes or executes command ids and reads the result from the selection, the
 * controls, the recorded dialogs and the browser window registry. Dialog answers have to be set
 * before the command runs, because the command asks for them before it returns. Fixtures that need
 * songs or pictures add them to the library before the page is built. Tree children are loaded by
 * opening their parent, so a node must be opened before anything below it can be found.
 */
#include "../../ui/mainwindow/MainWindowFixture.h"
#include "MediaFixtures.h"
#include "MediaTreePath.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/Probes.h"
#include "bookmarks/exchange/frmProgress.h"
#include "media/MediaPlaylist.h"
#include "media/MediaTreeModel.h"
#include "media/page/MediaLibraryPage.h"
#include "platform/web/WebEngineProbe.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

namespace {

// The progress windows shown while the test runs, as they were when shown.
class ProgressWatch : public QObject
{
public:
    // Filtering on the application sees the events of all its widgets, so a progress window
    // created inside a command is caught although the test holds no pointer to it.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    // One entry per Show event, as title and bar maximum: a folder of 12 songs gives "Add
    // Folder|12".
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The maximum is read while the Show event is being delivered, so a value set only after
        // showing the window would not be recorded.
        if (event->type() == QEvent::Show) {
            if (auto* progress = qobject_cast<frmProgress*>(watched))
                shown << progress->windowTitle() + '|' + QString::number(progress->ProgressBar1->maximum());
        }
        // Returning false passes the event on; true would keep the Show event from reaching its
        // widget.
        return false;
    }
};

// Top-level widgets are listed even while hidden, so true means that a progress window still
// exists, not merely that one can be seen.
bool anyProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmProgress*>(widget))
            return true;
    }
    return false;
}

// The program's main window with its tool panel showing the media library page.
class MediaCommandsPanelTest : public MainWindowFixture
{
protected:
    // The later helpers rely on the two assertions here: page() is dereferenced without a null
    // check, and tree() indexes the list of four trees directly.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        AppInit::DetectMediaPlayer(WebEngineProbe::browserEngineVersion(),
                                   WebEngineProbe::mediaPlayerVersion());
        makeForm();
        form->Docking().ShowMediaLibraryTool();
        ASSERT_NE(page(), nullptr);
        ASSERT_TRUE(holdsEntries(page()->Trees(), 4, "tree of the media page"));
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    // The cast gives null when page 5 is missing or of another type, which SetUp turns into a
    // failed assertion.
    MediaLibraryPage* page() const { return dynamic_cast<MediaLibraryPage*>(panel()->Page(5)); }
    QAction* control(int id) const { return panel()->CommandTBars().FindControl(id); }
    // A folder of count songs.
    QString songFolder(int count) const
    {
        // Writes song1.mp3 up to song<count>.mp3. The count comes back in the command's message
        // and in the progress bar's maximum, so tests choose different counts.
        const QString folder = home.path() + "/Songs";
        QDir().mkpath(folder);
        for (int n = 1; n <= count; ++n)
            MediaFixtures::WriteMp3(QStringLiteral("%1/song%2.mp3").arg(folder).arg(n), 1);
        return folder;
    }
    QTreeView* tree(int subPage) const { return page()->Trees().at(subPage); }
    // The tab index and the tree index are the same number: showSubPage(1) brings tree(1) to the
    // front.
    void showSubPage(int subPage) const { panel()->TabControl2->setCurrentIndex(subPage); }

    // The first node below parent (the tree's top when invalid) whose text starts with text,
    // searched depth first through what is loaded.
    static QModelIndex find(QTreeView* view, const QString& text, const QModelIndex& parent = {})
    {
        // The match is a case-sensitive prefix, so "Artist:" finds the line whatever artist
        // follows. A node is tested before its children and the children before its next sibling.
        // Rows not loaded yet are not counted by rowCount, so their texts cannot be found.
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (index.data().toString().startsWith(text))
                return index;
            // An invalid index from the recursion means this branch had no match, and the loop
            // goes on with the next row.
            if (const QModelIndex below = find(view, text, index); below.isValid())
                return below;
        }
        return {};
    }
    // A node opened, its children loaded.
    static QModelIndex opened(QTreeView* view, const QString& text)
    {
        const QModelIndex index = find(view, text);
        // Expanding an invalid index does nothing in Qt, so a text that was not found comes back
        // as an invalid index for the caller to check.
        view->expand(index);
        return index;
    }
    static void click(QTreeView* view, const QModelIndex& index)
    {
        // visualRect is in viewport coordinates. Without scrolling first, a node further down
        // would have its centre outside the viewport and the click would miss it.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    static void rightClick(QTreeView* view, const QModelIndex& index)
    {
        view->scrollTo(index);
        const QPoint pos = view->visualRect(index).center();
        // The event goes to the viewport, where a scroll area gets its mouse and context menu
        // events, and carries both the local and the global position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
        // sendEvent returns after the handler has run, so popupShown can look at the menu at once.
        // A menu run by a blocking exec() would hold the test here until it was closed.
        QApplication::sendEvent(view->viewport(), &event);
    }
    QMenu* itemPopup() const { return panel()->CommandTBars().popup(ToolCommand::MediaItemPopup); }
    // The captions of popup 348's entries shown, once it opened; closes it.
    QStringList popupShown() const
    {
        QMenu* popup = itemPopup();
        // An empty list stands for a popup that did not open as well as for one with no visible
        // entry; the table rows expecting {} accept both.
        if (!popup->isVisible())
            return {};
        QStringList captions;
        for (const QAction* entry : popup->actions()) {
            if (entry->isVisible() && !entry->isSeparator())
                captions << entry->text();
        }
        // Closed before the next right click; a popup left open would look like the answer to the
        // next node.
        popup->close();
        return captions;
    }
};

// Closing the pane in the middle of a running command must not cut the add short: all 30 songs are
// counted, and the tools form is unloaded afterwards.
TEST_F(MediaCommandsPanelTest, ThePaneClosedDuringAnAddGoesOnceTheAddHasEnded)
{
    dialogs.answerFolder(songFolder(30));
    // The close arrives while the add lets the event loop run.
    QTimer::singleShot(0, form.get(), [this] { form->Docking().CloseDockingPane(); });

    // The zero timer set above can fire only when events are processed, which first happens inside
    // this call. The call returns after the message, so the checks can follow directly.
    panel()->CommandTBars_Execute(ToolCommand::AddMediaFolder);

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().text, "30 File(s) added to Media Library.");
    // The pane may already be gone or merely be hidden at this point; both count as closed.
    EXPECT_FALSE(form->Docking().ToolPane() && form->Docking().ToolPane()->isVisible());
    // The form's unloading may come later than the command's return, so the test waits for it.
    EXPECT_TRUE(waitFor([this] { return !form->Docking().IsToolsFormLoaded(); }));
}

// The library holds two songs of the album "Open Road" before the page shows it.
class MediaAlbumPanelTest : public MediaCommandsPanelTest
{
protected:
    // The base fixture's SetUp comes after the songs are added, since it builds the page and
    // nothing here reloads the tree afterwards.
    void SetUp() override
    {
        AppFixture::SetUp();
        const QString music = home.path() + "/Albums";
        ASSERT_TRUE(QDir().mkpath(music));
        QStringList songs;
        forEachRow({"Heartbeat Drive", "Slow Miles"}, [&](const char* title) {
            const QString path = music + '/' + QString::fromLatin1(title) + ".mp3";
            MediaFixtures::WriteMp3(path, 1);
            // The tags decide where the songs appear: the shared ALBUM value puts both below one
            // "Open Road" node, and TITLE is the text the tests look for.
            ASSERT_TRUE(MediaFixtures::TagSound(
                path,
                {{"TITLE", title}, {"ARTIST", "The Beatmakers"}, {"ALBUM", "Open Road"}, {"GENRE", "Rock"}}));
            songs << path;
        });
        ASSERT_EQ(MediaLibrary().AddFiles(songs).inLibrary, 2);
        MediaCommandsPanelTest::SetUp();
        // A non-empty path is what makes "Open with Windows Media Player" available, so the tests
        // do not depend on what is installed. The context menu test clears it to see the entry go.
        AppInit::Platform().sWMPExe = QStringLiteral("xdg-open");
    }

    // The music sub-page shown, its Album category opened: the album "Open Road".
    QModelIndex openRoad()
    {
        // The Album category is opened before the search because its albums may not be loaded yet.
        // Calling this again is harmless. The result is a plain QModelIndex, so it must not be
        // kept across a rebuild of the tree.
        showSubPage(1);
        opened(tree(1), "Album");
        return find(tree(1), "Open Road");
    }
};

TEST_F(MediaCommandsPanelTest, AddFolderShowsTheProgressWindowOverThePanelAndReloadsTheTree)
{
    dialogs.answerFolder(songFolder(12));
    ProgressWatch watch;
    // Minus one marks that the hook never ran; 0 and 1 are the disabled and enabled states seen
    // while the message was up.
    int searchEnabledAtMessage = -1;
    // Set before the command, because the message opens and is answered inside it. The 0 expected
    // below shows that the tree is rebuilt only after the message.
    dialogs.whileMessageShown([&] {
        searchEnabledAtMessage = panel()->CommandTBars().FindControl(ToolCommand::MediaSearch)->isEnabled();
    });

    panel()->CommandTBars_Execute(ToolCommand::AddMediaFolder);

    EXPECT_EQ(watch.shown, QStringList{"Add Folder|12"});
    // No progress window may outlive the command, not even a hidden one.
    EXPECT_FALSE(anyProgressWindow());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().text, "12 File(s) added to Media Library.");
    // The rebuild after the message found the songs: the search is offered.
    EXPECT_EQ(searchEnabledAtMessage, 0);
    EXPECT_TRUE(panel()->CommandTBars().FindControl(ToolCommand::MediaSearch)->isEnabled());
    EXPECT_FALSE(AppInit::IsAppBusy());
}

// Each sub-page keeps its current node, but the page has a single selection for the commands.
// Leaving the music tree empties that selection, and returning fills it from the node still
// current there.
TEST_F(MediaAlbumPanelTest, SwitchingSubPagesClearsTheGroupAndSwitchingBackChoosesItAgain)
{
    QTreeView* music = tree(1);
    const QModelIndex album = openRoad();
    ASSERT_TRUE(album.isValid());
    click(music, album);
    ASSERT_TRUE(page()->Selection().PlayNode().has_value());
    EXPECT_TRUE(control(ToolCommand::PlayMedia)->isEnabled());
    EXPECT_TRUE(control(ToolCommand::ExportPlaylist)->isEnabled());

    showSubPage(0);
    EXPECT_FALSE(control(ToolCommand::ExportPlaylist)->isEnabled());
    EXPECT_FALSE(page()->Selection().PlayNode().has_value());
    EXPECT_TRUE(tree(0)->hasFocus());

    showSubPage(1);
    ASSERT_TRUE(page()->Selection().PlayNode().has_value());
    // Comparing with the index taken before the switch also requires that switching does not
    // rebuild the tree.
    EXPECT_EQ(page()->Selection().PlayNode()->node,
              static_cast<MediaTreeModel*>(music->model())->NodeOf(album));
    EXPECT_TRUE(control(ToolCommand::PlayMedia)->isEnabled());
    EXPECT_TRUE(control(ToolCommand::ExportPlaylist)->isEnabled());
    EXPECT_TRUE(music->hasFocus());
}

// The arrow keys choose the node they move to, as a click does: a song, then its album again.
TEST_F(MediaAlbumPanelTest, MovingWithTheArrowKeysChoosesTheNodeAsAClickDoes)
{
    QTreeView* music = tree(1);
    const QModelIndex album = openRoad();
    ASSERT_TRUE(album.isValid());
    // With the album open, Down moves to its first song; with it closed, Down would go to the next
    // node on the album's own level.
    music->expand(album);
    click(music, album);
    ASSERT_TRUE(page()->Selection().PlayNode().has_value());
    music->setFocus();
    ASSERT_TRUE(waitFor([&] { return music->hasFocus(); }));

    QTest::keyClick(music, Qt::Key_Down);
    EXPECT_EQ(music->currentIndex().data().toString(), "Heartbeat Drive");
    // A song and a group fill different fields: a song sets sMediaPath and leaves PlayNode empty,
    // a group does the reverse. Playing accepts both, exporting needs the group.
    EXPECT_FALSE(page()->Selection().PlayNode().has_value());
    EXPECT_TRUE(page()->Selection().sMediaPath.endsWith("/Albums/Heartbeat Drive.mp3"));
    EXPECT_TRUE(control(ToolCommand::PlayMedia)->isEnabled());
    EXPECT_FALSE(control(ToolCommand::ExportPlaylist)->isEnabled());

    QTest::keyClick(music, Qt::Key_Up);
    ASSERT_TRUE(page()->Selection().PlayNode().has_value());
    EXPECT_TRUE(page()->Selection().sMediaPath.isEmpty());
    EXPECT_TRUE(control(ToolCommand::ExportPlaylist)->isEnabled());
}

// Right-clicks five kinds of node and compares the visible captions, then repeats the song without
// an external player.
TEST_F(MediaAlbumPanelTest, TheContextMenuOffersWhatTheNodeUnderThePointerCanDo)
{
    QTreeView* music = tree(1);
    const QModelIndex album = openRoad();
    music->expand(album);
    // The search starts at the album, so a node with the same title elsewhere in the tree is not
    // taken. The song is then opened in turn, since its attribute lines are children of it.
    const QModelIndex song = find(music, "Heartbeat Drive", album);
    music->expand(song);
    const QModelIndex line = find(music, "Artist:", song);
    ASSERT_TRUE(line.isValid());

    // A song and its line offer the two play entries; only the album adds the export, which works
    // on a group.
    const QStringList play{"Play...", "Open with Windows Media Player"};
    const QStringList all = play + QStringList{"Export to Windows Media Playlist"};
    const struct
    {
        const char* what;
        QModelIndex node;
        QStringList shown;
    } cases[] = {
        {"album", album, all},
        {"song", song, play},
        {"song's line", line, play},
        {"the Album category", find(music, "Album"), {}},
        {"the root", find(music, "Music"), {}},
    };
    for (const auto& c : cases) {
        rightClick(music, c.node);
        EXPECT_EQ(popupShown(), c.shown) << c.what;
        // The node under the pointer is the one the commands act on.
        EXPECT_EQ(music->currentIndex(), c.node) << c.what;
    }

    // Without an external player there is nothing to open the song with.
    AppInit::Platform().sWMPExe.clear();
    // Only the external entry goes; playing inside the program does not need that player.
    rightClick(music, song);
    EXPECT_EQ(popupShown(), QStringList{"Play..."});
    // Hiding the menu's entries leaves the toolbar's commands shown.
    EXPECT_TRUE(control(ToolCommand::ExportPlaylist)->isVisible());
    EXPECT_TRUE(control(ToolCommand::OpenInMediaPlayer)->isVisible());
}

// Covers the whole path of an export: the chosen album gives the suggested file name, and the
// answered path receives the playlist with both songs.
TEST_F(MediaAlbumPanelTest, ExportWritesTheChosenAlbumAsAPlaylist)
{
    click(tree(1), openRoad());
    const QString target = home.path() + "/road.wpl";
    dialogs.answerSaveFile(target);
    dialogs.answerMessages(QMessageBox::No); // not opened afterwards

    panel()->CommandTBars_Execute(ToolCommand::ExportPlaylist);

    ASSERT_EQ(dialogs.saveFileDialogs().size(), 1);
    EXPECT_EQ(dialogs.saveFileDialogs().front().title, "Export to Windows Media Playlist");
    // The album's name is offered.
    EXPECT_EQ(QFileInfo(dialogs.saveFileDialogs().front().path).fileName(),
              tree(1)->model()->data(openRoad()).toString() + ".wpl");
    const QString written = QString::fromUtf8(readAll(target));
    EXPECT_TRUE(written.contains("Heartbeat Drive.mp3")) << written.toStdString();
    EXPECT_TRUE(written.contains("Slow Miles.mp3"));

    // Nothing is exported once no group is chosen.
    showSubPage(0);
    panel()->CommandTBars_Execute(ToolCommand::ExportPlaylist);
    // The recorder keeps earlier dialogs, so a count still at 1 means that the second command did
    // not open another one.
    EXPECT_EQ(dialogs.saveFileDialogs().size(), 1);
}

// Four songs without a single tag and four pictures without a date or category in the folder
// "Holiday": each kind makes one group wherever the trees group it.
class MediaUntaggedGroupsPanelTest : public MediaCommandsPanelTest
{
protected:
    // Adds one song and one picture per round, eight files in all, and asserts that the library
    // took them before the page is built.
    void SetUp() override
    {
        AppFixture::SetUp();
        QStringList files;
        const QString songs = home.path() + "/Untagged";
        const QString pictures = home.path() + "/Holiday";
        ASSERT_TRUE(QDir().mkpath(songs));
        ASSERT_TRUE(QDir().mkpath(pictures));
        for (int n = 1; n <= kEach; ++n) {
            files << QStringLiteral("%1/track %2.mp3").arg(songs).arg(n);
            MediaFixtures::WriteMp3(files.last(), 1);
            files << QStringLiteral("%1/photo %2.jpg").arg(pictures).arg(n);
            MediaFixtures::WriteJpeg(files.last(), QSize(32, 24));
        }
        ASSERT_EQ(MediaLibrary().AddFiles(files).inLibrary, 2 * kEach);
        MediaCommandsPanelTest::SetUp();
    }

    // The node at the path of texts below the sub-page's tree root, each level opened.
    QModelIndex group(int subPage, const QStringList& path)
    {
        // The sub-page is shown first so that its tree is visible when the nodes are opened and
        // later clicked.
        showSubPage(subPage);
        return MediaTreeNodeAt(tree(subPage), path, true);
    }
    int windowCount() const { return form->Registry().Browser.Count(); }

    // Has to be above one: with a single item, a command that took only the first could not be
    // told from a correct one.
    static constexpr int kEach = 4;
};

// Exporting or playing a group takes every item of it, not the first alone.
TEST_F(MediaUntaggedGroupsPanelTest, ExportAndPlayTakeEveryItemOfTheGroup)
{
    // A row holds the sub-page, the texts from below the root down to the group, and a part of the
    // path that the group's items share. Two "Unknown" levels arise where a category groups twice,
    // as Genre does.
    const struct
    {
        int subPage;
        QStringList path;
        const char* item;
    } cases[] = {
        {1, {"Album", "Unknown"}, "/Untagged/track "},
        {1, {"Genre", "Unknown", "Unknown"}, "/Untagged/track "},
        {1, {"Artist", "Unknown", "Unknown"}, "/Untagged/track "},
        {1, {"Year", "Unknown", "Unknown"}, "/Untagged/track "},
        {3, {"Category", "Holiday"}, "/Holiday/photo "},
        {3, {"Year", "Unknown", "Holiday"}, "/Holiday/photo "},
    };
    dialogs.answerMessages(QMessageBox::No); // an exported playlist is not opened
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.path.join('\\').toStdString());
        const QModelIndex node = group(c.subPage, c.path);
        ASSERT_TRUE(node.isValid());
        click(tree(c.subPage), node);
        ASSERT_TRUE(control(ToolCommand::ExportPlaylist)->isEnabled());
        // Checks the tree itself first, so a wrong playlist below cannot be blamed on a group that
        // showed fewer than four items.
        ASSERT_EQ(tree(c.subPage)->model()->rowCount(node), kEach);

        const QString exported = home.path() + "/group.wpl";
        dialogs.answerSaveFile(exported);
        panel()->CommandTBars_Execute(ToolCommand::ExportPlaylist);
        MediaPlaylist playlist = MediaPlaylist::Read(exported);
        ASSERT_EQ(playlist.entries.size(), kEach);
        for (const MediaPlaylist::Entry& entry : playlist.entries)
            EXPECT_TRUE(entry.url.contains(c.item)) << entry.url.toStdString();

        const int windows = windowCount();
        panel()->CommandTBars_Execute(ToolCommand::PlayMedia);
        // Four items open one window, not four; the window plays a playlist that holds them.
        ASSERT_EQ(windowCount(), windows + 1);
        // The registry counts from 1, so the item at Count is the newest window. Its sVideoUrl is
        // the path of the playlist file, which is read back here.
        playlist = MediaPlaylist::Read(form->Registry().Browser.Item(windowCount())->sVideoUrl);
        EXPECT_EQ(playlist.entries.size(), kEach);
        // The next row exports to the same name; a file left over would let a failed export pass
        // with the previous row's entries.
        QFile::remove(exported);
    });
}

} // namespace
