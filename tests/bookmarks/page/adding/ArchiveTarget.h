#pragma once

#include "../../ArchiveTestSupport.h"
#include "bookmarks/page/adding/BookmarkAddingTarget.h"

#include <QStringList>
#include <QWidget>

// The bookmark page as adding sees it, over a real archive file and tree: insertions go through
// the archive's AddTreeUrl, and the saves of the archive file are counted.
class ArchiveTarget : public BookmarkAddingTarget
{
public:
    ArchiveTarget(CBookmarkArchiv& archive, BookmarkTree& tree) : m_archive(archive), m_tree(tree) {}

    void AddBkmToArchive(const Bookmark& record, bool bInto, bool bNoSave) override
    {
        m_archive.AddTreeUrl(m_tree, record, bInto, bNoSave);
        if (!bNoSave)
            ++saves;
    }
    void UpdateBookmark(const Bookmark&) override {}
    BookmarkTree& Tree() override { return m_tree; }
    void RepaintTree() override { ++repaints; }
    void SaveArchive() override
    {
        m_archive.Save();
        ++saves;
    }
    QWidget* DialogOwner() override { return owner; }

    // The titles and addresses of a folder's entries ("" for the root), "title|address" each.
    QStringList Entries(const QString& folderKey)
    {
        QStringList entries;
        const QModelIndex folder = folderKey.isEmpty() ? m_tree.Root() : m_tree.Nodes(folderKey);
        for (int row = 0; row < m_tree.Model().rowCount(folder); ++row) {
            const QModelIndex node = m_tree.Model().index(row, 0, folder);
            const auto bookmark = CBookmarkArchiv::GetUrlFromXml(m_archive.GetXmlItemNode(m_tree.Tag(node)));
            entries << (bookmark ? bookmark->Titel + '|' + bookmark->URL : m_tree.Text(node));
        }
        return entries;
    }

    int saves = 0;
    int repaints = 0;
    QWidget* owner = nullptr;

private:
    CBookmarkArchiv& m_archive;
    BookmarkTree& m_tree;
};
