/*
 * Checks how media items become nodes of a tree: the tag that numbers a node, the text lines
 * beneath it, and the expansion of playlists into nested entries. The tag and line helpers are
 * called directly with tables of input and expected output. The tree cases go through a fixture
 * whose playlists live in a map, so a test fills the map first, then adds an item and reads back
 * the nodes, the collected addresses and the counter. Failures are checked through the error log
 * as well as through return values.
 */
#include "media/MediaLibraryTree.h"
#include "AppFixture.h"
#include "Recorded.h"
#include "TestFiles.h"
#include "app/ErrorLog.h"
#include "media/MediaItemLines.h"
#include "media/MediaNodes.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// The two locales differ in their decimal separator, which the size lines must follow: 1.5 against
// 1,5.
const QLocale kUsLocale(QLocale::English, QLocale::UnitedStates);
const QLocale kGermanLocale(QLocale::German, QLocale::Germany);

// Builds an item from a table of attributes. QHash has no fixed order, so no expectation may
// depend on the order in which attributes are set. The default duration reappears in the expected
// "Duration: 03:25" lines.
MediaLibraryItem libraryItem(const QString& name, const QString& url,
                             const QHash<QString, QString>& attributes, const QString& duration = "03:25")
{
    MediaLibraryItem item{name, url, duration, {}};
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        item.setItemInfo(it.key(), it.value());
    return item;
}

// The last two digits of a tag are the kind and whatever precedes them is the index: "12302"
// splits into 123 and 02. A tag of one or two digits has a kind but no index, which reads as -1.
TEST(MediaNodes, TagsCarryKindAndIndex)
{
    const struct
    {
        QString tag;
        int kind;
        int index;
    } cases[] = {
        {"1700", 0, 17}, {"009", 9, 0}, {"03", 3, -1}, {"22", 22, -1}, {"7", 7, -1}, {"12302", 2, 123},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MediaNodes::GetNodeKind(c.tag), c.kind) << c.tag.toStdString();
        EXPECT_EQ(MediaNodes::GetNodeIndex(c.tag), c.index) << c.tag.toStdString();
    }
    // Writing pads the kind to two digits, so index 17 with kind 0 gives "1700", which the table
    // above reads back as 17 and 0.
    EXPECT_EQ(MediaNodes::ItemTag(17, mntAudioIt), "1700");
    EXPECT_EQ(MediaNodes::ItemTag(0, mntPhotoIt), "009");
}

class MediaLibraryTreeTest : public AppFixture
{
protected:
    // Playlists by address; any other address cannot be opened.
    QMap<QString, QList<MediaLibraryItem>> playlists;
    // Must stay declared before items, because members are initialised in declaration order and
    // items is constructed from this tree.
    MediaTree tree;
    MediaLibraryTree items{tree,
                           [this](const QString& url) -> std::optional<QList<MediaLibraryItem>> {
                               // The map is consulted when a playlist is opened, not when the
                               // fixture is built, so tests can add playlists later. An empty
                               // optional stands for a failed opening, which differs from a
                               // playlist with no entries.
                               if (!playlists.contains(url))
                                   return std::nullopt;
                               return playlists.value(url);
                           },
                           kUsLocale};

    // Texts of the direct children in tree order; deeper levels are left out.
    QStringList textsUnder(int node) const
    {
        QStringList texts;
        for (int child : tree.Children(node))
            texts << tree.Text(child);
        return texts;
    }

    static QStringList logLines()
    {
        // Each entry ends in CRLF, so the empty piece after the last one is skipped to make the
        // list size equal the number of entries.
        return QString::fromLatin1(readAll(AppInit::ErrorLogPath())).split("\r\n", Qt::SkipEmptyParts);
    }
};

TEST_F(MediaLibraryTreeTest, AnUnreadableTagIsKindMinusOneAndLogged)
{
    EXPECT_EQ(MediaNodes::GetNodeKind("ab"), -1);
    // The kind digits 03 are readable here, but the "x12" before them is not a number, so the
    // index fails on its own and adds the second log entry.
    EXPECT_EQ(MediaNodes::GetNodeIndex("x1203"), -1);
    ASSERT_EQ(logLines().size(), 2);
    EXPECT_TRUE(logLines()[0].contains("[frmTools_GetNodeKind()]"));
}

TEST_F(MediaLibraryTreeTest, EachKindHasItsLinesInItsOrder)
{
    const QHash<QString, QString> song = {
        {"MediaType", "audio"},        {"Author", "Ann"},     {"Album", "Roads"},      {"WM/Genre", "Folk"},
        {"ReleaseDate", "2004-05-06"}, {"BitRate", "192000"}, {"FileSize", "3456789"}, {"FileType", "mp3"}};
    EXPECT_EQ(MediaItemLines::LinesOf(libraryItem("Song", "/m/song.mp3", song), mntAudioIt, kUsLocale),
              (QStringList{"Artist: Ann", "Album: Roads", "Genre: Folk", "Year: 2004", "Duration: 03:25",
                           "Bit rate: 192000 Bit/s", "Size: 3.46 MB", "File type: mp3", "Url: /m/song.mp3"}));
    // A bare "1999" is not accepted as a date, so the year stays empty, and a duration of "00:00"
    // is shown as empty too. Both labels remain in place.
    const QHash<QString, QString> film = {
        {"MediaType", "video"},   {"WM/Genre", "Drama"},     {"WM/Director", "Bo"},   {"ReleaseDate", "1999"},
        {"WM/VideoWidth", "640"}, {"WM/VideoHeight", "480"}, {"FileSize", "2000000"}, {"FileType", "webm"}};
    EXPECT_EQ(
        MediaItemLines::LinesOf(libraryItem("Film", "/v/film.webm", film, "00:00"), mntVideoIt, kUsLocale),
        (QStringList{"Genre: Drama", "Director: Bo", "Year: ", "Video size: 640x480",
                     "Duration: ", "Size: 2 MB", "File type: webm", "Url: /v/film.webm"}));
    // With no height the dimension keeps its separator, "640x". An empty size gives "Size:"
    // without the trailing space that other empty lines keep.
    const QHash<QString, QString> photo = {
        {"MediaType", "photo"},   {"WM/Category", "Trips"}, {"RecordingTime", "2019-07-01T10:00:00"},
        {"WM/VideoWidth", "640"}, {"FileSize", ""},         {"FileType", "jpg"}};
    EXPECT_EQ(MediaItemLines::LinesOf(libraryItem("Beach", "/p/beach.jpg", photo), mntPhotoIt, kUsLocale),
              (QStringList{"Category: Trips", "Recorded: 2019-07-01T10:00:00", "Dimension: 640x",
                           "Size:", "File type: jpg", "Url: /p/beach.jpg"}));
    EXPECT_EQ(MediaItemLines::LinesOf(libraryItem("Odd", "/o/odd.xyz", {{"FileType", "xyz"}}), mntNotDefined,
                                      kUsLocale),
              (QStringList{"Genre: ", "Duration: 03:25", "Size:", "File type: xyz", "Url: /o/odd.xyz"}));
    // With both sides empty the separator goes as well.
    EXPECT_EQ(MediaItemLines::Dimension("", ""), "");
}

TEST_F(MediaLibraryTreeTest, SizesAndYearsFollowTheirRules)
{
    // Bytes are divided by 1,000,000 and rounded to at most two decimals, with ties going to the
    // even digit: 2.125 becomes 2.12 and 2.135 becomes 2.14. Trailing zeros are dropped, so 999
    // bytes show as 0. Text that is not a number gives the bare label.
    const struct
    {
        QString bytes;
        QLocale locale;
        QString line;
    } sizes[] = {
        {"1500000", kUsLocale, "Size: 1.5 MB"},
        {"1500000", kGermanLocale, "Size: 1,5 MB"},
        {"2125000", kUsLocale, "Size: 2.12 MB"},
        {"2135000", kUsLocale, "Size: 2.14 MB"},
        {"999", kUsLocale, "Size: 0 MB"},
        {"", kUsLocale, "Size:"},
        {"big", kUsLocale, "Size:"},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(MediaItemLines::SizeLine(c.bytes, c.locale), c.line) << c.bytes.toStdString();

    // The media type decides which attribute holds the date: a photo uses its recording time,
    // audio and video their release date. A playlist has no year even when a valid release date is
    // set, and an unreadable date gives an empty one.
    const struct
    {
        QString type;
        QString attribute;
        QString date;
        QString year;
    } years[] = {
        {"audio", "ReleaseDate", "2004-01-01", "2004"},
        {"video", "ReleaseDate", "06.05.1999", "1999"},
        {"photo", "RecordingTime", "2019-07-01T10:00:00", "2019"},
        {"audio", "ReleaseDate", "sometime", ""},
        {"playlist", "ReleaseDate", "2004-01-01", ""},
    };
    for (const auto& c : years) {
        const MediaLibraryItem item = libraryItem("x", "/x", {{"MediaType", c.type}, {c.attribute, c.date}});
        EXPECT_EQ(MediaItemLines::GetMediaYear(item, kUsLocale), c.year) << c.date.toStdString();
    }
}

TEST_F(MediaLibraryTreeTest, APlaylistHoldsItsLinesAndEntriesWithTheNextIndexes)
{
    const int top = tree.AddChild(MediaTree::kRoot, "Media Library", MediaNodes::KindTag(mntLibraryRoot), 1);
    const int lists = tree.AddChild(top, "Playlist Files (1)", MediaNodes::KindTag(mntPlaylistRoot), 6);
    playlists["/lists/trip.wpl"] = {
        libraryItem("One", "/m/one.mp3", {{"MediaType", "audio"}, {"FileType", "mp3"}}),
        libraryItem("Clip", "/v/clip.webm", {{"MediaType", "video"}, {"FileType", "webm"}}),
        libraryItem("Beach", "/p/beach.jpg", {{"MediaType", "photo"}, {"FileType", "jpeg"}}),
    };
    // Numbering restarts here, so the next item added gets index 0.
    items.ResetItems();
    const int list = items.AddNextItem(
        libraryItem("Trip", "/lists/trip.wpl", {{"MediaType", "playlist"}, {"FileType", "wpl"}}), lists);
    // Index 0 followed by kind 02. The entries continue with 1, 2 and 3, each followed by its own
    // kind, giving "100", "201" and "309".
    EXPECT_EQ(tree.Tag(list), "002");
    ASSERT_EQ(textsUnder(list), (QStringList{"Url: /lists/trip.wpl", "File type: wpl", "Items: 3"}));
    const int itemsLine = entryAt(tree.Children(list), 2, "child node");
    EXPECT_EQ(textsUnder(itemsLine), (QStringList{"One", "Clip", "Beach"}));
    const std::vector<int>& entries = tree.Children(itemsLine);
    ASSERT_TRUE(holdsEntries(entries, 3, "entry of the playlist"));
    EXPECT_EQ(tree.Tag(entries[0]), "100");
    EXPECT_EQ(tree.Tag(entries[1]), "201");
    EXPECT_EQ(tree.Tag(entries[2]), "309");
    // An item's index is also its position in this list: tag "201" belongs to the address at
    // position 2.
    EXPECT_EQ(items.sItemUrls,
              (QStringList{"/lists/trip.wpl", "/m/one.mp3", "/v/clip.webm", "/p/beach.jpg"}));
    // The counter holds the last index given out, so four items leave it at 3.
    EXPECT_EQ(items.nItemCounter, 3);
    EXPECT_EQ(tree.Children(entries[0]).size(), 9u);

    // The count in "Playlist Files (1)" is dropped from the path, while the "Items: 3" node keeps
    // its text.
    EXPECT_EQ(items.GetNodePathText(entries[0]), "[Media Library] [Playlist Files] [Trip] [Items: 3] [One]");
    EXPECT_EQ(items.GetItemFileType(entries[0]), "mp3");
    EXPECT_EQ(items.GetItemFileType(entries[2]), "jpeg");
    EXPECT_EQ(items.GetItemFileType(list), "wpl");
    // The "Items: 3" node groups entries and is no item itself, so it has no file type.
    EXPECT_EQ(items.GetItemFileType(itemsLine), "");

    // Expanding again adds nothing.
    items.AddCurPlaylistItems(list, "/lists/trip.wpl", libraryItem("Trip", "/lists/trip.wpl", {}));
    EXPECT_EQ(tree.Children(list).size(), 3u);
}

TEST_F(MediaLibraryTreeTest, APlaylistWithinItselfEndsAndOneThatCannotBeOpenedKeepsTwoLines)
{
    const MediaLibraryItem loop =
        libraryItem("Loop", "/lists/loop.m3u", {{"MediaType", "playlist"}, {"FileType", "m3u"}});
    const MediaLibraryItem other =
        libraryItem("Other", "/lists/other.m3u", {{"MediaType", "playlist"}, {"FileType", "m3u"}});
    // The two playlists contain each other, so unlimited expansion would never end.
    playlists["/lists/loop.m3u"] = {libraryItem("One", "/m/one.mp3", {{"MediaType", "audio"}}), other};
    playlists["/lists/other.m3u"] = {loop};
    const int root =
        tree.AddChild(MediaTree::kRoot, "Playlist Files", MediaNodes::KindTag(mntPlaylistRoot), 6);
    const int node = items.AddNextItem(loop, root);
    // Child 2 of a playlist node is its "Items" line, after the address and file type. The entries
    // hang below that line, and "Other" is the second of them.
    const int otherNode =
        entryAt(tree.Children(entryAt(tree.Children(node), 2, "child node")), 1, "child node");
    const int innerLoop =
        entryAt(tree.Children(entryAt(tree.Children(otherNode), 2, "child node")), 0, "child node");
    // The repeated playlist still gets its three lines with the entry count, but its entries are
    // not added again; otherwise the counter would pass 3.
    EXPECT_EQ(textsUnder(innerLoop), (QStringList{"Url: /lists/loop.m3u", "File type: m3u", "Items: 2"}));
    EXPECT_EQ(items.nItemCounter, 3); // loop, one, other, the inner loop

    const int missing = items.AddNextItem(
        libraryItem("Gone", "/lists/gone.wpl", {{"MediaType", "playlist"}, {"FileType", "wpl"}}), root);
    // A failed opening keeps the node and its first two lines but adds no "Items" line. The single
    // log entry also shows that ending the loop above logged nothing.
    EXPECT_EQ(textsUnder(missing), (QStringList{"Url: /lists/gone.wpl", "File type: wpl"}));
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines()[0].contains("[frmTools_AddCurPlaylistItems()]"));
}

TEST_F(MediaLibraryTreeTest, ItemKindsComeFromTheMediaType)
{
    // The comparison is case-sensitive, so "Audio" falls to 8 just as an empty type does.
    const QMap<QString, int> kinds = {{"audio", 0}, {"video", 1}, {"playlist", 2},
                                      {"photo", 9}, {"Audio", 8}, {"", 8}};
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        EXPECT_EQ(MediaNodes::GetMediaNodeType(it.key()), it.value()) << it.key().toStdString();
    const int root = tree.AddChild(MediaTree::kRoot, "Audio Files", MediaNodes::KindTag(mntAudioRoot), 4);
    // Without a media type the item is still added and numbered: index 0 and kind 08 make "008".
    const int odd = items.AddNextItem(libraryItem("Odd", "/o/odd", {{"FileType", ""}}), root);
    EXPECT_EQ(tree.Tag(odd), "008");
    EXPECT_EQ(items.GetItemFileType(odd), "");
    const int song = items.AddNextItem(libraryItem("Song", "/m/s.mp3", {{"MediaType", "audio"}}), root);
    EXPECT_EQ(items.GetItemFileType(song), ""); // an empty file type is empty, not the label's end
}

} // namespace
