#pragma once

#include <QColor>

// What each of the eight visual styles gives the tool panel: its page tabs' appearance,
// colour style and colour entry 4, the back colour of its search panels, the column-header
// style of its report lists, and the media tabs' colour entry 4. Colours come from the panel's
// bars, from the main window's tab workspace, or are fixed.
namespace ToolPanelStyles {

// Where a colour of the table comes from.
struct ColourSource
{
    enum Kind
    {
        NotSet,    // the entry keeps the colour it had
        Bars,      // the bars' colour of a number (15, 30, 52)
        Workspace, // an entry (1, 2) of the tab workspace's colours
        Fixed,     // the colour itself
        PanelBack, // the colour just given to the search panels
    };
    Kind kind = NotSet;
    int number = 0;
    QRgb rgb = 0;
};

struct StyleRow
{
    int tabAppearance;
    int tabColourStyle;
    ColourSource tabEntry4;
    ColourSource panelBack;
    int columnStyle;
    ColourSource mediaTabEntry4;
};

// The row of a style; none outside 0-7.
const StyleRow* RowOf(int style);

// The blue of Access 2007, which ignores the tab workspace, and the media tabs' colours in it.
constexpr QRgb kAccessBlue = 0x7699C7;
constexpr QRgb kAccessMediaText = 0x444444;
constexpr QRgb kAccessMediaLight = 0xFFFFFF;
constexpr QRgb kAccessMediaSelected = 0xFFEB9C;

// The media tabs' colour style: 64 on the systems with the newer look, else 8.
int MediaTabColourStyle(bool vistaOr7);

} // namespace ToolPanelStyles
