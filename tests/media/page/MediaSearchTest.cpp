#include "media/page/MediaSearch.h"
#include "AppFixture.h"
#include "MediaSearchLibrary.h"
#include "Recorded.h"
#include "RecordingAllMediaSite.h"
#include "media/MediaNodes.h"

#include <gtest/gtest.h>

namespace {

using MediaSearch::Options;

Options audio()
{
    return {.audio = true};
}
Options attribute()
{
    return {.attribute = true};
}

} // namespace

class MediaSearchTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        library = std::make_unique<MediaLibrary>();
        files = std::make_unique<MediaSearchLibrary>(home.path() + "/Music");
        ASSERT_TRUE(files->AddTo(*library));
        tree = std::make_unique<AllMediaTree>(*library, site, selection);
        tree->LoadMediaTree();
        tree->ReloadMediaLibraryIfEmpty();
    }

    // "found|type" per row.
    QStringList search(const QString& text, const Options& options) const
    {
        QStringList rows;
        for (const MediaSearch::Hit& hit :
             MediaSearch::SearchMediaLibrary(tree->Tree(), tree->Items(), text, options))
            rows << hit.found + '|' + hit.typeName;
        return rows;
    }
    int childNamed(int parent, const QString& text) const
    {
        for (int child : tree->Tree().Children(parent)) {
            if (tree->Tree().Text(child).startsWith(text))
                return child;
        }
        return -1;
    }

    RecordingSite site;
    MediaSelection selection;
    std::unique_ptr<MediaLibrary> library;
    std::unique_ptr<MediaSearchLibrary> files;
    std::unique_ptr<AllMediaTree> tree;
};

TEST_F(MediaSearchTest, TheTextMeetsNamesAndValuesOfTheKindsTickedInTheOrderNodesWereAdded)
{
    struct Case
    {
        const char* text;
        Options options;
        QStringList rows;
    };
    const Case cases[] = {
        // The song, and the playlist's entry of it.
        {"beat", audio(), {"Heartbeat Drive|Audio", "Heartbeat Drive|Audio"}},
        {"BEAT", audio(), {"Heartbeat Drive|Audio", "Heartbeat Drive|Audio"}},
        {"Beat", audio(), {"Heartbeat Drive|Audio", "Heartbeat Drive|Audio"}},
        // A line's value in upper case: its label is never searched.
        {"beat", attribute(), {"THE BEATMAKERS|Audio"}},
        {"album", attribute(), {}},
        {"road", attribute(), {"OPEN ROAD|Audio"}},
        // "Quiet Song" was added before "Heartbeat Drive", though the tree shows it after.
        {"beat",
         {.audio = true, .attribute = true},
         {"THE BEATMAKERS|Audio", "Heartbeat Drive|Audio", "Heartbeat Drive|Audio"}},
        // The song's own line and its playlist entry's.
        {"night crew", attribute(), {"NIGHT CREW|Audio", "NIGHT CREW|Audio"}},
        {"harbour views", attribute(), {"HARBOUR VIEWS|Picture"}},
        {"harbour", {.photo = true}, {"harbour|Picture"}},
        {"favour", {.playlist = true}, {"Favourites|Playlist"}},
        {"beat", {.video = true, .playlist = true, .photo = true}, {}},
        // Roots and the top node are never listed.
        {"audio files", {true, true, true, true, true}, {}},
        {"media library", {true, true, true, true, true}, {}},
        {"beat", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(c.text, c.options), c.rows) << c.text;
}

TEST_F(MediaSearchTest, AHitCarriesItsNodesIdPathAndTheAddressOfItsItem)
{
    const MediaTree& nodes = tree->Tree();
    const QList<MediaSearch::Hit> hits =
        MediaSearch::SearchMediaLibrary(nodes, tree->Items(), "crew", {.audio = true, .attribute = true});
    ASSERT_EQ(hits.size(), 2);
    const int song = childNamed(tree->oAudioRoot, "Heartbeat Drive");
    const int line = childNamed(song, "Artist:");
    EXPECT_EQ(hits[0].node, line);
    EXPECT_EQ(hits[0].url, files->heart);
    EXPECT_EQ(hits[0].pathText, "[Media Library] [Audio Files] [Heartbeat Drive] [Artist: Night Crew]");

    const QList<MediaSearch::Hit> items =
        MediaSearch::SearchMediaLibrary(nodes, tree->Items(), "quiet", audio());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].node, childNamed(tree->oAudioRoot, "Quiet Song"));
    EXPECT_EQ(items[0].url, files->quiet);
    EXPECT_EQ(items[0].pathText, "[Media Library] [Audio Files] [Quiet Song]");
}

TEST_F(MediaSearchTest, AHitsItemIsItselfOrTheItemOfItsLine)
{
    const MediaTree& nodes = tree->Tree();
    const int song = childNamed(tree->oAudioRoot, "Quiet Song");
    const int picture = childNamed(tree->oPhotoRoot, "harbour");
    const int playlist = childNamed(tree->oPlaylistRoot, "Favourites");
    struct Case
    {
        const char* what;
        int node;
        int item;
    };
    const Case cases[] = {
        {"song", song, song},
        {"song's line", childNamed(song, "Album:"), song},
        {"picture's line", childNamed(picture, "Category:"), picture},
        {"playlist", playlist, playlist},
        {"root", tree->oAudioRoot, -1},
        {"top node", entryAt(nodes.Children(MediaTree::kRoot), 0, "child node"), -1},
        {"no node", nodes.Size(), -1},
        {"invisible root", MediaTree::kRoot, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaSearch::ItemOfHit(nodes, c.node), c.item) << c.what;

    // A node that left the tree stands for nothing.
    tree->LoadMediaTree();
    EXPECT_EQ(MediaSearch::ItemOfHit(nodes, song), -1);
}

TEST(MediaSearchTypeNames, EachItemKindHasItsNameAndEveryOtherNone)
{
    const std::pair<QString, QString> cases[] = {
        {MediaNodes::ItemTag(3, mntAudioIt), "Audio"},
        {MediaNodes::ItemTag(3, mntVideoIt), "Video"},
        {MediaNodes::ItemTag(3, mntPlaylistIt), "Playlist"},
        {MediaNodes::ItemTag(3, mntPhotoIt), "Picture"},
        {MediaNodes::ItemTag(3, mntNotDefined), ""},
        {MediaNodes::AttributeLineTag(), ""},
        {MediaNodes::KindTag(mntAudioRoot), ""},
        {"x", ""},
    };
    for (const auto& [tag, name] : cases)
        EXPECT_EQ(MediaSearch::GetMediaTypeName(tag), name) << tag.toStdString();
}
