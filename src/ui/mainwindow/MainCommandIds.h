#pragma once

// Command and menu ids of the main window's bars that more than one of its parts name. The
// ids only one part needs stay with that part.
namespace MainCommand {

enum : int
{
    SaveLayout = 1004,
    FullScreen = 1201,
    TabControl = 1202,
    StatusBar = 1207,
    TabPopup = 1209,
    FirstTheme = 1215,
    TextLargest = 1231,
    TextSmallest = 1235,
    Zoom100 = 1241,
    Clone = 1401,
    AllBars = 1506,
    PagesOpenWindows = 1508,
    PagesOpenNoWindows = 1509,
    PopupBackground = 1510,
    PopupResize = 1511,
    PopupReference = 1512,
    ActiveAddressBar = 1514,
    ActiveToolbar = 1515,
    ActiveBothBars = 1516,
    ClosePopups = 1519,
    CloseOthers = 1520,
    FullScreenButton = 1656,
    DefaultBrowser = 1807,
    SearchEngines = 1811,
    AreaPopup = 2500,
    SearchCombo = 40000,
};

} // namespace MainCommand
