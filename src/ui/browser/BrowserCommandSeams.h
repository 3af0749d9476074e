#pragma once

#include <QString>
#include <functional>

class frmBrowser;

// Calls of a browser window's command dispatcher into parts of the program that are not built
// yet: the main window's window, mail, search, feed and view commands, and the window's own
// page tools. Each hook is empty (does nothing, answers "no") until the work that builds that
// part installs it; one set serves every browser window.
struct BrowserCommandSeams
{
    // --- main window
    std::function<void()> OpenFile;
    std::function<void()> CloneActive;
    std::function<void()> ClosePopups;
    std::function<void(frmBrowser& except)> CloseOtherBrowsers;
    std::function<void(bool ask)> CloseAllBrowser;
    std::function<void(const QString& url)> OpenXmlFeedBkm;
    std::function<void()> BrowserSearch;
    std::function<void()> StartMail;
    std::function<void()> CheckSilentMode;
    std::function<void()> UpdateMenuFenster;
    std::function<void()> mn_Ansicht_Click;
    std::function<void()> mn_Textsize_Click;
    std::function<void()> mn_Zoom_Click;
    std::function<void(int feed)> mn_FeedItem_Click;
    // Media: whether an address names a media file, pausing (false) or stopping (true) the
    // playing media windows, and a media window on an address.
    std::function<bool(const QString& url)> IsWMPUrl;
    std::function<void(bool stop)> PauseMediaPlaying;
    std::function<void(const QString& url)> OpenWMPWindow;

    // --- the window's page tools and feeds
    std::function<void(frmBrowser&)> StartRoundtrip;
    std::function<void(frmBrowser&)> StartFrameRoundtrip;
    std::function<void(frmBrowser&)> SetHomepage;
    std::function<void(frmBrowser&)> OpenAllLinks;
    std::function<void(frmBrowser&)> WebSave;
    std::function<void(frmBrowser&)> WebPrint;
    std::function<void(frmBrowser&)> PrintPageSetup;
    std::function<void(frmBrowser&)> WebPrintPreview;
    std::function<void(frmBrowser&)> LinkMailto;
    std::function<void(frmBrowser&)> UpdateFeedsButton;
    // A single blank resets the window's icon.
    std::function<void(frmBrowser&, const QString& iconPath)> SetWindowIcon;
    // The window's site-icon download: cancelled when it runs.
    std::function<void(frmBrowser&)> CancelIconDownload;

    // The set every browser window uses; tests and the parts that fill a hook change it.
    static BrowserCommandSeams& installed();
};
