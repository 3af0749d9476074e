#pragma once

#include <QString>

// What the desktop says about its own look, read from the registry: the appearance scheme's
// name, the glass switch of the window manager and whether desktop themes are active. A missing
// key or value reads as empty, false or 0; nothing is shown or logged.
class SystemAppearance
{
public:
    // The name of the current appearance scheme; empty when none is recorded.
    static QString GetAppearanceScheme();
    // True when the window manager's glass value is 1.
    static bool IsDwmGlassEnabled();
    // Reads the "ThemeActive" value into nThemeActive (0 first; a key without values leaves 0,
    // a failed read keeps what was read before it).
    static void DetectWindowsTheme();
    static int nThemeActive() { return s_nThemeActive; }

private:
    static inline int s_nThemeActive = 0;
};
