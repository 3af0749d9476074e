/*
 * Maps a visual style number to a constant row of tab, panel and column-header settings. A row
 * names the sources of its colours, not finished colours, so whoever applies a style resolves them
 * against the live bars and workspace.
 */
#include "ui/toolpanel/ToolPanelStyles.h"

namespace ToolPanelStyles {

namespace {

using Kind = ColourSource::Kind;

constexpr ColourSource bars(int number)
{
    return {Kind::Bars, number, 0};
}
constexpr ColourSource workspace(int entry)
{
    return {Kind::Workspace, entry, 0};
}
constexpr ColourSource fixed(QRgb rgb)
{
    return {Kind::Fixed, 0, rgb};
}
constexpr ColourSource kPanelBack{Kind::PanelBack, 0, 0};
constexpr ColourSource kNotSet{};

// The position in the table is the style number, so the order must stay: style 2 is the third row,
// with tab appearance 3 and tab colour style 4.
const StyleRow kRows[] = {
    {0, 1, bars(15), workspace(2), 1, kPanelBack},                            // Office 2000
    {5, 2, bars(15), workspace(2), 1, kNotSet},                               // Office XP
    {3, 4, bars(52), workspace(1), 3, kPanelBack},                            // Office 2003
    {0, 8, bars(15), workspace(2), 2, kPanelBack},                            // Windows Native
    {9, 16, workspace(2), workspace(2), 0, kPanelBack},                       // Whidbey
    {10, 32, bars(30), workspace(1), 4, kPanelBack},                          // Office 2007
    {11, 128, fixed(kAccessBlue), fixed(kAccessBlue), 4, fixed(kAccessBlue)}, // Access 2007
    {3, 64, kNotSet, workspace(2), 2, kPanelBack},                            // Visual Studio 2008
};

} // namespace

const StyleRow* RowOf(int style)
{
    return style >= 0 && style < static_cast<int>(std::size(kRows)) ? &kRows[style] : nullptr;
}

int MediaTabColourStyle(bool vistaOr7)
{
    return vistaOr7 ? 64 : 8;
}

} // namespace ToolPanelStyles
