/*
 * Checks which context menu entries a tree node gets, using a bare MediaTree without any window.
 * The test builds one node per kind, then asks EntriesFor for each of them with and without an
 * external player. The answer depends on the node's tag and, for an attribute line, on the item
 * above it.
 */
#include "media/page/MediaCommands.h"
#include "media/MediaNodes.h"
#include "media/MediaTree.h"

#include <gtest/gtest.h>

namespace {

// Attribute lines share one tag, so the tag alone cannot decide for them. A song's line gets the
// song's entries, while a line below an item of another type, or below the root, gets none.
TEST(MediaCommandsTest, TheContextMenuShowsItsEntriesByTheNodesKind)
{
    MediaTree tree;
    const int root = tree.AddChild(MediaTree::kRoot, "Music", MediaNodes::KindTag(mntAudioRoot), 4);
    const int category = tree.AddChild(root, "Album", MediaNodes::KindTag(mntAlbumCategory), 8);
    const int genre = tree.AddChild(root, "Rock", MediaNodes::KindTag(mntValueNode), 9);
    const int album = tree.AddChild(category, "Open Road", MediaNodes::KindTag(mntItemGroup), 10);
    const int song = tree.AddChild(album, "Heartbeat", MediaNodes::CategoryItemTag(mntAudioIt), 2);
    const int songLine = tree.AddChild(song, "Artist: Someone", MediaNodes::AttributeLineTag(), 3);
    const int placeholder = tree.AddChild(category, "(...)", MediaNodes::KindTag(mntPlaceholder), 3);
    const int video = tree.AddChild(root, "Clip", MediaNodes::ItemTag(4, mntVideoIt), 2);
    const int playlist = tree.AddChild(root, "Mix", MediaNodes::ItemTag(5, mntPlaylistIt), 6);
    const int picture = tree.AddChild(root, "Beach", MediaNodes::CategoryItemTag(mntPhotoIt), 7);
    const int pictureLine = tree.AddChild(picture, "Dimension: 4x3", MediaNodes::AttributeLineTag(), 3);
    const int other = tree.AddChild(playlist, "Speech", MediaNodes::ItemTag(6, mntNotDefined), 2);
    const int otherLine = tree.AddChild(other, "Genre: ", MediaNodes::AttributeLineTag(), 3);
    const int rootLine = tree.AddChild(root, "Items: 3", MediaNodes::AttributeLineTag(), 3);

    using Entries = MediaCommands::MenuEntries;
    const Entries none;
    // Item and group differ only in the last flag, the export, which needs a group.
    const Entries item{true, true, false};
    const Entries group{true, true, true};
    const struct
    {
        const char* what;
        int node;
        Entries shown;
    } cases[] = {
        {"album", album, group},
        {"song", song, item},
        {"song's line", songLine, item},
        {"video", video, item},
        {"playlist", playlist, item},
        {"picture", picture, item},
        {"picture's line", pictureLine, item},
        {"root", root, none},
        {"category", category, none},
        {"genre", genre, none},
        {"placeholder", placeholder, none},
        {"item of another media type", other, none},
        {"line of such an item", otherLine, none},
        {"line under no item", rootLine, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MediaCommands::EntriesFor(tree, c.node, true), c.shown) << c.what;
        // Without a player just openWith goes: a group keeps its other two flags, and a node with
        // no entries stays unchanged.
        Entries withoutPlayer = c.shown;
        withoutPlayer.openWith = false;
        EXPECT_EQ(MediaCommands::EntriesFor(tree, c.node, false), withoutPlayer) << c.what;
    }
}

} // namespace
