#pragma once

#include <QObject>

class BrowserRegistry;
class CommandBars;
class PopupNotifier;
class Prefer;
class PreferExt;
class ProgressDisplay;
class QMainWindow;
class TabStripPlacement;
class TabWorkspace;
class ToolPaneDocking;

// The eight visual themes applied to the whole program (commands 1215-1222, the start and the
// settings dialog): the application's look, the colour scheme of the control looks, the tab
// strip, the docking pane, the progress bar of the status bar and the check marks of the
// theme commands; also the main window's answer to a change of the desktop's colours.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    // What a theme number stands for. A tab colour of 0 keeps the colour set before.
    struct Look
    {
        int colourScheme;
        int dockingLook;
        bool suiteProgress;
        int tabAppearance;
        int tabColour;
        int marginA[4];
    };
    static const Look* LookOf(int theme); // nullptr outside 0-7

    // The control looks' colour scheme for a theme: 5 with glass on Vista or 7, else the table's.
    static int ColourSchemeFor(int theme, bool vistaOr7, bool glassEnabled);
    // Sets the control looks' colour scheme (the text setting is always empty here).
    static void ApplyControlTheme(int scheme, const QString& text);
    static int ControlColourScheme() { return s_colourScheme; }
    // Gives the notification popups their look per popup theme and colour scheme.
    static void StylePopup(PopupNotifier& popup, int popupTheme);

    // The window is the main window: its docking options follow the theme, and the desktop's
    // colour changes reach it.
    ThemeManager(QMainWindow& window, CommandBars& bars, TabWorkspace& workspace,
                 const BrowserRegistry& registry, TabStripPlacement& tabStrip, ProgressDisplay& progress,
                 ToolPaneDocking& docking, Prefer* prefer, const PreferExt* preferExt);
    ~ThemeManager() override;

    void UpdateVisualStyle(int n);
    void CheckVisualStyleMenu(int n);
    void UpdateWorkspaceStyle();
    void UpdateDockingPaneStyle();
    void SysInfo1_SysColorsChanged();

    int TabAppearanceCode() const { return m_tabAppearance; }
    int TabColourCode() const { return m_tabColour; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetSuiteGlobalStyle(bool vistaOr7, int scheme);
    void UpdateBrowserStyles();
    void ApplySystemColors();

    QMainWindow& m_window;
    CommandBars& m_bars;
    TabWorkspace& m_workspace;
    const BrowserRegistry& m_registry;
    TabStripPlacement& m_tabStrip;
    ProgressDisplay& m_progress;
    ToolPaneDocking& m_docking;
    Prefer* m_prefer;
    const PreferExt* m_preferExt;
    int m_tabAppearance = 0;
    int m_tabColour = 0;
    static inline int s_colourScheme = 6;
};
