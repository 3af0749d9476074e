#pragma once

#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveIdIndex.h"
#include "bookmarks/Bookmark.h"
#include "bookmarks/ExportFile.h"
#include "platform/WallClock.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

class ArchiveLoadHost;
class BookmarkTree;
class FollowedNode;

// One bookmark archive file held in memory as an XML document: ids for every folder and item,
// the bookmark tree built from it, the edits that change document and tree together, lookups
// by id and the writing of the file.
//
// The bookmark page owns the one instance that builds the tree, renumbers and edits; it is
// made with the page's load host and the archive's path. Other parts make short-lived readers
// (no host) that load the file and never renumber. Every instance holds its own copy, so a
// save tells every other instance of the same file; the tree-building one reads the file again
// before its next edit, so it never writes older content back, and keeps every node it was
// holding (the selection, the expanded folders, each FollowedNode) on the same folder or item.
class CBookmarkArchiv
{
public:
    // A reader: loads and saves the file it is pointed at, builds no tree.
    CBookmarkArchiv();
    // The bookmark page's archive: sArchivFile is the archive file, sSamplePage the sample
    // bookmark page the first run imports.
    CBookmarkArchiv(ArchiveLoadHost& host, const QString& sArchivFile, const QString& sSamplePage);
    ~CBookmarkArchiv();
    CBookmarkArchiv(const CBookmarkArchiv&) = delete;
    CBookmarkArchiv& operator=(const CBookmarkArchiv&) = delete;

    pugi::xml_document& oDOMDoc() { return *m_document; }
    const pugi::xml_document& oDOMDoc() const { return *m_document; }
    // The last id given out.
    qint64 nNodeCounter() const { return m_nodeCounter; }
    const QString& sBookmFileName() const { return m_fileName; }
    void SetBookmFileName(const QString& sF);

    // Loads sFile (sBookmFileName when empty) with whitespace, comments and instructions kept.
    // The document is replaced only when the file parses (and, for the instance that builds
    // the tree, when its folders lie at most kDeepestLevel levels deep); otherwise it stays as
    // it was, ParseError() tells why, and when the failed file is the instance's own, nothing
    // is saved over it and every edit is refused until a load of it succeeds.
    bool Load(const QString& sFile = {});
    const QString& ParseError() const { return m_parseError; }
    // The deepest level of the tree the bookmark page shows: its tree view follows every
    // expanded level with a call of its own, so a deeper file would exhaust the stack.
    static constexpr int kDeepestLevel = 5000;
    // Why the bookmark page refuses a tree whose folders and items lie depth levels deep;
    // empty when it shows it.
    static QString DepthRefusal(int depth);
    // Why a parsed file is not an archive this instance reads: another document element, or (for
    // the page) PageDepthRefusal. Empty when it is one.
    QString KindRefusal(const pugi::xml_document& document) const;
    // Why the bookmark page refuses an archive: folders (DepthRefusal) or other elements nested
    // deeper than it shows. Empty when it shows it.
    static QString PageDepthRefusal(const pugi::xml_document& document);
    // Writes the whole document to sBookmFileName (nothing to do when it is empty). Refused
    // for a document whose root is not vtx and for a file that did not load; SaveError() then
    // tells why. The tree-building instance shows a failure through its host, once until a
    // save succeeds again; the document keeps the edits, and the next save that succeeds
    // writes them.
    bool Save();
    const QString& SaveError() const { return m_saveError; }
    // Replaces the whole archive file by another document (an importer's), keeping the old
    // file in a copy of its own (KeptArchiveFile); this instance reads the new file before its
    // next edit. A document the bookmark page would refuse (too deep) replaces nothing.
    bool ReplaceArchiveFile(const pugi::xml_document& document);
    // Where the last replacement of the archive file by this instance (ReplaceArchiveFile,
    // LoadArchiveFile of another file) kept the old file, a new file named by the moment
    // beside it that no later replacement writes over; empty when there was no old file.
    const QString& KeptArchiveFile() const { return m_keptArchiveFile; }
    // Makes an importer's prepared file (beside the archive file, checked to load) the archive
    // file, keeping the old one as ReplaceArchiveFile does; every instance of the archive file
    // reads it before its next edit. On failure the archive file is as it was.
    static ArchiveFile::Replacement InstallArchiveFile(const QString& sArchivFile,
                                                       const QString& sPreparedFile);

    void ResetNodeCounter() { m_nodeCounter = 0; }

    // Shows the document in the tree and numbers every folder and item 1, 2, 3 ... in
    // document order (a folder before its contents). True when some id changed.
    bool CreateBookTree(BookmarkTree& oTree);
    // Numbers the folders and items below oXNode, continuing the count. True when some id
    // changed.
    bool CreateFolderTree(BookmarkTree& oTree, const pugi::xml_node& oXNode);
    // Appends copies of the folders and items of another archive's root oDoc to the folder of
    // node oRoot (a folder or the root node), with new ids; quick and start marks of the
    // copies are cleared. The caller saves.
    void CreateImportTree(BookmarkTree& oTree, const QModelIndex& oRoot, const pugi::xml_node& oDoc);

    // The edits: each changes the document and the tree together and saves (AddTreeUrl not
    // when bNoSave). They work on the tree's selected node and return false when they did
    // nothing.
    bool AddTreeUrl(BookmarkTree& oTree, const Bookmark& xBkm, bool binto, bool bNoSave);
    bool AddTreeFolder(BookmarkTree& oTree, const QString& title, bool binto);
    // sKey is the item's id in the document as it is when the call is made.
    bool UpdateItem(const Bookmark& xBkm, const QString& sKey);
    bool RemoveTreeItem(BookmarkTree& oTree);

    // The bookmark an item element stands for; none for anything but an "item" with a link,
    // a title and an idinfo.
    static std::optional<Bookmark> GetUrlFromXml(const pugi::xml_node& xNode);
    // The first item with the id (blanks around it ignored), completed so that every part of
    // it can be written: toolbar, adressbar and type on its link, a descr. None when no item
    // carries the id.
    pugi::xml_node GetXmlItemNode(const QString& sId);
    // The first folder with the id; the root element for an empty or blank id.
    pugi::xml_node GetXmlFolderNode(const QString& sId);
    // The first folder or item, in any letter case, that the tree shows under the id.
    pugi::xml_node FindTreeElement(QStringView id) const;
    static bool IsFeedItem(const pugi::xml_node& oI);
    // The titles from the folder's top-level folder down to it, joined by "\".
    static QString GetFolderPathName(const pugi::xml_node& Ordner);
    // Every element named "folder" below root in document order (below the document: the
    // document element too) with its path name as
    // GetFolderPathName gives it, all made in one walk (a folder's path is its parent's, "\"
    // and its title). A path longer than kLongestPathName characters keeps its end after
    // "…", so that a deeply nested file costs memory in proportion to its folders.
    struct FolderPath
    {
        pugi::xml_node folder;
        QString path;
    };
    static constexpr qsizetype kLongestPathName = 256;
    static std::vector<FolderPath> FolderPathNames(const pugi::xml_node& root);

    // The element builders: a new item or folder placed relative to the reference element
    // (none: at the end of parent; a folder with binto: its first child; a folder or item:
    // right after it; the document element: its first child). The element has no id yet.
    static pugi::xml_node CreateXmlItem(pugi::xml_document& document, pugi::xml_node parent,
                                        const QString& title, const QString& url, const QString& description,
                                        const QString& type, pugi::xml_node reference, bool binto,
                                        bool toolbar, bool adressbar);
    static pugi::xml_node CreateXmlFolder(pugi::xml_document& document, pugi::xml_node parent,
                                          const QString& title, pugi::xml_node reference, bool binto);
    static bool IsMediaUrl(const QString& url);

    // --- the quick folder and the start folder: a folder element carrying quick="set" or
    // start="set". Settings keep the folder's id as a quick way to it, but ids change at every
    // renumbering, so the mark is what counts.
    enum class FolderMark
    {
        Quick,
        Start,
    };
    // Moves the mark to oF, taking it from every folder that carried it, and saves. Does
    // nothing for anything but a "folder" element.
    void SetAsQuickFolder(const pugi::xml_node& oF) { SetMark(FolderMark::Quick, oF); }
    void SetAsStartFolder(const pugi::xml_node& oF) { SetMark(FolderMark::Start, oF); }
    // True when the folder with the id (blanks around it ignored) carries the mark; an empty id
    // names the root element, which never does.
    bool IsQuickFolder(const QString& sKey) { return HasMark(FolderMark::Quick, sKey); }
    bool IsStartFolder(const QString& sKey) { return HasMark(FolderMark::Start, sKey); }
    bool HasMark(FolderMark mark, const QString& sKey);
    // The first folder in document order carrying the mark, or none.
    pugi::xml_node FindQuickFld() const { return FindMarkedFolder(FolderMark::Quick); }
    pugi::xml_node FindMarkedFolder(FolderMark mark) const;
    // Removes the mark from every folder carrying it and saves when there was one, so the
    // file never keeps a mark that the settings dropped.
    void ResetQuickFolder() { ResetMark(FolderMark::Quick); }
    void ResetStartFolder() { ResetMark(FolderMark::Start); }
    void ResetMark(FolderMark mark);

    // The folder a setting names, by the rule every reader of the quick and start settings
    // follows: an empty setting names none; a setting whose folder carries the mark names that
    // folder; otherwise the first marked folder counts, and the setting must be repaired to its
    // id ("" when no folder carries the mark).
    struct MarkedFolder
    {
        pugi::xml_node folder;
        bool settingRepaired = false;
        QString setting; // the id the setting must hold from now on
    };
    MarkedFolder FollowMark(FolderMark mark, const QString& setting);

    // --- exports in the archive's own format and as the bookmark file web browsers import.
    // Each replaces the file whole and says why when it could not.
    //
    // The whole document as it is held, with its ids and marks.
    ExportResult SaveBookArchivToFile(const QString& sFile) const;
    // A new archive file (vtx root) holding copies of the folder's folders and items with
    // everything inside them, ids and marks included.
    static ExportResult CreateBookmarkFileFromNode(const pugi::xml_node& oFolder, const QString& sFile);
    // The "NETSCAPE-Bookmark-file-1" list of the folder's content, or of the whole archive when
    // oFolder is none: Windows-1252 with CR LF and character references for what the code page
    // lacks (ExportLines), the folder's own title left out. Every date in it is the moment of
    // the export, in local time.
    ExportResult WriteNetscapeHtml(const QString& sFile, const pugi::xml_node& oFolder = {},
                                   const WallClock& clock = WallClock()) const;
    // One folder block with everything below it (walked without a call per level), and one
    // bookmark's line (two with its description); timestamp goes into every date attribute.
    static void WriteNetscapeFolder(const pugi::xml_node& oFolder, qint64 timestamp, ExportLines& file);
    static void WriteNetscapeItem(const pugi::xml_node& oItem, qint64 timestamp, ExportLines& file);

    // The bookmark page's loading: the archive file into the tree, created on the first run. A
    // link at the archive's place whose file is out of reach (AppInit::LinkOutOfReach) is no
    // first run: the tree stays empty, edits and saves wait for a load, and the host tells it.
    void ReloadBookmarkTree(BookmarkTree& oTree);
    // Makes the archive at sFile the bookmark archive: loads it, renumbers, rebuilds the tree
    // and writes it to the archive file when it came from another file (the old archive kept
    // first, as ReplaceArchiveFile does) or an id changed. False, with nothing rebuilt or
    // saved, when it does not load or the old archive cannot be kept.
    bool LoadArchiveFile(BookmarkTree& oTree, const QString& sFile);
    // Why an import refuses the file as a new archive: it does not parse, its root is not vtx
    // or holds no folder or item, or the bookmark page would refuse it (DepthRefusal). Empty
    // when it takes the file.
    static QString ArchiveFileRefusal(const QString& sFile);
    // The same, keeping the document read from the file.
    static QString ArchiveFileRefusal(const QString& sFile, pugi::xml_document& document);
    static bool IsArchiveFile(const QString& sFile) { return ArchiveFileRefusal(sFile).isEmpty(); }
    static bool IsArchiveDocument(const pugi::xml_document& document);
    // Reads the file again when another instance saved it since, keeping the tree's selection
    // and expanded folders on the same folders and items: an element is found again by the id
    // the file still carries for it (other instances never renumber) and counts as the same
    // when its name, title and link are unchanged; a selected node not found so leaves nothing
    // selected. False when the edit that follows must be refused.
    bool ReloadIfChangedElsewhere();
    // True when another instance saved this instance's file since its last load of it.
    bool ChangedElsewhere() const { return m_changedElsewhere; }

private:
    friend class FollowedNode;
    struct Placement;
    struct ElementIdentity;

    bool EditAllowed();
    std::optional<Placement> InsertionPlace(BookmarkTree& oTree, bool binto);
    bool FinishInsert(BookmarkTree& oTree, const pugi::xml_node& element, const Placement& where, bool save);
    pugi::xml_node ElementOf(BookmarkTree& oTree, const QModelIndex& node);
    bool SetNodeId(pugi::xml_node element);
    bool NumberTree(const pugi::xml_node& parent);
    pugi::xml_node FindElement(const QString& sId, const char* name);
    // The item with a link carrying toolbar, adressbar and type, and a descr; none for none.
    static pugi::xml_node CompleteItem(pugi::xml_node item);
    void EnsureIndex() const;
    void SetMark(FolderMark mark, const pugi::xml_node& oF);
    void CreateFirstArchive();
    void Announce();
    void ReportSave();
    // What identifies each followed node's element, taken before the document is replaced.
    std::vector<ElementIdentity> FollowedIdentities() const;
    // Moves each followed node to its element in the document that has just replaced the old
    // one (none when the new document came from another file).
    void FollowIntoNewDocument(const std::vector<ElementIdentity>& identities, bool sameFile);
    // Empties every followed node at or below the element, which is about to leave the document.
    void StopFollowing(const pugi::xml_node& element);

    ArchiveLoadHost* m_host = nullptr;
    QString m_archiveFile;
    QString m_samplePage;

    std::unique_ptr<pugi::xml_document> m_document;
    qint64 m_nodeCounter = 0;
    QString m_fileName;
    QString m_fileKey; // the absolute path, to know other instances of the same file
    QString m_parseError;
    QString m_unreadable; // why the own file did not load, and what follows; saves and edits wait for a load
    QString m_saveError;
    QString m_keptArchiveFile;
    QString m_shownSaveError; // the failure the host has shown, until a save succeeds
    bool m_changedElsewhere = false;
    QPointer<BookmarkTree> m_tree;

    std::vector<FollowedNode*> m_followed;

    mutable ArchiveIdIndex m_index;
    mutable bool m_indexValid = false;
};
