/*
 * Drives the media page inside the program's real main window and tool panel, from the search box
 * and the trees to the windows that play a file. Each fixture or test first prepares a library on
 * disk, then makes the form and shows the media tool, because the page must meet the stored state
 * when it first loads. The first group covers searching, selecting and playing. The other two
 * start over a library file that is no library and over playlists damaged after they were added,
 * and check that each trouble is told once and the files stay untouched.
 */
#include "media/page/MediaLibraryPage.h"
#include "../../ui/mainwindow/MainWindowFixture.h"
#include "MediaFixtures.h"
#include "MediaSearchLibrary.h"
#include "Recorded.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/Probes.h"
#include "media/MediaLibrary.h"
#include "media/MediaPlaylist.h"
#include "media/MediaTreeModel.h"
#include "media/page/CategoryTrees.h"
#include "media/page/MediaSearchPanel.h"
#include "platform/ui/ReportList.h"
#include "platform/ui/StatusBarPanes.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelLayout.h"
#include "ui/toolpanel/frmTools.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeView>

// The media page in the program's tool panel, over the search's fixture library: its search and
// its playing.
class MediaLibraryPageTest : public MainWindowFixture
{
protected:
    // The order matters: the base fixture provides the home folder, the library is filled next,
    // and only then is the form made, so that the page loads a filled library.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The player as start-up finds it.
        AppInit::Platform().bWMP9 = true;
        files = std::make_unique<MediaSearchLibrary>(home.path() + "/Music");
        {
            // The block ends this library object before the form exists, so the page works from
            // what was stored and not from an object still open here.
            MediaLibrary library;
            ASSERT_TRUE(files->AddTo(library));
        }
        makeForm();
        form->Docking().ShowMediaLibraryTool();
        ASSERT_NE(page(), nullptr);
        ASSERT_NE(page()->Search(), nullptr);
        // The helpers below take the first tree with front() and a test takes the second with
        // at(1), so both must be there.
        ASSERT_TRUE(holdsEntries(page()->Trees(), 2, "tree of the media page"));
        // Search on: the whole library loads.
        panel()->CommandTBars_Execute(ToolCommand::MediaSearch);
        ASSERT_TRUE(pane()->IsShown());
    }

    void TearDown() override
    {
        // The platform values are shared by the whole process. Putting the defaults back keeps the
        // player set here, and any command for the desktop's player, out of the next test.
        AppInit::Platform() = AppInit::PlatformValues();
        MainWindowFixture::TearDown();
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    // Gives null when page 5 is missing or of another type; SetUp checks that once, so the other
    // helpers can use the result directly.
    MediaLibraryPage* page() const { return dynamic_cast<MediaLibraryPage*>(panel()->Page(5)); }
    MediaSearchPanel& search() const { return *page()->Search(); }
    SearchSplitPane* pane() const { return panel()->MediaSearchPane; }
    ReportList* hits() const { return pane()->Hits(); }
    QTreeView* treeView() const { return page()->Trees().front(); }
    const MediaTree& nodes() const { return page()->AllMedia().Tree(); }
    // Turns the view's current index into the tree's own node number, which is what the calls on
    // nodes() expect.
    int selectedNode() const
    {
        return static_cast<MediaTreeModel*>(treeView()->model())->NodeOf(treeView()->currentIndex());
    }
    QString status() const
    {
        return form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->text();
    }

    // Ticks exactly the options named, types the text and presses Enter.
    void find(const QString& text, const QList<QCheckBox*>& ticked)
    {
        // Sets every option, on or off, so ticks left by an earlier search in the same test do not
        // count.
        for (QCheckBox* option : pane()->Options())
            option->setChecked(ticked.contains(option));
        pane()->SearchText()->setText(text);
        QTest::keyClick(pane()->SearchText(), Qt::Key_Return);
    }
    // Joins the first and the fourth column of each hit, its caption and its kind.
    QStringList rows() const
    {
        QStringList found;
        for (int row = 0; row < hits()->RecordCount(); ++row)
            found << hits()->Value(row, 0) + '|' + hits()->Value(row, 3);
        return found;
    }
    void selectRow(int row) { hits()->setCurrentIndex(hits()->IndexOfRecord(row)); }
    int windowCount() const { return form->Registry().Browser.Count(); }
    // The windows are counted from 1, so the count is also the number of the last one. There must
    // be at least one, which is why tests assert windowCount() first.
    frmBrowser* newest() const { return form->Registry().Browser.Item(windowCount()); }

    // Keeps the paths of the fixture's songs, such as quiet and heart, for comparison with what is
    // played.
    std::unique_ptr<MediaSearchLibrary> files;
};

TEST_F(MediaLibraryPageTest, TheOptionsStandInTheirOrderAndHitsOpenTheList)
{
    QStringList captions;
    for (const QCheckBox* option : pane()->Options())
        captions << option->text();
    EXPECT_EQ(captions, QStringList({"Audio", "Video", "Picture", "Playlist", "Attribute"}));

    // Hits of both ticked options go into one list, and rows with equal caption and kind are not
    // merged: Heartbeat Drive stands there twice.
    find("beat", {search().Check8(), search().Check9()});
    EXPECT_EQ(rows(),
              QStringList({"THE BEATMAKERS|Audio", "Heartbeat Drive|Audio", "Heartbeat Drive|Audio"}));
    EXPECT_TRUE(pane()->IsExpanded());
    EXPECT_EQ(pane()->PanelHeight(), ToolPanelLayout::nSearchPanelMinHeight);
    // The list can take the keyboard only while it is open; collapsed, its policy is NoFocus and
    // the Tab key passes it by.
    EXPECT_EQ(hits()->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MediaLibraryPageTest, ASelectedLineShowsItsItemAndEnterOrADoubleClickPlaysIt)
{
    find("beatmakers", {search().Check9()});
    ASSERT_EQ(rows(), QStringList{"THE BEATMAKERS|Audio"});
    // Selecting a row is enough to move the tree, the status bar and the page's selection along
    // with it; nothing is played yet.
    selectRow(0);
    EXPECT_EQ(status(), files->quiet);
    // The hit is a line below a song and not the song itself, yet the selection checked below
    // holds the path of the song's file.
    EXPECT_EQ(nodes().Text(selectedNode()), "Artist: The Beatmakers");
    EXPECT_TRUE(treeView()->isExpanded(treeView()->currentIndex().parent()));
    EXPECT_EQ(page()->Selection().sMediaPath, files->quiet);
    EXPECT_EQ(page()->Selection().sMediaFileType, "mp3");
    EXPECT_TRUE(panel()->CommandTBars().FindControl(ToolCommand::PlayMedia)->isEnabled());

    QTest::keyClick(hits(), Qt::Key_Return);
    ASSERT_EQ(windowCount(), 1);
    EXPECT_TRUE(newest()->bIsVideoWindow);
    EXPECT_EQ(newest()->sVideoUrl, files->quiet);

    // The double click goes to the viewport at the middle of the row, since that is where an item
    // view receives its mouse events. It opens a second window and does not reuse the first.
    const QRect row = hits()->visualRect(hits()->IndexOfRecord(0));
    QTest::mouseDClick(hits()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_EQ(windowCount(), 2);
    EXPECT_EQ(newest()->sVideoUrl, files->quiet);
}

TEST_F(MediaLibraryPageTest, WithoutHitsOrOptionsTheListCollapsesAndTheFirstNodeIsSelected)
{
    find("beat", {search().Check8()});
    ASSERT_TRUE(pane()->IsExpanded());
    find("nothing like this", {search().Check8()});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(pane()->IsExpanded());
    EXPECT_EQ(pane()->PanelHeight(), ToolPanelLayout::nSearchPanelHeight);
    EXPECT_EQ(hits()->focusPolicy(), Qt::NoFocus);
    // Without a hit the selection falls back to the first node under the root and does not stay on
    // an earlier find.
    EXPECT_EQ(selectedNode(), entryAt(nodes().Children(MediaTree::kRoot), 0, "child node"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // No option: the list is collapsed when the message tells why.
    find("beat", {search().Check8()});
    bool collapsedWhileShown = false;
    // The state is read while the message is open. Read afterwards, it could not tell whether the
    // list had collapsed before the message or after it.
    dialogs.whileMessageShown([&] { collapsedWhileShown = !pane()->IsExpanded() && rows().isEmpty(); });
    find("beat", {});
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, "No search option selected !");
    EXPECT_EQ(dialogs.shown().first().title, "Message");
    EXPECT_TRUE(collapsedWhileShown);

    // An empty text empties the list without a word.
    find("beat", {search().Check8()});
    // Nothing is ticked here either, but the empty text decides first, so the message about
    // missing options does not come again.
    find("", {});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(pane()->IsExpanded());
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(MediaLibraryPageTest, AnyChangeOfTheTreeEmptiesTheList)
{
    // A rebuild.
    find("beat", {search().Check8()});
    ASSERT_FALSE(rows().isEmpty());
    // The rows point at nodes of the tree, and a rebuild replaces those nodes, so the list may not
    // outlive it.
    page()->AllMedia().LoadMediaTree();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(pane()->IsExpanded());

    // A root loaded after the search: the hits' ids would still hold, but the list goes.
    page()->AllMedia().LoadAudioRoot();
    find("beat", {search().Check8()});
    ASSERT_EQ(rows(), QStringList{"Heartbeat Drive|Audio"});
    page()->AllMedia().LoadPhotoRoot();
    EXPECT_TRUE(rows().isEmpty());

    // A search while the library reloads is ignored.
    find("beat", {search().Check8()});
    ASSERT_FALSE(rows().isEmpty());
    // Set by hand to imitate a reload in progress. Had the search below run, its text would have
    // emptied the list; the old row shows that it did not.
    page()->AllMedia().bMediaReloading = true;
    find("nothing like this", {search().Check8()});
    page()->AllMedia().bMediaReloading = false;
    EXPECT_EQ(rows(), QStringList{"Heartbeat Drive|Audio"});
}

TEST_F(MediaLibraryPageTest, CtrlSPlaysTheSelectedItemOnlyWhilePlayIsOffered)
{
    QAction* play = panel()->CommandTBars().FindControl(ToolCommand::PlayMedia);
    MediaLibraryPage& media = *page();
    // Key presses depend on the focus, and a view gets the focus only in an active window, so the
    // test waits for both before it sends any.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    treeView()->setFocus();
    ASSERT_TRUE(waitFor([&] { return treeView()->hasFocus(); }));
    // A group chosen (an album) leaves no item to play.
    media.Selection().sMediaPath.clear();
    play->setEnabled(true);
    QTest::keyClick(treeView(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(windowCount(), 0);

    media.Selection().sMediaPath = files->heart;
    media.Selection().sMediaFileType = "mp3";
    play->setEnabled(false);
    QTest::keyClick(treeView(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(windowCount(), 0);

    play->setEnabled(true);
    QTest::keyClick(treeView(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(newest()->sVideoUrl, files->heart);
}

// Playing a group differs from playing a song: the page writes a playlist of the album's songs and
// opens that in a single window. The shortcut needs a single item and so does nothing for an
// album.
TEST_F(MediaLibraryPageTest, PlayOnAnAlbumOpensItsSongsInOneMediaWindowTitledWithItAndCtrlSPlaysNothing)
{
    panel()->TabControl2->setCurrentIndex(1);
    MediaTree& music = page()->Categories().Tree(CategoryTrees::Music);
    // Returns -1 when no child has that text, which the ASSERT_GT checks below turn into a failure
    // before the number is used as a node.
    auto childNamed = [&](int parent, const QString& text) {
        for (int child : music.Children(parent)) {
            if (music.Text(child) == text)
                return child;
        }
        return -1;
    };
    const int albums = childNamed(entryAt(music.Children(MediaTree::kRoot), 0, "child node"), "Album");
    ASSERT_GT(albums, 0);
    // The albums are filled in when their group is expanded, so this must come before the search
    // for Open Road.
    page()->Categories().TreeView5_Expand(albums);
    const int album = childNamed(albums, "Open Road");
    ASSERT_GT(album, 0);
    const int song = entryAt(music.Children(album), 0, "child node");
    // A song not yet opened has one placeholder child, which makes it expandable. More than one
    // child after playing proves that its lines were read in between.
    ASSERT_EQ(music.Children(song).size(), 1u); // its placeholder
    // Makes the album the current choice, which both the shortcut and the play command go by.
    page()->Categories().TreeView5_NodeClick(album);

    QTreeView* musicView = page()->Trees().at(1);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    musicView->setFocus();
    ASSERT_TRUE(waitFor([&] { return musicView->hasFocus(); }));
    QTest::keyClick(musicView, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(windowCount(), 0);

    panel()->CommandTBars_Execute(ToolCommand::PlayMedia);
    ASSERT_EQ(windowCount(), 1);
    EXPECT_TRUE(newest()->bIsVideoWindow);
    EXPECT_EQ(newest()->sAlbumTitle, "Open Road");
    EXPECT_GT(music.Children(song).size(), 1u); // its lines, read before playing
    // The window was given a playlist file and not a song, so the file is read back to see what it
    // would play. The album has one song, hence one entry.
    const MediaPlaylist playlist = MediaPlaylist::Read(newest()->sVideoUrl);
    ASSERT_EQ(playlist.entries.size(), 1);
    EXPECT_EQ(playlist.entries.first().url, files->quiet);
}

TEST_F(MediaLibraryPageTest, OpeningWithTheDesktopsPlayerIsOfferedOnlyWhileThereIsOne)
{
    const QAction* external = CommandBars::FindControlIn(panel()->CMDOthers, ToolCommand::OpenInMediaPlayer);
    ASSERT_NE(external, nullptr);
    EXPECT_FALSE(external->isVisible());
    AppInit::Platform().sWMPExe = "/usr/bin/xdg-open";
    // The button does not watch the platform value; its visibility is worked out anew when the
    // panel sets the buttons for a page, here page 5, the media page.
    panel()->SetToolButtonsT(5);
    EXPECT_TRUE(external->isVisible());
    AppInit::Platform().sWMPExe.clear();
    panel()->SetToolButtonsT(5);
    EXPECT_FALSE(external->isVisible());
}

// The program started over a library file that cannot be the library: the media page says so
// once, naming the file, and the new library takes the next add.
class MediaLibrarySetAsidePageTest : public MainWindowFixture
{
};

TEST_F(MediaLibrarySetAsidePageTest, TheFirstShowingSaysOnceThatTheFileWasKeptAside)
{
    AppInit::Platform().bWMP9 = true;
    const QString path = AppInit::State().sSysFolder + "/MediaLibrary.db";
    // 8192 equal bytes are no database, whatever their size. They are written before the form is
    // made, so that start-up finds them in the library's place.
    const QByteArray damaged(8192, 'x');
    writeFile(path, damaged);
    makeForm();
    form->Docking().ShowMediaLibraryTool();
    auto* page = dynamic_cast<MediaLibraryPage*>(form->Docking().Tools()->Page(5));
    ASSERT_NE(page, nullptr);

    // Told once the page has shown the new library.
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.shown().back().text.toStdString();
    const ScriptedDialogs::Shown& shown = dialogs.shown().front();
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.title, "Message");
    EXPECT_TRUE(shown.text.contains(path)) << shown.text.toStdString();
    // The rest of the name is chosen at run time, so the file is found by pattern. Exactly one
    // match shows that it was set aside once.
    const QStringList kept = QDir(AppInit::State().sSysFolder).entryList({"MediaLibrary.damaged-*.db"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(shown.text.contains(kept.front()));
    // The old file must survive byte for byte, since it may be all the user has left of the
    // library.
    EXPECT_EQ(readAll(AppInit::State().sSysFolder + '/' + kept.front()), damaged);

    // Shown again, the page says nothing more; the new library keeps what is added.
    form->Docking().ShowHistoryTool();
    form->Docking().ShowMediaLibraryTool();
    // Gives a late second message the time to appear; without the wait the count below would prove
    // little.
    settle();
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().back().text.toStdString();
    const QString song = home.path() + "/one.mp3";
    MediaFixtures::WriteMp3(song, 1);
    dialogs.answerOpenFile(song);
    form->Docking().Tools()->CommandTBars_Execute(ToolCommand::AddMediaFile);
    EXPECT_EQ(dialogs.shown().last().text, "1 File(s) added to Media Library.");
    // Adding to the new library must not write to the file kept aside.
    EXPECT_EQ(readAll(AppInit::State().sSysFolder + '/' + kept.front()), damaged);
    AppInit::Platform() = AppInit::PlatformValues();
}

// A playlist of the library whose file was damaged since it was added: opening "Playlist Files"
// leaves it out and says so once in a warning naming the file (for a link, the file it leads to
// too), which stays as it is; opening the root again after a rebuild says nothing more.
class MediaLibraryDamagedPlaylistPageTest : public MainWindowFixture
{
};

TEST_F(MediaLibraryDamagedPlaylistPageTest, ADamagedPlaylistIsToldOnceByItsPath)
{
    AppInit::Platform().bWMP9 = true;
    const QString music = home.path() + "/Music";
    ASSERT_TRUE(QDir().mkpath(music));
    const QString song = music + "/song.mp3";
    MediaFixtures::WriteMp3(song, 1);
    // The song is named relative to the playlist's folder. The title Whole is what the tree shows
    // for a playlist it can read.
    const QByteArray whole = "<?wpl version=\"1.0\"?><smil><head><title>Whole</title></head><body><seq>"
                             "<media src=\"song.mp3\"/></seq></body></smil>";
    const QString good = music + "/good.wpl";
    const QString damaged = music + "/damaged.wpl";
    const QString linked = music + "/linked.wpl";
    const QString behindLink = home.path() + "/Elsewhere/linked.wpl";
    writeFile(good, whole);
    writeFile(damaged, whole);
    writeFile(behindLink, whole);
    ASSERT_TRUE(QFile::link(behindLink, linked));
    // Two more links, whose files are gone later: one leads nowhere, the other to a pipe.
    const QString dangling = music + "/dangling.wpl";
    const QString away = home.path() + "/Away/dangling.wpl";
    const QString piped = music + "/piped.wpl";
    const QString pipe = home.path() + "/Elsewhere/piped.wpl";
    writeFile(away, whole);
    writeFile(pipe, whole);
    ASSERT_TRUE(QFile::link(away, dangling));
    ASSERT_TRUE(QFile::link(pipe, piped));
    {
        MediaLibrary library;
        // The song and the five playlists must all be in the library while still intact; the
        // damage comes only afterwards, as a file would be damaged in real use.
        ASSERT_EQ(library.AddFiles({song, good, damaged, linked, dangling, piped}).inLibrary, 6);
    }
    damageFile(damaged, FileDamage::Cut, whole);
    // The damage is done to the file behind the link, so the link itself stays good and the
    // message has to name both paths.
    damageFile(behindLink, FileDamage::Cut, whole);
    ASSERT_TRUE(QDir(home.path() + "/Away").removeRecursively());
    // The pipe takes the place of the file under the same name, so the file has to go first.
    ASSERT_TRUE(QFile::remove(pipe));
    damageFile(pipe, FileDamage::Pipe, whole);
    // Both damaged files were cut from the same content in the same way, so this one copy serves
    // to check both later.
    const QByteArray cut = readAll(damaged);
    makeForm();
    form->Docking().ShowMediaLibraryTool();
    auto* page = dynamic_cast<MediaLibraryPage*>(form->Docking().Tools()->Page(5));
    ASSERT_NE(page, nullptr);
    AllMediaTree& tree = page->AllMedia();

    tree.TreeView4_Expand(tree.oPlaylistRoot);
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    settle();
    // Four playlists fail, yet the user gets a single message that lists them all.
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.shown().back().text.toStdString();
    const ScriptedDialogs::Shown& shown = dialogs.shown().front();
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.title, "Message");
    EXPECT_TRUE(shown.text.contains("The playlist \"" + damaged + "\" is damaged ("))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains("The playlist \"" + linked + "\" (a link to \"" + behindLink +
                                    "\") is damaged ("))
        << shown.text.toStdString();
    // A link that leads nowhere or to a pipe drops out no more without a word than a damaged file.
    // Each by what stands there: no file is called damaged.
    EXPECT_TRUE(shown.text.contains("The playlist \"" + dangling + "\" (a link to \"" + away +
                                    "\") cannot be read: the file it links to is not there."))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains("The playlist \"" + piped + "\" (a link to \"" + pipe +
                                    "\") cannot be read: it is a named pipe, not a file."))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.endsWith("It is left as it is and not shown.")) << shown.text.toStdString();
    std::vector<QString> playlists;
    for (int node : tree.Tree().Children(tree.oPlaylistRoot))
        playlists.push_back(tree.Tree().Text(node));
    // Only the good playlist remains. The damaged ones came from the same content, so one wrongly
    // shown would be a second entry here.
    EXPECT_EQ(playlists, std::vector<QString>{"Whole"});
    EXPECT_EQ(readAll(damaged), cut);
    EXPECT_EQ(readAll(behindLink), cut);
    // The link must still be a link to the same file and not have been replaced by a copy.
    EXPECT_EQ(QFileInfo(linked).symLinkTarget(), behindLink);

    tree.LoadMediaTree();
    // The root's number is read again after the rebuild, as the old number belonged to the tree
    // before it.
    tree.TreeView4_Expand(tree.oPlaylistRoot);
    // The wait allows a repeated warning to appear, so that a count still at 1 means something.
    settle();
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().back().text.toStdString();
    AppInit::Platform() = AppInit::PlatformValues();
}
