#pragma once

class QPalette;
class QString;

// The eight visual themes of the command bars as application looks: a widget style and a
// palette each, numbered as the bars number their themes (0 Office 2000, 1 Office XP,
// 2 Office 2003, 3 Windows Native, 4 Whidbey, 5 Office 2007, 6 Access 2007, 7 Visual Studio
// 2008). Windows Native is the desktop's own style and palette.
class VisualThemes
{
public:
    static constexpr int kCount = 8;

    static bool isTheme(int theme) { return theme >= 0 && theme < kCount; }

    // Gives the whole application the theme's look; a number outside 0-7 changes nothing.
    // Returns whether a theme was applied.
    static bool apply(int theme);

    // The style and palette a theme stands for.
    static QString styleNameOf(int theme);
    static QPalette paletteOf(int theme);

    // The program's current theme, which every window reads when it applies its own look.
    static void SetVisualStyleGlobal(int theme) { s_nVisualStyle = theme; }
    static int nVisualStyle() { return s_nVisualStyle; }

private:
    static inline int s_nVisualStyle = 0;
};
