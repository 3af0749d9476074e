#pragma once

class BrowserRegistry;
class CommandBars;
class PageNavigationMirror;
class QMainWindow;
class TabStripPlacement;
class frmBrowser;

// The bar switches: the main window's status bar (command 1207), the all-windows toggles of
// the browser windows' address bars, toolbars and both (commands 1504-1506) and the one-window
// toggles (1514-1516). Every change of a window's toolbar or address bar keeps its animation
// bar visible exactly when one of the two is, and brings the menu bar's mirror up to date.
class BarToggles
{
public:
    BarToggles(QMainWindow& window, const CommandBars& bars, const BrowserRegistry& registry,
               TabStripPlacement& tabStrip, PageNavigationMirror& mirror);

    // The user's status-bar switch: taken from the settings, flipped by the command.
    bool StatusBarCurr = true;
    // Shows or hides the status bar and checks its command. It hides the tab strip; the callers
    // show it again as the open windows and the strip's switch say.
    void SetStatusBarVisible(bool bVisible);
    void ToggleStatusBar();

    // The all-windows states; true when the main window loads, never saved.
    bool bAdressbarsShown = true;
    bool bToolbarsShown = true;
    bool bBothBarsShown = true;

    void ToggleAllAddressBars();
    void ToggleAllToolbars();
    void ToggleAllBars();

    // One bar of the window, or of the active window when none is given.
    void ToggleAddressBar(frmBrowser* window);
    void ToggleToolbar(frmBrowser* window);
    // Both bars of the active window.
    void ToggleActiveBars();
    // Both bars of the window together, by the check mark of 1516.
    void ToggleToolAndAdress(frmBrowser* frmFenster);

    // The items 1514-1516 of the Window menus follow the active window as a menu opens: the
    // bars' check marks; 1516 checked with both bars, unchecked with neither, hidden (its
    // mark kept) with one.
    void SyncActiveWindowItems();

    // The animation bar is visible exactly when the toolbar or the address bar is.
    static void ApplyAnimationBarRule(frmBrowser& window);

private:
    enum class Bar
    {
        Address,
        Toolbar
    };
    void ToggleAll(Bar bar, bool& shown);
    void ToggleOne(Bar bar, frmBrowser* window);

    QMainWindow& m_window;
    const CommandBars& m_bars;
    const BrowserRegistry& m_registry;
    TabStripPlacement& m_tabStrip;
    PageNavigationMirror& m_mirror;
};
