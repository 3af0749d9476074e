#pragma once

#include <QColor>
#include <QMap>

class QTabWidget;

// The look of a tab control as the visual themes give it: an appearance number (0 plain tabs;
// any other number the flat, document-like tabs of the newer themes), a colour style whose
// tab face each theme has (1 Office 2000, 2 Office XP, 4 Office 2003, 8 Windows Native,
// 16 Whidbey, 32 Office 2007, 64 Visual Studio 2008, 128 Access 2007) and colour entries that
// override it: 1 the strip's back colour, 4 the tab face, 32 the selected tab, 33 the page
// ground, 34 the text, 35 the light edges. An entry keeps its colour until it is set again or
// the colour style changes, which starts a new colour set.
class TabControlLook
{
public:
    // The tab face of a colour style; none for Windows Native, Office 2007 and unknown styles,
    // which keep the desktop's.
    static QColor FaceOf(int colourStyle);

    void SetAppearance(int appearance) { m_appearance = appearance; }
    int Appearance() const { return m_appearance; }
    void SetColourStyle(int colourStyle);
    int ColourStyle() const { return m_colourStyle; }
    void SetColour(int entry, const QColor& colour) { m_entries.insert(entry, colour); }
    // The colour of an entry; invalid while it was never set.
    QColor Colour(int entry) const { return m_entries.value(entry); }

    // Gives the tab control this look over the application's palette.
    void ApplyTo(QTabWidget& tabs) const;

private:
    int m_appearance = 0;
    int m_colourStyle = 8;
    QMap<int, QColor> m_entries;
};
