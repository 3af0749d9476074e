#pragma once

#include "ui/services/MediaWindows.h"

class MainWindowLink;
class MediaPageBridge;

// The media windows: which addresses are media (MediaUrls), the window that plays one in the
// page written for it (MediaHostPage, in TMP/<handle>.htm), pausing and stopping every playing
// window, and each window's MediaPageBridge, through which the program reads and drives the
// page's player. It reaches the main window's window making and its registered windows through
// the link at call time. The window's own side of its player (fitting, titles, F5, full screen)
// is still to come, hence the stand-in mark.
class MediaWindowOpener : public MediaWindows, public NullService
{
public:
    explicit MediaWindowOpener(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    bool IsWMPUrl(const QString& url) const override;
    bool IsWMPUrlWithOptions(const QString& url, bool bNoSound, bool bIncludePhoto,
                             bool* bIsPhoto = nullptr) const override;
    bool IsAudioUrl(const QString& url) const override;
    void OpenWMPWindow(const QString& url) override;
    void OpenWMPWindowWithOptions(const QString& url, bool bNoAutoPlay, bool bNoToolb,
                                  const QTreeWidgetItem* oGroupNode = nullptr,
                                  const QString& sAlbum = {}) override;
    void PauseMediaPlaying(bool stop) override;
    bool IsPlayerWindow(const frmBrowser* window) const override;
    void StopPlayer(frmBrowser* window) override;
    int PlayerPlayState(frmBrowser*) override { return 0; }
    bool PlayerFullScreen(frmBrowser*) override { return false; }
    void SetPlayerFullScreen(frmBrowser*, bool) override {}
    void ReloadPlayer(frmBrowser*, const QString&, bool) override {}
    QString CreateLocalWMPFile(const QString& url, qint64 windowHandle, bool noAutoStart) override;
    void HookMediaPage(frmBrowser&) override {}
    QString PlaylistTitle(const QString&) override { return {}; }
    void ResizeMediaWindow(frmBrowser&) override {}

    // The bridge to the window's media page; none before the window's first media page.
    static MediaPageBridge* BridgeOf(const frmBrowser& window);

private:
    // Writes the page for the window (none: only the file) and puts its bridge on the page's
    // channel; the page's path, or "" when it could not be written.
    QString writeMediaPage(frmBrowser* window, const QString& url, qint64 handle, bool noAutoStart);

    MainWindowLink& m_mainWindow;
};
