#pragma once

#include "media/MediaLibraryItem.h"
#include "media/MediaTree.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <functional>
#include <optional>

// The items of the all-media tree: each item node with its attribute lines (MediaItemLines),
// tagged with its index in the URL table sItemUrls, which every item, playlist and playlist entry
// draws from one counter in the order they are added; a playlist's node holds its "Url:",
// "File type:" and "Items:" lines and its entries under the last. A playlist that lists itself,
// directly or through others, is not expanded again (nor deeper than eight playlists): it keeps
// its three lines. Playlists that list each other several times multiply: one item added brings
// at most kMaxExpandedEntries entries, its nested playlists' included, and a playlist whose
// entries were cut there says so in a last line under its "Items:" line.
class MediaLibraryTree
{
public:
    // The entries of a playlist file as the library opens it; none when it cannot be opened.
    using PlaylistOpener = std::function<std::optional<QList<MediaLibraryItem>>(const QString& url)>;
    // Asked after each playlist entry added: false stops the expansion there (the program
    // closes, the tree is rebuilt). The loader lets the event loop run meanwhile.
    using EntryPace = std::function<bool()>;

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
    // item's kind (its media type) under parent; returns the node. A playlist's expansion asks
    // pace after each entry.
    int AddNextItem(const MediaLibraryItem& item, int parent, const EntryPace& pace = {});
    // Whether the last item added stopped because its pace said so.
    bool Stopped() const { return m_stopped; }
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
    static constexpr int kMaxExpandedEntries = 2000;
    // The last line of a playlist whose entries were cut.
    static QString CutEntriesText();

private:
    // One item's expansion: the entries it may still add, its pace and the playlists it opened.
    struct Expansion
    {
        int entriesLeft = kMaxExpandedEntries;
        EntryPace pace;
        QHash<QString, std::optional<QList<MediaLibraryItem>>> opened;
    };

    // Starts an expansion when none is under way, and ends the one it started.
    class ExpansionScope;

    int kindOf(int node) const;
    // The entries of the playlist (a shared copy), opened once an expansion.
    std::optional<QList<MediaLibraryItem>> openPlaylist(const QString& url);
    // Adds the entries under the playlist's "Items:" line within the expansion's budget.
    void addPlaylistEntries(const QList<MediaLibraryItem>& entries, int itemsLine);

    MediaTree& m_tree;
    PlaylistOpener m_opener;
    QLocale m_locale;
    // The playlists being expanded, outermost first.
    QStringList m_expanding;
    // The expansion under way; none between items.
    Expansion* m_expansion = nullptr;
    bool m_stopped = false;
};
