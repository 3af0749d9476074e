#pragma once

#include <QString>

class CBookmarkArchiv;

// How an import that asks the user for its source ended.
enum class ImportAnswer
{
    Replaced,   // a new archive file was written
    Failed,     // nothing was written; the caller says so
    Cancelled,  // the user chose no source; nothing to say
    Unanswered, // the system's request to end the program closed the choice: nothing was written
};

// The first start's import question.
enum class FirstArchiveAnswer
{
    Favorites,  // Yes: the archive comes from the user's Favorites folder
    SamplePage, // No: from the sample bookmark page
    Unanswered, // the system's request to end the program closed the box: nothing is written, and
                // the next start asks again
};

struct ImportResult
{
    ImportAnswer answer;
    QString failure; // Failed: why, as the error log has it
};

// What the bookmark archive asks of the page that shows it while it loads the archive file or
// creates it on the first run, and when a save fails: the message boxes and the two first-run
// imports.
class ArchiveLoadHost
{
public:
    virtual ~ArchiveLoadHost() = default;

    // "Do you want to import your Microsoft Internet Explorer Favorites ?" with Yes and No.
    virtual FirstArchiveAnswer AskFavoritesImport() = 0;
    // The archive file could not be read: the parser's reason in a message box.
    virtual void ShowLoadFailure(const QString& reason) = 0;
    // An edit was refused since the archive file could not be read: the same reason, in a
    // message box at every refused edit, since each answers the user's own step.
    virtual void ShowEditRefused(const QString& reason) = 0;
    // The archive file could not be written: the reason in a message box and in the error
    // log. The archive asks once for a run of failed saves, not at every edit.
    virtual void ShowSaveFailure(const QString& reason) = 0;
    // "Bookmarks import failure !" with the reason below it (ImportFailureText).
    virtual void ShowImportFailure(const QString& reason) = 0;

    // Asks for the user's Favorites folder and writes a new archive file from it.
    virtual ImportResult ImportFavorites(CBookmarkArchiv& archive) = 0;
    // Writes a new archive file from the bookmark lists of the sample page; why nothing was
    // written, or "".
    virtual QString ImportSamplePage(CBookmarkArchiv& archive, const QString& samplePage) = 0;
};
