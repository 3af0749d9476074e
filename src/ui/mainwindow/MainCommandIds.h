#pragma once

#include "ui/services/WebSearch.h"

// Every command and menu id of the main window's bars: the bar builder, the dispatcher and the
// menu-state updates name them from here.
namespace MainCommand {

enum : int
{
    // --- File menu
    FileMenu = 1000,
    NewWindow = 1001,
    OpenFile = 1002,
    NewBlankWindow = 1003,
    SaveLayout = 1004,
    LoadLayout = 1005,
    SavePage = 1006,
    SendLink = 1007,
    Print = 1008,
    PrintPreview = 1009,
    PageSetup = 1010,
    Exit = 1011,

    // --- View menu
    ViewMenu = 1200,
    FullScreen = 1201,
    TabControl = 1202,
    TabPositionFirst = 1203, // the four tab-strip positions, 1 to 4
    TabPositionLast = 1206,
    StatusBar = 1207,
    TabPositionMenu = 1208,
    TabPopup = 1209,
    Source = 1211,
    ThemesMenu = 1214,
    PictureList = 1212,
    DocumentStructure = 1213,
    FirstTheme = 1215,
    TextSizeMenu = 1230,
    TextLargest = 1231,
    TextSmallest = 1235,
    ZoomMenu = 1240,
    Zoom100 = 1241,
    Zoom400 = 1251, // the last of the zoom steps
    PageNavigationToggle = 1260,
    NewsFeedsMenu = 1261,
    FirstFeed = 1262,
    LastFeed = 1311,

    // --- Actions menu
    ActionsMenu = 1400,
    Clone = 1401,
    RefreshInterval = 1402,
    VisitAllLinks = 1403,
    VisitFrameLinks = 1404,
    SetAsHome = 1405,
    OpenAllLinks = 1406,

    // --- Window menu
    WindowMenu = 1500,
    Cascade = 1501,
    TileVertical = 1502,
    TileHorizontal = 1503,
    AllAddressBars = 1504,
    AllToolbars = 1505,
    AllBars = 1506,
    RefreshAll = 1507,
    PagesOpenWindows = 1508,
    PagesOpenNoWindows = 1509,
    PopupBackground = 1510,
    PopupResize = 1511,
    PopupReference = 1512,
    ActiveWindowMenu = 1513,
    ActiveAddressBar = 1514,
    ActiveToolbar = 1515,
    ActiveBothBars = 1516,
    ScriptErrors = 159,
    RefreshActive = 1517,
    CloseActive = 1518,
    ClosePopups = 1519,
    CloseOthers = 1520,
    CloseAll = 1521,
    WindowList = 1522,

    // --- menu-bar buttons
    FirstWindow = 1600,
    PrevWindow = 1601,
    NextWindow = 1602,
    LastWindow = 1604,
    PageBack = 1650,
    PageForward = 1651,
    PageStop = 1652,
    PageRefresh = 1653,
    PageHome = 1654,
    AnimButton = 1655,
    FullScreenButton = 1656,
    HomeButton = 1695,

    // --- Help menu
    HelpMenu = 1700,
    About = 1702,
    SecurityReport = 1703,
    SystemInformation = 1704,
    VersionCheck = 1705,

    // --- Tools menu
    ToolsMenu = 1800,
    BookmarkTool = 1801,
    LayoutTool = 1802,
    HistoryTool = 1803,
    LibraryTool = 1804,
    SearchTool = 1805,
    InternetOptions = 1806,
    DefaultBrowser = 1807,
    Settings = 1808,
    Mail = 1809,
    MediaLibraryTool = 1810,
    SearchEngines = WebSearchControls::SearchEngines,

    // --- the menu-bar buttons shown or hidden (toggle items)
    QuickButtonsMenu = 2000,
    PageButtonsMenu = 2007,
    BookmarkButtonShown = 2001,
    LayoutButtonShown = 2002,
    HistoryButtonShown = 2003,
    SearchButtonShown = 2004,
    LibraryButtonShown = 2005,
    MailButtonShown = 2006,
    PageBackShown = 2008,
    PageForwardShown = 2009,
    PageStopShown = 2010,
    PageRefreshShown = 2011,
    PageHomeShown = 2012,
    MediaLibraryButtonShown = 2013,
    HomeButtonShown = 2014,
    SearchRowShown = 2015,

    // --- popups and numbered ranges
    AreaPopup = 2500,
    QuickFolderChooser = 36000, // its entries follow from 36001
    SearchCombo = WebSearchControls::SearchCombo,
    FirstSearchEngine = WebSearchControls::FirstSearchEngine, // the engines follow from 40102
};

} // namespace MainCommand
