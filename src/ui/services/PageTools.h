#pragma once

#include <QList>
#include <QString>

class CBookmarkArchiv;
struct Bookmark;
class PageWindow;
class frmBrowser;

// Tools that work on a window's page: its source, picture list and document structure, the
// link tour, making it the home page and opening all its links.
class PageTools
{
public:
    virtual ~PageTools() = default;

    // --- on the main window's active window
    virtual void ShowHtmlCode() = 0;
    virtual void ShowPictureList() = 0;
    virtual void ShowDocumentStructure() = 0;
    virtual void VisitAllLinks() = 0;
    virtual void VisitAllFrameLinks() = 0;
    virtual void SetActiveAsHomepage() = 0;
    virtual void OpenAllLinksOfActive() = 0;

    // --- on a browser window, from its own commands
    virtual void StartRoundtrip(frmBrowser& window) = 0;
    virtual void StartFrameRoundtrip(frmBrowser& window) = 0;
    virtual void SetHomepage(frmBrowser& window) = 0;
    virtual void OpenAllLinks(frmBrowser& window) = 0;

    // --- on the bookmark archive
    // Opens the direct bookmarks of the folder with the id, in the archive's order, each as a
    // feed, media or page window; sub-folders are not entered.
    virtual void OpenAllBookmarks(CBookmarkArchiv& archive, const QString& folderTag) = 0;
    // Makes the window visit the bookmarks one after another at the link tour's interval,
    // starting with the first.
    virtual void StartBookmarkRoundtrip(PageWindow& window, const QList<Bookmark>& tour) = 0;
};
