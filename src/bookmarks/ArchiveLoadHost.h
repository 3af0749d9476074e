#pragma once

#include <QString>

class CBookmarkArchiv;

// What the bookmark archive asks of the page that shows it while it loads the archive file or
// creates it on the first run, and when a save fails: the message boxes and the two first-run
// imports.
class ArchiveLoadHost
{
public:
    virtual ~ArchiveLoadHost() = default;

    // "Do you want to import your Microsoft Internet Explorer Favorites ?" with Yes and No.
    virtual bool AskFavoritesImport() = 0;
    // The archive file could not be read: the parser's reason in a message box.
    virtual void ShowLoadFailure(const QString& reason) = 0;
    // The archive file could not be written: the reason in a message box and in the error
    // log. The archive asks once for a run of failed saves, not at every edit.
    virtual void ShowSaveFailure(const QString& reason) = 0;
    // "Bookmarks import failure !"
    virtual void ShowImportFailure() = 0;

    // Writes a new archive file from the user's Favorites; false when nothing was written.
    virtual bool ImportFavorites(CBookmarkArchiv& archive) = 0;
    // Writes a new archive file from the bookmark lists of the sample page; false when nothing
    // was written.
    virtual bool ImportSamplePage(CBookmarkArchiv& archive, const QString& samplePage) = 0;
};
