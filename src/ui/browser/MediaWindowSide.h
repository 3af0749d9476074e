#pragma once

#include <QString>

class frmBrowser;

// The browser window's side of its media page: binding the page's two signals to the window,
// fitting the window to what its player plays (MediaWindowFit), its caption, history entry and
// address box, restarting the player and showing it full screen. The window reads the player
// from its page's state mirror (MediaPageBridge); the MediaWindows service
// (MediaWindowOpener) answers its callers with these.
namespace MediaWindowSide {

// The window's media page has loaded: its forwarders call the window from now on, and a
// ready state the page reported before that is acted on at once.
void HookMediaPage(frmBrowser& window);

// Fits a normal window to the media (a sound strip 240 by 64 pixels, a playlist of sounds as
// high as its player, a video or picture at its size plus 64 for the controls), marks the page
// 'Resized', then captions the window with the media's title, records it in the history and
// shows its address. A window that plays its own temporary playlist (a library group) records
// nothing: that file goes with the window. Failures are logged as
// "frmBrowser_ResizeMediaWindow()".
void ResizeMediaWindow(frmBrowser& window);

// The title of a Windows Media (.wpl) or advertised stream (.asx) playlist at a local path or
// file URL; "" for any other address.
QString PlaylistTitle(const QString& url);

// Restarts the window's player (F5, the refresh); nothing while it shows full screen.
void ReloadPlayer(frmBrowser& window);

// The player's play state as its page last reported it (0 before any report).
int PlayerPlayState(const frmBrowser& window);
// Whether the window's page shows alone on the whole screen, and switching that.
bool PlayerFullScreen(const frmBrowser& window);
void SetPlayerFullScreen(frmBrowser& window, bool fullScreen);

} // namespace MediaWindowSide
