#pragma once

#include <QList>
#include <QPair>
#include <QString>

class XmlDocument;
class frmBrowser;
struct PageSnapshot;

// News feeds: what a page announces, the feeds menus, and opening a feed as a page.
class Feeds
{
public:
    virtual ~Feeds() = default;

    // The feeds a page offers ({title, address}) and its own icon link.
    struct DiscoveredFeeds
    {
        QList<QPair<QString, QString>> feeds;
        QString iconLink;
    };
    // Read from the snapshot of a page whose load finished in the window.
    virtual DiscoveredFeeds DiscoverFeeds(const frmBrowser& window, const PageSnapshot& snapshot) = 0;
    // Rebuilds a browser window's feeds menus for its feed list (count feeds from index 1).
    virtual void CreateFeedsMenu(int count, frmBrowser& window) = 0;
    // The window's feeds button follows its feed list.
    virtual void UpdateFeedsButton(frmBrowser& window) = 0;
    // Loads the feed and shows it rendered as the window's page; ends a load still running.
    virtual void CollectXmlFeed(frmBrowser& window, const QString& url) = 0;
    virtual void AbortXMLFeedDoc(frmBrowser& window) = 0;
    // Shows a fetched feed document as the window's page, with the feed's caption, address,
    // session and history entries (the window's sXmlFeedUrl names the feed); its links are read
    // against documentUrl, where the document came from after redirects.
    virtual void WriteXmlFeed(frmBrowser& window, const XmlDocument& document,
                              const QString& documentUrl) = 0;

    // How many feeds a window's page announced, and filling the main window's News Feeds
    // popups with that many entries from the active window's feed list.
    virtual int GetFeedCount(const frmBrowser* window) = 0;
    virtual void CreateMainFeedsMenu(int count) = 0;
    // Opens entry feed (1 to 50) of the active window's feed list.
    virtual void OpenFeedItem(int feed) = 0;
    // A feed window shown with tab icons takes the site icon of its feed's server.
    virtual void SetFeedIconUrl(frmBrowser* window, const QString& feedUrl) = 0;
};
