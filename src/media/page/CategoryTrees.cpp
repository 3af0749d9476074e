#include "media/page/CategoryTrees.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/CHeaderGroup.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "media/MediaItemLines.h"
#include "media/MediaLibraryTree.h"
#include "media/MediaNodes.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <QScopeGuard>

#include <memory>

namespace {

// What sets the three trees apart: the root, the kind, media type and image of their items and
// the tag their click's failures are logged under.
struct CategoryTreeKind
{
    int rootTextId;
    int rootImage;
    int rootKind;
    int itemKind;
    const char* mediaType;
    int itemImage;
    const char* clickTag;
};

const CategoryTreeKind kCategoryTreeKinds[CategoryTrees::kTreeCount] = {
    {1185, 4, mntAudioRoot, mntAudioIt, "audio", 2, "TreeView5_NodeClick()"},
    {1186, 5, mntLibraryRoot, mntVideoIt, "video", 2, "TreeView6_NodeClick()"},
    {1187, 7, mntLibraryRoot, mntPhotoIt, "photo", 7, "TreeView7_NodeClick()"},
};

// The image of attribute lines and of an item's placeholder.
constexpr int kCategoryLineImage = 3;

const QString kCategoryPlaceholderText = QStringLiteral("(...)");

// A level's value that is no attribute: the item's year.
constexpr int kYearValue = -1;
// No second level.
constexpr int kNoLevel = -2;

// The UI text without its colons ("Album:" gives "Album").
QString categoryCaption(int textId)
{
    return QString(AppInit::UIText(textId)).remove(QLatin1Char(':'));
}

// One album for the library: its id and its album artist, trimmed.
QString albumIdentity(const MediaLibraryItem& item)
{
    return item.getItemInfoByAtom(MediaAttributes::AlbumID).trimmed() + QLatin1Char('-') +
           item.getItemInfoByAtom(MediaAttributes::AlbumArtist).trimmed();
}

} // namespace

// A category node and its loader: the tree, the caption's text and the image (also that of its
// values), the kind; the loader's tag, the first level's value (an atom, or the year) and kind,
// the second level's value (none, the album or the picture category). A level of albums is
// keyed by the album's identity and named by its caption; a group of items (kind 21) keeps
// its items sorted only when its value is empty, a value node always.
struct CategoryTrees::Category
{
    TreeId tree;
    int textId;
    int image;
    int kind;
    const char* loaderTag;
    int level1;
    int level1Kind;
    int level2;
    int level2Image;
};

namespace {

// The categories in the order they are shown under their roots.
const CategoryTrees::Category kCategories[] = {
    {CategoryTrees::Music, 1149, 9, mntAlbumCategory, "frmTools.LoadAlbums()", MediaAttributes::Album,
     mntItemGroup, kNoLevel, 0},
    {CategoryTrees::Music, 1164, 10, mntGenreCategory, "frmTools.LoadGenres()", MediaAttributes::Genre,
     mntValueNode, MediaAttributes::Album, 9},
    {CategoryTrees::Music, 1148, 11, mntArtistCategory, "frmTools.LoadInterprets()", MediaAttributes::Author,
     mntValueNode, MediaAttributes::Album, 9},
    {CategoryTrees::Music, 1188, 8, mntYearCategory, "frmTools.LoadYears()", kYearValue, mntValueNode,
     MediaAttributes::Album, 9},
    {CategoryTrees::Video, 1164, 12, mntVideoGenreCategory, "frmTools.LoadVGenres()", MediaAttributes::Genre,
     mntValueNode, kNoLevel, 0},
    {CategoryTrees::Video, 1191, 15, mntDirectorCategory, "frmTools.LoadVDirectors()",
     MediaAttributes::Director, mntValueNode, kNoLevel, 0},
    {CategoryTrees::Video, 1188, 16, mntVideoYearCategory, "frmTools.LoadVYears()", kYearValue, mntValueNode,
     kNoLevel, 0},
    {CategoryTrees::Pictures, 1184, 13, mntPictureCategory, "frmTools.LoadPCategory()",
     MediaAttributes::Category, mntItemGroup, kNoLevel, 0},
    {CategoryTrees::Pictures, 1188, 14, mntPictureYearCategory, "frmTools.LoadPYears()", kYearValue,
     mntValueNode, MediaAttributes::Category, 13},
};

// A loader's grouping of one level: the node of a key, made under the parent when the key is
// new (the first value met names it); made tells whether it was.
int categoryNodeOfKey(CHeaderGroup& group, const QString& key, MediaTree& tree, int parent,
                      const QString& text, int image, int kind, bool sorted, bool& made)
{
    auto entry = std::make_shared<CValueItem>(CValueItem{key, text, {}});
    made = group.AddItem(entry);
    if (!made)
        return group.ItemByKey(key)->oNode.toInt();
    const int node = tree.AddChild(parent, text, MediaNodes::KindTag(kind), image);
    tree.SetSorted(node, sorted);
    entry->oNode = node;
    return node;
}

} // namespace

CategoryTrees::CategoryTrees(MediaLibrary& library, CategoryTreesSite& site, MediaSelection& selection,
                             const QLocale& locale)
    : m_library(library), m_site(site), m_selection(selection), m_locale(locale), m_pacer(site)
{}

// ---------------------------------------------------------------- the build

void CategoryTrees::BuildCategoryTrees(const MediaItemList& audio, const MediaItemList& video,
                                       const MediaItemList& photo)
{
    m_lists = {audio, video, photo};
    std::array<int, kTreeCount> roots{};
    for (int id = 0; id < kTreeCount; ++id) {
        const CategoryTreeKind& kind = kCategoryTreeKinds[id];
        MediaTree& tree = m_trees[size_t(id)];
        tree.Clear();
        roots[size_t(id)] = tree.AddChild(MediaTree::kRoot, categoryCaption(kind.rootTextId),
                                          MediaNodes::KindTag(kind.rootKind), kind.rootImage);
    }
    for (const Category& category : kCategories) {
        MediaTree& tree = Tree(category.tree);
        const int node = tree.AddChild(roots[size_t(category.tree)], categoryCaption(category.textId),
                                       MediaNodes::KindTag(category.kind), category.image);
        tree.AddChild(node, kCategoryPlaceholderText, MediaNodes::KindTag(mntPlaceholder), category.image);
    }
    for (int id = 0; id < kTreeCount; ++id)
        m_site.ExpandNode(m_trees[size_t(id)], roots[size_t(id)]);
}

const MediaItemList& CategoryTrees::ListOf(TreeId id) const
{
    return m_lists[size_t(id)];
}

// ---------------------------------------------------------------- opening nodes

void CategoryTrees::Expand(TreeId id, int node)
{
    MediaTree& tree = Tree(id);
    const int kind = MediaNodes::GetNodeKind(tree.Tag(node));
    if (kind == kCategoryTreeKinds[id].itemKind) {
        ExpandItem(id, tree, node);
        return;
    }
    // Only a category not loaded yet holds a placeholder; every other node is built whole.
    const std::vector<int>& children = tree.Children(node);
    if (children.empty() || MediaNodes::GetNodeKind(tree.Tag(children.front())) != mntPlaceholder)
        return;
    tree.ClearChildren(node);
    for (const Category& category : kCategories) {
        if (category.tree == id && category.kind == kind) {
            tree.SetSorted(node, true);
            LoadCategory(tree, node, category);
            return;
        }
    }
}

QString CategoryTrees::LevelValue(const MediaLibraryItem& item, int atom) const
{
    return atom == kYearValue ? MediaItemLines::GetMediaYear(item, m_locale) : item.getItemInfoByAtom(atom);
}

QString CategoryTrees::GetAlbumCaption(const MediaLibraryItem& item, const QString& separator)
{
    const QString artist = item.getItemInfoByAtom(MediaAttributes::AlbumArtist).trimmed();
    const QString album = item.getItemInfoByAtom(MediaAttributes::Album).trimmed();
    if (artist.isEmpty())
        return album;
    if (album.isEmpty())
        return artist;
    return artist + separator + album;
}

void CategoryTrees::LoadCategory(MediaTree& tree, int categoryNode, const Category& category)
{
    AppInit::BusyGuard busy;
    m_site.SetWaitPointer(true);
    const auto pointerBack = qScopeGuard([this] { m_site.SetWaitPointer(false); });
    AppInit::RunLogged(QString::fromLatin1(category.loaderTag), [&] {
        // The page's lists are replaced by a rebuild, which may come while the loop yields.
        const MediaItemList list = ListOf(category.tree);
        const quint64 build = tree.Build();
        const QString unknown = AppInit::UIText(1190);
        const QString separator = AppInit::UIText(1189);
        // An album's node is named by its caption, when it has one.
        const auto nodeText = [&](const MediaLibraryItem& item, int atom, const QString& text) {
            const QString caption =
                atom == MediaAttributes::Album ? GetAlbumCaption(item, separator) : QString();
            return caption.isEmpty() ? text : caption;
        };
        CHeaderGroup values;
        CHeaderGroup groups;
        m_pacer.Start();
        for (int i = 0; i < list.count(); ++i) {
            const MediaLibraryItem& item = list.item(i);
            const QString value = LevelValue(item, category.level1);
            const QString valueText = value.isEmpty() ? unknown : value;
            const QString valueKey = category.level1 == MediaAttributes::Album ? albumIdentity(item) : value;
            bool made = false;
            int lowest = categoryNodeOfKey(values, valueKey, tree, categoryNode,
                                           nodeText(item, category.level1, valueText), category.image,
                                           category.level1Kind,
                                           category.level1Kind == mntValueNode || value.isEmpty(), made);
            if (category.level2 != kNoLevel) {
                const QString group = LevelValue(item, category.level2);
                const QString groupKey =
                    valueText + QLatin1Char('\\') +
                    (category.level2 == MediaAttributes::Album ? albumIdentity(item) : group);
                lowest = categoryNodeOfKey(groups, groupKey, tree, lowest,
                                           nodeText(item, category.level2, group.isEmpty() ? unknown : group),
                                           category.level2Image, mntItemGroup, group.isEmpty(), made);
            }
            AddItem(category.tree, tree, lowest, item);
            if (made) {
                m_pacer.YieldIfDue();
                // Rebuilt meanwhile: none of the nodes is there any more.
                if (tree.Build() != build)
                    return;
            }
            if (MediaLoadPacer::ProgramClosing())
                break;
        }
    });
}

void CategoryTrees::AddItem(TreeId id, MediaTree& tree, int parent, const MediaLibraryItem& item)
{
    const CategoryTreeKind& kind = kCategoryTreeKinds[id];
    const int node =
        tree.AddChild(parent, item.name, MediaNodes::CategoryItemTag(kind.itemKind), kind.itemImage);
    // Until it is opened, the placeholder holds the item's address.
    tree.AddChild(node, kCategoryPlaceholderText, item.sourceURL, kCategoryLineImage);
}

void CategoryTrees::ExpandItem(TreeId id, MediaTree& tree, int node)
{
    const CategoryTreeKind& kind = kCategoryTreeKinds[id];
    if (MediaNodes::GetNodeKind(tree.Tag(node)) != kind.itemKind)
        return;
    const std::vector<int>& children = tree.Children(node);
    if (children.size() != 1)
        return;
    const int placeholder = children.front();
    const std::optional<MediaLibraryItem> media = m_library.MediaAt(tree.Tag(placeholder));
    if (!media)
        return;
    if (media->getItemInfoByAtom(MediaAttributes::MediaType) != QLatin1String(kind.mediaType)) {
        // The address stays on the placeholder: the next opening tries again.
        tree.SetText(placeholder, AppInit::UIText(1193));
        return;
    }
    tree.ClearChildren(node);
    for (const QString& line : MediaItemLines::LinesOf(*media, kind.itemKind, m_locale))
        tree.AddChild(node, line, MediaNodes::AttributeLineTag(), kCategoryLineImage);
}

QString CategoryTrees::GetFirstChildMediaInfo(const MediaTree& tree, int node) const
{
    const std::vector<int>& children = tree.Children(node);
    if (children.size() != 1)
        return {};
    const std::optional<MediaLibraryItem> media = m_library.MediaAt(tree.Tag(children.front()));
    return media ? media->getItemInfoByAtom(MediaAttributes::FileType) : QString();
}

// ---------------------------------------------------------------- the selection

void CategoryTrees::SelectItem(const QString& path, const QString& fileType)
{
    m_selection.sMediaPath = path;
    m_selection.sMediaFileType = fileType;
    m_site.SetStatusbarText(path);
    m_site.SetCommandEnabled(ToolCommand::PlayMedia, true);
}

void CategoryTrees::SelectNothing()
{
    m_selection.ClearPlayNode();
    m_selection.sMediaPath.clear();
    m_site.SetStatusbarText(QString());
    m_site.SetCommandEnabled(ToolCommand::PlayMedia, false);
}

void CategoryTrees::NodeClick(TreeId id, int node)
{
    const CategoryTreeKind& treeKind = kCategoryTreeKinds[id];
    MediaTree& tree = Tree(id);
    const auto isItem = [&](int candidate) {
        return candidate > MediaTree::kRoot &&
               MediaNodes::GetNodeKind(tree.Tag(candidate)) == treeKind.itemKind;
    };
    const int fileTypeLine = MediaLibraryTree::FileTypeLineOf(treeKind.itemKind);
    const int urlLine = MediaLibraryTree::UrlLineOf(treeKind.itemKind);
    AppInit::RunLogged(QString::fromLatin1(treeKind.clickTag), [&] {
        const int parent = tree.Parent(node);
        // An item's placeholder carries the item's address where other nodes carry their kind.
        if (isItem(parent) && tree.Tag(node) != MediaNodes::AttributeLineTag())
            throw AppError(
                QStringLiteral("The placeholder of \"%1\" holds no node kind").arg(tree.Text(parent)), 13);
        const int kind = MediaNodes::GetNodeKind(tree.Tag(node));
        m_site.SetCommandEnabled(ToolCommand::ExportPlaylist, false);
        if (kind == mntAttributeLine) {
            m_selection.ClearPlayNode();
            if (isItem(parent))
                SelectItem(MediaLibraryTree::UrlOfLine(tree, parent, urlLine),
                           MediaLibraryTree::FileTypeOfLine(tree, parent, fileTypeLine));
        } else if (kind == treeKind.itemKind) {
            m_selection.ClearPlayNode();
            const std::vector<int>& children = tree.Children(node);
            if (children.size() == 1)
                SelectItem(tree.Tag(children.front()), GetFirstChildMediaInfo(tree, node));
            else
                SelectItem(MediaLibraryTree::UrlOfLine(tree, node, urlLine),
                           MediaLibraryTree::FileTypeOfLine(tree, node, fileTypeLine));
        } else if (kind == mntItemGroup) {
            m_selection.sMediaPath.clear();
            m_site.SetStatusbarText(QString());
            m_selection.SetPlayNode(tree, node);
            m_site.SetCommandEnabled(ToolCommand::PlayMedia, true);
            m_site.SetCommandEnabled(ToolCommand::ExportPlaylist, true);
        } else {
            SelectNothing();
        }
    });
}

QString CategoryTrees::FullPath(const MediaTree& tree, int node)
{
    QStringList texts;
    for (int step = node; step > MediaTree::kRoot; step = tree.Parent(step))
        texts.prepend(tree.Text(step));
    return texts.join(QLatin1Char('\\'));
}
