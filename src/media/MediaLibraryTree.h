#pragma once

#include "media/MediaLibraryItem.h"
#include "media/MediaTree.h"

#include <QLocale>
#include <QStringList>
#include <functional>
#include <optional>

// The items of the all-media tree: each item node with its attribute lines (MediaItemLines),
// tagged with its index in the URL table sItemUrls, which every item, playlist and playlist entry
// draws from one counter in the order they are added; a playlist's node holds its "Url:",
// "File type:" and "Items:" lines and its entries under the last. A playlist that lists itself,
// directly or through others, is not expanded again (nor deeper than eight playlists): it keeps
// its three lines.
class MediaLibraryTree
{
public:
    // The entries of a playlist file as the library opens it; none when it cannot be opened.
    using PlaylistOpener = std::function<std::optional<QList<MediaLibraryItem>>(const QString& url)>;

    MediaLibraryTree(MediaTree& tree, PlaylistOpener opener, const QLocale& locale = QLocale())
        : m_tree(tree), m_opener(std::move(opener)), m_locale(locale)
    {}

    // Index i of the table is the address of the item node tagged with index i.
    QStringList sItemUrls;
    // The index of the last item added; -1 after a rebuild.
    int nItemCounter = -1;
    // A rebuild: the table empties and the counter starts again.
    void ResetItems();

    // Adds the next item: advances the counter, stores its address and adds its node of the
    // item's kind (its media type) under parent; returns the node.
    int AddNextItem(const MediaLibraryItem& item, int parent);
    // Adds an item node of the kind (0, 1, 2, 8 or 9; nothing for another) under parent with the
    // counter's present value as its index, with its lines; a playlist is expanded. The caller has
    // advanced the counter and stored the address. Failures are logged as
    // "frmTools_AddMediaItemToTree() - <kind>"; the node keeps the lines added so far.
    void AddMediaItemToTree(const MediaLibraryItem& item, int parent, int kind);
    // Under the playlist node (the node, or its parent when only that is a playlist item) with
    // no children yet: its three lines and its entries. Failures are logged as
    // "frmTools_AddCurPlaylistItems()"; a playlist that cannot be opened keeps two lines.
    void AddCurPlaylistItems(int node, const QString& url, const MediaLibraryItem& playlist);

    // An item node's file type: its "File type:" value, of that the last four characters
    // ("mp3", "jpeg"); "" for a node of another kind (an "other" item too) or an empty value.
    QString GetItemFileType(int node) const;
    // The file type on an item's line (one-based) read the same way; "" when it has no such line.
    QString FileTypeOfLine(int node, int line) const { return FileTypeOfLine(m_tree, node, line); }
    // The same reading in any of the page's trees (the category trees' items too).
    static QString FileTypeOfLine(const MediaTree& tree, int node, int line);
    // The address on an item's "Url:" line (one-based): the line's value, trimmed; "" when the
    // item has no such line.
    static QString UrlOfLine(const MediaTree& tree, int node, int line);
    // The one-based line of an item's lines that holds its file type: 8 for audio, 7 video,
    // 5 pictures, 2 playlists, 4 other items; 0 for a node that is no item.
    static int FileTypeLineOf(int kind);
    // The one-based line that holds an audio, video or picture item's address, the one after its
    // file type; 0 for another kind.
    static int UrlLineOf(int kind);
    // "[Media Library] [Audio Files] [title]": the texts from the top node down to the node,
    // the roots without the count their loader adds.
    QString GetNodePathText(int node) const;

    static constexpr int kMaxPlaylistDepth = 8;

private:
    int kindOf(int node) const;

    MediaTree& m_tree;
    PlaylistOpener m_opener;
    QLocale m_locale;
    // The playlists being expanded, outermost first.
    QStringList m_expanding;
};
