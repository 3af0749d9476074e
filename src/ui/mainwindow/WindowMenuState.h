#pragma once

class BarToggles;
class BrowserRegistry;
class CommandBars;
class PageWindowPolicy;
class PreferExt;
class QAction;

// The window-related commands of the main window's bars, derived afresh from the open browser
// windows, the active one and the popup policy each time the Window menu or a context popup is
// about to show. Every state is written to the menu's control and to its copy in the main-area
// popup, so both agree. Also the script-error switch of the active window (command 159).
class WindowMenuState
{
public:
    // The active window's bar items are brought in step through toggles.
    WindowMenuState(CommandBars& bars, const BrowserRegistry& registry, const PageWindowPolicy& pageWindows,
                    BarToggles& toggles, PreferExt* preferExt);

    void UpdateMenuFenster();
    // Switches script-error dialogs off or on for the active window alone.
    void CheckSilentMode();

private:
    enum class Prop
    {
        Enabled,
        Checked,
        Visible
    };
    QAction* main(int id) const;
    QAction* copy(int id) const;
    static void apply(QAction* control, Prop prop, bool value);
    // The menu's control first, then its copy in the main-area popup.
    void setBoth(int id, Prop prop, bool value) const;

    CommandBars& m_bars;
    const BrowserRegistry& m_registry;
    const PageWindowPolicy& m_pageWindows;
    BarToggles& m_toggles;
    PreferExt* m_preferExt;
};
