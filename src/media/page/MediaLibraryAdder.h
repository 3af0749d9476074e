#pragma once

#include "media/MediaLibrary.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class JobProgress;
class QWidget;

// What adding files asks of the page and the panel around it.
class MediaLibraryAdderSite
{
public:
    virtual ~MediaLibraryAdderSite() = default;
    // The window the dialogs, the messages and the progress window belong to (the tool panel).
    virtual QWidget* Owner() = 0;
    // The progress window of the add-folder command, its bar from 0 to maximum at value; none
    // when it cannot be shown.
    virtual std::unique_ptr<JobProgress> ShowAddFolderProgress(int maximum, int value) = 0;
    // The hourglass on the main window and the panel, or the default pointer.
    virtual void SetWaitPointer(bool wait) = 0;
    virtual bool SupportPhotos() const = 0;
    // Files came into the library: the page is built again from it.
    virtual void ReloadMediaTree() = 0;
};

// The media page's commands that add files to the library: a folder's own files with a
// progress window (338), or one file chosen in the open-file dialog (339). The files are read
// in worker threads while the event loop runs; their rows are written here, one by one, in the
// folder's order. While an add runs the main window does not close, and a close asked for
// meanwhile stops the add after the current file.
class MediaLibraryAdder
{
public:
    MediaLibraryAdder(MediaLibrary& library, MediaLibraryAdderSite& site);

    // 338: the folder's files added; the count told and the page rebuilt when any was.
    void AddMediaFolder();
    // Asks for the folder and adds its files (not those of its subfolders); the number of files
    // the library did not hold before.
    int AddMediaFolderToLib();
    // 339: the chosen file added, the page rebuilt; a file the library refuses is reported
    // with the reason and logged.
    void AddMediaFile();
    // The open-file dialog "Add File" with outside input refused while it is open; "" when
    // cancelled.
    QString AskMediaFileName();
    // A player of version 9 or later was found at start-up; otherwise says so and gives false.
    bool CheckWMPInstalled();

    // True while an add runs (its dialogs included).
    bool IsAdding() const { return m_adding; }

    // The open-file dialog's one filter: the media files, pictures only with photos.
    static QString MediaFileFilter(bool photos);
    // The files of a folder, not those of its subfolders, sorted by name, their paths as they
    // are (no separator doubled).
    static QStringList FolderFiles(const QString& folder);

    // The progress bar over count items: its maximum (1 for none), its value before the first
    // item (a tenth of count when that is above 1, else 1), and whether the bar follows the
    // running number (above a hundredth of count).
    static int ProgressMaximum(int count);
    static int ProgressStart(int count);
    static bool ProgressFollows(int running, int count);

    // The reason a refused file gives under "Message".
    static QString RefusalText(MediaAddRefusal refusal);

private:
    // Offers the files in their order; after each, answer gets its running number (from 1),
    // what was read and what the library said. Stops after the current file when the program
    // closes.
    void OfferFiles(
        const QStringList& files,
        const std::function<void(int running, const MediaFileRead& read, MediaAddRefusal refusal)>& answer);
    void ShowAddedCount(int count);

    MediaLibrary& m_library;
    MediaLibraryAdderSite& m_site;
    bool m_adding = false;
};
