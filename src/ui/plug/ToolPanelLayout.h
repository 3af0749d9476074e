#pragma once

#include <optional>

// The rules of the tool panel's layout that need no window: sizes in twips.
namespace ToolPanelLayout {

// A search panel that shows its query row and options only.
constexpr double nSearchPanelHeight = 780;
// The least height of a search panel whose hit list shows, and the least room the splitter
// leaves to the tree below it.
constexpr double nSearchPanelMinHeight = 2355;
// The splitter bar under an expanded search panel.
constexpr double nSizerHeight = 50;
// The hit list's place in its search panel, which never changes.
constexpr double nHitListLeft = 60;
constexpr double nHitListTop = 780;

// The buttons the panel sets on a resize: 320, 322, 336 and 337 are enabled, and 340
// (searching the media library) follows whether the library has audio or video items.
struct PanelButtons
{
    bool mediaSearch;
};
// Only a panel taller than its bar sets them; a lower one leaves every button as it is.
std::optional<PanelButtons> ButtonsAfterResize(double clientHeight, double barHeight, bool hasMediaItems);

// The panel height a splitter drag step gives: the panel's height plus the pointer's place in
// the splitter (negative above it). None when the step is dropped whole: the panel would get
// less than nSearchPanelMinHeight, or less than that would remain below the splitter.
std::optional<double> SplitterStep(double panelHeight, double pointerY, double pageHeight,
                                   double sizerHeight);

// The hit list's width in a search panel of the inner width: the width less 1.7 times its
// left, 0 when that is not greater than 0.
double HitListWidth(double innerWidth, double left = nHitListLeft);
// The hit list's height: the panel's inner height less its top and its left, never below 0.
double HitListHeight(double innerHeight, double top = nHitListTop, double left = nHitListLeft);

} // namespace ToolPanelLayout
