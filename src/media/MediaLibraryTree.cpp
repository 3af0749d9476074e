#include "media/MediaLibraryTree.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "media/MediaItemLines.h"
#include "media/MediaNodes.h"

#include <QDir>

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
    return QDir::cleanPath(url.trimmed()).toUpper();
}

} // namespace

void MediaLibraryTree::ResetItems()
{
    sItemUrls.clear();
    nItemCounter = -1;
    m_expanding.clear();
}

int MediaLibraryTree::AddNextItem(const MediaLibraryItem& item, int parent)
{
    ++nItemCounter;
    sItemUrls.append(item.sourceURL);
    const int before = m_tree.Size();
    AddMediaItemToTree(item, parent,
                       MediaNodes::GetMediaNodeType(item.getItemInfoByAtom(MediaAttributes::MediaType)));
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
        const std::optional<QList<MediaLibraryItem>> entries = m_opener ? m_opener(url) : std::nullopt;
        const auto line = [&](int label, const QString& value) {
            return m_tree.AddChild(playlistNode, AppInit::UIText(label) + ' ' + value,
                                   MediaNodes::AttributeLineTag(), kLibraryLineImage);
        };
        line(1159, url);
        line(1152, playlist.getItemInfoByAtom(MediaAttributes::FileType));
        if (!entries)
            throw AppError("The playlist " + url + " cannot be opened", 0);
        const int itemsLine = line(1163, QString::number(entries->size()));
        // A playlist within itself, or too deep a nesting, would never end.
        const QString key = playlistKey(url);
        if (m_expanding.contains(key) || m_expanding.size() >= kMaxPlaylistDepth)
            return;
        m_expanding.append(key);
        for (const MediaLibraryItem& entry : *entries)
            AddNextItem(entry, itemsLine);
        m_expanding.removeLast();
    });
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
        const bool root =
            kind == mntAudioRoot || kind == mntVideoRoot || kind == mntPlaylistRoot || kind == mntPhotoRoot;
        // "Audio Files (12)", "Audio Files (...)": the loader's count is no part of the caption.
        if (root && caption.endsWith(')') && caption.contains(QStringLiteral(" (")))
            caption.truncate(caption.lastIndexOf(QStringLiteral(" (")));
        path.prepend('[' + caption + "] ");
    }
    return path;
}
