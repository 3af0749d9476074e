/*
 * Opens media addresses in browser windows that play them from a page written to disk, and drives
 * the players on those pages. OpenWMPWindowWithOptions and CreateLocalWMPFile both end in
 * writeMediaPage, which writes the file and then ties the window to it through a bridge object.
 * Pausing and stopping look that bridge up from the window again at each call, so a window that
 * has none is passed over. Questions about addresses go on to MediaUrls, and those about a
 * window's own player to MediaWindowSide.
 */
#include "ui/mainwindow/MediaWindowOpener.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ProgramFiles.h"
#include "app/UiText.h"
#include "media/MediaHostPage.h"
#include "media/MediaPageBridge.h"
#include "media/MediaPageFiles.h"
#include "media/MediaPlaylist.h"
#include "media/MediaUrls.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/MediaWindowSide.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"

// The plain question: bNoSound and bIncludePhoto are both false, and no photo answer is asked for.
bool MediaWindowOpener::IsWMPUrl(const QString& url) const
{
    return MediaUrls::IsWMPUrl(url, false, false);
}

bool MediaWindowOpener::IsWMPUrlWithOptions(const QString& url, bool bNoSound, bool bIncludePhoto,
                                            bool* bIsPhoto) const
{
    return MediaUrls::IsWMPUrl(url, bNoSound, bIncludePhoto, bIsPhoto);
}

bool MediaWindowOpener::IsAudioUrl(const QString& url) const
{
    return MediaUrls::IsAudioUrl(url);
}

// With no group node and no album given, no playlist is written and the window's album title is
// set empty.
void MediaWindowOpener::OpenWMPWindow(const QString& url)
{
    OpenWMPWindowWithOptions(url, false, false);
}

// The order matters: the window comes first because its handle names both the playlist and the
// page, the page is written next, and navigation comes last, once the page is registered with the
// window's control and the window's fields are filled.
void MediaWindowOpener::OpenWMPWindowWithOptions(const QString& url, bool bNoAutoPlay, bool bNoToolb,
                                                 const MediaLibraryNode* oGroupNode, const QString& sAlbum)
{
    const QString tag = QStringLiteral("MDIForm_OpenWMPWindow()");
    m_mainWindow.Do(tag, [&](MainWindow& main) {
        // Asked before a window is made, so a refused address leaves no empty window behind.
        if (!main.MayOpenForUser(url, tag))
            return;
        frmBrowser* window = main.CreateBarlessBrowser(QStringLiteral("about:blank"));
        if (!window)
            return;
        QString playUrl = url;
        if (oGroupNode) {
            // A library group plays as the window's own playlist. It is listed for deletion even
            // when the write failed (the writer has said why), as a part of it may stand.
            playUrl = MediaPageFiles::PlaylistFilename(window->WindowHandle());
            // The writer is optional; without one the playlist's name is still used as the address
            // to play.
            if (oGroupNode->writePlaylist)
                oGroupNode->writePlaylist(playUrl);
            AppInit::LogWmpTempFile(playUrl);
            // Captioned at once: the page's own title is the temporary file's path.
            const QString title = MediaWindowSide::PlaylistTitle(playUrl);
            // A playlist without a title leaves the caption as it was.
            if (!title.isEmpty())
                window->SetFormCaption(AppInit::UIText(1142) + title);
        }
        // The page gets the address without its quotes, while sVideoUrl below keeps playUrl as it
        // stands.
        const QString page =
            writeMediaPage(window, MediaUrls::Unquoted(playUrl), window->WindowHandle(), bNoAutoPlay);
        window->sAlbumTitle = sAlbum;
        window->sVideoUrl = playUrl;
        window->bWMAutoStart = bNoAutoPlay;
        window->bIsVideoWindow = true;
        // A page that could not be written is never navigated to: the window stays blank.
        if (!page.isEmpty())
            window->brwWebBrowser->Navigate(page);
        // Reached also when the page could not be written, so the blank window still follows
        // bNoToolb.
        window->SetToolVisible(!bNoToolb);
    });
}

// Finds the window by its handle. When none of the registered windows has it, owner stays null and
// the page file is still written, but no bridge or channel is set up for it.
QString MediaWindowOpener::CreateLocalWMPFile(const QString& url, qint64 windowHandle, bool noAutoStart)
{
    const QList<frmBrowser*> windows =
        m_mainWindow.Ask(QStringLiteral("MDIForm_CreateLocalWMPFile()"), QList<frmBrowser*>(),
                         [](MainWindow& main) { return main.BrowserWindows(); });
    frmBrowser* owner = nullptr;
    for (frmBrowser* window : windows) {
        if (window->WindowHandle() == windowHandle)
            owner = window;
    }
    return writeMediaPage(owner, url, windowHandle, noAutoStart);
}

QString MediaWindowOpener::writeMediaPage(frmBrowser* window, const QString& url, qint64 handle,
                                          bool noAutoStart)
{
    // A playlist's script entries are left out of its page, and told as every door tells them.
    if (MediaPlaylist::IsPlaylistUrl(url)) {
        const QString tag = QStringLiteral("MDIForm_CreateLocalWMPFile()");
        // Read here only for the refused entries; the page's maker below is given the address, not
        // this list.
        const QStringList refused = MediaPlaylist::Read(url).refused;
        m_mainWindow.Do(tag, [&](MainWindow& main) {
            // Called for what it tells the user: its answer is dropped, as nothing is opened here.
            for (const QString& entry : refused)
                main.MayOpenForUser(entry, tag);
        });
    }
    const QString path = MediaPageFiles::CreateWMPFilename(handle);
    const QString page =
        MediaHostPage::CreateWMPObjectStr(url, handle, noAutoStart, AppInit::ProgramFiles::MediaPageIcon());
    // Returns before the window is touched, so a failed write leaves its earlier bridge and
    // channel objects as they were. Callers must take the empty path as a failure and not navigate
    // to it.
    if (!MediaPageFiles::WriteWMPDocToFile(page, path))
        return {};
    if (window) {
        MediaPageBridge* bridge = MediaPageBridge::Of(*window);
        // A window keeps one bridge for its lifetime of pages: a second page written for the same
        // window reuses the first one's.
        if (!bridge) {
            bridge = new MediaPageBridge(window);
            bridge->setObjectName(MediaPageBridge::ChannelName());
        }
        // A reused bridge is reset before the new page is set, as PauseMediaPlaying judges by the
        // play state it holds.
        bridge->Reset();
        QMap<QString, QObject*> objects = window->MediaForwarders().ChannelObjects();
        // Added to the window's own forwarders, so the page reaches both over one channel; an
        // entry of the same name would be replaced.
        objects.insert(MediaPageBridge::ChannelName(), bridge);
        window->brwWebBrowser->SetOwnPage(path, objects, {MediaPageBridge::PlayerScript()});
    }
    return path;
}

// Acts on windows that are playing at this moment. The list of windows is fetched first, and the
// bridges are then driven inside one logged run.
void MediaWindowOpener::PauseMediaPlaying(bool stop)
{
    const QList<frmBrowser*> windows =
        m_mainWindow.Ask(QStringLiteral("MDIForm_PauseMediaPlaying()"), QList<frmBrowser*>(),
                         [](MainWindow& main) { return main.BrowserWindows(); });
    AppInit::RunLogged(QStringLiteral("MDIForm_PauseMediaPlaying()"), [&] {
        for (frmBrowser* window : windows) {
            MediaPageBridge* bridge = MediaPageBridge::Of(*window);
            // All three must hold: a bridge, a player page still shown, and play state 3. A paused
            // player is therefore left alone even when stop is true.
            if (!bridge || !window->IsPlayerWindow() || bridge->State().playState != 3)
                continue;
            if (stop)
                bridge->Stop();
            else
                bridge->Pause();
        }
    });
}

bool MediaWindowOpener::IsPlayerWindow(const frmBrowser* window) const
{
    return window && window->IsPlayerWindow();
}

// Unlike PauseMediaPlaying, this asks neither for the play state nor for a player page: a window
// with a bridge is told to stop in any case.
void MediaWindowOpener::StopPlayer(frmBrowser* window)
{
    if (!window)
        return;
    if (MediaPageBridge* bridge = MediaPageBridge::Of(*window))
        bridge->Stop();
}

// No window answers 0, which is not the playing state 3.
int MediaWindowOpener::PlayerPlayState(frmBrowser* window)
{
    return window ? MediaWindowSide::PlayerPlayState(*window) : 0;
}

bool MediaWindowOpener::PlayerFullScreen(frmBrowser* window)
{
    return window && MediaWindowSide::PlayerFullScreen(*window);
}

void MediaWindowOpener::SetPlayerFullScreen(frmBrowser* window, bool fullScreen)
{
    if (window)
        MediaWindowSide::SetPlayerFullScreen(*window, fullScreen);
}

void MediaWindowOpener::ReloadPlayer(frmBrowser* window, const QString& /*url*/, bool /*autoStart*/)
{
    if (window)
        MediaWindowSide::ReloadPlayer(*window);
}

void MediaWindowOpener::HookMediaPage(frmBrowser& window)
{
    MediaWindowSide::HookMediaPage(window);
}

QString MediaWindowOpener::PlaylistTitle(const QString& url)
{
    return MediaWindowSide::PlaylistTitle(url);
}

void MediaWindowOpener::ResizeMediaWindow(frmBrowser& window)
{
    MediaWindowSide::ResizeMediaWindow(window);
}
