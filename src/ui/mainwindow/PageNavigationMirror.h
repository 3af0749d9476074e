#pragma once

#include <QList>

class BrowserRegistry;
class CommandBars;
class Prefer;
class PreferExt;
class ProgressDisplay;
class QMainWindow;
class QWidget;
class WindowListPopup;

// The menu bar's mirror of the active window: the page buttons 1650-1655 while the window's
// own bars are hidden, the full-screen button 1656, the window-navigation buttons with the
// window list's item, the default-browser command and the separators between
// the quick tool-panel buttons.
class PageNavigationMirror
{
public:
    // The menu bar is the window's menu widget, once the command bars are built; before that
    // there is nothing to mirror.
    PageNavigationMirror(const QMainWindow& window, const CommandBars& bars, const BrowserRegistry& registry,
                         ProgressDisplay& progress, WindowListPopup& windowList, const Prefer* prefer,
                         const PreferExt* preferExt);

    void CheckPageNavigation();
    void HidePageNavigationOnly();
    void SetMenuPrevNext();
    void SetMenuStdBrowser();
    void CheckToolButtonGroup();

    // For buttons in their order: whether each starts a group, which it does exactly when no
    // button before it is visible (so the first one always does).
    static QList<bool> GroupStarts(const QList<bool>& visible);

private:
    const QWidget* MenuBar() const;

    const QMainWindow& m_window;
    const CommandBars& m_bars;
    const BrowserRegistry& m_registry;
    ProgressDisplay& m_progress;
    WindowListPopup& m_windowList;
    const Prefer* m_prefer;
    const PreferExt* m_preferExt;
};
