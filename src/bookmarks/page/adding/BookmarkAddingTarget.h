#pragma once

#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"

class BookmarkTree;
class QWidget;

// What adding bookmarks needs of the bookmark page: its tree with the selected node, the
// insertion next to or into that node (AddBkmToArchive, which selects the new node), a repaint
// of the tree, one save of the archive file, and the window that owns the page's dialogs. As a
// BookmarkPropertiesHost it also receives what the properties dialog confirms.
class BookmarkAddingTarget : public BookmarkPropertiesHost
{
public:
    virtual BookmarkTree& Tree() = 0;
    virtual void RepaintTree() = 0;
    virtual void SaveArchive() = 0;
    virtual QWidget* DialogOwner() = 0;
};
