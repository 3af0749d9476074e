/*
 * Builds a tree of folders and links from a parsed XML link library, with a Bookmark record beside
 * each node. Build resets the state and starts the walk in AddBiblioChildren, which has AddEntry
 * make the node and its record for each entry. The two are tied by a key from nBiblioKeyCounter:
 * the node carries it as item data and oBiblioItems is indexed by it, so RecordOf can go from a
 * node to its record. A second piece of item data tells folders from links.
 */
#include "layouts/page/BiblioTree.h"

#include "app/AddressChecks.h"
#include "platform/TypedAddress.h"
#include "platform/XmlDocument.h"

#include <QIcon>
#include <QList>
#include <QUrl>

#include <cstring>

namespace {

// The tag role holds "Dir" or "Url", which KindOf reads back; the key role holds the key into
// oBiblioItems.
constexpr int kBiblioTagRole = Qt::UserRole + 1;
constexpr int kBiblioKeyRole = Qt::UserRole + 2;

// The name without its namespace prefix.
const char* BiblioLocalName(const pugi::xml_node& node)
{
    // "x:folder" and "folder" both give "folder"; the prefix is not compared with any namespace.
    // pugixml returns an empty string, not null, for a node without a name.
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool HasBiblioLocalName(const pugi::xml_node& node, const char* name)
{
    // The type is checked because other nodes, such as processing instructions, have names too.
    return node.type() == pugi::node_element && std::strcmp(BiblioLocalName(node), name) == 0;
}

pugi::xml_node FirstBiblioChild(const pugi::xml_node& element, const char* name)
{
    // Looks at direct children, so a folder without a title does not take one from an entry inside
    // it.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (HasBiblioLocalName(child, name))
            return child;
    }
    return {};
}

// The document keeps the white space between elements; the link library counts it as no node,
// as a reader that drops such white space does.
bool IsBiblioWhiteSpace(const pugi::xml_node& node)
{
    // A CDATA section is not skipped, even when blank, and so uses up a key number in AddEntry.
    if (node.type() != pugi::node_pcdata)
        return false;
    for (const char* c = node.value(); *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    }
    return true;
}

// The text of the entry's first title; "" without one.
QString BiblioTitle(const pugi::xml_node& element)
{
    const pugi::xml_node title = FirstBiblioChild(element, "title");
    return title ? XmlDocument::text(title) : QString();
}

QIcon BiblioPicture(const char* key)
{
    return QIcon(QStringLiteral(":/vantrel/linklibrary/%1.png").arg(QLatin1String(key)));
}

} // namespace

void BiblioTree::Build(const pugi::xml_node& documentElement, const QString& libraryAddress)
{
    // Set before the walk, as AddEntry resolves each link against it.
    m_libraryAddress = libraryAddress;
    // The records go even without a document, while the return below comes before Clear: nodes
    // still in the model then find no record.
    oBiblioItems.clear();
    if (!documentElement)
        return;
    Clear();
    AddBiblioChildren(documentElement, m_model.invisibleRootItem());
}

void BiblioTree::AddBiblioChildren(const pugi::xml_node& element, QStandardItem* node)
{
    // Walked without recursion, in document order: a folder's entries take their keys before
    // the folder's next sibling.
    struct Level
    {
        pugi::xml_node next;
        QStandardItem* node;
    };
    // A stack of open folders, each with the sibling to go on with and the tree node that receives
    // its entries.
    QList<Level> levels{{element.first_child(), node}};
    while (!levels.isEmpty()) {
        const pugi::xml_node child = levels.last().next;
        if (!child) {
            levels.removeLast();
            continue;
        }
        // Advanced before a deeper level is pushed, so the walk resumes after this folder once its
        // entries are done. Folder A holding a, followed by B, is numbered A, a, B.
        levels.last().next = child.next_sibling();
        QStandardItem* added = AddEntry(child, levels.last().node);
        if (!added || KindOf(added) != NodeKind::Folder)
            continue;
        // The size is the current depth. A folder on the deepest level is still shown but not
        // opened, and the flag is set if that hides an entry.
        if (levels.size() < kDeepestFolder)
            levels.append({child.first_child(), added});
        else if (HoldsEntry(child))
            m_deepPartLeftOut = true;
    }
}

QString BiblioTree::DeepPartNote()
{
    return QStringLiteral("(The rest of this library nests its folders more than %1 levels deep and is not "
                          "shown.)")
        .arg(kDeepestFolder);
}

bool BiblioTree::HoldsEntry(const pugi::xml_node& folder)
{
    // Direct children are enough: a deeper entry would lie in a folder that is an entry itself.
    for (pugi::xml_node child = folder.first_child(); child; child = child.next_sibling()) {
        if (EntryKindOf(child) != EntryKind::Other)
            return true;
    }
    return false;
}

QStandardItem* BiblioTree::AddEntry(const pugi::xml_node& node, QStandardItem* parent)
{
    // Must come before the count, or indenting the file differently would change the keys.
    if (IsBiblioWhiteSpace(node))
        return nullptr;
    // Wraps around instead of overflowing.
    nBiblioKeyCounter = static_cast<qint32>(static_cast<quint32>(nBiblioKeyCounter) + 1U);
    // The number is already taken here, so a node that is no entry leaves a gap: from 0, a title
    // followed by two items gives the items 2 and 3.
    const EntryKind kind = EntryKindOf(node);
    if (kind == EntryKind::Other)
        return nullptr;
    const QString key = BiblioKey(nBiblioKeyCounter);
    Bookmark record = EntryRecord(node);
    record.URL = LinkAddress(record.URL, m_libraryAddress);
    QStandardItem* added = Node(BiblioTitle(node), kind, key);
    // The parent takes ownership of the node; the pointer returned is for the walk to descend
    // with.
    parent->appendRow(added);
    oBiblioItems.insert(key, record);
    return added;
}

QStandardItem* BiblioTree::Node(const QString& text, EntryKind kind, const QString& key) const
{
    const bool folder = kind == EntryKind::Folder;
    auto* node = new QStandardItem(BiblioPicture(folder ? "lib" : "page"), text);
    node->setEditable(false);
    node->setData(folder ? QStringLiteral("Dir") : QStringLiteral("Url"), kBiblioTagRole);
    node->setData(key, kBiblioKeyRole);
    return node;
}

BiblioTree::EntryKind BiblioTree::EntryKindOf(const pugi::xml_node& node)
{
    if (HasBiblioLocalName(node, "folder"))
        return EntryKind::Folder;
    // Anything but a folder or an item is Other, including the title, link and description that
    // EntryRecord reads.
    return HasBiblioLocalName(node, "item") ? EntryKind::Item : EntryKind::Other;
}

Bookmark BiblioTree::EntryRecord(const pugi::xml_node& element)
{
    Bookmark record;
    record.Titel = BiblioTitle(element);
    if (const pugi::xml_node link = FirstBiblioChild(element, "link")) {
        record.URL = XmlDocument::text(link);
        const pugi::xml_attribute type = link.attribute("type");
        // Compared without case or outer blanks, so " Application/RSS+XML " counts as a feed.
        if (type && XmlDocument::characters(type.value()).trimmed().toLower() ==
                        QStringLiteral("application/rss+xml"))
            record.Titel = kFeedMarker + record.Titel;
    }
    if (const pugi::xml_node description = FirstBiblioChild(element, "description"))
        record.Info = XmlDocument::text(description);
    return record;
}

QString BiblioTree::LinkAddress(const QString& link, const QString& libraryAddress)
{
    // One that would run script or names a shell item stays what it says, refused as such.
    if (link.isEmpty() || AppInit::IsRefusedWindowAddress(link) || libraryAddress.isEmpty())
        return link;
    if (AppInit::IsWebDocumentAddress(libraryAddress)) {
        // An empty result means the link could not be resolved, and the text of the library is
        // kept.
        const QString resolved = AppInit::ResolvedWebLink(link, libraryAddress);
        return resolved.isEmpty() ? link : resolved;
    }
    // A local library is an absolute path or a file: URL, as the loader read it.
    const QString read = AppInit::ResolvedHandWrittenAddress(link, TypedAddress::Read(libraryAddress));
    // If resolving did no more than trim, the link is returned as written, outer blanks included.
    return read == link.trimmed() ? link : read;
}

QString BiblioTree::BiblioKey(qint32 counter)
{
    // A blank stands where a negative number has its sign: 5 gives " 5@" and -5 gives "-5@".
    return (counter < 0 ? QString() : QStringLiteral(" ")) + QString::number(counter) + u'@';
}

bool BiblioTree::IsFeedTitle(const QString& titel)
{
    // The marker alone, from a feed without a title, does not count.
    return titel.startsWith(kFeedMarker) && titel.size() > kFeedMarker.size();
}

BiblioTree::NodeKind BiblioTree::KindOf(const QStandardItem* node)
{
    if (!node)
        return NodeKind::None;
    // A node without the tag gives an empty string and so ends as None.
    const QString tag = node->data(kBiblioTagRole).toString();
    if (tag == QStringLiteral("Dir"))
        return NodeKind::Folder;
    return tag == QStringLiteral("Url") ? NodeKind::Link : NodeKind::None;
}

QString BiblioTree::KeyOf(const QStandardItem* node)
{
    return node ? node->data(kBiblioKeyRole).toString() : QString();
}

const Bookmark* BiblioTree::RecordOf(const QStandardItem* node) const
{
    // A null node looks up an empty key, and the test below still refuses it. The pointer returned
    // leads into oBiblioItems, so it must not be kept across a Build.
    const auto found = oBiblioItems.constFind(KeyOf(node));
    return node && found != oBiblioItems.cend() ? &found.value() : nullptr;
}

void BiblioTree::ShowExpanded(QStandardItem* node, bool expanded)
{
    // KindOf accepts null, so a null node is ignored here; links keep their page picture.
    if (KindOf(node) == NodeKind::Folder)
        node->setIcon(BiblioPicture(expanded ? "olib" : "lib"));
}
