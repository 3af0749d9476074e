#include "ui/browser/MediaWindowSide.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "media/MediaPageBridge.h"
#include "media/MediaPlaylist.h"
#include "media/MediaUrls.h"
#include "media/MediaWindowFit.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/PageLoadPoll.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QToolBar>

namespace MediaWindowSide {

namespace {

// What the fit needs of the window and its page.
MediaWindowFit::Facts fitFactsOf(frmBrowser& window, const MediaPageState& page)
{
    MediaWindowFit::Facts facts;
    facts.windowState = window.WindowState();
    facts.frame = window.Frame()->size();
    facts.client = window.size();
    for (const QToolBar* bar : {window.CMDAnim, window.CMDToolbar, window.CMDAdressbar}) {
        if (bar->isVisibleTo(&window))
            facts.visibleBars.append(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    }
    facts.animBarVisible = window.CMDAnim->isVisibleTo(&window);
    facts.isPlayerWindow = window.IsPlayerWindow();
    facts.playlist = MediaUrls::IsWPL(MediaUrls::Unquoted(page.url));
    facts.hasCurrentMedia = page.hasCurrentMedia;
    facts.audio = page.hasCurrentMedia && MediaUrls::IsAudioUrl(page.currentMedia.sourceURL);
    facts.imageSourceWidth = page.currentMedia.imageSourceWidth;
    facts.imageSourceHeight = page.currentMedia.imageSourceHeight;
    facts.playerHeight = page.playerHeight;
    return facts;
}

// The media's title: its own, or for a playlist item with no media type the album title the
// window was opened with, else its address; "" with no media open.
QString mediaTitleOf(const MediaPageState& page, const QString& albumTitle)
{
    if (!page.hasCurrentMedia)
        return {};
    const MediaItemInfo& item = page.currentMedia;
    if (item.fileType == QLatin1String("wpl") && item.mediaType.isEmpty())
        return albumTitle.isEmpty() ? item.sourceURL : albumTitle;
    return item.title;
}

void captionAndRecord(frmBrowser& window, const MediaPageState& page)
{
    QString title = mediaTitleOf(page, window.sAlbumTitle);
    const QString playlistCaption = window.LoadPoll().sPlaylistCaption;
    // The window's own playlist is deleted with it: a history entry could not be reopened.
    const bool record = !window.PlaysTempPlaylist();
    BrowsingHistory& history = window.services().history();
    if (!playlistCaption.isEmpty()) {
        if (record)
            history.AddToHistory(window.sVideoUrl, playlistCaption, false, false, false);
        return;
    }
    // A playlist is named by its own address.
    if (MediaPlaylist::IsPlaylistUrl(window.sVideoUrl))
        title = window.sVideoUrl;
    window.SetFormCaption(title);
    if (record)
        history.AddToHistory(window.sVideoUrl, title, false, false, false);
}

} // namespace

void HookMediaPage(frmBrowser& window)
{
    window.MediaForwarders().Hook();
    const MediaPageBridge* bridge = MediaPageBridge::Of(window);
    if (bridge && MediaWindowFit::IsReadyStatus(bridge->State().status))
        window.onMediaPlayState();
}

void ResizeMediaWindow(frmBrowser& window)
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_ResizeMediaWindow()"), [&] {
        MediaPageBridge* bridge = MediaPageBridge::Of(window);
        if (!bridge)
            throw AppError(QStringLiteral("The window has no media player"), 0);
        // Until its player has reported, the page has nothing to fit to; its first report
        // with media open calls the window.
        const MediaPageState page = bridge->State();
        if (!page.reported)
            return;
        const MediaWindowFit::Fit fit = MediaWindowFit::FitMediaWindow(fitFactsOf(window, page));
        // Applied only when it differs: the resize lays the window out, which fits it again to
        // the same size and ends there.
        if (fit.frame != window.Frame()->size())
            window.Frame()->resize(fit.frame);
        if (fit.resized)
            bridge->SetStatus(QStringLiteral("Resized"));
        captionAndRecord(window, page);
        if (window.IsPlayerWindow())
            window.ShowLocationInAddressBar(window.sVideoUrl);
    });
}

QString PlaylistTitle(const QString& url)
{
    return MediaUrls::IsWPL(url) ? MediaPlaylist::Read(url).title : QString();
}

void ReloadPlayer(frmBrowser& window)
{
    // Any key leaves full screen and does nothing else, F5 included, whoever hears it first.
    if (PlayerFullScreen(window))
        return;
    window.ReloadWMPlayerDoc(window.sVideoUrl, window.bWMAutoStart);
}

int PlayerPlayState(const frmBrowser& window)
{
    const MediaPageBridge* bridge = MediaPageBridge::Of(window);
    return bridge ? bridge->State().playState : 0;
}

bool PlayerFullScreen(const frmBrowser& window)
{
    return window.brwWebBrowser->PageFullScreen();
}

void SetPlayerFullScreen(frmBrowser& window, bool fullScreen)
{
    window.brwWebBrowser->SetPageFullScreen(fullScreen);
}

} // namespace MediaWindowSide
