#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class frmBrowser;
struct PageSnapshot;

// Calls of a browser window's navigation events and page-load poll into parts of the program
// that are not built yet: history, feeds, site icons, media pages and window layouts. Each
// hook is empty (does nothing, answers "no" or nothing) until the work that builds that part
// installs it; one set serves every browser window. The media test, the pausing of media
// pages and the window icon are BrowserCommandSeams' hooks, shared with the window's commands.
struct BrowserNavigationSeams
{
    // --- history
    // A visited page: address, title, toolbar and address bar shown, feed flag.
    std::function<void(const QString& url, const QString& title, bool toolbar, bool adressbar, bool rss)>
        AddToHistory;

    // --- media
    // Writes the window's media page that plays the address and returns the page's path.
    std::function<QString(const QString& url, qint64 windowHandle, bool noAutoStart)> CreateLocalWMPFile;
    // The media page of the window has completed: its play-state and F5 events are bound.
    std::function<void(frmBrowser&)> HookMediaPage;
    // The title of a playlist address, or nothing when it is no playlist.
    std::function<QString(const QString& url)> PlaylistTitle;
    // Fits the window to the media its page plays.
    std::function<void(frmBrowser&)> ResizeMediaWindow;

    // --- window layouts
    // Closes every browser window and loads the layout file.
    std::function<void(const QString& path)> LoadWindowLayout;

    // --- feeds and site icons
    // The feeds a page offers ({title, address}) and its own icon link, read from its snapshot.
    struct DiscoveredFeeds
    {
        QList<QPair<QString, QString>> feeds;
        QString iconLink;
    };
    std::function<DiscoveredFeeds(const PageSnapshot& snapshot)> DiscoverFeeds;
    // Rebuilds the feeds menus for the window's feed list (count feeds from index 1).
    std::function<void(int count, frmBrowser&)> CreateFeedsMenu;
    // Downloads the site icon of the window from the address.
    std::function<void(frmBrowser&, const QString& iconUrl)> LoadFavicon;

    // The set every browser window uses; tests and the parts that fill a hook change it.
    static BrowserNavigationSeams& installed();
};
