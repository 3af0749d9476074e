/*
 * Checks how a media item or a group is played, either in a browser window of the program or by
 * the desktop's external player. The fixture hands MediaItemPlayer a recording launcher and a
 * recording expander, and builds a small tree whose current group is shared by addGroup, groupNode
 * and playGroup. Inside the program the result is read from the newest window in the registry;
 * outside it, from the launcher's records and the playlists in the temporary folder. A group is
 * played through a playlist file, so several tests read that file back.
 */
#include "media/page/MediaItemPlayer.h"
#include "../../ui/RecordingDesktop.h"
#include "../../ui/mainwindow/MainWindowFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "media/MediaNodes.h"
#include "media/MediaPageFiles.h"
#include "media/MediaPlaylist.h"
#include "media/MediaTree.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolBar>

namespace {

// Records which items a group's expansion reached, and by which tree's rule.
struct RecordingExpander : MediaItemExpander
{
    // Nothing is expanded; the node id is noted with its kind, so a test can check both the rule
    // used and the order of the items.
    void ExpandAudioItem(MediaTree&, int node) override { expanded << "audio " + QString::number(node); }
    void ExpandPictureItem(MediaTree&, int node) override { expanded << "picture " + QString::number(node); }
    QStringList expanded;
};

const QString kPlayer = QStringLiteral("/usr/bin/xdg-open");
// Exactly 18 digits before the extension. The anchors keep out other .wpl files in the same
// folder, such as those written for media windows.
const QRegularExpression kStampPlaylist(QStringLiteral("^\\d{18}\\.wpl$"));

} // namespace

// The roads of playing over the program's main window with fake web controls; the desktop's
// player is a recording launcher, never started.
class MediaItemPlayerTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeForm();
        AppInit::Platform().sWMPExe = kPlayer;
        player = std::make_unique<MediaItemPlayer>(*form, desktop, form.get());
    }
    // The player path is global state; it is cleared so that it does not carry over into the next
    // test.
    void TearDown() override
    {
        AppInit::Platform().sWMPExe.clear();
        MainWindowFixture::TearDown();
    }

    int windowCount() const { return form->Registry().Browser.Count(); }
    // The registry counts from 1, so Count is also the index of the last window.
    frmBrowser* newest() const { return form->Registry().Browser.Item(windowCount()); }

    // A group node under a category, its items still holding their placeholders; the items'
    // ids.
    QList<int> addGroup(const QString& text, int kind, int itemKind, const QStringList& urls)
    {
        // Replaces the fixture's current group, which groupNode and playGroup use from then on;
        // earlier groups stay in the tree.
        group = tree.AddChild(MediaTree::kRoot, text, MediaNodes::KindTag(kind), 0);
        QList<int> items;
        for (const QString& url : urls) {
            // The item's text is the part after the last slash: "/media/a one.mp3" gives "a
            // one.mp3". The full path is kept in the tag of its placeholder child.
            items << tree.AddChild(group, url.section('/', -1), MediaNodes::ItemTag(0, itemKind), 0);
            tree.AddChild(items.last(), "(...)", url, 0);
        }
        return items;
    }
    // The group as the page hands it over.
    MediaLibraryNode groupNode()
    {
        // The callback writes the playlist only when the player calls it with a file name. It
        // captures the fixture and reads the group at that moment, so it must be used before
        // addGroup chooses another one.
        return {"Music\\" + tree.Text(group), true,
                [this](const QString& file) {
                    return form->WriteTreeNodeToWPL(file, tree, group, tree.Text(group));
                },
                tree.Text(group)};
    }
    void playGroup(bool external) { player->PlayMediaGroup(tree, group, groupNode(), external, expander); }
    // The playlists for the desktop's player in TMP, named by their time stamps.
    static QStringList stampPlaylists()
    {
        // The wildcard picks the playlists, then the pattern keeps those named by a time stamp.
        return QDir(AppInit::State().sTmpFolder).entryList({"*.wpl"}, QDir::Files).filter(kStampPlaylist);
    }

    RecordingDesktop desktop;
    RecordingExpander expander;
    MediaTree tree;
    int group = -1;
    std::unique_ptr<MediaItemPlayer> player;
};

TEST_F(MediaItemPlayerTest, AnItemOpensAsAPageWithoutBarsOrInAMediaWindowByItsType)
{
    struct Case
    {
        const char* path;
        const char* fileType;
        enum
        {
            Nothing,
            Page,
            MediaWindow
        } road;
    };
    // The type decides, not the path: " JPEG " must be trimmed and compared without regard to case
    // to end as a page. Bmp and gif are pictures too, yet go to a media window. An empty path
    // opens nothing even with a known type.
    const Case cases[] = {
        {"/pictures/beach.jpg", "jpg", Case::Page},       {"/pictures/beach.jpeg", " JPEG ", Case::Page},
        {"/pictures/shot.png", "png", Case::Page},        {"/pictures/old.bmp", "bmp", Case::MediaWindow},
        {"/pictures/anim.gif", "gif", Case::MediaWindow}, {"/music/song.mp3", "mp3", Case::MediaWindow},
        {"/music/list.wpl", "wpl", Case::MediaWindow},    {"", "jpg", Case::Nothing},
    };
    forEachRow(cases, [&](const Case& c) {
        const int before = windowCount();
        player->PlayMediaItem(c.path, c.fileType, false);
        settle();
        if (c.road == Case::Nothing) {
            EXPECT_EQ(windowCount(), before) << c.path;
            return;
        }
        ASSERT_EQ(windowCount(), before + 1) << c.path;
        frmBrowser* window = newest();
        if (c.road == Case::Page) {
            EXPECT_FALSE(window->bIsVideoWindow) << c.path;
            // Compared by its end, because the address navigated to may carry a scheme before the
            // path.
            EXPECT_TRUE(navigatedTo(window).endsWith(c.path)) << c.path;
            EXPECT_FALSE(shown(window, window->CMDToolbar)) << c.path;
            EXPECT_FALSE(shown(window, window->CMDAdressbar)) << c.path;
        } else {
            EXPECT_TRUE(window->bIsVideoWindow) << c.path;
            EXPECT_EQ(window->sVideoUrl, c.path);
            EXPECT_FALSE(shown(window, window->CMDToolbar)) << c.path;
        }
    });
    EXPECT_TRUE(desktop.started.isEmpty());
}

// The items' type selects the expansion rule, and videos need none. Only an album passes its name
// on as the window's title; a genre or a year with the same text leaves it empty.
TEST_F(MediaItemPlayerTest, AGroupExpandsItsItemsThenPlaysAsOneMediaWindowTitledWithAnAlbum)
{
    struct Case
    {
        const char* what;
        int kind;
        int itemKind;
        const char* expansion;
        const char* albumTitle;
    };
    const Case cases[] = {
        {"album", mntItemGroup, mntAudioIt, "audio", "Open Road"},
        {"genre's value", mntValueNode, mntAudioIt, "audio", ""},
        {"pictures' year", mntValueNode, mntPhotoIt, "picture", ""},
        {"videos", mntValueNode, mntVideoIt, nullptr, ""},
    };
    forEachRow(cases, [&](const Case& c) {
        // The rows share one expander, so the records of the previous row have to go first.
        expander.expanded.clear();
        const QList<int> items =
            addGroup("Open Road", c.kind, c.itemKind, {"/media/a one.mp3", "/media/b.mp3"});
        const int before = windowCount();
        playGroup(false);
        settle();
        // One entry per item in tree order, for example "audio 5" for node 5; for videos the list
        // stays empty.
        QStringList expected;
        for (int item : items) {
            if (c.expansion)
                expected << QString::fromLatin1(c.expansion) + ' ' + QString::number(item);
        }
        EXPECT_EQ(expander.expanded, expected) << c.what;
        ASSERT_EQ(windowCount(), before + 1) << c.what;
        frmBrowser* window = newest();
        EXPECT_EQ(window->sAlbumTitle, c.albumTitle) << c.what;
        // The playlist is named after the window's handle, so two media windows do not share a
        // file.
        EXPECT_EQ(window->sVideoUrl, MediaPageFiles::PlaylistFilename(window->WindowHandle())) << c.what;
        const MediaPlaylist written = MediaPlaylist::Read(window->sVideoUrl);
        ASSERT_EQ(written.entries.size(), 2) << c.what;
        EXPECT_EQ(written.entries[0].url, "/media/a one.mp3");
    });

    // A group without items plays nothing.
    group = tree.AddChild(MediaTree::kRoot, "Empty", MediaNodes::KindTag(mntItemGroup), 0);
    // The group has no children here, and both roads must end early: no window, no start and no
    // stamped playlist.
    const int before = windowCount();
    playGroup(false);
    playGroup(true);
    EXPECT_EQ(windowCount(), before);
    EXPECT_TRUE(desktop.started.isEmpty());
    EXPECT_TRUE(stampPlaylists().isEmpty());
}

TEST_F(MediaItemPlayerTest, TheDesktopsPlayerGetsTheItemsPathAsItsOneArgument)
{
    // Spaces, quotes and an ampersand would split or change the path if it went through a shell or
    // a joined command line. It has to arrive as a single, unaltered argument.
    const QString path = R"(/music/my "best" song & more.mp3)";
    player->PlayMediaItem(path, "mp3", true);
    EXPECT_EQ(desktop.started, QStringList{kPlayer + '|' + path});
    ASSERT_EQ(desktop.arguments.size(), 1);
    EXPECT_EQ(desktop.arguments.first(), QStringList{path});
    EXPECT_EQ(windowCount(), 0);
}

// The external player runs on its own, so its playlist must remain after the call; instead of
// being removed at once, it is entered in a list for later deletion.
TEST_F(MediaItemPlayerTest, TheDesktopsPlayerGetsAGroupAsAStampedPlaylistListedForDeletion)
{
    addGroup("Open Road", mntItemGroup, mntAudioIt, {"/music/a.mp3", "/music/b.mp3"});
    playGroup(true);
    const QStringList playlists = stampPlaylists();
    ASSERT_EQ(playlists.size(), 1);
    const QString playlist = QDir(AppInit::State().sTmpFolder).filePath(playlists.first());
    EXPECT_EQ(desktop.started, QStringList{kPlayer + '|' + playlist});
    const MediaPlaylist written = MediaPlaylist::Read(playlist);
    EXPECT_EQ(written.title, "Open Road");
    EXPECT_EQ(written.entries.size(), 2);
    // The list holds one path per line, ended by CR and LF; the check includes the line end, so a
    // longer path with the same beginning does not match.
    EXPECT_TRUE(readAll(AppInit::WmpTempListPath()).contains((playlist + "\r\n").toUtf8()));
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(MediaItemPlayerTest, APlaylistThatWasNotWrittenStartsNothing)
{
    addGroup("Open Road", mntItemGroup, mntAudioIt, {"/music/a.mp3"});
    const QString tmp = AppInit::State().sTmpFolder;
    // Runs on every way out, including the early return of a failed ASSERT, so the changed
    // temporary folder does not reach later tests.
    const auto restore = qScopeGuard([&] { AppInit::State().sTmpFolder = tmp; });
    // The folder does not exist, so the playlist cannot be created and the player must not be
    // started with its path.
    AppInit::State().sTmpFolder = tmp + "/missing/folder";
    playGroup(true);
    EXPECT_TRUE(desktop.started.isEmpty());
    // The writer said why.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().title, "Message");
}

// The launcher reports the given failure instead of starting. The warning names both the reason
// and the file, and the log adds the place where it happened.
TEST_F(MediaItemPlayerTest, AStartThatFailsIsLoggedAndItsReasonShown)
{
    desktop.failure = "No such file or directory";
    player->PlayMediaItem("/music/a.mp3", "mp3", true);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().title, "Message");
    EXPECT_EQ(dialogs.shown().first().icon, QMessageBox::Warning);
    EXPECT_TRUE(dialogs.shown().first().text.contains("No such file or directory"));
    EXPECT_TRUE(dialogs.shown().first().text.contains("/music/a.mp3"));
    const QByteArray log = readAll(AppInit::ErrorLogPath());
    EXPECT_TRUE(log.contains("No such file or directory"));
    EXPECT_TRUE(log.contains("frmTools_PlayMediaItem()"));
}

// An empty player path stops both roads before a playlist is written. It is not treated as an
// error, so no message appears, and playing does not fall back to a window of the program.
TEST_F(MediaItemPlayerTest, WithoutTheDesktopsPlayerNothingIsOpenedWithIt)
{
    AppInit::Platform().sWMPExe.clear();
    addGroup("Open Road", mntItemGroup, mntAudioIt, {"/music/a.mp3"});
    player->PlayMediaItem("/music/a.mp3", "mp3", true);
    playGroup(true);
    EXPECT_TRUE(desktop.started.isEmpty());
    EXPECT_TRUE(stampPlaylists().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(windowCount(), 0);
}
