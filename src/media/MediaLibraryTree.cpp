/*
 * Adds library items to the media tree with their lines and reads values back from those lines. A
 * playlist item is opened and its entries go through the same adding step, so nested playlists
 * recurse. All levels of one recursion share the Expansion behind m_expansion: the entry budget,
 * the pace and the playlists opened so far. m_expanding lists the playlists being unfolded and
 * breaks cycles. The reading methods rely on the order and labels of the lines.
 */
#include "media/MediaLibraryTree.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "media/MediaItemLines.h"
#include "media/MediaNodes.h"

#include <QDir>
#include <QScopeGuard>

namespace {

constexpr int kLibraryItemImage = 2;
constexpr int kLibraryLineImage = 3;
constexpr int kLibraryPlaylistImage = 6;
constexpr int kLibraryPictureImage = 7;

QString libraryKindText(int kind, const QString& name)
{
    switch (kind) {
    case mntAudioIt:
        return QStringLiteral("MediaNodeType.mntAudioIt");
    case mntVideoIt:
        return QStringLiteral("MediaNodeType.mntVideoIt");
    case mntPlaylistIt:
        return QStringLiteral("MediaNodeType.mntPlaylistIt");
    case mntPhotoIt:
        return QStringLiteral("MediaNodeType.mntPhotoIt");
    default:
        return "MediaNodeType.mntNotDefined [" + name + ']';
    }
}

// One playlist however its address is written.
QString playlistKey(const QString& url)
{
    // Both "C:/a/./List.m3u" and "c:/A/list.M3U" become "C:/A/LIST.M3U", so paths that differ only
    // in case count as one playlist.
    return QDir::cleanPath(url.trimmed()).toUpper();
}

} // namespace

class MediaLibraryTree::ExpansionScope
{
public:
    ExpansionScope(MediaLibraryTree& items, const EntryPace& pace) : m_items(items)
    {
        // A nested scope leaves m_own empty: its own pace is ignored and its destructor leaves the
        // outer expansion in place.
        if (m_items.m_expansion)
            return;
        m_own.emplace();
        m_own->pace = pace;
        m_items.m_expansion = &*m_own;
        // Cleared only when an expansion starts, so Stopped() still answers for the last item
        // after its expansion has ended.
        m_items.m_stopped = false;
    }
    ~ExpansionScope()
    {
        if (m_own)
            m_items.m_expansion = nullptr;
    }
    ExpansionScope(const ExpansionScope&) = delete;
    ExpansionScope& operator=(const ExpansionScope&) = delete;

private:
    MediaLibraryTree& m_items;
    std::optional<Expansion> m_own;
};

void MediaLibraryTree::ResetItems()
{
    sItemUrls.clear();
    nItemCounter = -1;
    m_expanding.clear();
}

QString MediaLibraryTree::CutEntriesText()
{
    return QStringLiteral("(No more entries shown: one list shows at most %1)").arg(kMaxExpandedEntries);
}

int MediaLibraryTree::AddNextItem(const MediaLibraryItem& item, int parent, const EntryPace& pace)
{
    // An item of a root starts an expansion; a playlist's entries belong to their item's.
    const ExpansionScope expansion(*this, pace);
    // The counter and the table advance together and before the node is made, because the node's
    // tag takes the counter as its place in the table.
    ++nItemCounter;
    sItemUrls.append(item.sourceURL);
    const int before = m_tree.Size();
    AddMediaItemToTree(item, parent,
                       MediaNodes::GetMediaNodeType(item.getItemInfoByAtom(MediaAttributes::MediaType)));
    // The item's node is added before its lines and entries, so its number is the old size; an
    // unchanged size means no node was made.
    return m_tree.Size() > before ? before : -1;
}

void MediaLibraryTree::AddMediaItemToTree(const MediaLibraryItem& item, int parent, int kind)
{
    if (!MediaNodes::IsItemKind(kind))
        return;
    const QString tag = "frmTools_AddMediaItemToTree() - " + libraryKindText(kind, item.name);
    AppInit::RunLogged(tag, [&] {
        const int image = kind == mntPlaylistIt ? kLibraryPlaylistImage
                          : kind == mntPhotoIt  ? kLibraryPictureImage
                                                : kLibraryItemImage;
        const int node = m_tree.AddChild(parent, item.name, MediaNodes::ItemTag(nItemCounter, kind), image);
        if (kind == mntPlaylistIt) {
            AddCurPlaylistItems(node, item.sourceURL, item);
            return;
        }
        for (const QString& line : MediaItemLines::LinesOf(item, kind, m_locale))
            m_tree.AddChild(node, line, MediaNodes::AttributeLineTag(), kLibraryLineImage);
    });
}

void MediaLibraryTree::AddCurPlaylistItems(int node, const QString& url, const MediaLibraryItem& playlist)
{
    AppInit::RunLogged(QStringLiteral("frmTools_AddCurPlaylistItems()"), [&] {
        int playlistNode = -1;
        if (kindOf(node) == mntPlaylistIt)
            playlistNode = node;
        else if (m_tree.Parent(node) > MediaTree::kRoot && kindOf(m_tree.Parent(node)) == mntPlaylistIt)
            playlistNode = m_tree.Parent(node);
        if (playlistNode < 0 || !m_tree.Children(playlistNode).empty())
            return;
        // Called on a playlist node by itself, it is an expansion of its own.
        const ExpansionScope expansion(*this, {});
        const std::optional<QList<MediaLibraryItem>> entries = openPlaylist(url);
        const auto line = [&](int label, const QString& value) {
            return m_tree.AddChild(playlistNode, AppInit::UIText(label) + ' ' + value,
                                   MediaNodes::AttributeLineTag(), kLibraryLineImage);
        };
        line(1159, url);
        line(1152, playlist.getItemInfoByAtom(MediaAttributes::FileType));
        // Thrown only after the address and type lines are added, so both stay on the node when
        // the failure is logged.
        if (!entries)
            throw AppError("The playlist " + url + " cannot be opened", 0);
        const int itemsLine = line(1163, QString::number(entries->size()));
        // A playlist within itself, or too deep a nesting, would never end.
        const QString key = playlistKey(url);
        // If A lists B and B lists A, the inner A finds its key here and stops after its three
        // lines; so does a ninth nested playlist, when eight keys are held.
        if (m_expanding.contains(key) || m_expanding.size() >= kMaxPlaylistDepth)
            return;
        m_expanding.append(key);
        const auto leave = qScopeGuard([this] { m_expanding.removeLast(); });
        addPlaylistEntries(*entries, itemsLine);
    });
}

std::optional<QList<MediaLibraryItem>> MediaLibraryTree::openPlaylist(const QString& url)
{
    const QString key = playlistKey(url);
    auto found = m_expansion->opened.find(key);
    // A failed opening is stored too, so the opener is not asked again for that key during the
    // expansion.
    if (found == m_expansion->opened.end())
        found = m_expansion->opened.insert(key, m_opener ? m_opener(url) : std::nullopt);
    // Returned by value: opening a nested playlist inserts into the hash, which can move its
    // elements while the caller still walks these entries.
    return *found;
}

void MediaLibraryTree::addPlaylistEntries(const QList<MediaLibraryItem>& entries, int itemsLine)
{
    for (const MediaLibraryItem& entry : entries) {
        if (m_stopped)
            return;
        // Tested before adding, so a list of 2000 plain entries gets no cut line, while one of
        // 2001 gets 2000 entries and the cut line.
        if (m_expansion->entriesLeft <= 0) {
            m_tree.AddChild(itemsLine, CutEntriesText(), MediaNodes::AttributeLineTag(), kLibraryLineImage);
            return;
        }
        --m_expansion->entriesLeft;
        AddNextItem(entry, itemsLine);
        // A nested playlist may have set m_stopped already; the pace is then not asked again, and
        // each enclosing loop ends at its next entry.
        if (!m_stopped && m_expansion->pace && !m_expansion->pace())
            m_stopped = true;
    }
}

int MediaLibraryTree::kindOf(int node) const
{
    return MediaNodes::GetNodeKind(m_tree.Tag(node));
}

int MediaLibraryTree::FileTypeLineOf(int kind)
{
    switch (kind) {
    case mntAudioIt:
        return 8;
    case mntVideoIt:
        return 7;
    case mntPhotoIt:
        return 5;
    case mntPlaylistIt:
        return 2;
    case mntNotDefined:
        return 4;
    default:
        return 0;
    }
}

QString MediaLibraryTree::GetItemFileType(int node) const
{
    const int kind = kindOf(node);
    // For a kind that is no item the line is 0, which libraryLineValue() answers with an empty
    // text.
    return kind == mntNotDefined ? QString() : FileTypeOfLine(node, FileTypeLineOf(kind));
}

int MediaLibraryTree::UrlLineOf(int kind)
{
    const bool played = kind == mntAudioIt || kind == mntVideoIt || kind == mntPhotoIt;
    return played ? FileTypeLineOf(kind) + 1 : 0;
}

namespace {

// The value of an item's line (one-based) without its label; "" when there is no such line.
QString libraryLineValue(const MediaTree& tree, int node, int line, int label)
{
    const std::vector<int>& lines = tree.Children(node);
    if (line < 1 || size_t(line) > lines.size())
        return {};
    // With the label "File type:", the text "File type: mp3" loses ten characters and is trimmed
    // to "mp3"; the label must be the one the line was written with.
    return tree.Text(lines[size_t(line - 1)]).trimmed().mid(AppInit::UIText(label).size()).trimmed();
}

} // namespace

QString MediaLibraryTree::FileTypeOfLine(const MediaTree& tree, int node, int line)
{
    // The value without its label: an empty value gives "", not the label's end.
    return libraryLineValue(tree, node, line, 1152).right(4).trimmed();
}

QString MediaLibraryTree::UrlOfLine(const MediaTree& tree, int node, int line)
{
    return libraryLineValue(tree, node, line, 1159);
}

QString MediaLibraryTree::GetNodePathText(int node) const
{
    QString path = '[' + m_tree.Text(node) + ']';
    for (int ancestor = m_tree.Parent(node); ancestor > MediaTree::kRoot;
         ancestor = m_tree.Parent(ancestor)) {
        QString caption = m_tree.Text(ancestor);
        const int kind = kindOf(ancestor);
        // Only roots lose a bracketed end, cut at the last " (": "Audio (old) (12)" becomes "Audio
        // (old)", while an ancestor item titled "Song (live)" keeps its text.
        const bool root =
            kind == mntAudioRoot || kind == mntVideoRoot || kind == mntPlaylistRoot || kind == mntPhotoRoot;
        // "Audio Files (12)", "Audio Files (...)": the loader's count is no part of the caption.
        if (root && caption.endsWith(')') && caption.contains(QStringLiteral(" (")))
            caption.truncate(caption.lastIndexOf(QStringLiteral(" (")));
        path.prepend('[' + caption + "] ");
    }
    return path;
}
