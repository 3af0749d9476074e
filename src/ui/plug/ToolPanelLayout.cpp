/*
 * Plain arithmetic on the panel's measurements that keeps no state; an empty optional tells the
 * caller to leave the buttons or the splitter as they are.
 */
#include "ui/plug/ToolPanelLayout.h"

#include <algorithm>

namespace ToolPanelLayout {

std::optional<PanelButtons> ButtonsAfterResize(double clientHeight, double barHeight, bool hasMediaItems)
{
    if (clientHeight <= barHeight)
        return std::nullopt;
    return PanelButtons{hasMediaItems};
}

std::optional<double> SplitterStep(double panelHeight, double pointerY, double pageHeight, double sizerHeight)
{
    const double height = panelHeight + pointerY;
    if (height < nSearchPanelMinHeight || pageHeight - sizerHeight - height < nSearchPanelMinHeight)
        return std::nullopt;
    return height;
}

double HitListWidth(double innerWidth, double left)
{
    // With the default left of 60, an inner width of 1000 gives 898, and any width up to 102 gives
    // 0.
    return std::max(innerWidth - 1.7 * left, 0.0);
}

double HitListHeight(double innerHeight, double top, double left)
{
    return std::max(innerHeight - top - left, 0.0);
}

} // namespace ToolPanelLayout
