#pragma once

#include <QString>
#include <array>

// The zoom levels the zoom menus of the main window and of every browser window offer, in
// percent and in menu order; the menus' ids run along with them.
inline constexpr std::array<int, 11> kZoomSteps{100, 125, 150, 175, 200, 225, 250, 275, 300, 350, 400};

// A level as the menus show it: "125%".
inline QString ZoomCaption(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}
