#pragma once

#include <QSize>
#include <QString>

class CSessionManager;
class CommandBars;
class ImageManager;
class Prefer;
class PreferExt;
class frmBrowser;

// What a browser window asks of the main window that holds it. The main window implements
// it; the browser window knows nothing else of the main window.
//
// The members below the pure ones have defaults that do nothing (or answer as a main window
// with one plain window would), so that the main window takes them over one by one as it
// grows its status bar, progress pane, page buttons and animation button.
class BrowserHost
{
public:
    virtual ~BrowserHost() = default;

    // The page's title changed: it becomes the window text its tab shows.
    virtual void SetItemText(frmBrowser* window, const QString& text) = 0;
    // The window's caption was set: as SetItemText, and the main caption is put back.
    virtual void SetChildCaption(frmBrowser* window, const QString& text) = 0;
    // Both bars of a window were shown or hidden: the main window's check mark follows.
    virtual void SetBothBarsCheck(bool checked) = 0;
    // The main window's side of a window's unload: counting, registry, deferred updates.
    // counted is false for a window that was never counted (its creation failed).
    virtual void BrowserUnloaded(frmBrowser* window, bool counted) = 0;
    // Whether this window is the main window's active child.
    virtual bool IsActiveBrowser(const frmBrowser* window) const = 0;

    // The settings and the session files; any of them may be missing (late in the exit, or
    // in a test), and the window then does without.
    virtual Prefer* Settings() const = 0;
    virtual PreferExt* ExtSettings() const = 0;
    virtual CSessionManager* SessionManager() const = 0;
    // Whether the window may go to an address the user sends it to other than by typing it (its
    // Home and Search buttons): the one judgement of every window the user opens, told the one
    // way when it refuses (MainWindow::MayOpenForUser), logged under the tag.
    virtual bool MayOpenForUser(const QString& url, const QString& tag) = 0;

    // --- what a loading page reports to the main window

    // The main window is closing (bExitMDI): every navigation is cancelled.
    virtual bool IsExiting() const { return false; }
    // A theme change is rebuilding the progress display (bResetProgress).
    virtual bool ResetProgress() const { return false; }
    // The visual theme in force (0-7); by default the one the settings hold.
    virtual int VisualTheme() const;
    // The general text of the status bar (pane 0).
    virtual void SetStatusbarText(const QString& /*text*/) {}
    // Why a window's load brought no page (refused, given up): the general text of the status
    // bar until the next load of any window starts (LoadStarted) or another text replaces it.
    virtual void SetLoadEndText(const QString& text) { SetStatusbarText(text); }
    // A load of the window starts (its page-load poll starts): a text about a load that is over
    // leaves the status bar.
    virtual void LoadStarted() {}
    // The progress pane (3000) shown or hidden, and one of its two bars set: the suite bar
    // (themes 5 and 6, on a white background) or the common one (every other theme).
    virtual void SetProgressPaneVisible(bool /*visible*/) {}
    virtual void SetProgressBar(bool /*suiteBar*/, int /*max*/, int /*value*/) {}
    // The main bar's page-navigation buttons, progress pane and animation button follow the
    // active window.
    virtual void CheckPageNavigation() {}
    // A window's page has finished loading (its caption, history and session entry written).
    virtual void PageLoadEnded() {}
    // Ctrl+F11: the active window's toolbar and address bar on or off together.
    virtual void ToggleBothToolb() {}
    // The animation button of the main menu bar (1655): its icon id, tooltip and whether it
    // shows.
    virtual void SetAnimButtonIcon(int /*iconId*/) {}
    virtual void SetAnimButtonToolTip(const QString& /*toolTip*/) {}
    virtual void SetAnimButtonVisible(bool /*visible*/) {}
    // Enables or disables a button of the main window's bars (its page buttons Back 1650 and
    // Forward 1651 follow every window's reports).
    virtual void SetMainControlEnabled(int /*id*/, bool /*enabled*/) {}
    // The number of open browser windows.
    virtual int BrowserCount() const { return 1; }
    // The tab workspace scrolls to the active window's tab.
    virtual void TabEnsureVisible() {}
    // Whether the window may be cloned (its Clone command is enabled after each load).
    virtual bool IsCloneable(const frmBrowser* /*window*/) const { return true; }
    // A page the tool panel opened has loaded: the panel takes the keyboard focus back when
    // the panel asked for it (bNavigateByTool), which this clears. By default nothing.
    virtual void ReturnFocusToToolPanel() {}

    // --- what a window's command bars use of the main window

    // The main window's command bars: a window runs its view commands there by id and copies
    // their states into its own menus. None: those commands do nothing.
    virtual CommandBars* MainWindowBars() const { return nullptr; }
    // The pictures behind the icon ids, shared with the main window's bars. None: no pictures.
    virtual const ImageManager* IconManager() const { return nullptr; }
    // A new browser window on the address; on the home page when it is empty.
    virtual void NewBrowserAt(const QString& /*url*/) {}

    // --- windows that pages open, size and reload

    // The page-window policy: pages may open windows, those open behind the others, pages may
    // resize their windows, pages find windows by name. By default pages get nothing.
    virtual bool PagesMayOpenWindows() const { return false; }
    virtual bool PageWindowsBehind() const { return false; }
    virtual bool PagesMayResizeWindows() const { return false; }
    virtual bool PagesMayTargetWindows() const { return false; }
    // A new browser window for a page that opens one: the page's, starting at no address of the
    // program's (no home page); none at the window limit (its message shown).
    virtual frmBrowser* CreatePageOpenedWindow() { return nullptr; }
    // A page of opener opened window: it is counted, and goes behind the others or in front.
    virtual void PageWindowOpened(frmBrowser* /*opener*/, frmBrowser* /*window*/, bool /*behind*/) {}
    // The size of the area the windows live in, in pixels; empty when there is none.
    virtual QSize ClientAreaSize() const { return {}; }
    // The main window is tiling its windows: each takes the share of the area the tile gives
    // it, a feed window too.
    virtual bool TilingWindows() const { return false; }

    // --- the main window's commands a window's own command bars run

    // Open File, clone the active window, close the pop-up windows, the windows but this one
    // (by checklist), or all windows (ask: by checklist when more than one is open).
    virtual void OpenFile() = 0;
    virtual void CloneActive() = 0;
    virtual void ClosePopups() = 0;
    virtual void CloseOtherBrowsers(frmBrowser& except) = 0;
    virtual void CloseAllBrowser(bool ask) = 0;
    // A feed as a window of its own.
    virtual void OpenXmlFeedBkm(const QString& url) = 0;
    // The tool panel on its web-search page.
    virtual void BrowserSearch() = 0;
    // The mail program.
    virtual void StartMail() = 0;
    // The window's page: saved, printed, its page set up, previewed, its link sent by mail.
    virtual void WebSave(frmBrowser& window) = 0;
    virtual void WebPrint(frmBrowser& window) = 0;
    virtual void PrintPageSetup(frmBrowser& window) = 0;
    virtual void WebPrintPreview(frmBrowser& window) = 0;
    virtual void LinkMailto(frmBrowser& window) = 0;
    // The active window's silent mode flipped.
    virtual void CheckSilentMode() = 0;
    // The states of the main window's Window, View, Text Size and Zoom menus refreshed from
    // the active window; a window copies them into its own menus.
    virtual void UpdateMenuFenster() = 0;
    virtual void mn_Ansicht_Click() = 0;
    virtual void mn_Textsize_Click() = 0;
    virtual void mn_Zoom_Click() = 0;
};
