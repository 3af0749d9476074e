#pragma once

#include "bookmarks/ArchiveLoadHost.h"
#include "bookmarks/Bookmark.h"
#include "layouts/LayoutItem.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QStringList>
#include <functional>

// Stand-ins for every service that record each call as one line in `calls` ("IsWMPUrl <url>"
// is not recorded, being a question; every other call is "<member> <arguments>") and answer
// as the test sets them. install() puts all of them into a wiring's services.
class RecordingServices
{
public:
    // --- answers a test may set
    std::function<bool(const QString& url)> isMedia = [](const QString&) { return false; };
    // Like isMedia and playState, this is called without a check that it is set, and an empty
    // std::function throws when called: a test replaces it with another function and does not
    // clear it.
    std::function<bool(const frmBrowser* window)> isPlayer = [](const frmBrowser*) { return false; };
    // Runs after OpenWMPWindowWithOptions has recorded its line. The plain OpenWMPWindow records
    // its own line and does not come here.
    std::function<void(const QString& url, bool bNoAutoPlay, bool bNoToolb)> onOpenMedia;
    std::function<int(frmBrowser* window)> playState = [](frmBrowser*) { return 0; };
    // Both an answer and a state: SetPlayerFullScreen writes it, so PlayerFullScreen then gives
    // the value set last, whichever window is asked about.
    bool playerFullScreen = false;
    // Its result is what CreateLocalWMPFile returns; while it is unset the caller gets a null
    // string.
    std::function<QString(const QString& url, qint64 handle, bool noAutoStart)> mediaPage;
    // Sees the snapshot but not the window. While it is unset, DiscoverFeeds returns a
    // default-made DiscoveredFeeds; in both cases the question leaves no line in `calls`.
    std::function<Feeds::DiscoveredFeeds(const PageSnapshot& snapshot)> discoveredFeeds;
    std::function<void()> onFeedsMenu;
    // The same number for every window, and the test's alone to change: building a feeds menu or
    // discovering feeds does not touch it.
    int feedCount = 0;
    // Stays as the test set it; ReloadSearchEngines and LoadSearchFile are recorded without
    // changing it.
    int searchEngines = 0;
    // The terms in the search-term history.
    int searchTerms = 0;
    // Each hold (true) and release (false) of the search box's engine icon.
    QList<bool> engineIconHolds;
    // Read after onSettingsDialog has run, so that callback can still decide how the dialog ends.
    bool settingsConfirmed = false;
    std::function<void()> onSettingsDialog;
    // While it is unset, the checklist returns an empty list, so no window is chosen.
    std::function<QList<frmBrowser*>(int mode, const QList<frmBrowser*>& windows)> chooseWindows;

    // One list for all services, so a test can also check the order of calls between them. Nothing
    // in this class empties it; a test interested in one step clears it before that step.
    QStringList calls;
    // Sees each recorded call as it happens.
    std::function<void(const QString& call)> onCall;

    void record(const QString& call)
    {
        // Added before onCall runs, so the callback finds this call as the last line. If the
        // callback sets off another recorded command, record() is entered again and that line
        // follows this one; the callback has to keep such a chain from going on without end.
        calls << call;
        if (onCall)
            onCall(call);
    }

    void install(Services& services)
    {
        services.Use(media);
        services.Use(feeds);
        services.Use(siteIcons);
        services.Use(history);
        services.Use(layouts);
        services.Use(search);
        services.Use(pageTools);
        services.Use(dialogs);
        services.Use(closeChecklist);
        services.Use(bookmarkExchange);
    }

    // The calls that begin with the text.
    QStringList callsStartingWith(const QString& text) const
    {
        // A plain, case-sensitive prefix test that keeps order and duplicates. "LoadLayout" also
        // finds the lines of LoadLayoutFile; with a space after it, "LoadLayout " finds those of
        // LoadLayout alone.
        QStringList found;
        for (const QString& call : calls) {
            if (call.startsWith(text))
                found << call;
        }
        return found;
    }

private:
    // Writes a flag as one digit, so that several can stand side by side in a line. It is static,
    // and the nested structs may call it although it is private.
    static QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

    // Answers about media and players come from the recorder's fields; opening, stopping and
    // loading are recorded.
    struct Media : MediaWindows
    {
        RecordingServices& r;
        explicit Media(RecordingServices& owner) : r(owner) {}
        bool IsWMPUrl(const QString& url) const override { return r.isMedia(url); }
        bool IsWMPUrlWithOptions(const QString& url, bool, bool, bool* bIsPhoto) const override
        {
            // The caller may pass no pointer. Where there is one it is set to false, so no url
            // counts as a photo, and the two options do not change the answer.
            if (bIsPhoto)
                *bIsPhoto = false;
            return r.isMedia(url);
        }
        bool IsAudioUrl(const QString&) const override { return false; }
        void OpenWMPWindow(const QString& url) override { r.record("OpenWMPWindow " + url); }
        void OpenWMPWindowWithOptions(const QString& url, bool noAutoPlay, bool noToolb,
                                      const MediaLibraryNode* = nullptr, const QString& = {}) override
        {
            // For clip.avi with noAutoPlay set and noToolb not, the line is
            // "OpenWMPWindowWithOptions clip.avi 1 0". The library node and the last string are
            // left out of it.
            r.record("OpenWMPWindowWithOptions " + url + ' ' + flag(noAutoPlay) + ' ' + flag(noToolb));
            if (r.onOpenMedia)
                r.onOpenMedia(url, noAutoPlay, noToolb);
        }
        void PauseMediaPlaying(bool stop) override { r.record("PauseMediaPlaying " + flag(stop)); }
        bool IsPlayerWindow(const frmBrowser* window) const override { return r.isPlayer(window); }
        // Reads the url from the window, so the window must not be null; the line shows the url it
        // had at the moment of the call.
        void StopPlayer(frmBrowser* window) override { r.record("StopPlayer " + window->sVideoUrl); }
        int PlayerPlayState(frmBrowser* window) override { return r.playState(window); }
        bool PlayerFullScreen(frmBrowser*) override { return r.playerFullScreen; }
        void SetPlayerFullScreen(frmBrowser*, bool fullScreen) override
        {
            // The line is written first, so an onCall callback still sees the old state in
            // playerFullScreen.
            r.record("SetPlayerFullScreen " + flag(fullScreen));
            r.playerFullScreen = fullScreen;
        }
        void ReloadPlayer(frmBrowser*, const QString& url, bool autoStart) override
        {
            r.record("ReloadPlayer " + url + ' ' + flag(autoStart));
        }
        QString CreateLocalWMPFile(const QString& url, qint64 handle, bool noAutoStart) override
        {
            // The handle and the autostart flag are not in the line; a test that needs them gets
            // them through mediaPage.
            r.record("CreateLocalWMPFile " + url);
            return r.mediaPage ? r.mediaPage(url, handle, noAutoStart) : QString();
        }
        void HookMediaPage(frmBrowser&) override { r.record("HookMediaPage"); }
        QString PlaylistTitle(const QString&) override { return {}; }
        void ResizeMediaWindow(frmBrowser&) override { r.record("ResizeMediaWindow"); }
    };

    struct FeedsRecorder : Feeds
    {
        RecordingServices& r;
        explicit FeedsRecorder(RecordingServices& owner) : r(owner) {}
        DiscoveredFeeds DiscoverFeeds(const frmBrowser&, const PageSnapshot& snapshot) override
        {
            // The snapshot goes to the test's function unchanged, so the feeds can depend on the
            // page.
            return r.discoveredFeeds ? r.discoveredFeeds(snapshot) : DiscoveredFeeds{};
        }
        void CreateFeedsMenu(int count, frmBrowser&) override
        {
            r.record("CreateFeedsMenu " + QString::number(count));
            // The callback belongs to a window's feeds menu; CreateMainFeedsMenu records its count
            // without calling it.
            if (r.onFeedsMenu)
                r.onFeedsMenu();
        }
        void UpdateFeedsButton(frmBrowser&) override { r.record("UpdateFeedsButton"); }
        void CollectXmlFeed(frmBrowser&, const QString& url) override { r.record("CollectXmlFeed " + url); }
        void AbortXMLFeedDoc(frmBrowser&) override { r.record("AbortXMLFeedDoc"); }
        void WriteXmlFeed(frmBrowser&, const XmlDocument&, const QString&) override
        {
            r.record("WriteXmlFeed");
        }
        int GetFeedCount(const frmBrowser*) override { return r.feedCount; }
        void CreateMainFeedsMenu(int count) override
        {
            r.record("CreateMainFeedsMenu " + QString::number(count));
        }
        void OpenFeedItem(int feed) override { r.record("OpenFeedItem " + QString::number(feed)); }
        void SetFeedIconUrl(frmBrowser*, const QString& feedUrl) override
        {
            r.record("SetFeedIconUrl " + feedUrl);
        }
    };

    struct Icons : SiteIcons
    {
        RecordingServices& r;
        explicit Icons(RecordingServices& owner) : r(owner) {}
        void LoadFavicon(frmBrowser&, const QString& iconUrl) override { r.record("LoadFavicon " + iconUrl); }
        void CancelIconDownload(frmBrowser&) override { r.record("CancelIconDownload"); }
        void SetWindowIcon(frmBrowser&, const QString& iconPath) override
        {
            // An empty path still gives a line, "SetWindowIcon " with its trailing space.
            r.record("SetWindowIcon " + iconPath);
        }
    };

    struct History : BrowsingHistory
    {
        RecordingServices& r;
        explicit History(RecordingServices& owner) : r(owner) {}
        void AddToHistory(const QString& url, const QString& title, bool toolbar, bool adressbar,
                          bool rss) override
        {
            // The three flags form one group in the order toolbar, adressbar, rss: true, false,
            // true ends the line in "|101". All five texts are put in by one arg() call, so a "%2"
            // inside a url or title is not taken for a placeholder.
            r.record(QStringLiteral("AddToHistory %1|%2|%3%4%5")
                         .arg(url, title, flag(toolbar), flag(adressbar), flag(rss)));
        }
        void LoadHistoryAndSearchTerms() override { r.record("LoadHistoryAndSearchTerms"); }
        void SaveHistoryAndSearchTerms() override { r.record("SaveHistoryAndSearchTerms"); }
        void DeleteHistoryFiles() override { r.record("DeleteHistoryFiles"); }
        void SaveHistory() override { r.record("SaveHistory"); }
        void EnumHistoryFiles(const QString& folder) override { r.record("EnumHistoryFiles " + folder); }
        // The history looks empty to its readers: no files, no folder, and GetHItemInfo writes
        // nothing to its references, so the caller keeps the values it had there.
        QStringList HistoryFiles() const override { return {}; }
        QString HistoryFolder() const override { return {}; }
        void GetHItemInfo(const QString&, int, bool&, bool&, bool&, const QString&) const override {}
        void DelHistoryFile(const QString& dayName) override { r.record("DelHistoryFile " + dayName); }
        void TSDelHistoryItem(const QString& dayName, int itemNumber, const QString& url) override
        {
            // The url is put in last, so an escape such as "%20" in it is not replaced by a later
            // arg().
            r.record(QStringLiteral("TSDelHistoryItem %1|%2|%3").arg(dayName).arg(itemNumber).arg(url));
        }
        void TSDelCommit() override { r.record("TSDelCommit"); }
        void ReloadHistoryDay(const QString& dayName) override { r.record("ReloadHistoryDay " + dayName); }
    };

    struct Layouts : WindowLayouts
    {
        RecordingServices& r;
        explicit Layouts(RecordingServices& owner) : r(owner) {}
        void LoadLayout(const QString& file) override { r.record("LoadLayout " + file); }
        void LoadWindowLayout(const QString& file) override { r.record("LoadWindowLayout " + file); }
        void ArchivAnordnungLaden(const QString& file, const QString&) override
        {
            // The second argument is not recorded, so two calls that differ only there give equal
            // lines.
            r.record("ArchivAnordnungLaden " + file);
        }
        void LoadLayoutFile(const QString& file) override { r.record("LoadLayoutFile " + file); }
        void LoadArchiveLayout(const QString& file) override { r.record("LoadArchiveLayout " + file); }
        void SaveWindowLayout() override { r.record("SaveWindowLayout"); }
        void LoadWindowLayoutCmd() override { r.record("LoadWindowLayoutCmd"); }
        QList<FensterInfo> CaptureOpenWindows() override
        {
            // Recorded although it is a question, so a test can tell that the windows were
            // captured; the caller gets an empty list.
            r.record("CaptureOpenWindows");
            return {};
        }
    };

    struct Search : WebSearch
    {
        RecordingServices& r;
        explicit Search(RecordingServices& owner) : r(owner) {}
        void LoadSearchFile() override { r.record("LoadSearchFile"); }
        void ReloadSearchEngines() override { r.record("ReloadSearchEngines"); }
        int SearchEngineCount() override { return r.searchEngines; }
        void ToggleSearchEngine(QAction* engine) override
        {
            // An action whose data is 3 gives "ToggleSearchEngine 3". A null action gives the name
            // with a trailing space, and data that is no number counts as 0.
            r.record("ToggleSearchEngine " + (engine ? QString::number(engine->data().toInt()) : QString()));
        }
        void FillSearchProviderMenu() override { r.record("FillSearchProviderMenu"); }
        void LoadSearchEngineIcon() override { r.record("LoadSearchEngineIcon"); }
        // Goes to a list of its own, so holds and releases do not appear in `calls` or reach
        // onCall. A hold followed by its release leaves true, false.
        void HoldEngineIcon(bool held) override { r.engineIconHolds.append(held); }
        void RunSearch() override { r.record("RunSearch"); }
        void UpdateSearchlistItem(const QString& text) override { r.record("UpdateSearchlistItem " + text); }
        void SubmitSearch(const QString& page) override { r.record("SubmitSearch " + page); }
        int SearchHistoryCount() override { return r.searchTerms; }
        const SearchEngineDocument* EngineDocument() const override { return nullptr; }
        void ClearSearchHistory() override
        {
            r.record("ClearSearchHistory");
            // Keeps the count in step with the command: a SearchHistoryCount asked afterwards
            // gives 0, as it would for a cleared history.
            r.searchTerms = 0;
        }
    };

    struct Tools : PageTools
    {
        RecordingServices& r;
        explicit Tools(RecordingServices& owner) : r(owner) {}
        void ShowHtmlCode() override { r.record("ShowHtmlCode"); }
        void ShowPictureList() override { r.record("ShowPictureList"); }
        void ShowDocumentStructure() override { r.record("ShowDocumentStructure"); }
        void VisitAllLinks() override { r.record("VisitAllLinks"); }
        void VisitAllFrameLinks() override { r.record("VisitAllFrameLinks"); }
        void SetActiveAsHomepage() override { r.record("SetActiveAsHomepage"); }
        void OpenAllLinksOfActive() override { r.record("OpenAllLinksOfActive"); }
        void StartRoundtrip(frmBrowser&) override { r.record("StartRoundtrip"); }
        void StartFrameRoundtrip(frmBrowser&) override { r.record("StartFrameRoundtrip"); }
        void SetHomepage(frmBrowser&) override { r.record("SetHomepage"); }
        void OpenAllLinks(frmBrowser&) override { r.record("OpenAllLinks"); }
        void OpenAllBookmarks(CBookmarkArchiv&, const QString& folderTag) override
        {
            // Only the folder's tag is recorded; the archive is neither read nor changed.
            r.record("OpenAllBookmarks " + folderTag);
        }
        void StartBookmarkRoundtrip(PageWindow&, const QList<Bookmark>& tour) override
        {
            // The whole tour becomes one line, in its order: page a and feed b give
            // "StartBookmarkRoundtrip a b(feed)". An empty tour gives the bare name without a
            // trailing space.
            QString call = "StartBookmarkRoundtrip";
            for (const Bookmark& bookmark : tour)
                call += ' ' + bookmark.URL + (bookmark.IsFeed ? "(feed)" : "");
            r.record(call);
        }
    };

    struct Dialogs : InfoDialogs
    {
        RecordingServices& r;
        explicit Dialogs(RecordingServices& owner) : r(owner) {}
        bool ShowSettingsDialog() override
        {
            r.record("ShowSettingsDialog");
            // Stands for what a user does while the dialog is open: it runs after the line is
            // written and before the answer is read.
            if (r.onSettingsDialog)
                r.onSettingsDialog();
            return r.settingsConfirmed;
        }
        void ShowSecurityReport() override { r.record("ShowSecurityReport"); }
        void ShowVersionCheck() override { r.record("ShowVersionCheck"); }
        void ShowAbout() override { r.record("ShowAbout"); }
    };

    struct Checklist : CloseChecklist
    {
        RecordingServices& r;
        explicit Checklist(RecordingServices& owner) : r(owner) {}
        QList<PageWindow*> ChooseWindowsToClose(QWidget*, int mode, const QList<PageWindow*>& windows,
                                                const PageWindow*, int) override
        {
            // The line is written even when no chooser is set, so a test can check that the
            // question was put and in which mode.
            r.record("ChooseWindowsToClose " + QString::number(mode));
            if (!r.chooseWindows)
                return {};
            // The main window hands its browser windows.
            QList<frmBrowser*> browsers;
            // The chooser works with frmBrowser, so each window is cast down first. A window of
            // another type would become a null entry, which keeps the positions equal to those in
            // the list handed in.
            for (PageWindow* window : windows)
                browsers << dynamic_cast<frmBrowser*>(window);
            const QList<frmBrowser*> chosen = r.chooseWindows(mode, browsers);
            // The two list types do not convert into each other, so the result is built from the
            // range and each pointer is converted back to PageWindow.
            return {chosen.begin(), chosen.end()};
        }
    };

    struct Exchange : BookmarkExchange
    {
        RecordingServices& r;
        explicit Exchange(RecordingServices& owner) : r(owner) {}
        ImportResult ImportFavorites(QWidget*, CBookmarkArchiv&) override
        {
            r.record("ImportFavorites");
            // An import never succeeds here: the answer is Failed with the text "recorded", and
            // the archive is left as it was.
            return {ImportAnswer::Failed, QStringLiteral("recorded")};
        }
        QString ImportBookmarkPage(CBookmarkArchiv&, const QString& pagePath) override
        {
            r.record("ImportBookmarkPage " + pagePath);
            return QStringLiteral("recorded");
        }
        void ExportArchive(QWidget*, CBookmarkArchiv&, ExportFormat format, RssChannelHandover&) override
        {
            // The format is written as its enum number, so a change in the order of ExportFormat
            // changes the lines a test expects.
            r.record("ExportArchive " + QString::number(static_cast<int>(format)));
        }
        void ExportFolder(QWidget*, CBookmarkArchiv&, const QString& folderTag, ExportFormat format,
                          RssChannelHandover&, const std::optional<MediaLibraryNode>&) override
        {
            // The tag comes before the format number; the media node, which may be absent, is not
            // recorded.
            r.record("ExportFolder " + folderTag + ' ' + QString::number(static_cast<int>(format)));
        }
        void ExportMediaNode(QWidget*, const MediaLibraryNode& node) override
        {
            r.record("ExportMediaNode " + node.fullPath);
        }
        std::unique_ptr<JobProgress> ShowAddFolderProgress(QWidget*, int, int) override
        {
            r.record("ShowAddFolderProgress");
            // No progress object is made, so the caller gets an empty pointer.
            return nullptr;
        }
        void ImportBookmarks(QWidget*, CBookmarkArchiv&, BookmarkTree&, ImportKind kind,
                             const QModelIndex&) override
        {
            r.record("ImportBookmarks " + QString::number(static_cast<int>(kind)));
        }
        // The callback is dropped and never called, and the request leaves no line.
        void WhenArchiveReplaced(QObject*, std::function<void()>) override {}
    };

public:
    Media media{*this};
    FeedsRecorder feeds{*this};
    Icons siteIcons{*this};
    History history{*this};
    Layouts layouts{*this};
    Search search{*this};
    Tools pageTools{*this};
    Dialogs dialogs{*this};
    Checklist closeChecklist{*this};
    Exchange bookmarkExchange{*this};
};
