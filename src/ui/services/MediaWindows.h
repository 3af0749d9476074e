#pragma once

#include "ui/services/MediaLibraryNode.h"

#include <QString>
#include <QtGlobal>

class frmBrowser;

// Media windows: the windows that play a sound or video address in a generated player page.
class MediaWindows
{
public:
    virtual ~MediaWindows() = default;

    // Whether an address names sound or video (pictures are no media here).
    virtual bool IsWMPUrl(const QString& url) const = 0;
    // The same test with its options: bNoSound asks for video only, bIncludePhoto takes
    // pictures too. bIsPhoto (when given) tells whether the address names a picture, also one
    // the test does not take.
    virtual bool IsWMPUrlWithOptions(const QString& url, bool bNoSound, bool bIncludePhoto,
                                     bool* bIsPhoto = nullptr) const = 0;
    // Whether an address names a sound.
    virtual bool IsAudioUrl(const QString& url) const = 0;
    // A media window on the address, with its bars, starting at once.
    virtual void OpenWMPWindow(const QString& url) = 0;
    // A media window with its choices: bNoAutoPlay opens it without starting, bNoToolb
    // without its bars. With a media library group node the window plays the group's playlist,
    // written through the node to TMP/<handle>.wpl, instead of the address; sAlbum titles it.
    virtual void OpenWMPWindowWithOptions(const QString& url, bool bNoAutoPlay, bool bNoToolb,
                                          const MediaLibraryNode* oGroupNode = nullptr,
                                          const QString& sAlbum = {}) = 0;
    // Stops (true) or pauses (false) every playing media page.
    virtual void PauseMediaPlaying(bool stop) = 0;

    // Whether a window shows the generated player page, and stopping that window's player.
    virtual bool IsPlayerWindow(const frmBrowser* window) const = 0;
    virtual void StopPlayer(frmBrowser* window) = 0;
    // The player of a media window: its play state (3 playing) and whether it shows its own
    // full-screen display, which the full-screen command switches.
    virtual int PlayerPlayState(frmBrowser* window) = 0;
    virtual bool PlayerFullScreen(frmBrowser* window) = 0;
    virtual void SetPlayerFullScreen(frmBrowser* window, bool fullScreen) = 0;
    // Reloads a media window's player for its address, with or without autostart.
    virtual void ReloadPlayer(frmBrowser* window, const QString& url, bool autoStart) = 0;

    // --- the window's side of its player page
    // Writes the window's player page for the address and returns the page's path; "" when
    // none was written.
    virtual QString CreateLocalWMPFile(const QString& url, qint64 windowHandle, bool noAutoStart) = 0;
    // The player page of the window has completed: its play-state and F5 events are bound.
    virtual void HookMediaPage(frmBrowser& window) = 0;
    // The title of a playlist address; "" when it is no playlist.
    virtual QString PlaylistTitle(const QString& url) = 0;
    // Fits the window to the media its page plays.
    virtual void ResizeMediaWindow(frmBrowser& window) = 0;
};
