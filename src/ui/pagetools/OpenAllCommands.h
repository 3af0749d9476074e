#pragma once

#include <QString>

class CBookmarkArchiv;
class MainWindow;
class MainWindowLink;
class frmBrowser;
struct PageLinkAnswer;

// Opening many windows at once: the links and frames of a page that the user leaves checked in
// the URL checklist, or the bookmarks of a folder (feeds as feed windows, media as media
// windows, pages with their bars). When the windows open plus those to come would be more than
// kNoticeAbove, the notice frmHinweis asks first (while AlwaysShowClue is set). Only the first
// media window starts playing; other players pause first. The window limit stops the opening.
class OpenAllCommands
{
public:
    static constexpr int kNoticeAbove = 15;

    explicit OpenAllCommands(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    // Asks the window's page for its links, then ChooseAndOpenLinks.
    void OpenAllAnchors(frmBrowser& window);
    // The page's links in the checklist (shown even when it has none), then the checked ones
    // opened; pageAddress completes relative links.
    static void ChooseAndOpenLinks(MainWindow& mainWindow, const PageLinkAnswer& page,
                                   const QString& pageAddress);
    // The direct bookmarks of the archive's folder with the id, each in a window.
    static void OpenAllBookmarks(MainWindow& mainWindow, CBookmarkArchiv& archive, const QString& folderTag);

private:
    MainWindowLink& m_mainWindow;
};
