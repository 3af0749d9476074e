/*
 * Compares the two command bars of the tool panel with a written-out table of their controls, then
 * checks how they change as pages are switched. walk() flattens the bars and their nested popups
 * into a list, and key() turns place and id into the string that pairs a found control with its
 * ControlRow. The other tests look at the visible buttons, the bar height, the separator lines and
 * the reset button. The panel is reached through the form's docking, so a test makes the form and
 * shows a tool page before it touches a control.
 */
#include "../mainwindow/MainWindowFixture.h"
#include "TableRows.h"
#include "app/UiText.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/frmTools.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QToolBar>
#include <QToolButton>

using namespace ToolCommand;

namespace {

// Short forms for the style and kind columns of kControls.
constexpr auto kAuto = CommandBars::DisplayDefault;
constexpr auto kIcon = CommandBars::DisplayIcon;
constexpr auto kCaption = CommandBars::DisplayCaption;
constexpr auto kBoth = CommandBars::DisplayIconAndCaption;
constexpr auto kButton = CommandBars::Button;
constexpr auto kPopupButton = CommandBars::PopupButton;

// Where a control stands: on a bar (its name) or in the popup of a control (that control's id).
constexpr int kOnOthers = -1;
// A place holds either one of these two values or a control's id, so they must differ from every
// id in use; otherwise a bar's controls and a popup's would share keys.
constexpr int kOnSearch = -2;

// Bits that can be combined. kEnabled is 0, so a row that names no state expects a control that is
// enabled and carries no check mark.
enum State : unsigned
{
    kEnabled = 0,
    kDisabled = 1,
    kCheckable = 2, // carries a check mark, not set
};

// One expected control. The id alone does not identify a row, since a command such as AppendFolder
// stands in two popups; place and id together do, and no two rows may share both.
struct ControlRow
{
    int place;
    int id;
    CommandBars::ControlType kind;
    // Number of the caption, looked up with AppInit::UIText() when the row is compared, so the
    // table holds no wording of its own.
    int text; // 0: no caption
    int icon; // 0: none
    CommandBars::DisplayStyle style;
    // Whether the control begins a group, that is, has a separator line before it.
    bool group;
    unsigned state = kEnabled;
};

// Every control of both bars, where it stands, as the user sees it right after the bars are
// built (before the panel's load disables the two searches).
const ControlRow kControls[] = {
    {kOnOthers, ArchivePopup, kPopupButton, 1033, 500, kIcon, false},
    {ArchivePopup, ReloadArchive, kButton, 1011, 506, kBoth, false},
    {ArchivePopup, SortArchive, kButton, 1029, 502, kBoth, true},
    {ArchivePopup, ExportArchiveMenu, kPopupButton, 1013, 519, kBoth, true},
    {ExportArchiveMenu, ExportArchiveText, kButton, 1014, 0, kCaption, false},
    {ExportArchiveMenu, ExportArchiveHtml, kButton, 1016, 0, kCaption, true},
    {ExportArchiveMenu, ExportArchiveXml, kButton, 1055, 0, kCaption, true},
    {ExportArchiveMenu, ExportArchiveRss, kButton, 1059, 0, kCaption, true},
    {ExportArchiveMenu, ExportArchiveNetscape, kButton, 1015, 0, kCaption, true},
    {ExportArchiveMenu, ExportArchiveBookmFile, kButton, 1087, 0, kCaption, true},
    {ArchivePopup, ImportMenu, kPopupButton, 1017, 518, kBoth, false},
    {ImportMenu, ImportFavorites, kButton, 1621, 0, kCaption, false},
    {ImportMenu, ImportNetscapeFile, kButton, 1018, 0, kCaption, true},
    {ImportMenu, ImportBookmFile, kButton, 1086, 0, kCaption, true},
    {kOnOthers, EditPopup, kPopupButton, 1034, 501, kAuto, false},
    {EditPopup, FolderPopup, kPopupButton, 1020, 521, kBoth, false},
    {EditPopup, BookmarkPopup, kPopupButton, 1024, 520, kBoth, true},
    {FolderPopup, SortFolder, kButton, 1029, 502, kBoth, false},
    {FolderPopup, ToggleQuickFolder, kButton, 329, 510, kBoth, true},
    {FolderPopup, AppendFolder, kButton, 1089, 512, kBoth, true},
    {FolderPopup, AddFolder, kButton, 1021, 512, kBoth, false},
    {FolderPopup, DeleteFolder, kButton, 1022, 514, kBoth, true},
    {FolderPopup, RenameFolder, kButton, 1023, 517, kBoth, false},
    {FolderPopup, ExportFolderMenu, kPopupButton, 1013, 519, kBoth, true},
    {ExportFolderMenu, ExportFolderText, kButton, 1014, 0, kCaption, false},
    {ExportFolderMenu, ExportFolderHtml, kButton, 1016, 0, kCaption, true},
    {ExportFolderMenu, ExportFolderXml, kButton, 1055, 0, kCaption, true},
    {ExportFolderMenu, ExportFolderRss, kButton, 1059, 0, kCaption, true},
    {ExportFolderMenu, ExportFolderWpl, kButton, 1074, 0, kCaption, true},
    {ExportFolderMenu, ExportFolderNetscape, kButton, 1015, 0, kCaption, true},
    {ExportFolderMenu, ExportFolderBookmFile, kButton, 1087, 0, kCaption, true},
    {FolderPopup, ImportMenu, kPopupButton, 1017, 518, kBoth, false},
    {ImportMenu, ImportBookmFileToFolder, kButton, 1086, 0, kCaption, true},
    {BookmarkPopup, SortBookmarkParent, kButton, 1029, 502, kBoth, false},
    {BookmarkPopup, OpenAll, kButton, 1025, 0, kCaption, true},
    {BookmarkPopup, VisitAllInOneWindow, kButton, 1051, 0, kCaption, false},
    {BookmarkPopup, OpenBookmark, kButton, 1026, 0, kCaption, false},
    {BookmarkPopup, SetAsHomePage, kButton, 1027, 511, kBoth, false},
    {BookmarkPopup, AppendFolder, kButton, 1089, 512, kBoth, true},
    {BookmarkPopup, AppendFromFrontWindow, kButton, 1090, 522, kBoth, true},
    {BookmarkPopup, AddFromFrontWindow, kButton, 1030, 522, kBoth, true},
    {BookmarkPopup, AppendFromAllWindows, kButton, 1091, 523, kBoth, true},
    {BookmarkPopup, AddFromAllWindows, kButton, 1031, 523, kBoth, true},
    {BookmarkPopup, AppendLinksOfDocument, kButton, 1092, 524, kBoth, true},
    {BookmarkPopup, AddLinksOfDocument, kButton, 1032, 524, kBoth, true},
    {BookmarkPopup, AppendBookmark, kButton, 1089, 513, kBoth, true},
    {BookmarkPopup, AddBookmark, kButton, 1021, 513, kBoth, true},
    {BookmarkPopup, DeleteBookmark, kButton, 1022, 514, kBoth, true},
    {BookmarkPopup, BookmarkProperties, kButton, 1028, 517, kBoth, false},
    {kOnOthers, SortBookmarks, kButton, 1029, 502, kAuto, false},
    {kOnOthers, BookmarkSearch, kButton, 1080, 503, kIcon, false, kCheckable},
    {kOnOthers, OpenLayout, kButton, 1551, 505, kAuto, false, kDisabled},
    {kOnOthers, EditLayouts, kPopupButton, 1034, 501, kAuto, true},
    {EditLayouts, OpenLayoutEntry, kButton, 1026, 505, kBoth, false},
    {EditLayouts, NewLayout, kButton, 1021, 515, kBoth, true},
    {EditLayouts, DeleteLayout, kButton, 1022, 514, kBoth, false},
    {EditLayouts, LayoutProperties, kButton, 1028, 517, kBoth, false},
    {kOnOthers, SortLayouts, kButton, 1029, 502, kAuto, false},
    {kOnOthers, RefreshHistory, kButton, 604, 506, kAuto, false},
    {kOnOthers, LoadHistorySelection, kButton, 812, 505, kAuto, true, kDisabled},
    {kOnOthers, DeleteHistory, kButton, 1022, 514, kAuto, true, kDisabled},
    {kOnOthers, EditLibrary, kButton, 1034, 501, kAuto, false},
    {kOnOthers, LoadMediaLibrary, kButton, 1154, 507, kAuto, false},
    {kOnOthers, AddToMediaLibrary, kPopupButton, 0, 508, kAuto, false},
    {AddToMediaLibrary, AddMediaFile, kButton, 1181, 0, kAuto, false},
    {AddToMediaLibrary, AddMediaFolder, kButton, 1155, 0, kAuto, true},
    {kOnOthers, MediaSearch, kButton, 1080, 503, kAuto, false, kCheckable},
    {kOnOthers, EditMediaLibrary, kButton, 1173, 509, kAuto, true},
    {kOnOthers, PlayMedia, CommandBars::SplitButtonPopup, 1156, 505, kAuto, false, kDisabled},
    {PlayMedia, OpenInMediaPlayer, kButton, 1182, 509, kAuto, false},
    {kOnOthers, ExportPlaylist, kButton, 1192, 527, kAuto, true, kDisabled},
    {kOnOthers, Spacer, CommandBars::Label, 0, 0, kAuto, false},
    {kOnOthers, MediaItemPopup, CommandBars::Popup, 0, 0, kAuto, false},
    {MediaItemPopup, PlayMedia, kButton, 1156, 505, kAuto, false},
    {MediaItemPopup, OpenInMediaPlayer, kButton, 1182, 509, kAuto, false},
    {MediaItemPopup, ExportPlaylist, kButton, 1192, 527, kAuto, true},
    {kOnSearch, SearchText, CommandBars::ComboBox, 0, 0, kAuto, false},
    {kOnSearch, SearchSelected, kButton, 0, 505, kAuto, false},
    {kOnSearch, ResetSearchList, kButton, 1515, 514, kAuto, true, kDisabled},
    {kOnSearch, GroupPopup, kPopupButton, 0, 528, kAuto, true},
};

// The popups whose bar tells them apart.
const QList<int> kIdentifiedPopups = {ArchivePopup, EditPopup, FolderPopup, BookmarkPopup};

// One control as walk() met it. The container is the bar or menu whose action list holds the
// control; the test of the group lines needs it to look at the control's neighbour.
struct Place
{
    int place;
    QAction* control;
    const QWidget* container;
};

// Lists a control first and then goes down into its menu, with the control's own id as the place
// of what it finds there. Controls without a menu end the descent. The ImportMenu under
// ArchivePopup and the one under FolderPopup give the same place to their entries, which works
// only because the two menus hold different commands.
void walk(const QWidget* barOrMenu, int place, QList<Place>& found)
{
    for (QAction* control : CommandBars::Controls(barOrMenu)) {
        found.append({place, control, barOrMenu});
        if (control->menu())
            walk(control->menu(), CommandBars::idOf(control), found);
    }
}

// The slash keeps the numbers apart: place 1 with id 23 gives "1/23", place 12 with id 3 gives
// "12/3". A control on the search bar starts with "-2/".
QString key(int place, int id)
{
    return QStringLiteral("%1/%2").arg(place).arg(id);
}

} // namespace

class ToolPanelBarsTest : public MainWindowFixture
{
protected:
    // Asks the docking anew at each call, so the answer follows the pane as tests show and close
    // it.
    frmTools* panel() const { return form->Docking().Tools(); }
    // Gives a single control for an id. Where a command stands in several places this cannot
    // choose between them, so the table test goes by place through walk() instead.
    QAction* control(int id) const { return panel()->CommandTBars().FindControl(id); }

    // The controls of "Others" that show, in order.
    QList<int> shownOthers() const
    {
        // The bar holds the buttons of several pages at once and hides those that do not belong to
        // the current one, hence the filter. The ids keep the bar's order, so comparing the list
        // checks the sequence too.
        QList<int> ids;
        for (QAction* each : CommandBars::Controls(panel()->CMDOthers)) {
            if (each->isVisible())
                ids << CommandBars::idOf(each);
        }
        return ids;
    }
};

TEST_F(ToolPanelBarsTest, BothBarsHoldEveryControlWithItsCaptionIconStyleGroupAndState)
{
    makeForm();
    // The bars belong to the panel, so a page has to be shown before there is anything to walk.
    form->Docking().ShowBookmarkTool();
    QList<Place> found;
    walk(panel()->CMDOthers, kOnOthers, found);
    walk(panel()->CMDSearch, kOnSearch, found);

    QMap<QString, QAction*> byPlace;
    for (const Place& place : found) {
        const QString where = key(place.place, CommandBars::idOf(place.control));
        // insert() would silently replace an earlier control under the same key, so a duplicate
        // has to be reported before it.
        EXPECT_FALSE(byPlace.contains(where)) << where.toStdString() << " twice";
        byPlace.insert(where, place.control);
    }
    QStringList expected;
    forEachRow(kControls, [&](const ControlRow& row) {
        const QString where = key(row.place, row.id);
        // Noted before the control is looked up, so a missing one also appears in the comparison
        // of the two lists after the loop.
        expected << where;
        QAction* each = byPlace.value(where);
        // value() gives null for an unknown key. The assertion leaves only the lambda, which keeps
        // the lines below from using a null control.
        ASSERT_NE(each, nullptr) << where.toStdString();
        const std::string name = where.toStdString();
        EXPECT_EQ(CommandBars::typeOf(each), row.kind) << name;
        EXPECT_EQ(each->text(), row.text ? QString(AppInit::UIText(row.text)) : QString()) << name;
        EXPECT_EQ(CommandBars::iconIdOf(each), row.icon) << name;
        // The icon's number and its picture are checked separately: a control may carry the right
        // number and still have no picture, and number 0 must go with an empty icon.
        EXPECT_EQ(each->icon().isNull(), row.icon == 0) << name;
        EXPECT_EQ(CommandBars::displayStyleOf(each), row.style) << name;
        EXPECT_EQ(CommandBars::beginGroup(each), row.group) << name;
        EXPECT_EQ(each->isCheckable(), (row.state & kCheckable) != 0) << name;
        EXPECT_FALSE(each->isChecked()) << name;
        // The rows of these two give the state before the panel's load, which is enabled. By now
        // the load has switched them off, so they are left out here and checked after the loop.
        if (row.id != MediaSearch && row.id != SearchSelected) {
            // A hidden control reads as disabled: its state shows once its page shows it.
            const bool hidden = !each->isVisible();
            each->setVisible(true);
            EXPECT_EQ(each->isEnabled(), (row.state & kDisabled) == 0) << name;
            // Puts the visibility back, so that reading one control's state does not change what
            // the current page shows.
            each->setVisible(!hidden);
        }
        if (each->menu()) {
            // The menu of an identified popup carries the id of its own control, so ArchivePopup's
            // menu has the bar id ArchivePopup. Other menus, such as ImportMenu's, must have 0.
            const int barId = kIdentifiedPopups.contains(row.id) ? row.id : 0;
            EXPECT_EQ(CommandBars::barIdOf(each->menu()), barId) << name;
        }
    });
    QStringList seen = byPlace.keys();
    seen.sort();
    expected.sort();
    // The loop went from the table to the bars. This comparison covers the other direction as
    // well: a control on a bar or in a popup without a row in kControls shows up here, so a new
    // command needs a new row.
    EXPECT_EQ(seen, expected);

    // The commands that stand in more than one place.
    for (const auto& [id, places] :
         std::vector<std::pair<int, QList<int>>>{{AppendFolder, {FolderPopup, BookmarkPopup}},
                                                 {ImportMenu, {ArchivePopup, FolderPopup}},
                                                 {PlayMedia, {kOnOthers, MediaItemPopup}},
                                                 {OpenInMediaPlayer, {PlayMedia, MediaItemPopup}},
                                                 {ExportPlaylist, {kOnOthers, MediaItemPopup}}}) {
        for (int place : places)
            EXPECT_TRUE(byPlace.contains(key(place, id))) << id << " in " << place;
    }

    // Tooltips without a caption, and the search box's hint, show no colon.
    EXPECT_EQ(control(ArchivePopup)->toolTip(), "Archive");
    EXPECT_EQ(control(AddToMediaLibrary)->toolTip(), "Add To Media Library");
    EXPECT_EQ(control(SearchSelected)->toolTip(), "Start selection...");
    EXPECT_EQ(control(GroupPopup)->toolTip(), "Group");
    QComboBox* search = panel()->txtSearchText;
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isEditable());
    EXPECT_EQ(search->lineEdit()->placeholderText(), "Search");
    EXPECT_TRUE(CommandBars::stretched(control(SearchText)));
    EXPECT_TRUE(CommandBars::stretched(control(Spacer)));
    // Before the search page lists the engine groups their popup is empty.
    EXPECT_TRUE(control(GroupPopup)->menu()->actions().isEmpty());
    EXPECT_EQ(panel()->nSearchGroupCount, 0);
    // The panel's load leaves both searches off until there is something to search.
    EXPECT_FALSE(control(MediaSearch)->isEnabled());
    EXPECT_FALSE(control(SearchSelected)->isEnabled());
    // Fixed bars with 16-pixel pictures.
    for (QToolBar* bar : {panel()->CMDOthers, panel()->CMDSearch}) {
        EXPECT_FALSE(bar->isMovable());
        EXPECT_EQ(bar->iconSize(), QSize(16, 16));
    }
    // A popup button on a bar opens its popup at the click.
    auto* archiveButton =
        qobject_cast<QToolButton*>(panel()->CMDOthers->widgetForAction(control(ArchivePopup)));
    // The cast gives null if the bar shows the control as anything but a tool button, and the next
    // line needs the button.
    ASSERT_NE(archiveButton, nullptr);
    EXPECT_EQ(archiveButton->popupMode(), QToolButton::InstantPopup);
}

TEST_F(ToolPanelBarsTest, ResetListStartsEnabledOnlyWithATermInTheHistory)
{
    // The recorder takes its place among the services before the form is made, so the form and its
    // panel work with the recorded number of search terms.
    recorder.install(wiring.services());
    makeForm();
    for (int terms : {0, 1}) {
        // Set before the search tool is shown, because the button's state is read right after the
        // showing: 0 terms must leave it disabled, 1 term enabled.
        recorder.searchTerms = terms;
        form->ShowSearchTool();
        EXPECT_EQ(control(ResetSearchList)->isEnabled(), terms > 0) << terms;
        // Closes the pane so that the next round opens the search tool again and takes up the
        // changed number of terms.
        form->Docking().CloseDockingPane();
    }
}

TEST_F(ToolPanelBarsTest, EachPageShowsExactlyItsButtonsAndTheBarHeightFollowsTheBarShown)
{
    makeForm();
    const struct
    {
        // The main window's command that brings up the page, run in the same way as a click in its
        // menu or bar would name it.
        int command;
        QList<int> others; // empty: the bar "Search" instead
    } cases[] = {
        {MainCommand::BookmarkTool, {ArchivePopup, EditPopup, SortBookmarks, BookmarkSearch}},
        {MainCommand::LayoutTool, {OpenLayout, EditLayouts, SortLayouts}},
        {MainCommand::HistoryTool, {RefreshHistory, LoadHistorySelection, DeleteHistory}},
        {MainCommand::SearchTool, {}},
        {MainCommand::LibraryTool, {EditLibrary}},
        {MainCommand::MediaLibraryTool,
         {LoadMediaLibrary, AddToMediaLibrary, MediaSearch, EditMediaLibrary, PlayMedia, ExportPlaylist}},
    };
    forEachRow(cases, [&](const auto& c) {
        // The rows run one after another on the same form, so each one also shows that the buttons
        // of the page before it have gone. The search row in the middle makes the panel change
        // bars and back again.
        form->MDICommandBars_Execute(c.command);
        ASSERT_NE(panel(), nullptr);
        const bool searchPage = c.others.isEmpty();
        EXPECT_EQ(panel()->CMDSearch->isVisible(), searchPage) << c.command;
        EXPECT_EQ(panel()->CMDOthers->isVisible(), !searchPage) << c.command;
        if (!searchPage) {
            // Compares the order as well as the set, so the ids in a row must stand as they do on
            // the bar.
            EXPECT_EQ(shownOthers(), c.others) << c.command;
        }
        const QToolBar* shownBar = searchPage ? panel()->CMDSearch : panel()->CMDOthers;
        // The two bars take turns, and the height reported has to come from the one that is
        // visible now.
        EXPECT_EQ(panel()->GetCommandBarHeight(), shownBar->height()) << c.command;
        // Two heights of 0 would also be equal, so the comparison above proves something only
        // together with this check.
        EXPECT_GT(panel()->GetCommandBarHeight(), 0) << c.command;
    });
    // No player program on this system: its own library cannot be opened.
    EXPECT_FALSE(control(EditMediaLibrary)->isEnabled());
}

// Checks the actual separator actions, whereas the table test reads only the group mark. Both have
// to agree in each popup and on the search bar: a mark without a line fails, and so does a line
// without a mark.
TEST_F(ToolPanelBarsTest, EachGroupLineStandsRightBeforeItsControl)
{
    makeForm();
    form->Docking().ShowBookmarkTool();
    QList<Place> found;
    walk(panel()->CMDOthers, kOnOthers, found);
    walk(panel()->CMDSearch, kOnSearch, found);
    for (const Place& place : found) {
        if (place.place == kOnOthers)
            continue; // the bar's own lines follow page switching
        // Separators are actions of their own in the container's list, so the control's position
        // is taken from that full list and its neighbour is the action just before it.
        const QList<QAction*> row = place.container->actions();
        const qsizetype at = row.indexOf(place.control);
        // indexOf() gives -1 for a control that its container does not hold, and a position is
        // needed for the lines below.
        ASSERT_GE(at, 0);
        // A control at position 0 has nothing before it and so must not begin a group. A hidden
        // separator counts as no line: in ArchivePopup, SortArchive needs a visible one before it,
        // while ImportMenu must have none.
        const bool lineBefore = at > 0 && row[at - 1]->isSeparator() && row[at - 1]->isVisible();
        EXPECT_EQ(lineBefore, CommandBars::beginGroup(place.control))
            << key(place.place, CommandBars::idOf(place.control)).toStdString();
    }
}
