#pragma once

#include "ui/services/NullService.h"

#include <QString>

class CBookmarkArchiv;

// Bookmark import and export: the files of other browsers and of this program read into the
// bookmark archive, and the archive written out in their formats.
class BookmarkExchange
{
public:
    virtual ~BookmarkExchange() = default;

    // Writes a new archive file from the user's Favorites in place of the archive's file (the
    // archive's own document is left alone; the caller reloads). False when nothing was written.
    virtual bool ImportFavorites(CBookmarkArchiv& archive) = 0;
    // Writes a new archive file from the bookmark lists of a bookmark HTML page, read as a
    // document and never run. False when the page gave no folder or bookmark.
    virtual bool ImportBookmarkPage(CBookmarkArchiv& archive, const QString& pagePath) = 0;
};

class NullBookmarkExchange : public BookmarkExchange, public NullService
{
public:
    bool ImportFavorites(CBookmarkArchiv&) override { return false; }
    bool ImportBookmarkPage(CBookmarkArchiv&, const QString&) override { return false; }
};
