#pragma once

class BrowserRegistry;
class CommandBars;
class Prefer;
class TabWorkspace;

// The tab strip of the main window's workspace: whether it shows (the user's switch) and on
// which side it stands (1 top, 2 bottom, 3 left, 4 right), with the commands that mirror both.
class TabStripPlacement
{
public:
    TabStripPlacement(TabWorkspace& workspace, CommandBars& bars, const BrowserRegistry& registry,
                      Prefer* prefer);

    // The user's switch; the strip shows only while a window is open.
    bool bTabVisible = true;
    int nTabAlign = 1;

    // Moves the strip to the side and checks its position command; a new side is saved.
    void SetTabPosition(int nAlign);
    void ReapplyTabPosition() { SetTabPosition(nTabAlign); }
    // Shows or hides the strip now, with the position submenus.
    void SetTabVisible(bool bV);
    // Shows the strip when the user's switch and the open windows say so.
    void ShowWhenSwitchedOn();
    void ToggleTabControl();
    // Scrolls the active window's tab into view once the message loop turns.
    void TabEnsureVisible();

private:
    TabWorkspace& m_workspace;
    CommandBars& m_bars;
    const BrowserRegistry& m_registry;
    Prefer* m_prefer;
};
