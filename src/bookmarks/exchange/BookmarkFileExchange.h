#pragma once

#include "bookmarks/exchange/ExportCommands.h"
#include "bookmarks/exchange/frmProgress.h"
#include "ui/services/BookmarkExchange.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class MainWindowLink;
class Prefer;
class PreferExt;
class Services;

// The program's bookmark exchange: bookmark HTML files (a browser's export, the sample page of
// the first run), files in the archive's own format and a folder of Internet shortcuts read
// into the archive. A bookmark HTML file chosen by the user is parsed and walked off the
// user-interface thread while frmProgress follows; the new archive is written beside the old
// one, checked to load, and only then takes its place. Every import that replaces the archive
// first keeps the old file in a new copy named by the moment (never written over, so every
// earlier archive stays), says where once it has ended, and leaves the archive as it was when
// it fails.
// The exports go through ExportCommands.
class BookmarkFileExchange : public QObject, public BookmarkExchange
{
    Q_OBJECT

public:
    // The services are the set this one belongs to, read at each call.
    BookmarkFileExchange(MainWindowLink& mainWindow, const Services& services);
    ~BookmarkFileExchange() override;

    // A folder the user chooses (the home's Favorites proposed) becomes the archive.
    ImportResult ImportFavorites(QWidget* owner, CBookmarkArchiv& archive) override;
    // The first run's sample page, read at once: no progress window, no message.
    QString ImportBookmarkPage(CBookmarkArchiv& archive, const QString& pagePath) override;
    void ExportArchive(QWidget* owner, CBookmarkArchiv& archive, ExportFormat format,
                       RssChannelHandover& rss) override;
    void ExportFolder(QWidget* owner, CBookmarkArchiv& archive, const QString& folderTag, ExportFormat format,
                      RssChannelHandover& rss,
                      const std::optional<MediaLibraryNode>& currentMediaNode) override;
    void ExportMediaNode(QWidget* owner, const MediaLibraryNode& node) override;
    // frmProgress with caller 6.
    std::unique_ptr<JobProgress> ShowAddFolderProgress(QWidget* owner, int maximum, int value) override;
    // A bookmark HTML file goes on after this returns; the receivers of WhenArchiveReplaced are
    // called once it has replaced the archive. An archive file is read at once.
    void ImportBookmarks(QWidget* owner, CBookmarkArchiv& archive, BookmarkTree& tree, ImportKind kind,
                         const QModelIndex& folder) override;
    void WhenArchiveReplaced(QObject* receiver, std::function<void()> rebuild) override;

    // True from the file's choice until its import has ended, on whatever path.
    bool ImportRunning() const { return m_watcher.isRunning() || m_progress; }

    // After an import replaced the archive: the quick folder is the new archive's (its id, ""
    // for none) and the start option is off, both stores saved.
    static void ResetQuickUrlFolder(Prefer& prefer, PreferExt& preferExt, const QString& quickFolderId);

private:
    // True, with the running import's window brought to the front, while an import runs.
    bool ShowRunningImport();
    void ImportArchiveFile(QWidget* owner, CBookmarkArchiv& archive, BookmarkTree& tree, ImportKind kind,
                           const QModelIndex& folder);
    // ResetQuickUrlFolder on the main window's settings.
    void ResetFolderSettings(const QString& quickFolderId);
    void StartNetscapeImport(const QString& pagePath, const QString& archiveFile);
    void ShowImportProgress(int nC);
    void FinishNetscapeImport();
    void TellArchiveReplaced();

    MainWindowLink& m_mainWindow;
    ExportCommands m_exports;
    QFutureWatcher<QString> m_watcher;
    QPointer<frmProgress> m_progress;
    QString m_archiveFile;
    // The running import's prepared file until its end was handled (installed or removed).
    QString m_preparedFile;
    struct Receiver
    {
        QPointer<QObject> receiver;
        std::function<void()> rebuild;
    };
    std::vector<Receiver> m_receivers;
};
