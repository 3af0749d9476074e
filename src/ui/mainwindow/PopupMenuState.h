#pragma once

class BrowserRegistry;
class CommandBars;
class MainCommandBars;
class PageNavigationMirror;
class Prefer;
class QAction;
class QMenu;
class QWidget;
class QuickUrlMenu;
class Services;
class TextSizeZoom;
class WindowMenuState;
class frmBrowser;

// The main window's popups are brought up to date just before they open: the handler picks,
// by the opening popup's bar id, the procedure that derives that menu's entries from the active
// browser window and its document (File, View, Actions here; the Window menu, text size, zoom,
// quick folder and search engines by their own parts).
class PopupMenuState
{
public:
    // window is the warning's parent; the other parts update the popups they own.
    PopupMenuState(QWidget& window, CommandBars& bars, const MainCommandBars& mainBars,
                   const BrowserRegistry& registry, WindowMenuState& windowMenu, TextSizeZoom& textSizes,
                   QuickUrlMenu& quickUrls, PageNavigationMirror& navigation, const Services& services,
                   Prefer* prefer);

    void InitCommandsPopup(QMenu* menu, int barId);
    void UpdateFileMenu();
    void UpdateActionsMenu();
    // The View menu by the kind of document the active window shows; browser windows copy
    // its states into their own view popup.
    void mn_Ansicht_Click();
    // A window showing a generated document-structure or picture-list page is not cloned.
    static bool IsCloneable(const frmBrowser& window);

private:
    void UpdateViewMenu(frmBrowser* window);
    void WarnWhenNoSearchEngines(const QMenu* menu);
    QAction* main(int id) const;
    QAction* menuBar(int id) const;

    QWidget& m_window;
    CommandBars& m_bars;
    const MainCommandBars& m_mainBars;
    const BrowserRegistry& m_registry;
    WindowMenuState& m_windowMenu;
    TextSizeZoom& m_textSizes;
    QuickUrlMenu& m_quickUrls;
    PageNavigationMirror& m_navigation;
    const Services& m_services;
    Prefer* m_prefer;
};
