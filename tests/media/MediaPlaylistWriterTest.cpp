/*
 * Checks how a group of the media tree becomes a playlist file and back. LibraryGroup builds the
 * tree by hand, ItemUrls collects the addresses of its playable items, WriteTreeNodeToWPL writes
 * them as XML, and MediaPlaylist::Read serves as the counterpart that must return the same title
 * and addresses. Items come in two forms, expanded with attribute lines or collapsed with one
 * placeholder child, and both must give the same result. Files and the error log lie in the
 * temporary folder of the application state.
 */
#include "media/MediaPlaylistWriter.h"

#include "AppFixture.h"
#include "ScriptTexts.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "media/MediaNodes.h"
#include "media/MediaPlaylist.h"
#include "media/MediaTree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <pugixml.hpp>

namespace {

// A library group as the pages build it, its items expanded or still holding their placeholder.
class LibraryGroup
{
public:
    // Uses tree to create the group node, so tree has to stay declared before group: members are
    // initialised in the order of their declaration.
    LibraryGroup() : group(tree.AddChild(MediaTree::kRoot, "Album", MediaNodes::KindTag(mntItemGroup), 0)) {}

    // Adds one item whose text is the part of the address after the last slash. The address itself
    // is kept in the item's children, at a place that depends on the expanded flag.
    void addItem(int kind, const QString& url, bool expanded)
    {
        const int item = tree.AddChild(group, url.section('/', -1), MediaNodes::ItemTag(m_next++, kind), 0);
        if (!expanded) {
            // A collapsed item keeps its address as the tag of the placeholder, where an expanded
            // one has it in the text of a line.
            tree.AddChild(item, "(...)", url, 0);
            return;
        }
        const int lines = kind == mntAudioIt ? 9 : kind == mntVideoIt ? 8 : 6;
        for (int line = 1; line < lines; ++line)
            tree.AddChild(item, "Line: " + QString::number(line), MediaNodes::AttributeLineTag(), 0);
        tree.AddChild(item, "Url: " + url, MediaNodes::AttributeLineTag(), 0);
    }

    MediaTree tree;
    int group;

private:
    // The running number that goes into each item's tag.
    int m_next = 0;
};

} // namespace

class MediaPlaylistWriterTest : public AppFixture
{
};

TEST_F(MediaPlaylistWriterTest, TheGroupsPlayableItemsAreListedInTreeOrderExpandedOrNot)
{
    // The same group is built in both forms and compared with one list, so a difference between
    // the two ways of finding an address shows up.
    for (bool expanded : {true, false}) {
        LibraryGroup album;
        album.addItem(mntAudioIt, "/music/one two.mp3", expanded);
        album.addItem(mntVideoIt, "/video/clip.wmv", expanded);
        album.addItem(mntPhotoIt, "/pictures/a.jpg", expanded);
        album.addItem(mntPhotoIt, "/pictures/b.gif", expanded);
        album.addItem(mntPhotoIt, "/pictures/c.png", expanded);
        album.addItem(mntAudioIt, "http://host/stream.mp3?id=1", expanded);
        // A node that is no item lists nothing, nor do its children.
        const int value = album.tree.AddChild(album.group, "Rock", MediaNodes::KindTag(mntValueNode), 0);
        album.tree.AddChild(value, "(...)", "/music/hidden.mp3", 0);
        album.addItem(mntAudioIt, "/music/last.mp3", expanded);
        // Five of the seven items remain. The GIF picture is left out, and so is the stream, whose
        // address ends in "?id=1" and not in a media ending.
        EXPECT_EQ(MediaPlaylistWriter::ItemUrls(album.tree, album.group),
                  (QStringList{"/music/one two.mp3", "/video/clip.wmv", "/pictures/a.jpg", "/pictures/c.png",
                               "/music/last.mp3"}))
            << expanded;
    }
}

TEST_F(MediaPlaylistWriterTest, AnItemWithoutItsLinesIsLoggedAndSkipped)
{
    LibraryGroup album;
    album.addItem(mntAudioIt, "/music/a.mp3", true);
    // An audio item with two lines instead of nine, so the line that should hold its address does
    // not exist.
    const int broken = album.tree.AddChild(album.group, "broken", MediaNodes::ItemTag(7, mntAudioIt), 0);
    album.tree.AddChild(broken, "Artist: x", MediaNodes::AttributeLineTag(), 0);
    album.tree.AddChild(broken, "Album: y", MediaNodes::AttributeLineTag(), 0);
    album.addItem(mntAudioIt, "/music/b.mp3", true);
    // The items before and after the broken one are still listed: one bad node does not end the
    // walk.
    EXPECT_EQ(MediaPlaylistWriter::ItemUrls(album.tree, album.group),
              (QStringList{"/music/a.mp3", "/music/b.mp3"}));
    EXPECT_TRUE(readAll(AppInit::State().sTmpFolder + "/error.log").contains("MDIForm_WriteTreeNodeToWPL()"));
}

TEST_F(MediaPlaylistWriterTest, TheFileIsAWindowsMediaPlaylistThatReadsBackTheSame)
{
    LibraryGroup album;
    album.addItem(mntAudioIt, "/music/a&b <c>.mp3", true);
    album.addItem(mntAudioIt, "/music/d.mp3", false);
    const QString file = AppInit::State().sTmpFolder + "/album.wpl";
    // Older content under the same name has to be gone after the write, not kept in front of or
    // behind the new playlist.
    writeFile(file, "an older playlist that is replaced");
    ASSERT_TRUE(MediaPlaylistWriter::WriteTreeNodeToWPL(file, album.tree, album.group, "Rock & <Roll>"));

    const QByteArray bytes = readAll(file);
    EXPECT_TRUE(bytes.startsWith("<?wpl version='1.0'?>")) << bytes.constData();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(bytes.constData(), size_t(bytes.size())));
    const pugi::xml_node head = document.child("smil").child("head");
    EXPECT_STREQ(head.first_child().name(), "meta");
    EXPECT_STREQ(head.child("meta").attribute("name").value(), "Generator");
    EXPECT_STREQ(head.child("meta").attribute("content").value(), "Vantrel");
    EXPECT_STREQ(head.first_child().next_sibling().name(), "author");
    EXPECT_STREQ(head.child("title").text().get(), "Rock & <Roll>");

    const MediaPlaylist read = MediaPlaylist::Read(file);
    EXPECT_EQ(read.title, "Rock & <Roll>");
    // One address came from an expanded item and one from a collapsed item, and the first holds
    // characters that XML must escape.
    ASSERT_EQ(read.entries.size(), 2);
    EXPECT_EQ(read.entries[0].url, "/music/a&b <c>.mp3");
    EXPECT_EQ(read.entries[1].url, "/music/d.mp3");

    // An empty group gives a playlist without entries.
    LibraryGroup empty;
    ASSERT_TRUE(MediaPlaylistWriter::WriteTreeNodeToWPL(file, empty.tree, empty.group, "Empty"));
    EXPECT_TRUE(MediaPlaylist::Read(file).entries.isEmpty());
}

// Titles and paths in any script come back whole, also from a playlist whose own name holds
// them; a playlist written before in the same form still reads.
TEST_F(MediaPlaylistWriterTest, EveryScriptSurvivesTheRoundTrip)
{
    forEachRow(scriptTexts(), [&](const QString& text) {
        SCOPED_TRACE(text.toStdString());
        LibraryGroup group;
        // The text stands in both the folder and the file name, so each part of the path has to
        // survive.
        const QString song = "/music/" + text + "/" + text + ".mp3";
        group.addItem(mntAudioIt, song, true);
        group.addItem(mntAudioIt, "/music/" + text + ".mp3", false);
        const QString file = AppInit::State().sTmpFolder + '/' + text + ".wpl";
        ASSERT_TRUE(MediaPlaylistWriter::WriteTreeNodeToWPL(file, group.tree, group.group, text));

        const MediaPlaylist read = MediaPlaylist::Read(file);
        EXPECT_EQ(read.title, text);
        ASSERT_EQ(read.entries.size(), 2);
        EXPECT_EQ(read.entries[0].url, song);
        EXPECT_EQ(read.entries[1].url, "/music/" + text + ".mp3");
    });

    const QString old = AppInit::State().sTmpFolder + "/old.wpl";
    // Written by hand and not by the writer, so the reader is checked against the form itself and
    // not against whatever the writer produces now.
    writeFile(old,
              "<?wpl version='1.0'?>\n<smil>\n\t<head>\n\t\t<meta name=\"Generator\" content=\"Vantrel\" />"
              "\n\t\t<author />\n\t\t<title>Caf\xc3\xa9 &amp; cr\xc3\xa8me</title>\n\t</head>\n\t<body>"
              "\n\t\t<seq>\n\t\t\t<media src=\"/music/\xd0\x9f\xd1\x80\xd0\xb8.mp3\" />\n\t\t</seq>"
              "\n\t</body>\n</smil>\n");
    const MediaPlaylist read = MediaPlaylist::Read(old);
    EXPECT_EQ(read.title, "Café & crème");
    ASSERT_EQ(read.entries.size(), 1);
    EXPECT_EQ(read.entries[0].url, "/music/При.mp3");
}

TEST_F(MediaPlaylistWriterTest, AFileThatCannotBeWrittenIsReportedWithItsReason)
{
    LibraryGroup album;
    album.addItem(mntAudioIt, "/music/a.mp3", true);
    QString why;
    // The folder "missing" is not there, so the file cannot be created; the reason comes back
    // through the last argument.
    EXPECT_FALSE(MediaPlaylistWriter::WriteTreeNodeToWPL(AppInit::State().sTmpFolder + "/missing/album.wpl",
                                                         album.tree, album.group, "Album", &why));
    EXPECT_FALSE(why.isEmpty());
}
