#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <deque>
#include <map>
#include <memory>

class DownloadOutcomes;
class FilePlacement;
class PopupNotifier;
class StagingFolder;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class WebBrowserControl;

// The files that pages of a profile download: the control whose page starts one hears of it
// first (FileDownload) and may stop it; otherwise it is saved where the user says in a save
// dialog (proposed in the user's download folder), its progress is reported to the control whose
// page started it and its end to DownloadOutcomes, which outlives that window; a failed or
// cancelled download leaves no partial file (a whole one that cannot be put where the user chose
// stays in the download folder), and a finished one is announced by a notice that goes by itself,
// with a link that opens the file with the desktop's handler; nothing stops the user. A window that was
// opened only for the download closes once the user has decided. A file of this computer is not offered: the
// control says so (LocalFileNotShown).
//
// The engine tells of a download in a call of its own, which must decide at once. The page is
// read there, once, while the engine holds it; the window is followed from then on by a guarded
// pointer, as it may end at any moment after. The save dialog is asked from the event loop,
// never inside that call: a dialog's own loop there runs the engine inside itself, busily, and
// lets windows end under the engine's feet. Meanwhile the file is fetched into a staging folder
// of the program's own in the download folder, on the file system where it will most likely be
// kept, and moved where the user says once both the file and the answer are there: a rename, or
// a copy that runs beside the event loop when the user chose another file system. A download
// that fails while the box is up is told once the user has answered. One box is up at a time:
// the downloads that come meanwhile wait their turn, and those of a page stopped before their
// turn (a page asking for file after file) are cancelled unasked. What a run that ended
// (killed) left in its staging folders goes as the next one starts.
class WebDownloads : public QObject
{
    Q_OBJECT

public:
    // Handles every download of the profile from now on; lives as long as the profile.
    static void watch(QWebEngineProfile* profile);
    // A page of the profile was stopped with navigations to these addresses on their way: a file
    // one of them turns out to be comes late, from no page, and is cancelled unasked.
    static void refuseLateFiles(QWebEngineProfile* profile, const std::deque<QUrl>& addresses);
    // Where the ends of the profile's downloads are told; none before watch.
    static DownloadOutcomes* outcomesOf(QWebEngineProfile* profile);
    ~WebDownloads() override;

private:
    struct Download;

    explicit WebDownloads(QWebEngineProfile* profile);

    void requested(QWebEngineDownloadRequest* download);
    // Follows the download through this request of the engine's, the first or a later one.
    void follow(const std::shared_ptr<Download>& pending, QWebEngineDownloadRequest* download);
    // Asks the downloads waiting for the question, one box at a time.
    void askInTurn();
    void askWhereItGoes(const std::shared_ptr<Download>& pending);
    // Ends the download unsaved; the engine's own report says so when it is still fetching.
    void cancel(const std::shared_ptr<Download>& pending);
    void stateChanged(const std::shared_ptr<Download>& pending);
    void reportProgress(const Download& pending);
    // Moves the fetched file where the user said, once both are there.
    void placeWhenReady(const std::shared_ptr<Download>& pending);
    // A whole file that could not be put where the user wanted it.
    void keepUnplaced(const std::shared_ptr<Download>& pending, const QString& why);
    // Ends it with why it failed, which is kept to be told again when the box was up meanwhile.
    void fail(const std::shared_ptr<Download>& pending, const QString& why);
    // Tells its end (DownloadOutcomes), whatever became of the window it started in.
    void end(const std::shared_ptr<Download>& pending, const QString& text);
    // A window opened only to follow a link to the file has nothing to show.
    static void closeIfOpenedOnlyForTheFile(const QPointer<WebBrowserControl>& control);
    // The notice of a finished download at the bottom right of the window, replacing the last.
    void announce(QWidget* window, const QString& path);
    // The folder the engine fetches a new download into: the staging folder in the download
    // folder, shared by the downloads on their way there, else one in the temporary folder; none
    // when neither can be made.
    std::shared_ptr<StagingFolder> stagingFolder();

    QWebEngineProfile* m_profile;                    // the parent
    DownloadOutcomes* m_outcomes;                    // a child: lives as long as the profile
    std::deque<std::shared_ptr<Download>> m_unasked; // in the order they came
    // The downloads on their way by the engine's id, which its later requests for one repeat.
    std::map<quint32, std::weak_ptr<Download>> m_followed;
    bool m_asking = false;                  // a box is up
    std::weak_ptr<StagingFolder> m_staging; // lives as long as a download on its way uses it
    QPointer<PopupNotifier> m_notice;
    QString m_announcedPath;
    // The addresses stopped pages were navigating to, the latest kept (refuseLateFiles).
    std::deque<QUrl> m_stoppedPagesAddresses;
    // Last, so that it ends first: a copy still running stops before its download goes.
    std::unique_ptr<FilePlacement> m_placement;
};
