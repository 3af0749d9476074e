#pragma once

#include "bookmarks/Bookmark.h"

#include <QString>

// The bookmark page's entries that others call through the panel: the dialogs, the drops and
// the URL checklist add and change bookmarks through them, and the panel opens the selected
// bookmark or folder. The bookmark page implements them.
class BookmarkArchivePage
{
public:
    virtual ~BookmarkArchivePage() = default;

    // Adds the bookmark next to the tree's selected node, or into it when binto; bNoSave
    // leaves the file unwritten for a batch that saves once at its end.
    virtual void AddBkmToArchive(const Bookmark& xBookm, bool binto, bool bNoSave) = 0;
    // Adds a folder with the title next to the selected node, or into it when binto.
    virtual void AddDirToArchive(const QString& sTitel, bool binto) = 0;
    // Writes an edited bookmark back into the selected node and its element.
    virtual void UpdateBookmark(const Bookmark& xBkm) = 0;
    // Opens the selected bookmark, or every direct bookmark of the selected folder.
    virtual void OpenBookmark() = 0;
    virtual void OpenAll() = 0;
};
