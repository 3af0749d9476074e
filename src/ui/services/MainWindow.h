#pragma once

#include <QList>
#include <QString>

class CommandBars;
class ImageManager;
class PageWindow;
class Prefer;
class PreferExt;
class QWidget;
class Services;
class frmBrowser;

// The main window as the services see it: its browser windows and their making, the window
// limit, its status bar and pointer, its command bars, the tool panel, the owner of dialogs and
// the settings. Services never hold it: they take the MainWindowLink and ask it for the main
// window when they are called (see MainWindowLink.h). The tool panel's host extends it.
class MainWindow
{
public:
    virtual ~MainWindow() = default;

    // --- browser windows
    // The open browser windows in the order they were made, and the active one (none without).
    virtual QList<frmBrowser*> BrowserWindows() const = 0;
    virtual frmBrowser* ActiveBrowser() const = 0;
    // The newest or last activated browser window (the active one while there is one); none
    // without windows.
    virtual frmBrowser* FrontBrowser() const = 0;

    // --- the same windows as the subsystems and the tool panel's pages reach them (PageWindow.h)
    virtual QList<PageWindow*> PageWindows() const = 0;
    virtual PageWindow* ActivePage() const = 0;
    virtual PageWindow* FrontPage() const = 0;
    // As CreateBrowserWindow and CreateBrowserWindowAt below.
    virtual PageWindow* CreatePageWindow() = 0;
    virtual PageWindow* CreatePageWindowAt(const QString& startingAddress) = 0;

    // --- making browser windows; each makes none at the window limit (and says so)
    // A new window as the main window's view settings make it, not navigated.
    virtual frmBrowser* CreateBrowserWindow() = 0;
    // The same window starting at the address (the home page when it is empty), not navigated.
    virtual frmBrowser* CreateBrowserWindowAt(const QString& startingAddress) = 0;
    // A new window without toolbar and address bar for a page the program writes, starting at
    // the address, not navigated.
    virtual frmBrowser* CreateBarlessBrowser(const QString& startingAddress) = 0;
    // A new window navigated to the address, or to its starting address when it is empty.
    virtual void NewBrowser(const QString& url) = 0;
    // A window on the address with or without its address bar and toolbar.
    virtual void VisitUrl(const QString& sUrl, bool bAdress, bool bToolb) = 0;
    // A window without bars that shows the feed at the address.
    virtual void OpenXmlFeedBkm(const QString& sUrl) = 0;
    // Turns the event loop until the window made last has asked for its page, or a short while
    // has passed: a batch that makes many windows calls it after each, so that each page is
    // asked for while the next windows are made and a later start is answered meanwhile.
    virtual void LetNewestWindowAsk() = 0;
    // Whether an address read from a file or a served document (a layout, a link library) may
    // go to a window: not one that would run script or names a shell item, nor, when
    // readFromWeb (the document came from the web), a local file or a page of the program. A
    // refused address is logged under the tag, and the status bar says why until the next load
    // starts (AppInit::RefusedAddressReason, SetLoadEndText).
    bool MayOpenAddressFromFile(const QString& url, const QString& tag, bool readFromWeb = false);
    // Whether the user may open the address in a window, whichever way they open it (the
    // command line, a later start, a drop, a bookmark, the history, a layout, a menu): not one
    // that is a script itself (AppInit::IsScriptAddress), which would run in an empty window
    // without caption or session entry, judged as the window is sent to it: without enclosing
    // quotes (BrowserClassifiers::TrimChars). The same judgement holds for what a window is sent
    // to in place of its page (the home page, the search page) and for an address about to
    // become the home page. A refused address is told (TellNotOpened).
    bool MayOpenForUser(const QString& url, const QString& tag);
    // Tells why something the user opened or handed to the program from outside (its command
    // line, a later start) opens nothing: logged under the tag, in the status bar until the next
    // load starts (SetLoadEndText), and in a notice over the main window, which the user sees
    // also when a desktop launcher started the program or a later start, where no terminal shows
    // what it says.
    void TellNotOpened(const QString& reason, const QString& tag);
    // The number of windows open at once, beyond which none is made.
    virtual int MaxBrowser() const = 0;
    // Set when a window could not be made, so that a batch opening several stops; the batch
    // clears it before it starts.
    virtual bool ExitLoop() const = 0;
    virtual void SetExitLoop(bool exitLoop) = 0;
    // The state a window made while none is active takes: the state of the window closed last
    // (which each closing window sets), or the normal state while bNormalWinState is set.
    virtual void SetLastWindowState(int state) = 0;
    virtual void SetNormalWinState(bool bNormalWinState) = 0;

    // --- closing windows
    // Closes every browser window; bShowlist offers the checklist of windows to close instead.
    virtual void CloseAllBrowser(bool bShowlist) = 0;

    // --- the main window's own parts
    // The text of a status-bar pane (0 the message pane); "" empties it.
    virtual void SetStatusbarText(const QString& sText, int nPaneID) = 0;
    // A text of the message pane that reports something over (an address refused, a load that
    // brought no page): it stays until the next load of any window starts or another text
    // replaces it, so it never speaks of a window the user has since gone on with.
    virtual void SetLoadEndText(const QString& text) = 0;
    // The main window's hourglass.
    virtual void SetWaitPointer(bool wait) = 0;
    // Cleared when a window starts loading a feed, set once its page has been written.
    virtual void SetXmlFeedComplete(bool complete) = 0;
    // The main window's command bars, whose popups the services fill (the news feeds, the search
    // engines).
    virtual CommandBars* MainWindowBars() const = 0;
    // The pictures behind the icon ids of those bars; a service adds its own (the search
    // engine's icon).
    virtual ImageManager* GlobalIconManager() = 0;
    // The widget that owns the services' dialogs.
    virtual QWidget* DialogOwner() = 0;
    // The settings' defaults on the bars: the quick entries of the new window, bookmarks,
    // history, media library, search row and mail checked with their menu-bar buttons and the
    // search box shown, and the tabs on top (which saves the settings record).
    virtual void ShowDefaultQuickButtons() = 0;
    // Runs the main window's deferred action nMethod with the file after nWait milliseconds; the
    // window keeps one pending action, so a later call replaces both.
    virtual void StartWaitMethod(int nMethod, int nWait, const QString& sWaitFile) = 0;

    // --- the tool panel
    // Opens the tool panel on the page of the tool number (1 bookmarks, 2 history, 3 web search,
    // 4 layouts, 5 link library, 6 media library).
    virtual void ShowToolPage(int tool) = 0;
    // The web search page, once a search-engine file is set; else the message that asks for one.
    virtual void ShowSearchTool() = 0;
    // The tool number of the page the panel shows; 0 while the panel is closed.
    virtual int CurrentTool() const = 0;
    // A searched text for the list of the panel's search box, while the panel is loaded.
    virtual void AddToolPanelSearchTerm(const QString& text) = 0;

    // --- settings
    virtual Prefer* Settings() const = 0;
    virtual PreferExt* ExtSettings() const = 0;

    // --- the services the main window and its windows call
    virtual const Services& services() const = 0;
};
