#pragma once

#include "ui/services/Feeds.h"

class AbstractXmlLoader;
class CommandBars;
class MainWindowLink;
class QMenu;

// The Feeds service: the feeds a page announces (FeedDiscovery over the page's snapshot), the
// News Feeds popups of the main window (1261) and of a browser window (4000) built from a
// window's feed list, and the feed chosen from them opened in a feed window.
//
// A feed loads in the background into the window's document (CollectXmlFeed, WindowFeedLoad)
// while the window's busy animation runs, and its completion becomes the window's feed page
// (WriteXmlFeed, FeedPageWriter).
class PageFeeds : public Feeds
{
public:
    explicit PageFeeds(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    DiscoveredFeeds DiscoverFeeds(const frmBrowser& window, const PageSnapshot& snapshot) override;
    void CreateFeedsMenu(int count, frmBrowser& window) override;
    void UpdateFeedsButton(frmBrowser& window) override;
    void CollectXmlFeed(frmBrowser& window, const QString& url) override;
    void AbortXMLFeedDoc(frmBrowser& window) override;
    void WriteXmlFeed(frmBrowser& window, const XmlDocument& document, const QString& documentUrl) override;
    int GetFeedCount(const frmBrowser* window) override;
    void CreateMainFeedsMenu(int count) override;
    void OpenFeedItem(int feed) override;
    void SetFeedIconUrl(frmBrowser* window, const QString& feedUrl) override;

    // The caption of a feed's entry: its title with every "&" doubled, so it shows as itself.
    static QString EntryCaption(const QString& title);

private:
    // oDomEvent_onreadystatechange: the window's current document completed. Unless the window
    // is unloading or the load was aborted, the page is written; in every case the document is
    // let go and the animation may end.
    void FeedDocumentCompleted(frmBrowser& window, const AbstractXmlLoader& completed);
    void SetXmlFeedComplete(bool complete);
    // Empties the popup, then gives it one entry for each of the window's first count feeds, ids
    // from firstId on, each after a separator line.
    static void FillPopup(CommandBars& bars, QMenu* popup, int firstId, int count, const frmBrowser& window);

    MainWindowLink& m_mainWindow;
};
