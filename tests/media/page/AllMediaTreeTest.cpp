/*
 * Checks the tree of the whole media library, from its rebuild through the loading of its roots to
 * the selection a click makes. LoadMediaTree comes first in every fixture test: it creates the top
 * node and four roots, each holding a placeholder that is replaced by items when the root is
 * loaded. Items of all roots share one run of index numbers, which leads from a node to its
 * address. Results are read from the tree, from the recording site and from the shared selection.
 * Loads yield in between, so the later tests make requests, or close the program, in the middle of
 * one.
 */
#include "media/page/AllMediaTree.h"
#include "AppFixture.h"
#include "MediaFixtures.h"
#include "Recorded.h"
#include "RecordingAllMediaSite.h"
#include "SlowInserts.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "media/MediaNodes.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <functional>

namespace {

// Every item added under the audio or the video root is followed by a yield.
bool SlowUnderRoots(const MediaTree& tree, int parent)
{
    // The parent's kind decides, so the attribute lines added below an item cause no yield.
    const int kind = MediaNodes::GetNodeKind(tree.Tag(parent));
    return kind == mntAudioRoot || kind == mntVideoRoot;
}

class AllMediaTreeTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, because the music folder is placed in the home folder it
        // provides. The library must exist before the tree that refers to it.
        AppFixture::SetUp();
        folder = home.path() + "/Music";
        ASSERT_TRUE(QDir().mkpath(folder));
        library = std::make_unique<MediaLibrary>();
        tree = std::make_unique<AllMediaTree>(*library, site, selection);
    }
    // Some tests set this flag in the shared state to stop a load; it is cleared so that it does
    // not reach the next test.
    void TearDown() override { AppInit::State().bAppClosing = false; }

    QString file(const QString& name) const { return folder + '/' + name; }

    // Songs titled "Song 12" down to "Song 1", added in that order.
    void addSongs(int count)
    {
        QStringList paths;
        // Counting down hands the files over against the order of their titles, so a sorted level
        // cannot come about by chance. The titles are padded to two digits, "Song 03" for
        // song3.mp3, which makes the order of the texts that of the numbers.
        for (int n = count; n >= 1; --n) {
            const QString path = file(QStringLiteral("song%1.mp3").arg(n));
            MediaFixtures::WriteMp3(path, 1);
            ASSERT_TRUE(MediaFixtures::TagSound(
                path, {{"TITLE", QStringLiteral("Song %1").arg(n, 2, 10, QChar('0'))}}));
            paths << path;
        }
        // A file the library did not take would make every later count wrong, so this is checked
        // here.
        ASSERT_EQ(library->AddFiles(paths).inLibrary, count);
    }
    void addVideo()
    {
        writeFile(file("clip.webm"), readAll(":/media-page/clip-320x240.webm"));
        ASSERT_TRUE(library->mediaCollection.add(file("clip.webm")));
    }

    MediaTree& nodes() { return tree->Tree(); }
    int topNode() { return entryAt(nodes().Children(MediaTree::kRoot), 0, "child node"); }
    QStringList textsUnder(int node)
    {
        QStringList texts;
        for (int child : nodes().Children(node))
            texts << nodes().Text(child);
        return texts;
    }
    // The first direct child with exactly this text, or -1 when there is none.
    int childNamed(int parent, const QString& text)
    {
        for (int child : nodes().Children(parent)) {
            if (nodes().Text(child) == text)
                return child;
        }
        return -1;
    }

    // The tree works on the site, the selection and the library, so it is declared last and
    // destroyed before them.
    QString folder;
    RecordingSite site;
    MediaSelection selection;
    std::unique_ptr<MediaLibrary> library;
    std::unique_ptr<AllMediaTree> tree;
};

TEST(AllMediaTreePhotos, SupportFollowsTheVersionAndThePreference)
{
    struct Case
    {
        const char* version;
        std::optional<qint64> preference;
        bool supported;
    };
    // From version 11 on, pictures are supported whatever the preference says. Version 10 needs
    // the preference set to 1; an unset one counts as no. Older versions and texts that do not
    // begin with a number are refused even with the preference on.
    const Case cases[] = {
        {"12.0", std::nullopt, true}, {"11.0.5721", std::nullopt, true}, {"10.00.00", 1, true},
        {"10.00.00", 0, false},       {"10.00.00", std::nullopt, false}, {"9.0", 1, false},
        {"9", std::nullopt, false},   {"", std::nullopt, false},         {"x1", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllMediaTree::SupportPhotosFor(c.version, c.preference), c.supported) << c.version;
}

TEST_F(AllMediaTreeTest, TheRebuildGivesTheTopNodeWithFourUnloadedRootsAndClearsTheSelection)
{
    // A song is loaded and clicked first so that there is a selection for the second rebuild to
    // clear; without it the checks on the empty selection would prove nothing.
    addSongs(1);
    tree->LoadMediaTree();
    tree->LoadAudioRoot();
    tree->TreeView4_NodeClick(entryAt(nodes().Children(tree->oAudioRoot), 0, "child node"));
    ASSERT_FALSE(selection.sMediaPath.isEmpty());

    tree->LoadMediaTree();
    ASSERT_EQ(nodes().Children(MediaTree::kRoot).size(), 1u);
    EXPECT_EQ(nodes().Text(topNode()), "Media Library");
    EXPECT_EQ(textsUnder(topNode()),
              QStringList({"Audio Files", "Video Files", "Pictures", "Playlist Files"}));
    // The placeholder alone under a root marks it as not loaded yet.
    for (int root : nodes().Children(topNode()))
        EXPECT_EQ(textsUnder(root), QStringList{"(...)"}) << nodes().Text(root).toStdString();
    EXPECT_TRUE(tree->bPhotoSupport);
    EXPECT_TRUE(site.picturesTab);
    EXPECT_TRUE(site.enabled[ToolCommand::MediaSearch]);
    // No command acts on a node that left the tree.
    EXPECT_TRUE(selection.sMediaPath.isEmpty());
    EXPECT_TRUE(selection.sMediaFileType.isEmpty());
    EXPECT_FALSE(site.enabled[ToolCommand::PlayMedia]);
    EXPECT_FALSE(site.enabled[ToolCommand::ExportPlaylist]);
    // The counter is back before the first index, so the next item loaded gets index 0 again.
    EXPECT_EQ(tree->Items().nItemCounter, -1);
}

TEST_F(AllMediaTreeTest, OpeningAudioListsTheItemsSortedUnderTheirCountOnce)
{
    addSongs(12);
    tree->LoadMediaTree();
    tree->TreeView4_Expand(tree->oAudioRoot);

    EXPECT_EQ(nodes().Text(tree->oAudioRoot), "Audio Files (12)");
    QStringList expected;
    for (int n = 1; n <= 12; ++n)
        expected << QStringLiteral("Song %1").arg(n, 2, 10, QChar('0'));
    EXPECT_EQ(textsUnder(tree->oAudioRoot), expected);
    // An audio item brings its nine attribute lines with it.
    EXPECT_EQ(nodes().Children(entryAt(nodes().Children(tree->oAudioRoot), 0, "child node")).size(), 9u);
    // The load has to leave the busy state as often as it entered it, or the program would go on
    // looking busy.
    EXPECT_EQ(AppInit::State().nBusyDepth, 0);

    // Opening a loaded root again must not add its items a second time, neither to the tree nor to
    // the list of addresses.
    tree->TreeView4_Expand(tree->oAudioRoot);
    EXPECT_EQ(nodes().Children(tree->oAudioRoot).size(), 12u);
    EXPECT_EQ(tree->Items().sItemUrls.size(), 12);
}

TEST_F(AllMediaTreeTest, AnEmptyRootLosesItsPlaceholderAndSearchStaysOffWithoutAudioAndVideo)
{
    // The library holds a picture and nothing else, which is not enough to switch the media search
    // on.
    MediaFixtures::WriteJpeg(file("beach.jpg"), QSize(20, 10));
    ASSERT_TRUE(library->mediaCollection.add(file("beach.jpg")));
    tree->LoadMediaTree();
    EXPECT_FALSE(site.enabled[ToolCommand::MediaSearch]);

    tree->LoadAudioRoot();
    // The placeholder goes even when there is nothing to put in its place, and the text gets no
    // count.
    EXPECT_TRUE(nodes().Children(tree->oAudioRoot).empty());
    EXPECT_EQ(nodes().Text(tree->oAudioRoot), "Audio Files");
    tree->LoadPhotoRoot();
    EXPECT_EQ(nodes().Text(tree->oPhotoRoot), "Pictures (1)");
}

TEST_F(AllMediaTreeTest, PlaylistsThatCannotOpenOrListNothingAreLeftOut)
{
    addSongs(2);
    // The entries are relative names, which are looked up beside the playlist.
    writeFile(file("good.wpl"), "<?wpl version=\"1.0\"?><smil><head><title>Good</title></head><body><seq>"
                                "<media src=\"song1.mp3\"/><media src=\"song2.mp3\"/></seq></body></smil>");
    writeFile(file("empty.wpl"), "<?wpl version=\"1.0\"?><smil><head><title>Empty</title></head>"
                                 "<body><seq></seq></body></smil>");
    writeFile(file("gone.wpl"), "<?wpl version=\"1.0\"?><smil><head><title>Gone</title></head><body><seq>"
                                "<media src=\"song1.mp3\"/></seq></body></smil>");
    forEachRow({"good.wpl", "empty.wpl", "gone.wpl"},
               [&](const char* name) { ASSERT_TRUE(library->mediaCollection.add(file(name))) << name; });
    // Removed after the library took it, so the library still knows a playlist whose file no
    // longer opens.
    ASSERT_TRUE(QFile::remove(file("gone.wpl")));

    tree->LoadMediaTree();
    tree->TreeView4_Expand(tree->oPlaylistRoot);
    EXPECT_EQ(textsUnder(tree->oPlaylistRoot), QStringList{"Good"});
    EXPECT_EQ(nodes().Text(tree->oPlaylistRoot), "Playlist Files (1)");
    const int playlist = entryAt(nodes().Children(tree->oPlaylistRoot), 0, "child node");
    // The third line of a playlist node is the one that holds its entries, shown by the titles of
    // the songs and not by their file names.
    EXPECT_EQ(textsUnder(entryAt(nodes().Children(playlist), 2, "child node")),
              QStringList({"Song 01", "Song 02"}));
}

// A damaged playlist file is left out as one that cannot be opened, but not without a word: the
// first load tells each once, by its path and what is wrong, and logs it; a later load tells
// nothing again. The files are the user's and stay as they are.
TEST_F(AllMediaTreeTest, ADamagedPlaylistIsLeftOutAndToldOnceByItsPath)
{
    addSongs(1);
    const QByteArray whole = "<?wpl version=\"1.0\"?><smil><head><title>Whole</title></head><body><seq>"
                             "<media src=\"song1.mp3\"/></seq></body></smil>";
    QStringList damaged = {"cut.wpl", "empty.wpl", "page.wpl", "random.wpl"};
    // All files are written whole and added first; the damage comes afterwards, as it would to a
    // playlist already in the library.
    forEachRow(damaged + QStringList{"whole.wpl"}, [&](const QString& name) {
        writeFile(file(name), whole);
        ASSERT_TRUE(library->mediaCollection.add(file(name))) << name.toStdString();
    });
    damageFile(file("cut.wpl"), FileDamage::Cut, whole);
    damageFile(file("empty.wpl"), FileDamage::Empty, whole);
    damageFile(file("random.wpl"), FileDamage::RandomBytes, whole);
    writeFile(file("page.wpl"), "<html><body>Not a playlist</body></html>");
    // The bytes after the damage, to prove later that loading did not repair or rewrite a file.
    QMap<QString, QByteArray> before;
    for (const QString& name : damaged)
        before[name] = readAll(file(name));

    tree->LoadMediaTree();
    tree->TreeView4_Expand(tree->oPlaylistRoot);
    EXPECT_EQ(textsUnder(tree->oPlaylistRoot), QStringList{"Whole"});
    QStringList told;
    for (const MediaLibrary::DamagedPlaylist& playlist : site.damagedPlaylistsTold) {
        told << QFileInfo(playlist.path).fileName();
        EXPECT_FALSE(playlist.damage.isEmpty()) << playlist.path.toStdString();
        // The log line must carry the same path and reason as the message to the user, together
        // with the name of the place that logged it.
        EXPECT_TRUE(readAll(AppInit::ErrorLogPath())
                        .contains(("[The playlist \"" + playlist.path + "\" " + playlist.Clause() +
                                   "] [0] [frmTools.LoadPlaylistRoot()]")
                                      .toUtf8()))
            << playlist.path.toStdString();
    }
    // The list of damaged names is written in alphabetical order, so sorting makes the comparison
    // independent of the order of telling.
    told.sort();
    EXPECT_EQ(told, damaged);
    for (const QString& name : damaged)
        EXPECT_EQ(readAll(file(name)), before[name]) << name.toStdString();

    tree->LoadMediaTree();
    tree->TreeView4_Expand(tree->oPlaylistRoot);
    EXPECT_EQ(textsUnder(tree->oPlaylistRoot), QStringList{"Whole"});
    // The count has not grown after a rebuild and a second load, so what was told outlives the
    // tree's nodes.
    EXPECT_EQ(site.damagedPlaylistsTold.size(), damaged.size()) << "each is told once";
}

// Six playlists, each listing the next one six times, the last a song: opened whole they would be
// tens of thousands of entries. Each playlist of the root brings at most the cap, says where it
// was cut, and the load yields and stops when the program closes.
class AllMediaTreeFanOutTest : public AllMediaTreeTest
{
protected:
    void addFanOut()
    {
        addSongs(1);
        for (int n = 1; n <= 6; ++n) {
            // Lists 1 to 5 name the list after them, and list 6 ends the chain with the song.
            const QString entry =
                n < 6 ? QStringLiteral("list%1.wpl").arg(n + 1) : QStringLiteral("song1.mp3");
            QByteArray media;
            for (int i = 0; i < 6; ++i)
                media += "<media src=\"" + entry.toUtf8() + "\"/>";
            writeFile(file(QStringLiteral("list%1.wpl").arg(n)),
                      "<?wpl version=\"1.0\"?><smil><head><title>List " + QByteArray::number(n) +
                          "</title></head><body><seq>" + media + "</seq></body></smil>");
        }
        // A loop of its own, so that the files the playlists name all exist before the first one
        // is added.
        for (int n = 1; n <= 6; ++n)
            ASSERT_TRUE(library->mediaCollection.add(file(QStringLiteral("list%1.wpl").arg(n))));
    }

    // The item nodes below a node (its entries and theirs).
    int itemsBelow(int node)
    {
        int count = 0;
        for (int child : nodes().Children(node)) {
            // The node itself counts just when it is an item, but its children are visited in
            // either case, because entries lie below lines that are no items.
            count += MediaNodes::IsItemKind(MediaNodes::GetNodeKind(nodes().Tag(child))) ? 1 : 0;
            count += itemsBelow(child);
        }
        return count;
    }
    // The cut notes below a node.
    int cutsBelow(int node)
    {
        int count = 0;
        for (int child : nodes().Children(node))
            count += (nodes().Text(child) == MediaLibraryTree::CutEntriesText() ? 1 : 0) + cutsBelow(child);
        return count;
    }
};

TEST_F(AllMediaTreeFanOutTest, EachPlaylistBringsAtMostTheCapAndSaysWhereItWasCut)
{
    addFanOut();
    tree->LoadMediaTree();
    tree->TreeView4_Expand(tree->oPlaylistRoot);

    // The root counts its playlists, not the entries loaded below them.
    EXPECT_EQ(nodes().Text(tree->oPlaylistRoot), "Playlist Files (6)");
    ASSERT_EQ(textsUnder(tree->oPlaylistRoot),
              QStringList({"List 1", "List 2", "List 3", "List 4", "List 5", "List 6"}));
    // List 6 holds 6 songs, List 5 6 + 36 entries, List 4 258, List 3 1,554: whole.
    const int whole[] = {6, 42, 258, 1554};
    for (int i = 0; i < 4; ++i) {
        // Goes from the innermost list outwards: each one holds six entries plus six times what
        // the next list holds, such as 6 * (1 + 42) = 258 for List 4.
        const int list = childNamed(tree->oPlaylistRoot, QStringLiteral("List %1").arg(6 - i));
        EXPECT_EQ(itemsBelow(list), whole[i]) << i;
        EXPECT_EQ(cutsBelow(list), 0) << i;
    }
    // Lists 1 and 2 are cut at the cap, and each playlist that was cut says so, once.
    forEachRow({QStringLiteral("List 1"), QStringLiteral("List 2")}, [&](const QString& name) {
        const int list = childNamed(tree->oPlaylistRoot, name);
        // Whole, List 2 would hold 6 * (1 + 1554) = 9,330 items and List 1 would hold 55,986. The
        // cap has to lie between 1,554 and 9,330 for these checks to fit, and nested entries count
        // towards it.
        EXPECT_EQ(itemsBelow(list), MediaLibraryTree::kMaxExpandedEntries) << name.toStdString();
        const int itemsLine = entryAt(nodes().Children(list), 2, "child node");
        // The line tells the number of entries in the file itself, whatever was cut from the tree.
        EXPECT_EQ(nodes().Text(itemsLine), "Items: 6");
        ASSERT_TRUE(holdsEntries(nodes().Children(itemsLine), 1, "entry of the playlist"));
        // The note stands last, after the entries that were still added.
        EXPECT_EQ(nodes().Text(nodes().Children(itemsLine).back()), MediaLibraryTree::CutEntriesText());
        // At least one, since a playlist nested further down can have been cut as well.
        EXPECT_GE(cutsBelow(list), 1);
    });
    EXPECT_FALSE(tree->IsLoading());
    EXPECT_EQ(AppInit::State().nBusyDepth, 0);
}

TEST_F(AllMediaTreeFanOutTest, ClosingTheProgramStopsThePlaylistsAfterTheCurrentEntry)
{
    addFanOut();
    tree->LoadMediaTree();
    // Every entry added below a playlist's "Items:" line is followed by a yield.
    SlowInserts slow(nodes(), [](const MediaTree& tree, int parent) {
        return tree.Text(parent).startsWith(QStringLiteral("Items:"));
    });
    // The first yield already reports the program as closing, in the middle of List 1.
    site.atYield = [] { AppInit::State().bAppClosing = true; };
    tree->LoadPlaylistRoot();

    // The playlist being loaded stays in the tree, and the other five are not begun.
    EXPECT_EQ(textsUnder(tree->oPlaylistRoot), QStringList{"List 1"});
    // At most nine items, where List 1 could have brought thousands.
    EXPECT_LE(itemsBelow(tree->oPlaylistRoot), 1 + 8);
    EXPECT_FALSE(tree->IsLoading());
    // A load that was stopped has to clean up its loading and busy state just like a finished one.
    EXPECT_EQ(AppInit::State().nBusyDepth, 0);
}

TEST_F(AllMediaTreeTest, IndexesFollowTheOrderInWhichRootsOpen)
{
    addSongs(1);
    addVideo();
    tree->LoadMediaTree();
    // Video is opened first although its root stands second, so the index shows the order of
    // loading and not the place in the tree.
    tree->TreeView4_Expand(tree->oVideoRoot);
    tree->TreeView4_Expand(tree->oAudioRoot);
    // The last two digits of a tag are the kind and the digits before them the index: "001" is
    // item 0 of kind 01, and "100" is item 1 of kind 00.
    EXPECT_EQ(nodes().Tag(entryAt(nodes().Children(tree->oVideoRoot), 0, "child node")), "001");
    EXPECT_EQ(nodes().Tag(entryAt(nodes().Children(tree->oAudioRoot), 0, "child node")), "100");
    // Addresses are appended in the same order, so an item's index is also its position in this
    // list.
    EXPECT_EQ(tree->Items().sItemUrls, QStringList({file("clip.webm"), file("song1.mp3")}));
}

TEST_F(AllMediaTreeTest, SearchReloadsEverythingOnlyWhileEveryRootIsUnloaded)
{
    addSongs(2);
    addVideo();
    tree->LoadMediaTree();
    // One loaded root is enough for the call that follows to do nothing, so audio keeps its
    // placeholder.
    tree->LoadVideoRoot();
    tree->ReloadMediaLibraryIfEmpty();
    EXPECT_EQ(textsUnder(tree->oAudioRoot), QStringList{"(...)"});

    // The rebuild makes all roots unloaded again, which is the condition for the full reload.
    tree->LoadMediaTree();
    tree->ReloadMediaLibraryIfEmpty();
    EXPECT_EQ(nodes().Text(tree->oAudioRoot), "Audio Files (2)");
    EXPECT_EQ(nodes().Text(tree->oVideoRoot), "Video Files (1)");
    EXPECT_EQ(nodes().Text(tree->oPhotoRoot), "Pictures");
    // A root without items is loaded too: the missing placeholder tells it from one that was not
    // opened.
    EXPECT_TRUE(nodes().Children(tree->oPhotoRoot).empty());
    EXPECT_FALSE(tree->bMediaReloading);
}

TEST_F(AllMediaTreeTest, AClickSelectsByTheNodesKind)
{
    addSongs(1);
    tree->LoadMediaTree();
    tree->LoadAudioRoot();
    const int song = entryAt(nodes().Children(tree->oAudioRoot), 0, "child node");
    const int artistLine = entryAt(nodes().Children(song), 0, "child node");
    // Switched on by hand so that the first click has to switch it off.
    site.enabled[ToolCommand::ExportPlaylist] = true;

    struct Step
    {
        const char* what;
        int node;
        QString status;
        bool play;
    };
    // The order matters: the click on the root switches Play off, and the line after it must not
    // switch it on again. Clicked straight after the song, the line would leave Play on.
    const Step steps[] = {
        {"the audio item", song, file("song1.mp3"), true},
        {"the audio root", tree->oAudioRoot, "", false},
        // A line selects its item again and leaves Play as it was.
        {"an attribute line", artistLine, file("song1.mp3"), false},
        {"the top node", topNode(), "", false},
    };
    for (const Step& step : steps) {
        tree->TreeView4_NodeClick(step.node);
        // The status shows the path of the selected item and is empty for a node that selects
        // nothing.
        EXPECT_EQ(site.status, step.status) << step.what;
        EXPECT_EQ(selection.sMediaPath, step.status) << step.what;
        EXPECT_EQ(site.enabled[ToolCommand::PlayMedia], step.play) << step.what;
        EXPECT_FALSE(site.enabled[ToolCommand::ExportPlaylist]) << step.what;
    }
    // The line and the item have to find the same file type, although the click starts from
    // different nodes.
    tree->TreeView4_NodeClick(artistLine);
    EXPECT_EQ(selection.sMediaFileType, "mp3");
    tree->TreeView4_NodeClick(song);
    EXPECT_EQ(selection.sMediaFileType, "mp3");

    // An item without a file type reads as none, on the item and on its lines, never as the
    // end of the line's label.
    const int fileTypeLine = nodes().Children(song).at(MediaLibraryTree::FileTypeLineOf(mntAudioIt) - 1);
    // Leaves the label with no value behind it. The line number counts from 1 and the children
    // from 0, hence the subtraction above.
    nodes().SetText(fileTypeLine, "File type:");
    for (int node : {song, artistLine}) {
        tree->TreeView4_NodeClick(node);
        EXPECT_EQ(selection.sMediaFileType, "") << node;
    }
}

TEST_F(AllMediaTreeTest, WhileARootLoadsRebuildsAndReloadsDoNothingAndAnotherRootWaits)
{
    addSongs(3);
    addVideo();
    tree->LoadMediaTree();
    // Held in an optional so that the slow inserts can end before the final checks.
    std::optional<SlowInserts> slow(std::in_place, nodes(), SlowUnderRoots);
    const int audioRoot = tree->oAudioRoot;
    // Runs inside the audio load, as an event handled during a yield would, and makes the requests
    // that could disturb it: a rebuild, a reload and the opening of another root.
    site.atYield = [&] {
        EXPECT_TRUE(tree->IsLoading());
        tree->LoadMediaTree();
        tree->ReloadMediaLibrary();
        tree->TreeView4_Expand(tree->oVideoRoot);
        // The video waits for the audio.
        EXPECT_EQ(textsUnder(tree->oVideoRoot), QStringList{"(...)"});
    };
    tree->TreeView4_Expand(audioRoot);
    slow.reset();

    // Just the first LoadMediaTree counts; a rebuild in the middle of the load would remove the
    // nodes it is still filling.
    EXPECT_EQ(site.rebuilds, 1);
    // The same node number as before the load shows that the roots were not replaced.
    EXPECT_EQ(tree->oAudioRoot, audioRoot);
    EXPECT_EQ(nodes().Text(audioRoot), "Audio Files (3)");
    // The request for the video root was put off and not dropped: it has been carried out by now.
    EXPECT_EQ(nodes().Text(tree->oVideoRoot), "Video Files (1)");
    EXPECT_FALSE(tree->IsLoading());
    EXPECT_EQ(AppInit::State().nBusyDepth, 0);
}

TEST_F(AllMediaTreeTest, ClosingTheProgramStopsALoadAfterTheCurrentItem)
{
    addSongs(5);
    tree->LoadMediaTree();
    std::optional<SlowInserts> slow(std::in_place, nodes(), SlowUnderRoots);
    // The flag is set at the yield after the first song, with four more still to come.
    site.atYield = [] { AppInit::State().bAppClosing = true; };
    tree->LoadAudioRoot();
    slow.reset();

    EXPECT_EQ(nodes().Children(tree->oAudioRoot).size(), 1u);
    // The count tells what was loaded, 1 of 5, so text and children agree even after a stop.
    EXPECT_EQ(nodes().Text(tree->oAudioRoot), "Audio Files (1)");
    EXPECT_EQ(AppInit::State().nBusyDepth, 0);
    // A reload asked for now does nothing.
    tree->ReloadMediaLibrary();
    // Still the one rebuild from the start of the test.
    EXPECT_EQ(site.rebuilds, 1);
}

} // namespace
