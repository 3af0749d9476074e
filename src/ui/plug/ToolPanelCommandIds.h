#pragma once

// Every command, popup and icon id of the tool panel's two bars: the bar builder, the command
// table, the popup handler, the keys and page switching name them from here.
namespace ToolCommand {

enum : int
{
    // --- bookmark page: the archive as a whole (popup "Archive")
    ReloadArchive = 201,
    SortArchive = 203,
    ExportArchiveMenu = 204,
    ExportArchiveText = 205,
    ExportArchiveHtml = 206,
    ExportArchiveXml = 207,
    ExportArchiveRss = 208,
    ExportArchiveNetscape = 209,
    ImportMenu = 210, // under "Archive" and again under "Folder"
    ExportArchiveBookmFile = 243,
    ImportFavorites = 252,
    ImportNetscapeFile = 224,
    ImportBookmFile = 242,

    // --- bookmark page: the selected folder (popup "Folder")
    ExportFolderMenu = 211,
    ExportFolderText = 212,
    ExportFolderHtml = 213,
    ExportFolderXml = 214,
    ExportFolderRss = 215,
    ExportFolderNetscape = 216,
    FolderPopup = 217,
    BookmarkPopup = 218,
    ExportFolderWpl = 225,
    SortFolder = 226,
    ToggleQuickFolder = 227,
    AppendFolder = 228, // under "Folder" and again under "Bookmark"
    DeleteFolder = 229,
    RenameFolder = 230,
    ExportFolderBookmFile = 244,
    AddFolder = 249,
    ImportBookmFileToFolder = 251,

    // --- bookmark page: the selected bookmark (popup "Bookmark")
    SortBookmarkParent = 231,
    OpenAll = 232,
    VisitAllInOneWindow = 233,
    OpenBookmark = 234,
    SetAsHomePage = 235,
    AppendFromFrontWindow = 236,
    AppendFromAllWindows = 237,
    AppendLinksOfDocument = 238,
    AppendBookmark = 239,
    DeleteBookmark = 240,
    BookmarkProperties = 241,
    AddFromFrontWindow = 245,
    AddFromAllWindows = 246,
    AddLinksOfDocument = 247,
    AddBookmark = 248,

    // --- layout archive page (popup of "Edit")
    OpenLayoutEntry = 220,
    NewLayout = 221,
    DeleteLayout = 222,
    LayoutProperties = 223,

    // --- the bar "Others"
    ArchivePopup = 319,
    EditPopup = 320,
    SortBookmarks = 321,
    BookmarkSearch = 322,
    OpenLayout = 323,
    EditLayouts = 324,
    SortLayouts = 325,
    RefreshHistory = 326,
    LoadHistorySelection = 327,
    DeleteHistory = 349,
    EditLibrary = 335,
    LoadMediaLibrary = 336,
    AddToMediaLibrary = 337,
    AddMediaFolder = 338,
    AddMediaFile = 339,
    MediaSearch = 340,
    EditMediaLibrary = 341,
    PlayMedia = 342,
    ExportPlaylist = 343,
    Spacer = 346,
    OpenInMediaPlayer = 347,
    MediaItemPopup = 348,

    // --- the bar "Search"
    GroupPopup = 329,
    SearchText = 330,
    SearchSelected = 331,
    ResetSearchList = 333,

    // --- the search page's group entries: the first stands for every group, one id per
    // group follows it
    FirstSearchGroup = 60000,
};

} // namespace ToolCommand

// The pictures of the panel's own image list, resources/icons/toolpanel/<id>.png.
namespace ToolIcon {

enum : int
{
    Archive = 500,
    Edit = 501,
    Sort = 502,
    Search = 503,
    Open = 505,
    Refresh = 506,
    MediaLibrary = 507,
    AddMedia = 508,
    MediaPlayer = 509,
    QuickFolder = 510,
    HomePage = 511,
    Folder = 512,
    Bookmark = 513,
    Delete = 514,
    Add = 515,
    Properties = 517,
    Import = 518,
    Export = 519,
    BookmarkMenu = 520,
    FolderMenu = 521,
    FrontWindow = 522,
    AllWindows = 523,
    DocumentLinks = 524,
    Playlist = 527,
    Group = 528,
};

} // namespace ToolIcon
