/*
 * Holds a bookmark archive as a pugixml document with the root vtx, and loads, edits and saves it.
 * Ids in the idinfo attribute tie the document to the tree: CreateBookTree hands them out, m_index
 * finds elements by them and ElementOf leads from a tree node back to its element. Adding,
 * updating and removing entries first ask EditAllowed, which may read the file again and replace
 * the whole document. Instances share a list through which a successful write marks the others
 * with the same file as outdated. FollowedNode carries an element across such a reload, which
 * neither handles nor ids outlast.
 */
#include "bookmarks/CBookmarkArchiv.h"

#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveLoadHost.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/FollowedNode.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <limits>
#include <vector>

using namespace ArchiveXml;

namespace {

// Every live instance, so that a save can tell the others holding the same file.
std::vector<CBookmarkArchiv*>& LiveArchives()
{
    // Created on first use, so it exists before the first constructor needs it. The entries are
    // plain pointers; the constructor adds each instance and the destructor takes it out again.
    static std::vector<CBookmarkArchiv*> archives;
    return archives;
}

QString FileKey(const QString& path)
{
    // Relative and absolute spellings of one path give the same key, and "a/../b.xml" equals
    // "b.xml". Symbolic links are not resolved and letter case is kept.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool IsNamed(const pugi::xml_node& node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

QString Bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Places a new element named name by the builders' rule.
pugi::xml_node PlaceElement(pugi::xml_document& document, pugi::xml_node parent, pugi::xml_node reference,
                            bool binto, const char* name)
{
    // Without a reference the element goes to the end of the parent, or of the document element if
    // there is no parent either.
    if (!reference)
        return (parent ? parent : document.document_element()).append_child(name);
    const bool folder = IsNamed(reference, "folder");
    // As first child, the new element stands before everything else in the folder, its title
    // included.
    if (folder && binto)
        return reference.prepend_child(name);
    if (folder || IsNamed(reference, "item"))
        return reference.parent().insert_child_after(name, reference);
    // The reference is neither folder nor item, as when the tree's root node is selected: the new
    // element becomes the first one below the document element.
    return document.document_element().prepend_child(name);
}

} // namespace

// Worked out by InsertionPlace before anything is created, then used twice: to place the element
// and, in FinishInsert, to open the folder that received it.
struct CBookmarkArchiv::Placement
{
    pugi::xml_node parent;
    pugi::xml_node reference;
    bool binto = false;
    QModelIndex intoFolder; // the folder node that receives the new node, expanded afterwards
};

// What makes a folder or item the same one in the file read again: its id there (ids change
// only when the tree-building instance renumbers, after the reload) and its name, title and
// link. The root element is always the root.
struct CBookmarkArchiv::ElementIdentity
{
    bool root = false;
    // Copies instead of handles, because the old document is destroyed before SameAs compares
    // them.
    std::string id, name, title, link;

    // An empty element, from a follower that has already lost its node, gives root false and an
    // empty id, which FollowIntoNewDocument matches to nothing.
    ElementIdentity(const pugi::xml_node& element, const pugi::xml_node& rootElement)
        : root(element && element == rootElement), id(element.attribute("idinfo").value()),
          name(element.name()), title(element.child("title").text().get()),
          link(element.child("link").text().get())
    {}

    // The id is not compared, since the candidate was found by it. Name, title and link decide
    // whether that id still means the same entry.
    bool SameAs(const pugi::xml_node& element) const
    {
        return element && name == element.name() && title == element.child("title").text().get() &&
               link == element.child("link").text().get();
    }
};

FollowedNode::FollowedNode(CBookmarkArchiv& archive, const pugi::xml_node& element)
    : m_archive(&archive), m_element(element)
{
    // The archive keeps the address of this object, so it must not move while it is registered.
    archive.m_followed.push_back(this);
}

FollowedNode::~FollowedNode()
{
    // The archive was destroyed first and has cleared the pointer; its list is gone.
    if (!m_archive)
        return;
    auto& followed = m_archive->m_followed;
    followed.erase(std::remove(followed.begin(), followed.end(), this), followed.end());
}

CBookmarkArchiv::CBookmarkArchiv() : m_document(std::make_unique<pugi::xml_document>())
{
    LiveArchives().push_back(this);
}

CBookmarkArchiv::CBookmarkArchiv(ArchiveLoadHost& host, const QString& sArchivFile,
                                 const QString& sSamplePage)
    : CBookmarkArchiv()
{
    // Code that shows messages tests for the host first. An archive without one is also spared the
    // page's depth limit, and ReloadBookmarkTree does nothing for it.
    m_host = &host;
    m_archiveFile = sArchivFile;
    m_samplePage = sSamplePage;
}

CBookmarkArchiv::~CBookmarkArchiv()
{
    // Followers may outlive the archive. Without this their destructors would reach into a
    // destroyed list and their elements into a destroyed document.
    for (FollowedNode* node : m_followed) {
        node->m_archive = nullptr;
        node->m_element = {};
    }
    auto& archives = LiveArchives();
    archives.erase(std::remove(archives.begin(), archives.end(), this), archives.end());
}

void CBookmarkArchiv::SetBookmFileName(const QString& sF)
{
    // Both states describe a file, not a spelling of its name: they are dropped only when the new
    // name leads to a different file.
    if (FileKey(sF) != m_fileKey) {
        m_unreadable.clear();
        m_changedElsewhere = false;
    }
    m_fileName = sF;
    m_fileKey = FileKey(sF);
}

bool CBookmarkArchiv::Load(const QString& sFile)
{
    const QString path = sFile.isEmpty() ? m_fileName : sFile;
    const bool ownFile = FileKey(path) == m_fileKey;
    // Everything is read and checked in a separate document, so a failed load leaves the current
    // document, index and tree as they were.
    auto loaded = std::make_unique<pugi::xml_document>();
    m_parseError = ArchiveFile::Load(path, *loaded, true);
    if (m_parseError.isEmpty()) {
        if (const QString refused = KindRefusal(*loaded); !refused.isEmpty())
            m_parseError = ArchiveFile::Unreadable(path, refused);
    }
    if (!m_parseError.isEmpty()) {
        // The user's bookmarks are in that file: it is never moved aside or written over, and
        // the next load that reads it takes it back.
        if (ownFile)
            m_unreadable = m_parseError + QStringLiteral("\nThe file is left as it is. Until it can be read, "
                                                         "the bookmarks can be neither changed nor saved.");
        return false;
    }
    // The tree points into the document that is about to go.
    if (m_tree)
        m_tree->Model().Reset({});
    // Must be taken before the move below, which destroys the document these elements belong to.
    const std::vector<ElementIdentity> followed = FollowedIdentities();
    m_document = std::move(loaded);
    m_index.Clear();
    // Following looks elements up by id, which rebuilds the index from the ids as they stand in
    // the new file, before any renumbering.
    m_indexValid = false;
    FollowIntoNewDocument(followed, ownFile);
    // Once a document could be read, saving is allowed again, even if it came from another file.
    // Only reading the archive's own file shows that this copy is up to date.
    m_unreadable.clear();
    if (ownFile)
        m_changedElsewhere = false;
    return true;
}

std::vector<CBookmarkArchiv::ElementIdentity> CBookmarkArchiv::FollowedIdentities() const
{
    std::vector<ElementIdentity> identities;
    // The identities stand in the order of m_followed and are paired with it by position, so no
    // follower may come or go until FollowIntoNewDocument has run.
    identities.reserve(m_followed.size());
    for (const FollowedNode* node : m_followed)
        identities.emplace_back(node->m_element, m_document->document_element());
    return identities;
}

void CBookmarkArchiv::FollowIntoNewDocument(const std::vector<ElementIdentity>& identities, bool sameFile)
{
    // The root becomes the new root; others are looked up by their old id. A follower of id 7
    // titled "News" is emptied if 7 is now titled "Sport". After loading another file nothing is
    // looked up and every follower ends empty.
    for (size_t i = 0; i < m_followed.size(); ++i) {
        const ElementIdentity& was = identities[i];
        pugi::xml_node now;
        if (sameFile && was.root)
            now = m_document->document_element();
        else if (sameFile && !was.id.empty())
            now = FindTreeElement(Utf8(was.id.c_str()));
        m_followed[i]->m_element = was.root || was.SameAs(now) ? now : pugi::xml_node();
    }
}

void CBookmarkArchiv::StopFollowing(const pugi::xml_node& element)
{
    for (FollowedNode* node : m_followed) {
        // Climbs from the followed element to the top: it is lost both when it is the removed
        // element and when it lies anywhere below it. This has to run before the removal, while
        // the parents can still be read.
        for (pugi::xml_node above = node->m_element; above; above = above.parent()) {
            if (above == element) {
                node->m_element = {};
                break;
            }
        }
    }
}

bool CBookmarkArchiv::Save()
{
    m_saveError.clear();
    // An archive without a file name lives in memory only, and that counts as success.
    if (m_fileName.isEmpty())
        return true;
    // The document in memory is not what the unreadable file holds, so writing it would destroy
    // the user's bookmarks.
    if (!m_unreadable.isEmpty()) {
        m_saveError =
            QStringLiteral("The archive was not saved: its file could not be read (%1)").arg(m_unreadable);
        return false;
    }
    // Holds back a document that was never filled, whose root has no name at all.
    if (!IsNamed(m_document->document_element(), "vtx")) {
        m_saveError = QStringLiteral("The archive was not saved: it has no vtx root element");
        return false;
    }
    m_saveError = ArchiveFile::Write(m_fileName, *m_document);
    ReportSave();
    if (!m_saveError.isEmpty())
        return false;
    // Comes only after a successful write: a failed one gives the others nothing new to read.
    Announce();
    return true;
}

void CBookmarkArchiv::ReportSave()
{
    if (m_saveError.isEmpty()) {
        // Forgetting the text after a success lets the same failure be shown again if it returns
        // later.
        m_shownSaveError.clear();
        return;
    }
    // Every edit saves: one box for a file that stays unwritable is enough.
    if (!m_host || m_saveError == m_shownSaveError)
        return;
    m_shownSaveError = m_saveError;
    m_host->ShowSaveFailure(
        QStringLiteral(
            "The bookmarks could not be saved to \"%1\": %2\nThe changes stay in the bookmark page "
            "until the program ends or the archive is read again; the next save that succeeds "
            "writes them.")
            .arg(QDir::toNativeSeparators(m_fileName), m_saveError));
}

void CBookmarkArchiv::Announce()
{
    for (CBookmarkArchiv* other : LiveArchives()) {
        // Only a flag is set here. The other instance reads the file again at its next edit, when
        // ReloadIfChangedElsewhere sees it. This instance is left out because its document is what
        // was written.
        if (other != this && other->m_fileKey == m_fileKey)
            other->m_changedElsewhere = true;
    }
}

QString CBookmarkArchiv::KindRefusal(const pugi::xml_document& document) const
{
    // Any depth of folders is read where no page shows them (the start folder, the folder lists).
    constexpr XmlStoreKind kAnyArchive{"vtx", std::numeric_limits<int>::max()};
    if (const QString other = XmlDocument::kindRefusal(document, kAnyArchive); !other.isEmpty())
        return QStringLiteral("It is no bookmark archive: %1.").arg(other);
    return m_host ? PageDepthRefusal(document) : QString();
}

QString CBookmarkArchiv::PageDepthRefusal(const pugi::xml_document& document)
{
    // The folder depth is tested first because its message can name the number of levels.
    if (const QString tooDeep = DepthRefusal(TreeDepth(document.document_element())); !tooDeep.isEmpty())
        return tooDeep;
    // The page's deepest folder, an item in it and the item's title or link.
    constexpr XmlStoreKind kShownArchive{"vtx", kDeepestLevel + 2};
    const QString tooDeep = XmlDocument::kindRefusal(document, kShownArchive);
    return tooDeep.isEmpty() ? tooDeep : QStringLiteral("It is no bookmark archive: %1.").arg(tooDeep);
}

QString CBookmarkArchiv::DepthRefusal(int depth)
{
    // A depth of exactly kDeepestLevel is still accepted.
    if (depth <= kDeepestLevel)
        return {};
    return QStringLiteral("Its folders lie %1 levels deep; the bookmark page shows at most %2 levels.")
        .arg(depth)
        .arg(kDeepestLevel);
}

bool CBookmarkArchiv::ReplaceArchiveFile(const pugi::xml_document& document)
{
    m_saveError.clear();
    m_keptArchiveFile.clear();
    if (!IsNamed(document.document_element(), "vtx")) {
        m_saveError = QStringLiteral("The archive was not replaced: the new one has no vtx root element");
        return false;
    }
    // Installed, a file the page refuses would leave the user no archive but the backup.
    if (const QString tooDeep = PageDepthRefusal(document); !tooDeep.isEmpty()) {
        m_saveError = QStringLiteral("The archive was not replaced: ") + tooDeep;
        return false;
    }
    // The backup comes before the write, and if it fails the write is skipped and the file stays
    // in place. The name of the kept file is recorded even when the write fails afterwards.
    const ArchiveFile::Replacement kept = ArchiveFile::KeepBackup(m_fileName);
    m_keptArchiveFile = kept.keptFile;
    m_saveError = kept.failure;
    if (m_saveError.isEmpty())
        m_saveError = ArchiveFile::Write(m_fileName, document);
    if (!m_saveError.isEmpty())
        return false;
    Announce();
    // The file now holds the given document while m_document still holds the old one, so this
    // instance counts as outdated as well.
    m_changedElsewhere = true;
    return true;
}

ArchiveFile::Replacement CBookmarkArchiv::InstallArchiveFile(const QString& sArchivFile,
                                                             const QString& sPreparedFile)
{
    const ArchiveFile::Replacement installed = ArchiveFile::Install(sArchivFile, sPreparedFile);
    if (!installed.ok())
        return installed;
    // No instance did the writing, so unlike in Announce none is left out.
    for (CBookmarkArchiv* archive : LiveArchives()) {
        if (archive->m_fileKey == FileKey(sArchivFile))
            archive->m_changedElsewhere = true;
    }
    return installed;
}

bool CBookmarkArchiv::SetNodeId(pugi::xml_node element)
{
    // The counter rises even when the id already fits, so ids follow the order of the walk. With
    // the counter at 4, an element carrying "5" is left alone and gives false; one carrying "9"
    // becomes "5" and gives true.
    ++m_nodeCounter;
    const QByteArray id = QByteArray::number(m_nodeCounter);
    pugi::xml_attribute attribute = element.attribute("idinfo");
    if (attribute && id == attribute.value())
        return false;
    if (!attribute)
        attribute = element.append_attribute("idinfo");
    attribute.set_value(id.constData());
    return true;
}

bool CBookmarkArchiv::CreateBookTree(BookmarkTree& oTree)
{
    // The first element gets the id 1, so a file already numbered in this order is left unchanged
    // and needs no save.
    m_nodeCounter = 0;
    m_index.Clear();
    const bool changed = NumberTree(m_document->document_element());
    // NumberTree has added each element it numbered, so the index needs no second walk.
    m_indexValid = true;
    m_tree = &oTree;
    // The tree is shown only after the numbering, because its keys and tags are read from the ids.
    // Having m_tree set is also what makes this instance reload when the file changes elsewhere.
    oTree.Reset(*this);
    oTree.Expand(oTree.Root());
    return changed;
}

bool CBookmarkArchiv::NumberTree(const pugi::xml_node& parent)
{
    bool changed = false;
    ForEachTreeElement(parent, [&](const pugi::xml_node& element) {
        // The operator |= is deliberate: with || the numbering would stop at the first changed id.
        changed |= SetNodeId(element);
        m_index.Add(element);
    });
    return changed;
}

bool CBookmarkArchiv::CreateFolderTree(BookmarkTree& oTree, const pugi::xml_node& oXNode)
{
    // Completes the index before new entries join it. The counter goes on from its last value, so
    // ids handed out earlier are not given again.
    EnsureIndex();
    const bool changed = NumberTree(oXNode);
    // The nodes below oXNode are listed when the tree first shows them.
    oTree.NodeChanged(oXNode);
    return changed;
}

void CBookmarkArchiv::CreateImportTree(BookmarkTree& oTree, const QModelIndex& oRoot,
                                       const pugi::xml_node& oDoc)
{
    oTree.Expand(oRoot);
    pugi::xml_node target = ElementOf(oTree, oRoot);
    // Only the root or a folder can take the imported entries; on an item nothing is imported.
    if (!target || (oRoot != oTree.Root() && !IsTreeFolder(target)))
        return;
    EnsureIndex();
    for (pugi::xml_node imported = oDoc.first_child(); imported; imported = imported.next_sibling()) {
        if (!IsTreeElement(imported))
            continue;
        // The copy is deep and brings the ids of its old archive along, which could clash with ids
        // here. It is therefore numbered anew before the index and the tree learn of it.
        pugi::xml_node copy = target.append_copy(imported);
        // An imported archive brings no quick or start folder into this one.
        auto clearMarks = [](pugi::xml_node element) {
            if (!IsTreeFolder(element))
                return;
            for (const char* mark : {"quick", "start"}) {
                // The marks are recognised by the value "set", so an emptied attribute no longer
                // counts.
                if (pugi::xml_attribute attribute = element.attribute(mark))
                    attribute.set_value("");
            }
        };
        clearMarks(copy);
        ForEachTreeElement(copy, clearMarks);
        SetNodeId(copy);
        m_index.Add(copy);
        oTree.AddNode(copy);
        // Numbers what lies below the copy, which was numbered itself above. Saving is left to the
        // caller.
        NumberTree(copy);
    }
}

bool CBookmarkArchiv::EditAllowed()
{
    // Callers must ask before they take elements from the selection or the index, since the reload
    // at the end replaces the document these belong to.
    if (!m_unreadable.isEmpty()) {
        if (m_host)
            m_host->ShowEditRefused(m_unreadable);
        return false;
    }
    return ReloadIfChangedElsewhere();
}

bool CBookmarkArchiv::ReloadIfChangedElsewhere()
{
    // Without a tree there is no page to rebuild, and the edit goes ahead on the present document.
    if (!m_changedElsewhere || !m_tree)
        return true;
    BookmarkTree& tree = *m_tree;
    BookmarkTreeModel& model = tree.Model();
    // Load empties the tree, so the selected and the expanded nodes are held as followers. They
    // find their elements in the new document, and the later renumbering cannot mislead them.
    const FollowedNode selected(*this, model.Element(tree.SelectedItem()));
    std::vector<std::unique_ptr<FollowedNode>> expanded;
    for (const QString& key : model.ExpandedKeys())
        expanded.push_back(std::make_unique<FollowedNode>(
            *this, model.Element(key.isEmpty() ? tree.Root() : tree.Nodes(key))));
    // On failure the old document and tree remain and the edit is refused. The outdated flag stays
    // set, so the next edit tries again.
    if (!Load()) {
        if (m_host)
            m_host->ShowLoadFailure(m_unreadable);
        return false;
    }
    // Numbering may have changed ids that the file still has in their old form.
    if (CreateBookTree(tree))
        Save();
    for (const auto& folder : expanded) {
        // Folders that are gone or have changed in the new file have an empty follower and are
        // passed over.
        if (folder->Element())
            tree.Expand(model.IndexOf(folder->Element()));
    }
    if (selected.Element())
        tree.Select(model.IndexOf(selected.Element()));
    return true;
}

pugi::xml_node CBookmarkArchiv::ElementOf(BookmarkTree& oTree, const QModelIndex& node)
{
    const QString image = oTree.Image(node);
    pugi::xml_node found;
    // The root node has an empty tag, so it is known by its image; for the others the image tells
    // which kind of element the id has to name.
    if (image == QLatin1String(kImageRoot))
        return m_document->document_element();
    if (image == QLatin1String(kImageFolder) || image == QLatin1String(kImageOpenFolder))
        found = FindElement(oTree.Tag(node), "folder");
    else if (image == QLatin1String(kImagePage) || image == QLatin1String(kImageMedia) ||
             image == QLatin1String(kImageFeed))
        found = FindElement(oTree.Tag(node), "item");
    else
        return {};
    // A folder or item the lookups by id pass over (a name in capitals) is still the node's own.
    return found ? found : oTree.Model().Element(node);
}

std::optional<CBookmarkArchiv::Placement> CBookmarkArchiv::InsertionPlace(BookmarkTree& oTree, bool binto)
{
    // Must come before the selection is read, because a reload rebuilds the tree and selects anew.
    if (!EditAllowed())
        return std::nullopt;
    const QModelIndex selected = oTree.SelectedItem();
    const pugi::xml_node element = ElementOf(oTree, selected);
    if (!selected.isValid() || !element)
        return std::nullopt;
    Placement where;
    where.reference = element;
    // The parent stays empty here; PlaceElement sees a reference that is neither folder nor item
    // and puts the entry first below the root.
    if (selected == oTree.Root())
        return where;
    where.parent = element.parent();
    if (IsTreeFolder(element) && binto) {
        where.binto = true;
        where.intoFolder = selected;
    }
    // Without binto, or with an item selected, the new entry follows the selected one in the same
    // folder, since an item cannot hold entries.
    return where;
}

bool CBookmarkArchiv::FinishInsert(BookmarkTree& oTree, const pugi::xml_node& element, const Placement& where,
                                   bool save)
{
    if (!element)
        return false;
    EnsureIndex();
    // The id must be set before the index and the tree take the element in, because both find it
    // by that id.
    SetNodeId(element);
    m_index.Add(element);
    const QModelIndex node = oTree.AddNode(element);
    if (save)
        Save();
    // This index dates from before the insertion. It still fits because the new row was added
    // below the folder and not among its siblings.
    if (where.intoFolder.isValid())
        oTree.Expand(where.intoFolder);
    oTree.Select(node);
    oTree.EnsureVisible(node);
    return true;
}

bool CBookmarkArchiv::AddTreeUrl(BookmarkTree& oTree, const Bookmark& xBkm, bool binto, bool bNoSave)
{
    const auto where = InsertionPlace(oTree, binto);
    // The element is created only if a place was found, so a refused edit leaves the document
    // untouched.
    return where &&
           FinishInsert(oTree,
                        CreateXmlItem(*m_document, where->parent, xBkm.Titel, xBkm.URL, xBkm.Info,
                                      xBkm.IsFeed ? QString::fromLatin1(kFeedType) : QString(),
                                      where->reference, where->binto, xBkm.Toolbar, xBkm.Adresszeile),
                        *where, !bNoSave);
}

bool CBookmarkArchiv::AddTreeFolder(BookmarkTree& oTree, const QString& title, bool binto)
{
    const auto where = InsertionPlace(oTree, binto);
    return where &&
           FinishInsert(oTree,
                        CreateXmlFolder(*m_document, where->parent, title, where->reference, where->binto),
                        *where, true);
}

bool CBookmarkArchiv::UpdateItem(const Bookmark& xBkm, const QString& sKey)
{
    // The id names the item before a reload, which renumbers.
    const FollowedNode target(*this, FindElement(sKey, "item"));
    if (!EditAllowed())
        return false;
    // If the reload lost the item or found it changed, the follower is empty and nothing is
    // written. CompleteItem supplies a missing link or descr before they are filled below.
    pugi::xml_node item = CompleteItem(target.Element());
    if (!item)
        return false;
    SetElementText(item.child("title"), xBkm.Titel);
    pugi::xml_node link = item.child("link");
    SetElementText(link, xBkm.URL);
    SetElementText(item.child("descr"), xBkm.Info);
    SetAttribute(link, "adressbar", Bit(xBkm.Adresszeile));
    SetAttribute(link, "toolbar", Bit(xBkm.Toolbar));
    SetAttribute(link, "type", xBkm.IsFeed ? QString::fromLatin1(kFeedType) : QString());
    // A failed save does not undo the edit: the document keeps it, ReportSave deals with the
    // message and the result stays true.
    Save();
    if (m_tree)
        m_tree->NodeChanged(item);
    return true;
}

bool CBookmarkArchiv::RemoveTreeItem(BookmarkTree& oTree)
{
    if (!EditAllowed())
        return false;
    const QModelIndex selected = oTree.SelectedItem();
    // The root stands for the whole archive and cannot be removed.
    if (!selected.isValid() || selected == oTree.Root())
        return false;
    pugi::xml_node element = ElementOf(oTree, selected);
    if (!element)
        return false;
    // The order matters: the tree needs the element's parent and place, the followers need its
    // ancestors and the index its ids, so all three are told before remove_child frees the
    // element.
    oTree.RemoveNode(element);
    StopFollowing(element);
    m_index.Forget(element);
    ForEachTreeElement(element, [this](const pugi::xml_node& inside) { m_index.Forget(inside); });
    element.parent().remove_child(element);
    Save();
    return true;
}

std::optional<Bookmark> CBookmarkArchiv::GetUrlFromXml(const pugi::xml_node& xNode)
{
    if (!xNode || !IsNamed(xNode, "item"))
        return std::nullopt;
    const pugi::xml_node link = xNode.child("link");
    const pugi::xml_node title = xNode.child("title");
    const pugi::xml_attribute id = xNode.attribute("idinfo");
    // An item without link, title or id gives no bookmark. The link's attributes may be missing,
    // in which case the defaults of Bookmark stand.
    if (!link || !title || !id)
        return std::nullopt;
    Bookmark bookmark;
    if (const pugi::xml_attribute toolbar = link.attribute("toolbar"))
        bookmark.Toolbar = std::strcmp(toolbar.value(), "1") == 0;
    if (const pugi::xml_attribute adressbar = link.attribute("adressbar"))
        bookmark.Adresszeile = std::strcmp(adressbar.value(), "1") == 0;
    if (const pugi::xml_attribute type = link.attribute("type"))
        bookmark.IsFeed = IsFeedType(type.value());
    bookmark.Info = ChildText(xNode, "descr");
    bookmark.URL = Utf8(link.text().get());
    bookmark.Titel = Utf8(title.text().get());
    // An id that is no number gives 0.
    bookmark.MapIndex = Utf8(id.value()).trimmed().toLongLong();
    return bookmark;
}

void CBookmarkArchiv::EnsureIndex() const
{
    if (m_indexValid)
        return;
    // Collects the ids as they are, without numbering, so an archive that was loaded but never
    // shown as a tree can be searched too.
    m_index.Clear();
    ForEachTreeElement(m_document->document_element(),
                       [this](const pugi::xml_node& element) { m_index.Add(element); });
    m_indexValid = true;
}

pugi::xml_node CBookmarkArchiv::FindTreeElement(QStringView id) const
{
    EnsureIndex();
    return m_index.Find(id);
}

pugi::xml_node CBookmarkArchiv::FindElement(const QString& sId, const char* name)
{
    const QString id = sId.trimmed();
    const pugi::xml_node indexed = FindTreeElement(id);
    if (indexed && IsNamed(indexed, name))
        return indexed;
    // With unique ids, a hit of the wrong kind or no hit is final, and the walk over the whole
    // document is saved.
    if (!m_index.HasDuplicates())
        return {};
    // Another element carries the same id first; only a walk finds the one of this kind.
    const QByteArray wanted = id.toUtf8();
    pugi::xml_node found;
    ForEachTreeElement(m_document->document_element(), [&](const pugi::xml_node& element) {
        // Testing found keeps the first match, since the walk goes on after it. For a folder and
        // an item that both carry 3, asking for the item passes over the folder by its name.
        if (!found && IsNamed(element, name) && wanted == element.attribute("idinfo").value())
            found = element;
    });
    return found;
}

pugi::xml_node CBookmarkArchiv::GetXmlItemNode(const QString& sId)
{
    // This lookup may add missing children and attributes to the item in memory; it does not save
    // them.
    return CompleteItem(FindElement(sId, "item"));
}

pugi::xml_node CBookmarkArchiv::CompleteItem(pugi::xml_node item)
{
    if (!item)
        return {};
    pugi::xml_node link = item.child("link");
    if (!link) {
        const pugi::xml_node title = item.child("title");
        // The link goes right behind the title, or to the front if there is no title.
        link = title ? item.insert_child_after("link", title) : item.prepend_child("link");
    }
    for (const char* flag : {"toolbar", "adressbar"}) {
        // Only missing attributes are added, so values already in the file stay.
        if (!link.attribute(flag))
            link.append_attribute(flag).set_value("0");
    }
    if (!link.attribute("type"))
        link.append_attribute("type").set_value("");
    if (!item.child("descr"))
        item.append_child("descr");
    return item;
}

pugi::xml_node CBookmarkArchiv::GetXmlFolderNode(const QString& sId)
{
    // An empty id means the root element, in keeping with the empty tag of the tree's root node.
    if (sId.trimmed().isEmpty())
        return m_document->document_element();
    return FindElement(sId, "folder");
}

bool CBookmarkArchiv::IsFeedItem(const pugi::xml_node& oI)
{
    // For a missing link or attribute pugixml gives an empty text, so such an item is no feed.
    // Unlike in CreateXmlItem, letter case counts.
    return std::strcmp(oI.child("link").attribute("type").value(), kFeedType) == 0;
}

QString CBookmarkArchiv::GetFolderPathName(const pugi::xml_node& Ordner)
{
    QStringList titles;
    // Climbs and puts each title in front, so folder C in B in A gives "A\B\C". It stops below vtx
    // or below an element that is no folder.
    for (pugi::xml_node folder = Ordner; folder; folder = folder.parent()) {
        titles.prepend(ChildText(folder, "title"));
        if (IsNamed(folder.parent(), "vtx") || !IsTreeFolder(folder.parent()))
            break;
    }
    return titles.join(u'\\');
}

std::vector<CBookmarkArchiv::FolderPath> CBookmarkArchiv::FolderPathNames(const pugi::xml_node& root)
{
    std::vector<FolderPath> listed;
    // The path of each element the walk is inside; none for one that is no tree folder.
    std::vector<std::optional<QString>> above;
    // Walks in document order with its own stack instead of recursion, so deep nesting cannot
    // exhaust the call stack. For a folder A that holds B it lists "A" and then "A\B".
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            std::optional<QString> path;
            if (IsTreeFolder(node)) {
                path = ChildText(node, "title");
                // Inside an element that is no tree folder the path starts afresh with the
                // folder's own title.
                if (!above.empty() && above.back())
                    path->prepend(*above.back() + u'\\');
                // Keeps the end of the path, where the folder's own title stands, and spends one
                // character on the ellipsis. As deeper paths build on the shortened one, they do
                // not grow with the depth.
                if (path->size() > kLongestPathName)
                    path = QString(u'…' + path->right(kLongestPathName - 1));
            }
            // Reading path here relies on IsTreeFolder accepting each element named "folder". Tree
            // folders with another spelling are not listed but still count in the paths below
            // them.
            if (IsNamed(node, "folder"))
                listed.push_back({node, *path});
            if (node.first_child()) {
                // One entry is pushed for each step down, whether or not it has a path, so that
                // the single pop for each step up stays in balance.
                above.push_back(std::move(path));
                node = node.first_child();
                continue;
            }
        }
        // Climbs until a sibling follows or the level right below root is reached; with no sibling
        // there either, node becomes empty and the walk ends.
        while (!node.next_sibling() && node.parent() != root) {
            node = node.parent();
            above.pop_back();
        }
        node = node.next_sibling();
    }
    return listed;
}

pugi::xml_node CBookmarkArchiv::CreateXmlItem(pugi::xml_document& document, pugi::xml_node parent,
                                              const QString& title, const QString& url,
                                              const QString& description, const QString& type,
                                              pugi::xml_node reference, bool binto, bool toolbar,
                                              bool adressbar)
{
    pugi::xml_node item = PlaceElement(document, parent, reference, binto, "item");
    if (!item)
        return {};
    SetElementText(item.append_child("title"), title);
    pugi::xml_node link = item.append_child("link");
    // Spaces are stored as such in the link: "a%20b" becomes "a b". Other escapes stay as they
    // are.
    SetElementText(link, QString(url).replace(QLatin1String("%20"), QLatin1String(" ")));
    link.append_attribute("toolbar").set_value(toolbar ? "1" : "0");
    link.append_attribute("adressbar").set_value(adressbar ? "1" : "0");
    // An empty type leaves the attribute out altogether, while a type other than the feed type is
    // written as an empty value.
    if (!type.isEmpty()) {
        const bool feed = type.compare(QLatin1String(kFeedType), Qt::CaseInsensitive) == 0;
        link.append_attribute("type").set_value(feed ? kFeedType : "");
    }
    SetElementText(item.append_child("descr"), description);
    return item;
}

pugi::xml_node CBookmarkArchiv::CreateXmlFolder(pugi::xml_document& document, pugi::xml_node parent,
                                                const QString& title, pugi::xml_node reference, bool binto)
{
    pugi::xml_node folder = PlaceElement(document, parent, reference, binto, "folder");
    if (folder)
        SetElementText(folder.append_child("title"), title);
    return folder;
}

bool CBookmarkArchiv::IsMediaUrl(const QString& url)
{
    return ArchiveXml::IsMediaUrl(url);
}

QString CBookmarkArchiv::ArchiveFileRefusal(const QString& sFile)
{
    pugi::xml_document document;
    return ArchiveFileRefusal(sFile, document);
}

QString CBookmarkArchiv::ArchiveFileRefusal(const QString& sFile, pugi::xml_document& document)
{
    // The caller's document is filled by this load, so an accepted file need not be read a second
    // time. An empty result means accepted.
    if (QString unreadable = ArchiveFile::Load(sFile, document, false); !unreadable.isEmpty())
        return unreadable;
    if (!IsArchiveDocument(document))
        return ArchiveFile::Unreadable(sFile,
                                       QStringLiteral("Its root is not vtx or holds no folder or bookmark."));
    if (const QString tooDeep = PageDepthRefusal(document); !tooDeep.isEmpty())
        return ArchiveFile::Unreadable(sFile, tooDeep);
    return {};
}

bool CBookmarkArchiv::IsArchiveDocument(const pugi::xml_document& document)
{
    const pugi::xml_node root = document.document_element();
    // At least one entry directly below the root is required. Load does not ask this, so an
    // archive with the root alone is refused only as a file to take over.
    return IsNamed(root, "vtx") && (root.child("folder") || root.child("item"));
}

bool CBookmarkArchiv::LoadArchiveFile(BookmarkTree& oTree, const QString& sFile)
{
    SetBookmFileName(m_archiveFile);
    // A different file is taken over: its content is loaded into this archive and then saved under
    // the archive's own name.
    const bool otherFile = FileKey(sFile) != m_fileKey;
    if (otherFile) {
        // Kept before anything changes: without the copy the old archive stays in place.
        const ArchiveFile::Replacement kept = ArchiveFile::KeepBackup(m_fileName);
        m_keptArchiveFile = kept.keptFile;
        m_saveError = kept.failure;
        if (!kept.ok())
            return false;
    }
    if (!Load(sFile)) {
        // Nothing was replaced: the copy would only be one more file to wonder about.
        if (!m_keptArchiveFile.isEmpty())
            AppInit::KillFile(m_keptArchiveFile);
        m_keptArchiveFile.clear();
        return false;
    }
    ResetNodeCounter();
    const bool renumbered = CreateBookTree(oTree);
    // The content of another file has to reach the archive's own file, and so do changed ids;
    // otherwise the file already matches the document.
    if (otherFile || renumbered)
        Save();
    return true;
}

void CBookmarkArchiv::ReloadBookmarkTree(BookmarkTree& oTree)
{
    if (!m_host)
        return;
    if (const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(m_archiveFile)) {
        // The user's bookmarks are behind the link: no first start, and nothing is saved
        // anywhere else; the next reload after its folder is back reads them.
        SetBookmFileName(m_archiveFile);
        const QString reason = link->Text() + QStringLiteral(" The bookmarks are not saved in this session.");
        // Repeated reloads with the same reason show the message once. Setting m_unreadable is
        // what bars editing and saving meanwhile.
        const bool told = m_unreadable == reason;
        m_unreadable = reason;
        if (!told)
            m_host->ShowLoadFailure(reason);
        return;
    }
    if (!QFileInfo::exists(m_archiveFile))
        CreateFirstArchive();
    // The first start may end without a file, for instance when the question stayed unanswered;
    // the tree is then left as it is.
    if (!QFileInfo::exists(m_archiveFile))
        return;
    if (!LoadArchiveFile(oTree, m_archiveFile))
        m_host->ShowLoadFailure(m_unreadable);
}

void CBookmarkArchiv::CreateFirstArchive()
{
    SetBookmFileName(m_archiveFile);
    // Each step is judged by whether the file exists, not only by what the import reports.
    const auto written = [this] { return QFileInfo::exists(m_archiveFile); };
    const auto notWritten = [this] {
        return QStringLiteral("The archive file \"%1\" was not written.")
            .arg(QDir::toNativeSeparators(m_archiveFile));
    };
    bool failureShown = false;
    // A question closed by the system's request to end is no answer: no archive, so that the
    // next start asks again.
    const FirstArchiveAnswer answer = m_host->AskFavoritesImport();
    if (answer == FirstArchiveAnswer::Unanswered)
        return;
    if (answer == FirstArchiveAnswer::Favorites) {
        // No folder chosen is as good as No: the sample page follows without a word.
        ImportResult outcome = m_host->ImportFavorites(*this);
        if (outcome.answer == ImportAnswer::Unanswered)
            return;
        // An import that claims success but left no file is turned into a failure, so that the
        // user hears of it.
        if (outcome.answer == ImportAnswer::Replaced && !written())
            outcome = {ImportAnswer::Failed, notWritten()};
        if (outcome.answer == ImportAnswer::Failed) {
            m_host->ShowImportFailure(outcome.failure);
            // The sample page is still tried after a failed import, but a second failure then
            // brings no second message.
            failureShown = true;
        }
    }
    if (!written()) {
        ResetNodeCounter();
        QString failure = m_host->ImportSamplePage(*this, m_samplePage);
        if (failure.isEmpty() && !written())
            failure = notWritten();
        if (!failure.isEmpty() && !failureShown)
            m_host->ShowImportFailure(failure);
    }
    if (!written()) {
        // An archive with the root alone, so that the question is not asked again.
        pugi::xml_document empty;
        empty.append_child("vtx").append_attribute("version").set_value("1.0");
        // ReplaceArchiveFile asks for the vtx root and the depth but not for entries, so this
        // empty archive passes.
        ReplaceArchiveFile(empty);
    }
}

namespace {

const char* MarkName(CBookmarkArchiv::FolderMark mark)
{
    return mark == CBookmarkArchiv::FolderMark::Quick ? "quick" : "start";
}

// Every folder element of the document carrying the mark, in document order.
pugi::xpath_node_set MarkedFolders(const pugi::xml_document& document, CBookmarkArchiv::FolderMark mark)
{
    // Both queries are compiled once and reused. They match the value "set" alone, so marks
    // emptied by an import are not found.
    static const pugi::xpath_query quick("//folder[@quick='set']");
    static const pugi::xpath_query start("//folder[@start='set']");
    return (mark == CBookmarkArchiv::FolderMark::Quick ? quick : start).evaluate_node_set(document);
}

bool CarriesMark(const pugi::xml_node& folder, CBookmarkArchiv::FolderMark mark)
{
    return IsNamed(folder, "folder") && std::strcmp(folder.attribute(MarkName(mark)).value(), "set") == 0;
}

} // namespace

void CBookmarkArchiv::SetMark(FolderMark mark, const pugi::xml_node& oF)
{
    if (!oF || oF.type() != pugi::node_element || !IsNamed(oF, "folder"))
        return;
    // An imported archive may have brought a second marked folder: none keeps the mark.
    for (const pugi::xpath_node& marked : MarkedFolders(*m_document, mark))
        marked.node().remove_attribute(MarkName(mark));
    // With the mark taken from all other folders first, exactly one folder carries it from here
    // on.
    SetAttribute(oF, MarkName(mark), QStringLiteral("set"));
    Save();
}

bool CBookmarkArchiv::HasMark(FolderMark mark, const QString& sKey)
{
    // An empty key leads to the root element, which is no folder and so has no mark.
    return CarriesMark(GetXmlFolderNode(sKey), mark);
}

pugi::xml_node CBookmarkArchiv::FindMarkedFolder(FolderMark mark) const
{
    const pugi::xpath_node_set marked = MarkedFolders(*m_document, mark);
    // Should several folders carry the mark, the first in document order counts.
    return marked.empty() ? pugi::xml_node() : marked.first().node();
}

void CBookmarkArchiv::ResetMark(FolderMark mark)
{
    const pugi::xpath_node_set marked = MarkedFolders(*m_document, mark);
    // The node set was gathered beforehand, so removing attributes does not disturb the loop. The
    // file is written only if there was a mark to remove.
    for (const pugi::xpath_node& folder : marked)
        folder.node().remove_attribute(MarkName(mark));
    if (!marked.empty())
        Save();
}

CBookmarkArchiv::MarkedFolder CBookmarkArchiv::FollowMark(FolderMark mark, const QString& setting)
{
    MarkedFolder found;
    if (setting.trimmed().isEmpty())
        return found;
    // The stored id still names the marked folder, so the setting is returned unchanged.
    if (HasMark(mark, setting)) {
        found.folder = GetXmlFolderNode(setting);
        found.setting = setting;
        return found;
    }
    // Renumbering can give a folder a new id, so the mark in the document outweighs the stored id.
    // With the setting "12" and the mark now on folder 9, the setting becomes "9" and is reported
    // as repaired. If no folder is marked, it becomes empty.
    found.folder = FindMarkedFolder(mark);
    found.settingRepaired = true;
    found.setting = Utf8(found.folder.attribute("idinfo").value());
    return found;
}
