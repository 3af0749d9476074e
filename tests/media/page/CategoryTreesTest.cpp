#include "media/page/CategoryTrees.h"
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
#include "media/MediaProbe.h"
#include "media/page/AllMediaTree.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QSet>

#include <functional>

namespace {

// The page around the trees as the media page is: the rebuild of the all-media tree builds the
// category trees over the lists it read; records what the trees set and runs an action at a
// yield.
class CategoryPageSite : public AllMediaTreeSite, public CategoryTreesSite, public PageSiteRecord
{
public:
    void SelectAllMediaTab() override {}
    void ShowPicturesTab(bool) override {}
    void BuildCategoryTrees(const MediaItemList& audio, const MediaItemList& video,
                            const MediaItemList& photo) override
    {
        // Closes the loop between the two tree classes: LoadMediaTree on the all-media tree ends
        // up here, so the pointer must be set before the first rebuild. It is null until SetUp
        // assigns it.
        categories->BuildCategoryTrees(audio, video, photo);
    }
    void MediaTreeRebuilt() override {}
    void SetHasMediaItems(bool) override {}
    void ShowPlayerMissing() override {}
    void TellDamagedPlaylists(const QList<MediaLibrary::DamagedPlaylist>&) override {}
    void SetCommandEnabled(int id, bool on) override { enabled[id] = on; }
    void SetWaitPointer(bool wait) override { waiting = wait; }
    void SetStatusbarText(const QString& text) override { status = text; }
    void YieldToEvents() override { Yield(); }
    // The tree's address is part of the key because a node id says nothing about which of the
    // three trees it belongs to. Entries are only added here, so a rebuild does not empty the set.
    void ExpandNode(const MediaTree& tree, int node) override { expanded.insert({&tree, node}); }

    // Not owned; it points at the object held by the fixture's unique_ptr.
    CategoryTrees* categories = nullptr;
    QSet<std::pair<const MediaTree*, int>> expanded;
};

// Every value node added under a category is followed by a yield.
bool SlowValues(const MediaTree& tree, int parent)
{
    // True when the parent is a category, two levels below kRoot. Adding "Ambient" under Genre
    // matches: the parent is Genre, its parent is Video, and Video's parent is kRoot. Adding a
    // category under Video fails the second test, and adding an item under "Ambient" fails the
    // last. A placeholder put under a category matches too. The checks against kRoot come first so
    // that Parent is not asked about kRoot itself.
    return parent > MediaTree::kRoot && tree.Parent(parent) > MediaTree::kRoot &&
           tree.Parent(tree.Parent(parent)) == MediaTree::kRoot;
}

using Attributes = std::initializer_list<std::pair<QString, QString>>;

// Holds one library with both tree classes over it, wired to the same site and selection. Tests
// fill the library with addRow or addSong, rebuild, and then address nodes by their texts. The
// trees are declared after the library, site and selection they are constructed with, so they are
// destroyed before them.
class CategoryTreesTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the media folder is placed under its home directory.
        AppFixture::SetUp();
        folder = home.path() + "/Media";
        ASSERT_TRUE(QDir().mkpath(folder));
        library = std::make_unique<MediaLibrary>();
        categories = std::make_unique<CategoryTrees>(*library, site, selection);
        // Must happen before any LoadMediaTree call, since the rebuild reaches the category trees
        // through this pointer.
        site.categories = categories.get();
        allMedia = std::make_unique<AllMediaTree>(*library, site, selection);
    }
    // The flag lives in application-wide state, so a test that sets it would otherwise stop the
    // loads of the tests that run after it in the same process.
    void TearDown() override { AppInit::State().bAppClosing = false; }

    QString file(const QString& name) const { return folder + '/' + name; }

    // A row of the library as read from its file; the file itself exists only where a test
    // makes it.
    void addRow(const QString& name, const QString& fileName, Attributes attributes,
                const QString& duration = QStringLiteral("03:10"))
    {
        // The stamp starts out empty and is filled in only when the file can be stamped, so a test
        // that wants a stamped row has to write the file before calling this.
        MediaLibraryRow row{MediaLibraryItem::With(name, file(fileName), duration, attributes), {}};
        if (const std::optional<MediaFileStamp> stamp = MediaProbe::StampOf(file(fileName)))
            row.stamp = *stamp;
        ASSERT_TRUE(library->Store().Put({row}));
    }
    void addSong(const QString& name, Attributes tags)
    {
        // Address and duration are left empty here; the address is set on the row below, as the
        // song's name plus ".mp3" in the media folder. No file is written and the row carries no
        // stamp.
        MediaLibraryItem item = MediaLibraryItem::With(name, {}, {}, tags);
        // Set separately because the tags arrive as an initializer list, which cannot be extended.
        // Callers therefore pass only the tags that matter to the test.
        item.setItemInfo("MediaType", "audio");
        MediaLibraryRow row{item, {}};
        row.item.sourceURL = file(name + ".mp3");
        ASSERT_TRUE(library->Store().Put({row}));
    }

    MediaTree& music() { return categories->Tree(CategoryTrees::Music); }
    MediaTree& video() { return categories->Tree(CategoryTrees::Video); }
    MediaTree& pictures() { return categories->Tree(CategoryTrees::Pictures); }
    static int root(const MediaTree& tree)
    {
        // kRoot is the parent of the visible top node, so "Music" or "Video" is its first child
        // and not kRoot itself.
        return entryAt(tree.Children(MediaTree::kRoot), 0, "child node");
    }
    static QStringList texts(const MediaTree& tree, int node)
    {
        // Direct children only, in tree order, so comparing the result checks sorting as well as
        // content.
        QStringList all;
        for (int child : tree.Children(node))
            all << tree.Text(child);
        return all;
    }
    static int child(const MediaTree& tree, int parent, const QString& text)
    {
        // The first match wins, so of two siblings with the same text only the earlier can be
        // reached this way. Without a match the test is marked as failed but runs on, and the
        // caller gets -1.
        for (int node : tree.Children(parent)) {
            if (tree.Text(node) == text)
                return node;
        }
        ADD_FAILURE() << "no node " << text.toStdString() << " under " << tree.Text(parent).toStdString();
        return -1;
    }
    // A node by the texts from below the root down.
    static int at(const MediaTree& tree, const QStringList& path)
    {
        // An empty path yields the top node. The walk stops at the first text not found, so one
        // wrong name gives one failure and not a chain of them.
        int node = root(tree);
        for (const QString& text : path) {
            node = child(tree, node, text);
            if (node < 0)
                return -1;
        }
        return node;
    }
    // The rebuild, then the category opened.
    int openCategory(CategoryTrees::TreeId id, const QString& category)
    {
        // The rebuild collapses every category and makes ids from earlier builds stale. To open a
        // second category beside one already loaded, call Expand directly instead of this helper.
        allMedia->LoadMediaTree();
        const int node = at(categories->Tree(id), {category});
        categories->Expand(id, node);
        return node;
    }

    QString folder;
    CategoryPageSite site;
    MediaSelection selection;
    std::unique_ptr<MediaLibrary> library;
    std::unique_ptr<CategoryTrees> categories;
    std::unique_ptr<AllMediaTree> allMedia;
};

TEST_F(CategoryTreesTest, TheRebuildGivesEachTreeItsOpenedRootWithCollapsedCategories)
{
    allMedia->LoadMediaTree();
    struct Expected
    {
        CategoryTrees::TreeId id;
        const char* root;
        QString rootTag;
        int rootImage;
        QStringList categories;
        QStringList tags;
        QList<int> images;
    };
    // The three lists of a row run in parallel: entry 1 of Music expects the category "Genre" with
    // tag "11" and image 10.
    const Expected trees[] = {
        {CategoryTrees::Music,
         "Music",
         "4",
         4,
         {"Album", "Genre", "Artist", "Year"},
         {"12", "11", "13", "14"},
         {9, 10, 11, 8}},
        {CategoryTrees::Video,
         "Video",
         "7",
         5,
         {"Genre", "Director", "Year"},
         {"15", "16", "17"},
         {12, 15, 16}},
        {CategoryTrees::Pictures, "Pictures", "7", 7, {"Category", "Year"}, {"19", "20"}, {13, 14}},
    };
    forEachRow(trees, [&](const Expected& expected) {
        const MediaTree& tree = categories->Tree(expected.id);
        // A fatal assertion leaves only this lambda, and the category checks below it rely on the
        // top node being there.
        ASSERT_EQ(tree.Children(MediaTree::kRoot).size(), 1u) << expected.root;
        const int top = root(tree);
        EXPECT_EQ(tree.Text(top), expected.root);
        EXPECT_EQ(tree.Tag(top), expected.rootTag) << expected.root;
        EXPECT_EQ(tree.Image(top), expected.rootImage) << expected.root;
        EXPECT_TRUE(site.expanded.contains({&tree, top})) << expected.root;
        EXPECT_EQ(texts(tree, top), expected.categories);
        for (int i = 0; i < expected.categories.size(); ++i) {
            const int category = tree.Children(top).at(size_t(i));
            EXPECT_EQ(tree.Tag(category), expected.tags[i]);
            EXPECT_EQ(tree.Image(category), expected.images[i]);
            EXPECT_FALSE(site.expanded.contains({&tree, category}));
            // Before it is opened, a category holds exactly one placeholder child, tagged "22".
            // Loading replaces it with the real contents.
            ASSERT_EQ(texts(tree, category), QStringList{"(...)"});
            EXPECT_EQ(tree.Tag(entryAt(tree.Children(category), 0, "child node")), "22");
        }
    });
}

TEST_F(CategoryTreesTest, GenresGroupWithoutRegardToCaseAndHoldEachAlbumOnce)
{
    // "Rock" and "rock" must share one node, named as the first song spells it. The empty genre of
    // Song C goes to "Unknown". All of the first four songs share the album id v1, so only the
    // genre separates them.
    addSong("Song A", {{"WM/Genre", "Rock"}, {"Album", "Velvet Orbit"}, {"AlbumID", "v1"}});
    addSong("Song B", {{"WM/Genre", "rock"}, {"Album", "Velvet Orbit"}, {"AlbumID", "v1"}});
    addSong("Song C", {{"WM/Genre", ""}, {"Album", "Velvet Orbit"}, {"AlbumID", "v1"}});
    addSong("Song D", {{"WM/Genre", "Jazz"}, {"Album", "Velvet Orbit"}, {"AlbumID", "v1"}});
    addSong("Song E", {{"WM/Genre", "blues"}});
    const int genre = openCategory(CategoryTrees::Music, "Genre");

    // The order ignores case: a plain comparison would put "Jazz" and "Rock" ahead of "blues".
    EXPECT_EQ(texts(music(), genre), QStringList({"blues", "Jazz", "Rock", "Unknown"}));
    const int rock = at(music(), {"Genre", "Rock"});
    EXPECT_EQ(music().Tag(rock), "18");
    EXPECT_EQ(texts(music(), rock), QStringList{"Velvet Orbit"});
    const int album = child(music(), rock, "Velvet Orbit");
    EXPECT_EQ(music().Tag(album), "21");
    EXPECT_EQ(texts(music(), album), QStringList({"Song A", "Song B"}));
    // One album with songs in two genres is shown under each, with its songs of that genre.
    EXPECT_EQ(texts(music(), at(music(), {"Genre", "Jazz", "Velvet Orbit"})), QStringList{"Song D"});
    EXPECT_EQ(texts(music(), at(music(), {"Genre", "Unknown", "Velvet Orbit"})), QStringList{"Song C"});
    // Song E has no album tags at all, and still gets an album level named "Unknown" between genre
    // and song.
    EXPECT_EQ(texts(music(), at(music(), {"Genre", "blues"})), QStringList{"Unknown"});
    // An item: its name over a placeholder that holds its address.
    const int song = child(music(), album, "Song A");
    EXPECT_EQ(music().Tag(song), "00");
    EXPECT_EQ(music().Image(song), 2);
    ASSERT_EQ(texts(music(), song), QStringList{"(...)"});
    EXPECT_EQ(music().Tag(entryAt(music().Children(song), 0, "child node")), file("Song A.mp3"));
    // A load has to leave the busy depth and the wait pointer as it found them, or the program
    // would go on looking busy.
    EXPECT_EQ(AppInit::State().nBusyDepth, 0);
    EXPECT_FALSE(site.waiting);
}

TEST_F(CategoryTreesTest, AlbumsAreKeyedByTheirIdentityAndNamedByTheirCaption)
{
    addSong("Track 1", {{"Album", "Glass Harbour"}, {"AlbumArtist", "Mira Quell"}, {"AlbumID", "g1"}});
    addSong("Track 2", {{"Album", "Glass Harbour"}, {"AlbumArtist", "Mira Quell"}, {"AlbumID", "g1"}});
    // Another album of the same name.
    addSong("Track 3", {{"Album", "Glass Harbour"}, {"AlbumArtist", "Mira Quell"}, {"AlbumID", "g2"}});
    // The spaces around the title are trimmed in the caption, and without an artist there is no
    // separator.
    addSong("Track 4", {{"Album", " Paper Comets "}, {"AlbumID", "p"}});
    addSong("Track 5", {{"AlbumArtist", "Oskar Fenn"}, {"AlbumID", "o"}});
    // With neither title, artist nor id, both songs land in "Unknown". Track 7 is stored before
    // Track 6 so that the sorting of that group shows.
    addSong("Track 7", {{"Album", ""}});
    addSong("Track 6", {{"Album", ""}});
    const int albums = openCategory(CategoryTrees::Music, "Album");

    EXPECT_EQ(texts(music(), albums), QStringList({"Mira Quell - Glass Harbour", "Mira Quell - Glass Harbour",
                                                   "Oskar Fenn", "Paper Comets", "Unknown"}));
    for (int album : music().Children(albums))
        EXPECT_EQ(music().Tag(album), "21");
    // Taken by position because two albums carry this caption; the first is g1 with two songs, the
    // second g2 with one.
    EXPECT_EQ(texts(music(), entryAt(music().Children(albums), 0, "child node")),
              QStringList({"Track 1", "Track 2"}));
    // The items of a named album keep the library's order, those of "Unknown" are sorted.
    EXPECT_EQ(texts(music(), child(music(), albums, "Unknown")), QStringList({"Track 6", "Track 7"}));
}

TEST(CategoryTreesCaption, AnAlbumIsNamedByItsArtistAndTitleOrWhicheverIsThere)
{
    struct Case
    {
        const char* artist;
        const char* album;
        const char* caption;
    };
    // Both parts are trimmed, and the separator appears only when both have text left. A title of
    // two spaces counts as absent, so only the artist remains. With neither, the caption is empty,
    // so the "Unknown" seen in the tree is not produced by GetAlbumCaption.
    const Case cases[] = {
        {"Mira Quell", "Glass Harbour", "Mira Quell - Glass Harbour"},
        {" Mira Quell ", " Glass Harbour ", "Mira Quell - Glass Harbour"},
        {"", "Glass Harbour", "Glass Harbour"},
        {"Mira Quell", "  ", "Mira Quell"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const MediaLibraryItem item =
            MediaLibraryItem::With("x", "/x.mp3", {}, {{"AlbumArtist", c.artist}, {"Album", c.album}});
        EXPECT_EQ(CategoryTrees::GetAlbumCaption(item, " - "), c.caption) << c.artist << '|' << c.album;
    }
}

TEST_F(CategoryTreesTest, YearsComeFromTheDatesAndAnythingElseIsUnknown)
{
    // Songs and videos take their year from ReleaseDate, pictures from RecordingTime. "1987-04-01"
    // gives 1987, while "someday" cannot be read as a date and gives "Unknown".
    addSong("Old", {{"ReleaseDate", "1987-04-01"}, {"Album", "Tin Lanterns"}, {"AlbumID", "t"}});
    addSong("Odd", {{"ReleaseDate", "someday"}});
    addRow("Clip", "clip.webm", {{"MediaType", "video"}, {"ReleaseDate", "not a date"}});
    addRow("Reel", "reel.webm", {{"MediaType", "video"}, {"ReleaseDate", "2011-01-01"}});
    // One recording time has a clock part and the other only a date; both must give 2019. The
    // categories "Trip" and "trip" differ in case alone and must merge into one node.
    addRow("Shore", "shore.jpg",
           {{"MediaType", "photo"}, {"RecordingTime", "2019-07-01 10:00:00"}, {"WM/Category", "Trip"}});
    addRow("Dune", "dune.jpg",
           {{"MediaType", "photo"}, {"RecordingTime", "2019-07-02"}, {"WM/Category", "trip"}});
    addRow("Fog", "fog.jpg", {{"MediaType", "photo"}, {"RecordingTime", ""}});

    openCategory(CategoryTrees::Music, "Year");
    EXPECT_EQ(texts(music(), at(music(), {"Year"})), QStringList({"1987", "Unknown"}));
    EXPECT_EQ(texts(music(), at(music(), {"Year", "1987"})), QStringList{"Tin Lanterns"});

    // Expanded directly, because the rebuild above has already built all three trees and another
    // one would collapse the Music year again.
    categories->Expand(CategoryTrees::Video, at(video(), {"Year"}));
    EXPECT_EQ(texts(video(), at(video(), {"Year"})), QStringList({"2011", "Unknown"}));
    // A video's value node holds the items directly.
    EXPECT_EQ(texts(video(), at(video(), {"Year", "Unknown"})), QStringList{"Clip"});
    EXPECT_EQ(video().Tag(at(video(), {"Year", "Unknown", "Clip"})), "01");

    categories->Expand(CategoryTrees::Pictures, at(pictures(), {"Year"}));
    EXPECT_EQ(texts(pictures(), at(pictures(), {"Year"})), QStringList({"2019", "Unknown"}));
    EXPECT_EQ(texts(pictures(), at(pictures(), {"Year", "2019"})), QStringList{"Trip"});
    // Shore comes before Dune, as they were stored; items in a named category are not sorted by
    // name.
    EXPECT_EQ(texts(pictures(), at(pictures(), {"Year", "2019", "Trip"})), QStringList({"Shore", "Dune"}));
    categories->Expand(CategoryTrees::Pictures, at(pictures(), {"Category"}));
    EXPECT_EQ(texts(pictures(), at(pictures(), {"Category"})), QStringList({"Trip", "Unknown"}));
    EXPECT_EQ(pictures().Tag(at(pictures(), {"Category", "Trip"})), "21");
    EXPECT_EQ(pictures().Image(at(pictures(), {"Category", "Trip", "Dune"})), 7);
}

TEST_F(CategoryTreesTest, ACategoryLoadsOnceABuildAndTheNextBuildCollapsesIt)
{
    addSong("Song A", {{"WM/Genre", "Rock"}});
    const int genre = openCategory(CategoryTrees::Music, "Genre");
    const std::vector<int> loaded = music().Children(genre);
    ASSERT_EQ(loaded.size(), 1u);
    addSong("Song B", {{"WM/Genre", "Pop"}});
    // Pop is in the library by now, but a second Expand in the same build must not read it. Ids
    // are compared instead of texts, so the very same node has to remain.
    categories->Expand(CategoryTrees::Music, genre);
    EXPECT_EQ(music().Children(genre), loaded);

    allMedia->LoadMediaTree();
    for (const char* category : {"Album", "Genre", "Artist", "Year"})
        EXPECT_EQ(texts(music(), at(music(), {category})), QStringList{"(...)"});
    // The genre node is looked up afresh because the id held from before belongs to the previous
    // build. This load sees both songs.
    categories->Expand(CategoryTrees::Music, at(music(), {"Genre"}));
    EXPECT_EQ(texts(music(), at(music(), {"Genre"})), QStringList({"Pop", "Rock"}));
}

TEST_F(CategoryTreesTest, ACategoryWithoutItemsStaysEmpty)
{
    const int director = openCategory(CategoryTrees::Video, "Director");
    // The library is empty, so opening removes the placeholder and adds nothing, not even an
    // "Unknown" node.
    EXPECT_TRUE(video().Children(director).empty());
}

TEST_F(CategoryTreesTest, AnItemOpensOnceIntoItsLinesAndRetriesWhileItsFileHoldsOtherMedia)
{
    MediaFixtures::WriteMp3(file("ember.mp3"), 1);
    addRow("Ember", "ember.mp3",
           {{"MediaType", "audio"},
            {"Author", "Lio Brandt"},
            {"Album", "Coal Songs"},
            {"WM/Genre", "Folk"},
            {"ReleaseDate", "undated"},
            {"BitRate", "128000"},
            {"FileSize", "1500000"},
            {"FileType", "mp3"}},
           "00:00");
    openCategory(CategoryTrees::Music, "Genre");
    const int song = at(music(), {"Genre", "Folk", "Coal Songs", "Ember"});
    categories->Expand(CategoryTrees::Music, song);
    // A value that cannot be used leaves its label with nothing after it: "undated" gives an empty
    // year and "00:00" an empty duration. The size is in decimal units, so 1500000 bytes read as
    // 1.5 MB.
    const QStringList lines = {"Artist: Lio Brandt",
                               "Album: Coal Songs",
                               "Genre: Folk",
                               "Year: ",
                               "Duration: ",
                               "Bit rate: 128000 Bit/s",
                               "Size: 1.5 MB",
                               "File type: mp3",
                               "Url: " + file("ember.mp3")};
    EXPECT_EQ(texts(music(), song), lines);
    for (int line : music().Children(song))
        EXPECT_EQ(music().Tag(line), "03");
    // Goes past Expand straight to the item's own method, which must also leave lines that are
    // already loaded alone.
    categories->ExpandAudioItem(music(), song);
    EXPECT_EQ(texts(music(), song), lines);

    // An entry whose file the library reads as a video now: "Invalid URL", until it is sound again.
    MediaFixtures::WriteMp3(file("tide.mp3"), 1);
    addRow("Tide", "tide.mp3", {{"MediaType", "audio"}, {"WM/Genre", "Sea"}, {"FileType", "mp3"}});
    openCategory(CategoryTrees::Music, "Genre");
    const int tide = at(music(), {"Genre", "Sea", "Unknown", "Tide"});
    // Changes the library only. The tree still shows Tide as a song, so the mismatch comes to
    // light when the item is opened.
    addRow("Tide", "tide.mp3", {{"MediaType", "video"}, {"FileType", "mp3"}});
    categories->Expand(CategoryTrees::Music, tide);
    ASSERT_EQ(texts(music(), tide), QStringList{"Invalid URL"});
    // The single "Invalid URL" child carries the address as its tag, just as an item's placeholder
    // does, and the next Expand tries again.
    EXPECT_EQ(music().Tag(entryAt(music().Children(tide), 0, "child node")), file("tide.mp3"));
    addRow("Tide", "tide.mp3", {{"MediaType", "audio"}, {"WM/Genre", "Sea"}, {"FileType", "mp3"}});
    categories->Expand(CategoryTrees::Music, tide);
    EXPECT_EQ(music().Children(tide).size(), 9u);
    // The size check above does not end the test, so this guards the call to back(), which is
    // undefined on an empty list.
    ASSERT_TRUE(holdsEntries(music().Children(tide), 1, "line of the song"));
    EXPECT_EQ(music().Text(music().Children(tide).back()), "Url: " + file("tide.mp3"));
}

TEST_F(CategoryTreesTest, VideoAndPictureItemsOpenIntoTheirLines)
{
    MediaFixtures::WriteJpeg(file("shore.jpg"), QSize(1024, 768));
    ASSERT_TRUE(library->mediaCollection.add(file("shore.jpg")));
    MediaFixtures::WriteJpeg(file("dune.jpg"), QSize(8, 8));
    // This row is stored without a size although an 8x8 picture exists on disk. Its empty
    // "Dimension: " line below shows that opening an item uses what the library holds and does not
    // measure the file.
    addRow("Dune", "dune.jpg", {{"MediaType", "photo"}, {"FileType", "jpg"}});
    writeFile(file("clip.webm"), readAll(":/media-page/clip-320x240.webm"));
    ASSERT_TRUE(library->mediaCollection.add(file("clip.webm")));
    openCategory(CategoryTrees::Pictures, "Category");
    categories->Expand(CategoryTrees::Video, at(video(), {"Genre"}));

    // Shore was added from its file without tags, so its category is the folder's name, "Media",
    // and its own name is the file's base name. Dune came in as a bare row and falls under
    // "Unknown".
    const int shore = at(pictures(), {"Category", "Media", "shore"});
    categories->Expand(CategoryTrees::Pictures, shore);
    ASSERT_EQ(pictures().Children(shore).size(), 6u);
    EXPECT_EQ(pictures().Text(entryAt(pictures().Children(shore), 2, "child node")), "Dimension: 1024x768");
    const int dune = at(pictures(), {"Category", "Unknown", "Dune"});
    categories->ExpandPictureItem(pictures(), dune);
    EXPECT_EQ(pictures().Text(entryAt(pictures().Children(dune), 2, "child node")), "Dimension: ");

    const int clip = at(video(), {"Genre", "Unknown", "clip"});
    categories->Expand(CategoryTrees::Video, clip);
    ASSERT_EQ(texts(video(), clip).size(), 8);
    EXPECT_EQ(video().Text(entryAt(video().Children(clip), 3, "child node")), "Video size: 320x240");
    EXPECT_EQ(video().Text(entryAt(video().Children(clip), 7, "child node")), "Url: " + file("clip.webm"));
}

TEST_F(CategoryTreesTest, AClickSelectsAnItemOrAGroupByTheNodesKind)
{
    MediaFixtures::WriteMp3(file("ember.mp3"), 1);
    ASSERT_TRUE(MediaFixtures::TagSound(
        file("ember.mp3"),
        {{"TITLE", "Ember"}, {"ALBUM", "Coal Songs"}, {"ALBUMARTIST", "Lio Brandt"}, {"GENRE", "Folk"}}));
    ASSERT_TRUE(library->mediaCollection.add(file("ember.mp3")));
    openCategory(CategoryTrees::Music, "Genre");
    const QStringList albumPath = {"Genre", "Folk", "Lio Brandt - Coal Songs"};
    const int album = at(music(), albumPath);
    const int song = at(music(), albumPath + QStringList{"Ember"});

    struct Step
    {
        const char* what;
        std::function<int()> node;
        QString status;
        bool play;
        bool exportPlaylist;
        bool group;
    };
    // The steps run in order and build on each other. Nodes are given as functions because the Url
    // line exists only once its step has opened the song. The album comes up twice, with a
    // category between, to show that a group can be chosen again after it was dropped.
    const Step steps[] = {
        {"an unopened song", [&] { return song; }, file("ember.mp3"), true, false, false},
        {"an album", [&] { return album; }, "", true, true, true},
        {"the Album category", [&] { return at(music(), {"Album"}); }, "", false, false, false},
        {"an album again", [&] { return album; }, "", true, true, true},
        {"a genre",
         [&] {
             return at(music(), {"Genre", "Folk"});
         },
         "", false, false, false},
        {"the root", [&] { return root(music()); }, "", false, false, false},
        {"the song's Url line",
         [&] {
             categories->TreeView5_Expand(song);
             const std::vector<int>& lines = music().Children(song);
             return entryAt(lines, std::ssize(lines) - 1, "line of the song");
         },
         file("ember.mp3"), true, false, false},
        {"the opened song", [&] { return song; }, file("ember.mp3"), true, false, false},
    };
    for (const Step& step : steps) {
        // Cleared before each click so that "mp3" can only come from the click being checked, not
        // from an earlier step.
        selection.sMediaFileType.clear();
        categories->TreeView5_NodeClick(step.node());
        EXPECT_EQ(site.status, step.status) << step.what;
        EXPECT_EQ(selection.sMediaPath, step.status) << step.what;
        EXPECT_EQ(selection.sMediaFileType, step.status.isEmpty() ? "" : "mp3") << step.what;
        EXPECT_EQ(site.enabled[ToolCommand::PlayMedia], step.play) << step.what;
        EXPECT_EQ(site.enabled[ToolCommand::ExportPlaylist], step.exportPlaylist) << step.what;
        // Only an album counts as a group. A song enables playing too, but through its path, so it
        // yields no group node and leaves playlist export off.
        const std::optional<MediaSelection::GroupNode> group = selection.PlayNode();
        EXPECT_EQ(group.has_value(), step.group) << step.what;
        if (group) {
            EXPECT_EQ(group->tree, &music());
            EXPECT_EQ(group->node, album);
            EXPECT_EQ(CategoryTrees::FullPath(*group->tree, group->node),
                      "Music\\Genre\\Folk\\Lio Brandt - Coal Songs");
        }
    }

    // The group chosen reads as none once the trees are rebuilt, though its id is in range.
    categories->TreeView5_NodeClick(album);
    ASSERT_TRUE(selection.PlayNode());
    allMedia->LoadMediaTree();
    openCategory(CategoryTrees::Music, "Genre");
    EXPECT_FALSE(selection.PlayNode());
    EXPECT_FALSE(site.enabled[ToolCommand::PlayMedia]);
    EXPECT_FALSE(site.enabled[ToolCommand::ExportPlaylist]);
}

TEST_F(CategoryTreesTest, AClickOnAnItemsPlaceholderIsLoggedAndChangesNothing)
{
    addSong("Song A", {{"WM/Genre", "Rock"}});
    openCategory(CategoryTrees::Music, "Genre");
    const int song = at(music(), {"Genre", "Rock", "Unknown", "Song A"});
    categories->TreeView5_NodeClick(song);
    const QString before = site.status;
    // Clicking the song left this off, so it is switched on by hand; otherwise a click that
    // wrongly turned it off would go unnoticed.
    site.enabled[ToolCommand::ExportPlaylist] = true;

    categories->TreeView5_NodeClick(entryAt(music().Children(song), 0, "child node"));
    EXPECT_EQ(site.status, before);
    EXPECT_EQ(selection.sMediaPath, before);
    EXPECT_TRUE(site.enabled[ToolCommand::PlayMedia]);
    EXPECT_TRUE(site.enabled[ToolCommand::ExportPlaylist]);
    const QString log = QString::fromLatin1(readAll(AppInit::ErrorLogPath()));
    EXPECT_TRUE(log.contains("[TreeView5_NodeClick()]")) << log.toStdString();
    // The entry has to come from the click handler itself; finding out the node's kind must not
    // log an error of its own.
    EXPECT_FALSE(log.contains("GetNodeKind")) << log.toStdString();
}

TEST_F(CategoryTreesTest, ClosingTheProgramStopsALoadAfterTheCurrentItem)
{
    for (const char* genre : {"Ambient", "Blues", "Cumbia", "Dub"})
        addRow(genre, QStringLiteral("%1.webm").arg(genre), {{"MediaType", "video"}, {"WM/Genre", genre}});
    allMedia->LoadMediaTree();
    // Installed after the rebuild because the placeholders added under the categories also match
    // SlowValues. The optional allows it to be removed before the tree is inspected.
    std::optional<SlowInserts> slow(std::in_place, video(), SlowValues);
    site.atYield = [] { AppInit::State().bAppClosing = true; };
    categories->Expand(CategoryTrees::Video, at(video(), {"Genre"}));
    slow.reset();

    // The flag is raised at the yield after the first value, so Ambient is kept and the other
    // three genres are not loaded. The busy depth and wait pointer must still be restored on this
    // early way out.
    EXPECT_EQ(texts(video(), at(video(), {"Genre"})), QStringList{"Ambient"});
    EXPECT_EQ(AppInit::State().nBusyDepth, 0);
    EXPECT_FALSE(site.waiting);
}

TEST_F(CategoryTreesTest, ARebuildWhileALoadYieldsStopsTheLoad)
{
    for (const char* genre : {"Ambient", "Blues", "Cumbia"})
        addRow(genre, QStringLiteral("%1.webm").arg(genre), {{"MediaType", "video"}, {"WM/Genre", genre}});
    allMedia->LoadMediaTree();
    std::optional<SlowInserts> slow(std::in_place, video(), SlowValues);
    site.atYield = [&] {
        // Removed before the rebuild, whose new placeholders would otherwise count as slow inserts
        // and could yield again from inside this action.
        slow.reset();
        allMedia->LoadMediaTree();
    };
    categories->Expand(CategoryTrees::Video, at(video(), {"Genre"}));

    // One yield means the load gave up right after Ambient. The untouched placeholder below shows
    // that it wrote nothing into the newly built tree.
    EXPECT_EQ(site.yields, 1);
    EXPECT_EQ(texts(video(), at(video(), {"Genre"})), QStringList{"(...)"});
    EXPECT_EQ(AppInit::State().nBusyDepth, 0);
}

} // namespace
