#pragma once

#include "bookmarks/Bookmark.h"

#include <QHash>
#include <QStandardItemModel>
#include <QString>
#include <pugixml.hpp>

// The link library as the page's tree, read from its XML document: any root element, whose
// child nodes named "folder" and "item" (by local name, exactly) become the top-level nodes in
// document order; a folder's own folders and items become its children. Every entry keeps one
// record (title, link, description) under its node's key. Every child node a build visits,
// entry or not, advances the key counter first, and the counter is never reset, so a reload
// gives every node a new key.
class BiblioTree
{
public:
    enum class NodeKind
    {
        None,
        Folder, // tag "Dir"
        Link,   // tag "Url"
    };

    // Folders nested deeper than this are not read: a document from anywhere must not exhaust
    // the stack of the model or the view.
    static constexpr int kDeepestFolder = 512;

    // The prefix of a record's title that marks a feed.
    static inline const QString kFeedMarker = QStringLiteral("<FEED />");

    QStandardItemModel& Model() { return m_model; }
    const QStandardItemModel& Model() const { return m_model; }

    // The key counter, advanced by every child node a build visits.
    qint32 nBiblioKeyCounter = 0;
    // One record per entry node, under the node's key.
    QHash<QString, Bookmark> oBiblioItems;

    // Removes every node.
    void Clear()
    {
        m_model.clear();
        m_deepPartLeftOut = false;
    }
    // Replaces the records; the nodes too when there is a document element (without one the
    // tree keeps its nodes and the records are gone). libraryAddress is where the document came
    // from (after redirects), which its links are read against as LinkAddress says.
    void Build(const pugi::xml_node& documentElement, const QString& libraryAddress = {});
    // The entries below the element, as children of its node, to any depth (up to
    // kDeepestFolder).
    void AddBiblioChildren(const pugi::xml_node& element, QStandardItem* node);
    // Whether the tree lacks entries of the document because they lie deeper than
    // kDeepestFolder, and the note that says so.
    bool DeepPartLeftOut() const { return m_deepPartLeftOut; }
    static QString DeepPartNote();

    // The record of an entry element: the first title, link (with its feed mark) and
    // description.
    static Bookmark EntryRecord(const pugi::xml_node& element);
    // A key of the counter's value: a blank (a minus sign when negative), the number and "@".
    static QString BiblioKey(qint32 counter);
    // A record's title marks a feed when it begins with the marker and has more after it.
    static bool IsFeedTitle(const QString& titel);

    static NodeKind KindOf(const QStandardItem* node);
    static QString KeyOf(const QStandardItem* node);
    // The record under the node's key; none for no node or a key without a record.
    const Bookmark* RecordOf(const QStandardItem* node) const;
    // A folder's picture while it is open or closed; links keep theirs.
    static void ShowExpanded(QStandardItem* node, bool expanded);

private:
    enum class EntryKind
    {
        Other,
        Folder,
        Item,
    };
    static EntryKind EntryKindOf(const pugi::xml_node& node);
    static bool HoldsEntry(const pugi::xml_node& folder);
    // The address an entry's link names in a library read from libraryAddress. Read from the
    // web (http or https), a link is read against the library's address as a web page's links
    // are ("x/a.html", "../a.html", "//host/a" name pages of the web); one a web page may not
    // link to, or that would run script or names a shell item, stays as written, for the opening
    // to refuse and to say why. In a library from a local file, a relative link written as a path
    // ("./", "../") or naming something beside the library names the file there, whatever window
    // it opens in; every other link stays as written, for the window to read as a typed address
    // (AppInit::ResolvedHandWrittenAddress).
    static QString LinkAddress(const QString& link, const QString& libraryAddress);
    // Advances the counter; for an entry, its node (appended below parent) and its record.
    QStandardItem* AddEntry(const pugi::xml_node& node, QStandardItem* parent);
    QStandardItem* Node(const QString& text, EntryKind kind, const QString& key) const;

    QStandardItemModel m_model;
    bool m_deepPartLeftOut = false;
    // Where the document of the last build came from.
    QString m_libraryAddress;
};
