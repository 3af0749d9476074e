#pragma once

#include "ui/services/MediaWindows.h"

class MainWindowLink;

// The media windows: which addresses are media (MediaUrls), the window that plays one in the
// page written for it (MediaHostPage, in TMP/<handle>.htm), pausing and stopping every playing
// window, and each window's MediaPageBridge, through which the program reads and drives the
// page's player. It reaches the main window's window making and its registered windows through
// the link at call time. The window's own side of its player (hooking the page's signals,
// fitting, titles, F5, full screen) is MediaWindowSide's.
class MediaWindowOpener : public MediaWindows
{
public:
    explicit MediaWindowOpener(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    bool IsWMPUrl(const QString& url) const override;
    bool IsWMPUrlWithOptions(const QString& url, bool bNoSound, bool bIncludePhoto,
                             bool* bIsPhoto = nullptr) const override;
    bool IsAudioUrl(const QString& url) const override;
    void OpenWMPWindow(const QString& url) override;
    void OpenWMPWindowWithOptions(const QString& url, bool bNoAutoPlay, bool bNoToolb,
                                  const MediaLibraryNode* oGroupNode = nullptr,
                                  const QString& sAlbum = {}) override;
    void PauseMediaPlaying(bool stop) override;
    bool IsPlayerWindow(const frmBrowser* window) const override;
    void StopPlayer(frmBrowser* window) override;
    int PlayerPlayState(frmBrowser* window) override;
    bool PlayerFullScreen(frmBrowser* window) override;
    void SetPlayerFullScreen(frmBrowser* window, bool fullScreen) override;
    // The window's player restarts; the address and autostart are the window's own.
    void ReloadPlayer(frmBrowser* window, const QString& url, bool autoStart) override;
    QString CreateLocalWMPFile(const QString& url, qint64 windowHandle, bool noAutoStart) override;
    void HookMediaPage(frmBrowser& window) override;
    QString PlaylistTitle(const QString& url) override;
    void ResizeMediaWindow(frmBrowser& window) override;

private:
    // Writes the page for the window (none: only the file) and puts its bridge and forwarders
    // on the page's channel; the page's path, or "" when it could not be written.
    QString writeMediaPage(frmBrowser* window, const QString& url, qint64 handle, bool noAutoStart);

    MainWindowLink& m_mainWindow;
};
