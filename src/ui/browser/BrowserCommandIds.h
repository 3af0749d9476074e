#pragma once

// Command and menu ids of a browser window's own bars. They are local to each window and a
// set apart from the main window's ids, even where a number occurs in both.
// Pictures of the shared icon list that a window's address box and the main window's
// animation button show when no page is loading: no padlock, and the padlock of a secure page.
namespace BrowserIcon {

enum : int
{
    Idle = 200,
    Lock = 204,
};

} // namespace BrowserIcon

namespace BrowserCommand {

enum : int
{
    Back = 100,
    Forward = 101,
    Stop = 102,
    Refresh = 103,
    Home = 104,
    Search = 105,
    NewWindow = 106,
    Mail = 108,
    Save = 111,
    Print = 112,
    RefreshInterval = 113,
    VisitAllLinks = 114,
    VisitFrameLinks = 115,
    SetAsHome = 116,
    ProgramSearch = 117,
    FindInDocument = 118,
    NewHomeWindow = 119,
    NewFileWindow = 120,
    NewBlankWindow = 121,
    CloneWindow = 122,
    OpenAllLinks = 123,
    ClosePopups = 124,
    CloseOthers = 125,
    CloseAll = 126,
    SelectFolder = 127,
    MapNetworkDrive = 128,
    DisconnectNetworkDrive = 129,
    MailMenuItem = 130,
    SendLink = 131,
    PrintMenuItem = 132,
    PrintPreview = 133,
    AddressBox = 134,
    AddressLabel = 135,
    PageSetup = 136, // a command in the Print menu; as a menu id, the Text Size submenu
    TextLargest = 137,
    TextSmallest = 141,
    ZoomMenu = 142,
    Zoom100 = 143,
    Zoom400 = 153,
    PictureList = 154,
    DocumentStructure = 155,
    Source = 156,
    DisableScriptErrors = 159,
    ActiveWindowMenu = 300,
    ToolbarOnOff = 301,
    BothOnOff = 302,
    AddressBarOnOff = 305,
    MyComputer = 500,
    FirstDrive = 501,
    LastDrive = 526,
    SystemFolders = 600,
    FirstSystemFolder = 601,
    LastSystemFolder = 608,
    GoTo = 3300,
    NewsFeeds = 4000,
    FirstFeed = 4001,
    LastFeed = 4050,
};

// The Text Size submenu's menu id; the entry that opens it carries the same number.
constexpr int TextSizeMenu = PageSetup;

} // namespace BrowserCommand
