/*
 * Builds the panel's two toolbars from short brace-written rows and leaves them hidden. The
 * constructor makes each bar and then runs its builder. The builders pass rows to add(), which
 * creates the control through m_bars and applies icon, group, style and tooltip in one place;
 * fill() does the same for a list of rows. Where a row makes a popup, menuOf() turns the returned
 * action into the menu that takes the next level of rows. What a click does is not decided here:
 * the controls just carry command ids.
 */
#include "ui/toolpanel/ToolPanelBars.h"

#include "app/UiText.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using AppInit::UIText;
using namespace ToolCommand;

namespace {

constexpr int kIconSize = 16;
constexpr int kSearchTextWidth = 80;

// kAuto is also the default of Row::style. Rows spell it out to reach the fields behind it, group
// and tip, because a positional brace list cannot skip a field.
constexpr auto kAuto = CommandBars::DisplayDefault;
constexpr auto kIconOnly = CommandBars::DisplayIcon;
constexpr auto kCaptionOnly = CommandBars::DisplayCaption;
constexpr auto kIconAndCaption = CommandBars::DisplayIconAndCaption;

// A cue text or tooltip made from a label's caption: without its colon.
QMenu* menuOf(const QAction* control)
{
    // The builders use the result unchecked as the place for more rows, so call this just for rows
    // that create a popup: PopupButton, SplitButton or Popup.
    return control->menu();
}

QString withoutColon(int textId)
{
    // Removes every colon in the text, not just a trailing one. remove() edits in place, so it
    // works on a temporary QString made from the UI text.
    return QString(UIText(textId)).remove(QLatin1Char(':'));
}

} // namespace

ToolPanelBars::ToolPanelBars(QWidget& panel, bool searchHistoryHasTerms)
    : m_images(QStringLiteral(":/vantrel/icons/toolpanel"))
{
    // m_images is declared before m_bars and so is destroyed after it, which keeps this pointer
    // valid for the whole life of m_bars.
    m_bars.setImageManager(&m_images);
    // The bar has to be stored in its member before the builder runs, as the builder reads it from
    // there. The same holds for the search bar below.
    m_others = addBar(panel, QStringLiteral("Others"));
    buildOthers();
    m_search = addBar(panel, QStringLiteral("Search"));
    buildSearch(searchHistoryHasTerms);
}

QToolBar* ToolPanelBars::addBar(QWidget& panel, const QString& title)
{
    auto* bar = new QToolBar(title, &panel);
    bar->setObjectName(title);
    // A fixed bar: no gripper, not movable, 16-pixel pictures.
    bar->setMovable(false);
    bar->setFloatable(false);
    CommandBars::setBarIconSize(bar, kIconSize);
    // An explicit hide keeps the bar hidden when the panel itself is shown; a child left alone
    // would appear with its parent.
    bar->hide();
    // Without a layout the bar is still a child of the panel, but nothing places it.
    if (QLayout* layout = panel.layout())
        layout->addWidget(bar);
    m_bars.addBar(bar);
    return bar;
}

QAction* ToolPanelBars::add(QWidget* where, const Row& row)
{
    // Text id 0 means no caption and is not looked up.
    const QString caption = row.text ? QString(UIText(row.text)) : QString();
    QAction* control = nullptr;
    switch (row.kind) {
    case Kind::Button:
        control = m_bars.addControl(where, row.id, caption);
        break;
    case Kind::PopupButton:
        // The popup helpers return the menu, not the control. menuAction() gives the action that
        // stands for it, so the settings after the switch work alike for each kind.
        control = m_bars.addPopupButton(where, row.id, caption)->menuAction();
        break;
    case Kind::SplitButton:
        control = m_bars.addSplitButton(where, row.id, caption);
        break;
    case Kind::Label:
        control = m_bars.addLabel(where, row.id, caption);
        break;
    case Kind::Popup:
        control = m_bars.addSubMenu(where, row.id, caption)->menuAction();
        break;
    }
    m_bars.setIconId(control, row.icon);
    CommandBars::setBeginGroup(control, row.group);
    CommandBars::setDisplayStyle(control, row.style);
    // An explicit tip wins over the caption. Otherwise the caption is used without its mnemonic
    // marks, which a tooltip would show as plain characters: "&History" becomes "History". The
    // caption is copied first because it is const.
    control->setToolTip(row.tip ? withoutColon(row.tip) : QString(caption).remove(QLatin1Char('&')));
    // A popup is a widget of its own, so the icon size set on the bar is set on it again.
    if (QMenu* popup = control->menu())
        CommandBars::setBarIconSize(popup, kIconSize);
    return control;
}

// Adds the rows in list order and drops the returned actions. A control that needs more work, such
// as a check mark, a disabled start or a popup to fill, goes through add() directly.
void ToolPanelBars::fill(QWidget* where, std::initializer_list<Row> rows)
{
    for (const Row& row : rows)
        add(where, row);
}

// The controls of five pages share this bar. ToolPageTable::ButtonsOfTab names the ones that
// belong to a tab, so a new button for a page needs an entry there as well as a row here.
void ToolPanelBars::buildOthers()
{
    QToolBar* bar = m_others;
    // --- bookmark page
    QAction* archive = add(bar, {ArchivePopup, Kind::PopupButton, 1033, ToolIcon::Archive, kIconOnly});
    QMenu* archiveMenu = menuOf(archive);
    // The popup carries the same id as its button, as do the edit, folder and bookmark popups
    // below; the export and import submenus are given none.
    CommandBars::setBarId(archiveMenu, ArchivePopup);
    add(archiveMenu, {ReloadArchive, Kind::Button, 1011, ToolIcon::Refresh, kIconAndCaption});
    add(archiveMenu, {SortArchive, Kind::Button, 1029, ToolIcon::Sort, kIconAndCaption, true});
    QMenu* exportArchive = menuOf(add(
        archiveMenu, {ExportArchiveMenu, Kind::PopupButton, 1013, ToolIcon::Export, kIconAndCaption, true}));
    // The trailing true starts a new group, so each format after the first is divided from the one
    // above it.
    fill(exportArchive, {{ExportArchiveText, Kind::Button, 1014, 0, kCaptionOnly},
                         {ExportArchiveHtml, Kind::Button, 1016, 0, kCaptionOnly, true},
                         {ExportArchiveXml, Kind::Button, 1055, 0, kCaptionOnly, true},
                         {ExportArchiveRss, Kind::Button, 1059, 0, kCaptionOnly, true},
                         {ExportArchiveNetscape, Kind::Button, 1015, 0, kCaptionOnly, true},
                         {ExportArchiveBookmFile, Kind::Button, 1087, 0, kCaptionOnly, true}});
    QMenu* importArchive =
        menuOf(add(archiveMenu, {ImportMenu, Kind::PopupButton, 1017, ToolIcon::Import, kIconAndCaption}));
    fill(importArchive, {{ImportFavorites, Kind::Button, 1621, 0, kCaptionOnly},
                         {ImportNetscapeFile, Kind::Button, 1018, 0, kCaptionOnly, true},
                         {ImportBookmFile, Kind::Button, 1086, 0, kCaptionOnly, true}});

    QMenu* editMenu = menuOf(add(bar, {EditPopup, Kind::PopupButton, 1034, ToolIcon::Edit}));
    CommandBars::setBarId(editMenu, EditPopup);
    QMenu* folderMenu =
        menuOf(add(editMenu, {FolderPopup, Kind::PopupButton, 1020, ToolIcon::FolderMenu, kIconAndCaption}));
    CommandBars::setBarId(folderMenu, FolderPopup);
    QMenu* bookmarkMenu = menuOf(add(
        editMenu, {BookmarkPopup, Kind::PopupButton, 1024, ToolIcon::BookmarkMenu, kIconAndCaption, true}));
    CommandBars::setBarId(bookmarkMenu, BookmarkPopup);

    // AppendFolder and AddFolder share an icon but differ in the command table: the first puts the
    // new folder next to the selection, the second into the selected folder.
    fill(folderMenu, {{SortFolder, Kind::Button, 1029, ToolIcon::Sort, kIconAndCaption},
                      {ToggleQuickFolder, Kind::Button, 329, ToolIcon::QuickFolder, kIconAndCaption, true},
                      {AppendFolder, Kind::Button, 1089, ToolIcon::Folder, kIconAndCaption, true},
                      {AddFolder, Kind::Button, 1021, ToolIcon::Folder, kIconAndCaption},
                      {DeleteFolder, Kind::Button, 1022, ToolIcon::Delete, kIconAndCaption, true},
                      {RenameFolder, Kind::Button, 1023, ToolIcon::Properties, kIconAndCaption}});
    QMenu* exportFolder = menuOf(add(
        folderMenu, {ExportFolderMenu, Kind::PopupButton, 1013, ToolIcon::Export, kIconAndCaption, true}));
    // The folder's exports have ids of their own, apart from the archive's, although they share
    // the captions. ExportFolderWpl has no counterpart among the archive exports.
    fill(exportFolder, {{ExportFolderText, Kind::Button, 1014, 0, kCaptionOnly},
                        {ExportFolderHtml, Kind::Button, 1016, 0, kCaptionOnly, true},
                        {ExportFolderXml, Kind::Button, 1055, 0, kCaptionOnly, true},
                        {ExportFolderRss, Kind::Button, 1059, 0, kCaptionOnly, true},
                        {ExportFolderWpl, Kind::Button, 1074, 0, kCaptionOnly, true},
                        {ExportFolderNetscape, Kind::Button, 1015, 0, kCaptionOnly, true},
                        {ExportFolderBookmFile, Kind::Button, 1087, 0, kCaptionOnly, true}});
    // ImportMenu is used a second time here, so that id names two controls, one in the archive
    // popup and one in the folder popup.
    QMenu* importFolder =
        menuOf(add(folderMenu, {ImportMenu, Kind::PopupButton, 1017, ToolIcon::Import, kIconAndCaption}));
    fill(importFolder, {{ImportBookmFileToFolder, Kind::Button, 1086, 0, kCaptionOnly, true}});

    // AppendFolder stands in the folder popup too, and both entries lead to the same row of the
    // command table. In the other Append and Add pairs the first places entries next to the
    // selection and the second into the selected folder.
    fill(bookmarkMenu,
         {{SortBookmarkParent, Kind::Button, 1029, ToolIcon::Sort, kIconAndCaption},
          {OpenAll, Kind::Button, 1025, 0, kCaptionOnly, true},
          {VisitAllInOneWindow, Kind::Button, 1051, 0, kCaptionOnly},
          {OpenBookmark, Kind::Button, 1026, 0, kCaptionOnly},
          {SetAsHomePage, Kind::Button, 1027, ToolIcon::HomePage, kIconAndCaption},
          {AppendFolder, Kind::Button, 1089, ToolIcon::Folder, kIconAndCaption, true},
          {AppendFromFrontWindow, Kind::Button, 1090, ToolIcon::FrontWindow, kIconAndCaption, true},
          {AddFromFrontWindow, Kind::Button, 1030, ToolIcon::FrontWindow, kIconAndCaption, true},
          {AppendFromAllWindows, Kind::Button, 1091, ToolIcon::AllWindows, kIconAndCaption, true},
          {AddFromAllWindows, Kind::Button, 1031, ToolIcon::AllWindows, kIconAndCaption, true},
          {AppendLinksOfDocument, Kind::Button, 1092, ToolIcon::DocumentLinks, kIconAndCaption, true},
          {AddLinksOfDocument, Kind::Button, 1032, ToolIcon::DocumentLinks, kIconAndCaption, true},
          {AppendBookmark, Kind::Button, 1089, ToolIcon::Bookmark, kIconAndCaption, true},
          {AddBookmark, Kind::Button, 1021, ToolIcon::Bookmark, kIconAndCaption, true},
          {DeleteBookmark, Kind::Button, 1022, ToolIcon::Delete, kIconAndCaption, true},
          {BookmarkProperties, Kind::Button, 1028, ToolIcon::Properties, kIconAndCaption}});

    add(bar, {SortBookmarks, Kind::Button, 1029, ToolIcon::Sort});
    QAction* search = add(bar, {BookmarkSearch, Kind::Button, 1080, ToolIcon::Search, kIconOnly});
    // The command table marks this command as one that inverts its check mark, so the control has
    // to be able to hold one. MediaSearch below is checkable for the same reason.
    search->setCheckable(true);

    // --- layout archive page
    add(bar, {OpenLayout, Kind::Button, 1551, ToolIcon::Open})->setEnabled(false);
    // EditLayouts has a row in the command table, unlike ArchivePopup and EditPopup, so its click
    // has to arrive as a command although a popup hangs on the button.
    QAction* editLayouts = add(bar, {EditLayouts, Kind::PopupButton, 1034, ToolIcon::Edit, kAuto, true});
    // Its click is a command: the layout page sets the entries, then shows the popup itself.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(editLayouts)))
        button->setPopupMode(QToolButton::DelayedPopup);
    // OpenLayoutEntry is a separate id from the bar's OpenLayout: in the command table the bar
    // button moves the focus to the tree first, the popup entry does not.
    fill(menuOf(editLayouts),
         {{OpenLayoutEntry, Kind::Button, 1026, ToolIcon::Open, kIconAndCaption},
          {NewLayout, Kind::Button, 1021, ToolIcon::Add, kIconAndCaption, true},
          {DeleteLayout, Kind::Button, 1022, ToolIcon::Delete, kIconAndCaption},
          {LayoutProperties, Kind::Button, 1028, ToolIcon::Properties, kIconAndCaption}});
    add(bar, {SortLayouts, Kind::Button, 1029, ToolIcon::Sort});

    // --- history page
    add(bar, {RefreshHistory, Kind::Button, 604, ToolIcon::Refresh});
    // Like OpenLayout above, this button starts disabled and nothing in this class enables it
    // later; code that works with the bar has to do so.
    add(bar, {LoadHistorySelection, Kind::Button, 812, ToolIcon::Open, kAuto, true})->setEnabled(false);
    add(bar, {DeleteHistory, Kind::Button, 1022, ToolIcon::Delete, kAuto, true})->setEnabled(false);

    // --- link library page
    add(bar, {EditLibrary, Kind::Button, 1034, ToolIcon::Edit});

    // --- media library page
    add(bar, {LoadMediaLibrary, Kind::Button, 1154, ToolIcon::MediaLibrary});
    // Text 0 leaves the caption empty, so the tooltip comes from tip 1180, with its colons
    // removed.
    QAction* addMedia =
        add(bar, {AddToMediaLibrary, Kind::PopupButton, 0, ToolIcon::AddMedia, kAuto, false, 1180});
    fill(menuOf(addMedia),
         {{AddMediaFile, Kind::Button, 1181}, {AddMediaFolder, Kind::Button, 1155, 0, kAuto, true}});
    add(bar, {MediaSearch, Kind::Button, 1080, ToolIcon::Search})->setCheckable(true);
    add(bar, {EditMediaLibrary, Kind::Button, 1173, ToolIcon::MediaPlayer, kAuto, true});
    QAction* play = add(bar, {PlayMedia, Kind::SplitButton, 1156, ToolIcon::Open});
    play->setEnabled(false);
    // The popup offers just the other way to play; PlayMedia is the button's own command.
    fill(menuOf(play), {{OpenInMediaPlayer, Kind::Button, 1182, ToolIcon::MediaPlayer}});
    add(bar, {ExportPlaylist, Kind::Button, 1192, ToolIcon::Playlist, kAuto, true})->setEnabled(false);

    // --- never shown by page switching: the stretching place and the media item's popup
    CommandBars::setStretched(add(bar, {Spacer, Kind::Label}));
    QAction* mediaItem = add(bar, {MediaItemPopup, Kind::Popup});
    // These entries repeat ids and texts of controls on the bar. The disabled start given to the
    // bar's PlayMedia and ExportPlaylist is not set here.
    fill(menuOf(mediaItem), {{PlayMedia, Kind::Button, 1156, ToolIcon::Open},
                             {OpenInMediaPlayer, Kind::Button, 1182, ToolIcon::MediaPlayer},
                             {ExportPlaylist, Kind::Button, 1192, ToolIcon::Playlist, kAuto, true}});
}

void ToolPanelBars::buildSearch(bool searchHistoryHasTerms)
{
    QToolBar* bar = m_search;
    // A combo box is not one of the row kinds, so it bypasses add(). The ToolCommand qualifier is
    // needed because inside this class the plain name SearchText finds the member function.
    m_searchText =
        m_bars.addComboBox(bar, ToolCommand::SearchText, QString(), kSearchTextWidth, withoutColon(1504));
    // addComboBox() returns the box, not its action, so the control is found again by its id.
    CommandBars::setStretched(CommandBars::FindControlIn(bar, ToolCommand::SearchText));
    add(bar, {SearchSelected, Kind::Button, 0, ToolIcon::Open, kAuto, false, 1503});
    // The flag sets just the starting state; a later change of the history does not reach this
    // button by itself.
    add(bar, {ResetSearchList, Kind::Button, 1515, ToolIcon::Delete, kAuto, true})
        ->setEnabled(searchHistoryHasTerms);
    // The popup is left empty here, without a fill() call.
    QAction* group = add(bar, {GroupPopup, Kind::PopupButton, 0, ToolIcon::Group, kAuto, true, 1512});
    CommandBars::setDropDownLeft(group);
}

int ToolPanelBars::GetCommandBarHeight() const
{
    // isVisibleTo() asks whether the bar would show if the panel did, so the choice is also right
    // while the panel itself is hidden. With both bars hidden, as after construction, the height
    // is that of "Others".
    const QToolBar* shown = m_search->isVisibleTo(m_search->parentWidget()) ? m_search : m_others;
    return shown->frameGeometry().height();
}
