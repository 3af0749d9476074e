#pragma once

class BrowserRegistry;
class CommandBars;

// The text size (five levels, 0 smallest to 4 largest) and the zoom (100 to 400 percent) of the
// active browser window, and the check marks of their View submenus. Each window keeps its own
// level and zoom; the marks are set afresh from the active window before a submenu opens.
//
// The web engine has no text-size levels of its own: a level becomes the page's default font
// size (FontSizeOf), which scales the text that the page does not size itself and stays with
// the window's page across navigation.
class TextSizeZoom
{
public:
    TextSizeZoom(const BrowserRegistry& registry, const CommandBars& bars);

    // Steps the active window's level towards n one level at a time, sending every step.
    void SetTextSize(int n);
    void SetZoom(int nZ);
    void mn_Textsize_Click();
    void mn_Zoom_Click();

    // The default font size in pixels of a level (medium is the engine's own 16).
    static int FontSizeOf(int level);

private:
    const BrowserRegistry& m_registry;
    const CommandBars& m_bars;
};
