#include "media/page/MediaSearch.h"

#include "app/UiText.h"
#include "media/MediaLibraryTree.h"
#include "media/MediaNodes.h"
#include "media/MediaTree.h"

namespace MediaSearch {

namespace {

bool IsSearchedItemKind(int kind)
{
    return kind == mntAudioIt || kind == mntVideoIt || kind == mntPlaylistIt || kind == mntPhotoIt;
}

bool IsKindTicked(int kind, const Options& options)
{
    switch (kind) {
    case mntAudioIt:
        return options.audio;
    case mntVideoIt:
        return options.video;
    case mntPlaylistIt:
        return options.playlist;
    case mntAttributeLine:
        return options.attribute;
    case mntPhotoIt:
        return options.photo;
    default:
        return false;
    }
}

// What of an attribute line is searched: its value after the first colon, in upper case.
QString SearchedLineValue(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return (colon < 0 ? line : line.mid(colon + 1)).toUpper().trimmed();
}

QString UrlOfItemNode(const MediaTree& tree, const MediaLibraryTree& items, int item)
{
    if (item <= MediaTree::kRoot)
        return {};
    const int index = MediaNodes::GetNodeIndex(tree.Tag(item));
    return index >= 0 && index < items.sItemUrls.size() ? items.sItemUrls.at(index) : QString();
}

} // namespace

QList<Hit> SearchMediaLibrary(const MediaTree& tree, const MediaLibraryTree& items, const QString& text,
                              const Options& options)
{
    const QString wanted = text.toUpper();
    QList<Hit> hits;
    // The ids are the order in which the nodes were added; removed nodes keep theirs unused.
    for (int node = MediaTree::kRoot + 1; node < tree.Size(); ++node) {
        if (!tree.Contains(node))
            continue;
        const int kind = MediaNodes::GetNodeKind(tree.Tag(node));
        if (!IsKindTicked(kind, options))
            continue;
        if (kind == mntAttributeLine) {
            const QString value = SearchedLineValue(tree.Text(node));
            if (!value.contains(wanted))
                continue;
            const int item = tree.Parent(node);
            hits.append({value, items.GetNodePathText(node), UrlOfItemNode(tree, items, item),
                         item > MediaTree::kRoot ? GetMediaTypeName(tree.Tag(item)) : QString(), node});
        } else if (tree.Text(node).toUpper().contains(wanted)) {
            hits.append({tree.Text(node), items.GetNodePathText(node), UrlOfItemNode(tree, items, node),
                         GetMediaTypeName(tree.Tag(node)), node});
        }
    }
    return hits;
}

QString GetMediaTypeName(const QString& tag)
{
    switch (MediaNodes::GetNodeKind(tag)) {
    case mntAudioIt:
        return AppInit::UIText(1168);
    case mntVideoIt:
        return AppInit::UIText(1167);
    case mntPlaylistIt:
        return AppInit::UIText(1166);
    case mntPhotoIt:
        return AppInit::UIText(1179);
    default:
        return {};
    }
}

int ItemOfHit(const MediaTree& tree, int node)
{
    if (node <= MediaTree::kRoot || !tree.Contains(node))
        return -1;
    const int kind = MediaNodes::GetNodeKind(tree.Tag(node));
    if (IsSearchedItemKind(kind))
        return node;
    if (kind != mntAttributeLine)
        return -1;
    const int item = tree.Parent(node);
    // A line of a playlist's entry of another media type plays that entry too.
    return item > MediaTree::kRoot && MediaNodes::IsItemKind(MediaNodes::GetNodeKind(tree.Tag(item))) ? item
                                                                                                      : -1;
}

} // namespace MediaSearch
