/*
 * Runs a browser window's bar commands and renews its menus as they open, both by numeric id.
 * CommandBars_Execute finds the id's row in one static table and calls its handler, which acts on
 * the window, its services or the host, or triggers the matching command of the main window.
 * CommandBars_InitCommandsPopup goes the other way: the host is called first, then MirrorState
 * copies the main window's control states onto this window's entries. BrowserCommandBars takes
 * captions, icons and flags from the same table, so what is shown and what is run share one
 * source.
 */
#include "ui/browser/BrowserCommandDispatch.h"

#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/SpecialFolders.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserFindBar.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/DriveMenu.h"
#include "ui/browser/NetworkDriveCommands.h"
#include "ui/browser/PageWindowRequests.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

using AppInit::UIText;
namespace Id = BrowserCommand;

namespace {

// Main-window commands that this window's view commands run or mirror.
enum MainCommand : int
{
    kMainSource = 1211,
    kMainPictureList = 1212,
    kMainDocumentStructure = 1213,
    kMainTextSizeMenu = 1230,
    // Base of a run of ids: the text-size handler adds an entry's offset to it, so the main
    // window's ids must follow the order of this window's entries.
    kMainTextLargest = 1231,
    kMainZoomMenu = 1240,
    // Base for the zoom steps in the same way; a step added in the middle shifts the ids after it
    // on both sides.
    kMainZoom100 = 1241,
    kMainAddressBar = 1514,
    kMainToolbar = 1515,
    kMainBothBars = 1516,
    kMainClosePopups = 1519,
    kMainCloseOthers = 1520,
    kMainCloseAll = 1521,
};

using enum CommandBars::EntryFlag;
using B = BrowserCommandDispatch;

// The command sets the refuse-next-popup flag before it acts.
constexpr unsigned kRefusesNextPopup = CommandBars::kFirstWindowFlag;
constexpr unsigned kToggle = kCheck | kStaysOpen;

} // namespace

BrowserCommandDispatch::BrowserCommandDispatch(frmBrowser& window, BrowserHost& host, CommandBars& bars,
                                               DriveMenu& drives, NetworkDriveCommands& networkDrives)
    : m_window(window), m_host(host), m_bars(bars), m_drives(drives), m_networkDrives(networkDrives)
{}

// ---------------------------------------------------------------- execute

void BrowserCommandDispatch::CommandBars_Execute(int id)
{
    // The flag is static and so shared by all browser windows: a refusal left over from an earlier
    // command, in whichever window, must not reach this one.
    frmBrowser::bRefuseNextPopup = false;
    // A failure is logged with the control's id and ends the command: no exception leaves
    // the bars' event.
    AppInit::RunLogged(
        QStringLiteral("CommandBars_Execute()"), [&] { Execute(id); },
        [id]() -> QString { return " - ControlID: " + QString::number(id); });
}

// An unknown id and a row without a handler, such as the title of the Zoom menu, both end here
// without effect.
void BrowserCommandDispatch::Execute(int id)
{
    const Row* row = Find(id);
    if (!row || !row->run)
        return;
    if (!(row->flags & kRefusesNextPopup)) {
        row->run(*this, id);
        return;
    }
    // Raised before the handler runs, because the handler itself may start the load that the
    // refusal is meant for.
    frmBrowser::bRefuseNextPopup = true;
    // Also after a command that failed: the refusal lasts no longer than the load it left.
    const auto refusalEnds =
        qScopeGuard([this] { m_window.PageWindows().RefuseWindowsWhileTheCommandLoads(); });
    // The handler gets the clicked id, not the row's: one row can stand for a range, such as the
    // drives, and only the id tells which entry was meant.
    row->run(*this, id);
}

const BrowserCommandDispatch::Row* BrowserCommandDispatch::Find(int id)
{
    return FindCommandRow(Table(), id);
}

// The handlers capture nothing and receive the dispatcher as an argument, so one table serves
// every window. A row without text gives an empty caption, which the builder of the bars replaces
// where it has its own, as for the home page, the search engine and the zoom steps.
std::span<const BrowserCommandDispatch::Row> BrowserCommandDispatch::Table()
{
    // Handlers shared by several rows.
    constexpr auto textSize = [](B& d, int id) {
        // The third entry, Id::TextLargest + 2, triggers 1231 + 2 = 1233 in the main window.
        d.RunMainCommand(kMainTextLargest + id - Id::TextLargest);
        // The marks are otherwise read only when the menu opens. This click changes them
        // afterwards, so they are read again at once.
        d.UpdateTextSizeChecks();
    };
    constexpr auto startMail = [](B& d, int) { d.m_host.StartMail(); };
    constexpr auto print = [](B& d, int) { d.m_host.WebPrint(d.m_window); };
    constexpr auto openFolder = [](B& d, int id) { d.OpenFolder(d.m_drives.PathOf(id)); };

    // Static because callers keep a span or row pointers into it after the call returns; a plain
    // local array would leave them dangling.
    static const Row table[] = {
        // --- "Toolbar"
        {.id = Id::Back,
         .text = 602,
         .icon = 100,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.m_window.GoBack(); }},
        {.id = Id::Forward,
         .text = 601,
         .icon = 101,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.m_window.GoForward(); }},
        {.id = Id::Stop, .text = 603, .icon = 102, .run = [](B& d, int) { d.m_window.StopAll(); }},
        {.id = Id::Refresh,
         .text = 604,
         .icon = 103,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.m_window.RefreshPage(false, false); }},
        {.id = Id::RefreshInterval,
         .text = 600,
         .icon = 407,
         .run = [](B& d, int) { d.m_window.SetRefreshInterval(); }},
        {.id = Id::VisitAllLinks,
         .text = 605,
         .run = [](B& d, int) { d.m_window.services().pageTools().StartRoundtrip(d.m_window); }},
        {.id = Id::VisitFrameLinks,
         .text = 606,
         .run = [](B& d, int) { d.m_window.services().pageTools().StartFrameRoundtrip(d.m_window); }},
        // Its caption is the home page's address when the window was made.
        {.id = Id::Home,
         .icon = 104,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.m_window.GoToHome(); }},
        {.id = Id::SetAsHome,
         .text = 1027,
         .run = [](B& d, int) { d.m_window.services().pageTools().SetHomepage(d.m_window); }},
        // Its caption is the search engine's address when the window was made.
        {.id = Id::Search,
         .icon = 428,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.OpenSearchEnginePage(); }},
        {.id = Id::ProgramSearch,
         .text = 1500,
         .icon = 105,
         .run = [](B& d, int) { d.m_host.BrowserSearch(); }},
        {.id = Id::FindInDocument,
         .text = 1514,
         .icon = 118,
         .run = [](B& d, int) { d.m_window.FindBar().Open(); }},
        {.id = Id::NewWindow,
         .text = 201,
         .icon = 106,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.OpenHomeInNewWindow(false); }},
        {.id = Id::NewHomeWindow,
         .text = 201,
         .icon = 104,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.OpenHomeInNewWindow(true); }},
        {.id = Id::NewBlankWindow,
         .text = 209,
         .icon = 304,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.m_host.NewBrowserAt(QStringLiteral("about:blank")); }},
        {.id = Id::NewFileWindow, .text = 210, .icon = 500, .run = [](B& d, int) { d.m_host.OpenFile(); }},
        {.id = Id::CloneWindow,
         .text = 616,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.m_host.CloneActive(); }},
        {.id = Id::OpenAllLinks,
         .text = 617,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.m_window.services().pageTools().OpenAllLinks(d.m_window); }},
        {.id = Id::ClosePopups, .text = 426, .run = [](B& d, int) { d.m_host.ClosePopups(); }},
        {.id = Id::CloseOthers,
         .text = 422,
         .run = [](B& d, int) { d.m_host.CloseOtherBrowsers(d.m_window); }},
        {.id = Id::CloseAll, .text = 411, .run = [](B& d, int) { d.m_host.CloseAllBrowser(true); }},
        // The drive and system-folder menu, which its own builder fills.
        {.id = Id::MyComputer,
         .text = 607,
         .icon = 500,
         .flags = kRefusesNextPopup,
         .run =
             [](B& d, int) {
                 // AutoRefresh decides by this address, among other things, whether a reload
                 // fetches a feed. Left in place, it could bring the old feed back over the
                 // folder.
                 d.m_window.sXmlFeedUrl.clear();
                 d.OpenFolder(d.m_drives.PathOf(Id::MyComputer));
             }},
        {.id = Id::FirstDrive, .last = Id::LastDrive, .run = openFolder},
        {.id = Id::SystemFolders},
        {.id = Id::FirstSystemFolder, .last = Id::LastSystemFolder, .run = openFolder},
        {.id = Id::SelectFolder, .text = 620, .run = [](B& d, int) { d.BrowseForFolder(); }},
        {.id = Id::MapNetworkDrive,
         .text = 621,
         .icon = 411,
         .run = [](B& d, int) { d.m_networkDrives.MapNetworkDrive(); }},
        {.id = Id::DisconnectNetworkDrive,
         .text = 622,
         .icon = 412,
         .run = [](B& d, int) { d.m_networkDrives.DisconnectNetworkDrive(); }},
        {.id = Id::Mail, .text = 608, .icon = 108, .flags = kRefusesNextPopup, .run = startMail},
        {.id = Id::MailMenuItem, .text = 608, .run = startMail},
        {.id = Id::SendLink, .text = 614, .run = [](B& d, int) { d.m_host.LinkMailto(d.m_window); }},
        {.id = Id::Save,
         .text = 611,
         .icon = 111,
         .flags = kRefusesNextPopup,
         .run = [](B& d, int) { d.m_host.WebSave(d.m_window); }},
        {.id = Id::Print, .text = 612, .icon = 112, .flags = kRefusesNextPopup, .run = print},
        {.id = Id::PrintMenuItem, .text = 206, .run = print},
        // The same id opens the Text Size menu of the Active Window menu, which has its own
        // caption and icon.
        {.id = Id::PageSetup, .text = 211, .run = [](B& d, int) { d.m_host.PrintPageSetup(d.m_window); }},
        {.id = Id::PrintPreview, .text = 207, .run = [](B& d, int) { d.m_host.WebPrintPreview(d.m_window); }},

        // --- "Adressbar"
        {.id = Id::GoTo,
         .text = 623,
         .icon = 205,
         .run = [](B& d, int) { d.m_window.NavigateToAddressText(); }},

        // --- "Anim": the Active Window menu, whose view commands are the main window's
        {.id = Id::ActiveWindowMenu, .text = 406, .icon = 302},
        {.id = Id::AddressBarOnOff,
         .text = 407,
         .flags = kCheck,
         .run = [](B& d, int) { d.RunMainCommand(kMainAddressBar); }},
        {.id = Id::ToolbarOnOff,
         .text = 408,
         .flags = kCheck,
         .run = [](B& d, int) { d.RunMainCommand(kMainToolbar); }},
        {.id = Id::BothOnOff,
         .text = 409,
         .flags = kCheck,
         .run = [](B& d, int) { d.RunMainCommand(kMainBothBars); }},
        {.id = Id::TextLargest, .text = 319, .flags = kToggle, .run = textSize},
        {.id = Id::TextLargest + 1, .text = 318, .flags = kToggle, .run = textSize},
        {.id = Id::TextLargest + 2, .text = 317, .flags = kToggle, .run = textSize},
        {.id = Id::TextLargest + 3, .text = 316, .flags = kToggle, .run = textSize},
        {.id = Id::TextSmallest, .text = 315, .flags = kToggle, .run = textSize},
        {.id = Id::ZoomMenu, .text = 320, .icon = 419},
        // One entry per zoom step; the captions are the steps.
        {.id = Id::Zoom100,
         .last = Id::Zoom400,
         .flags = kToggle,
         .run =
             [](B& d, int id) {
                 // The offset rule of the text sizes again: the second step, Id::Zoom100 + 1,
                 // triggers 1241 + 1 = 1242.
                 d.RunMainCommand(kMainZoom100 + id - Id::Zoom100);
                 d.UpdateZoomChecks();
             }},
        {.id = Id::PictureList,
         .text = 427,
         .icon = 417,
         .run = [](B& d, int) { d.RunMainCommand(kMainPictureList); }},
        {.id = Id::DocumentStructure,
         .text = 428,
         .icon = 418,
         .run = [](B& d, int) { d.RunMainCommand(kMainDocumentStructure); }},
        {.id = Id::Source,
         .text = 1122,
         .icon = 427,
         .run = [](B& d, int) { d.RunMainCommand(kMainSource); }},
        {.id = Id::DisableScriptErrors,
         .text = 759,
         .icon = 159,
         .flags = kCheck,
         .run = [](B& d, int) { d.m_host.CheckSilentMode(); }},

        // --- "Anim": the News Feeds menu and its feeds
        {.id = Id::NewsFeeds, .text = 429, .icon = 300},
        {.id = Id::FirstFeed,
         .last = Id::LastFeed,
         .run =
             [](B& d, int id) {
                 d.m_window.sXmlFeedUrl.clear();
                 // The feed's number is counted from the id of the menu, not from Id::FirstFeed,
                 // so moving either id changes which feed a click opens.
                 d.m_window.services().feeds().OpenFeedItem(id - Id::NewsFeeds);
             }},
    };
    return table;
}

// Reads the engine from the settings at the click, while the button's caption keeps the one from
// when the window was built. The address is judged before anything is touched, so a refused one
// leaves the page, caption and icon as they were. Without settings the address is empty and is
// judged like any other.
void BrowserCommandDispatch::OpenSearchEnginePage()
{
    frmBrowser& w = m_window;
    SiteIcons& icons = w.services().siteIcons();
    const Prefer* prefer = m_host.Settings();
    const QString engine = prefer ? prefer->SearchEngine() : QString();
    // A script address would run in the page on screen: judged as every door judges it.
    if (!m_host.MayOpenForUser(engine, QStringLiteral("frmBrowser.OpenSearchEnginePage()")))
        return;
    w.sXmlFeedUrl.clear();
    w.brwWebBrowser->Stop();
    // The tick of this timer does load-finished work, so it ends with the old load, before the
    // caption and icon are set for the new page.
    w.timTimer.stop();
    // Cancelled before the icon is reset, since a download still under way for the old page could
    // put that page's icon back.
    icons.CancelIconDownload(w);
    icons.SetWindowIcon(w, QStringLiteral(" "));
    w.SetFormCaption(UIText(1139));
    // This only shows the address: setEditText adds no entry to the box's list, and the loading is
    // left to Navigate.
    w.txtAdresstext->setEditText(engine);
    w.brwWebBrowser->Navigate(engine);
}

// The New Window button passes false and its menu entry for the home page true; they differ only
// when the home page is a media address, which the button leaves to NewBrowserAt.
void BrowserCommandDispatch::OpenHomeInNewWindow(bool withMedia)
{
    MediaWindows& media = m_window.services().media();
    const Prefer* prefer = m_host.Settings();
    const QString home = prefer ? prefer->HomeUrl().trimmed() : QString();
    // Tested before the media case and regardless of withMedia, so a home page marked as a feed
    // opens as one from both commands. Without settings this is skipped and home stays empty.
    if (prefer && prefer->HomeIsFeed()) {
        m_host.OpenXmlFeedBkm(home);
        return;
    }
    if (withMedia && media.IsWMPUrl(home)) {
        media.PauseMediaPlaying(false);
        media.OpenWMPWindow(home);
        return;
    }
    m_host.NewBrowserAt(QString());
}

void BrowserCommandDispatch::OpenFolder(const QString& path)
{
    // An entry without a folder (a drive that has gone, a folder this system lacks) opens nothing.
    if (path.isEmpty())
        return;
    m_window.brwWebBrowser->Navigate(QUrl::fromLocalFile(path).toString());
}

void BrowserCommandDispatch::BrowseForFolder()
{
    // The dialog starts at the desktop; without one, in the Documents folder.
    const QString folder =
        ShowFolderChooser(&m_window, UIText(620), SpecialFolders::path(SpecialFolders::Desktop));
    // Leaves before the feed address is cleared, so a window showing a feed keeps it when no
    // usable folder was chosen.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    m_window.sXmlFeedUrl.clear();
    OpenFolder(folder);
}

// ---------------------------------------------------------------- main-window commands

void BrowserCommandDispatch::RunMainCommand(int mainId)
{
    const CommandBars* main = m_host.MainWindowBars();
    // trigger() works like a click on the main window's control: a checkable one changes its mark,
    // then its handler runs. If the bars or the control are absent, nothing happens.
    if (QAction* control = main ? main->FindControl(mainId) : nullptr)
        control->trigger();
}

// The result can be null, so callers test it before use.
QAction* BrowserCommandDispatch::ownControl(int id) const
{
    // One id is both the Print menu's "Page Set&up..." and the Text Size entry of the Active
    // Window menu; a menu state means the entry, which the "Anim" bar holds.
    if (id == Id::TextSizeMenu)
        return CommandBars::FindControlIn(m_window.CMDAnim, id);
    return m_bars.FindControl(id);
}

// Copies one state, in one direction, as it stands at this moment. Whatever renews the main
// window's control must therefore run before it.
void BrowserCommandDispatch::MirrorState(int ownId, int mainId, State state)
{
    const CommandBars* main = m_host.MainWindowBars();
    const QAction* from = main ? main->FindControl(mainId) : nullptr;
    QAction* to = ownControl(ownId);
    // A control that is missing on either side is skipped.
    if (!from || !to)
        return;
    switch (state) {
    case State::Enabled:
        to->setEnabled(from->isEnabled());
        break;
    case State::Checked:
        // setChecked emits toggled() but not triggered(), so copying a mark is not the same as
        // clicking the entry.
        to->setChecked(from->isChecked());
        break;
    case State::Visible:
        // An action's isVisible() tells whether it is meant to be shown, not whether its menu is
        // open, so this holds while the main window's menu is closed.
        to->setVisible(from->isVisible());
        break;
    }
}

// Goes through all the sizes, not just the chosen one, because the previous choice has to lose its
// mark too.
void BrowserCommandDispatch::UpdateTextSizeChecks()
{
    for (int id = Id::TextLargest; id <= Id::TextSmallest; ++id)
        MirrorState(id, kMainTextLargest + id - Id::TextLargest, State::Checked);
}

// BrowserCommandBars numbers the zoom entries upwards from Id::Zoom100, one per step of
// kZoomSteps. The range up to Id::Zoom400 must cover as many ids, or the entries beyond it get no
// mark here.
void BrowserCommandDispatch::UpdateZoomChecks()
{
    for (int id = Id::Zoom100; id <= Id::Zoom400; ++id)
        MirrorState(id, kMainZoom100 + id - Id::Zoom100, State::Checked);
}

// ---------------------------------------------------------------- popups

void BrowserCommandDispatch::CommandBars_InitCommandsPopup(int barId)
{
    AppInit::RunLogged(QStringLiteral("CommandBars_InitCommandsPopup()"), [&] { InitCommandsPopup(barId); });
}

// barId is the number BrowserCommandBars gave the menu with setBarId. Menus whose entries need no
// renewing, such as those of Refresh and Print with 0, fall to the default.
void BrowserCommandDispatch::InitCommandsPopup(int barId)
{
    switch (barId) {
    case Id::NewWindow:
        m_host.UpdateMenuFenster();
        MirrorState(Id::ClosePopups, kMainClosePopups, State::Enabled);
        MirrorState(Id::CloseOthers, kMainCloseOthers, State::Enabled);
        MirrorState(Id::CloseAll, kMainCloseAll, State::Enabled);
        break;
    // As a menu's number this id is unambiguous: Page Setup, which shares it, is a plain entry and
    // opens no menu.
    case Id::TextSizeMenu:
        m_host.mn_Textsize_Click();
        UpdateTextSizeChecks();
        break;
    case Id::ZoomMenu:
        m_host.mn_Zoom_Click();
        UpdateZoomChecks();
        break;
    case Id::ActiveWindowMenu:
        UpdateActiveWindowMenu();
        break;
    case Id::MyComputer:
        // Called at each opening rather than once at set-up, since drives come and go while the
        // window is open.
        m_drives.AddDriveSplitMenu();
        break;
    default:
        break;
    }
}

void BrowserCommandDispatch::UpdateActiveWindowMenu()
{
    m_host.mn_Ansicht_Click();
    m_host.UpdateMenuFenster();
    MirrorState(Id::AddressBarOnOff, kMainAddressBar, State::Checked);
    MirrorState(Id::ToolbarOnOff, kMainToolbar, State::Checked);
    MirrorState(Id::BothOnOff, kMainBothBars, State::Checked);
    // This entry follows the main window in two respects, its mark and whether it is shown at all.
    MirrorState(Id::BothOnOff, kMainBothBars, State::Visible);
    MirrorState(Id::Source, kMainSource, State::Enabled);
    MirrorState(Id::PictureList, kMainPictureList, State::Enabled);
    // Relies on the special case in ownControl; a search over all the bars could reach Page Setup
    // and disable that instead.
    MirrorState(Id::TextSizeMenu, kMainTextSizeMenu, State::Enabled);
    MirrorState(Id::ZoomMenu, kMainZoomMenu, State::Enabled);
    MirrorState(Id::DocumentStructure, kMainDocumentStructure, State::Enabled);

    const PreferExt* ext = m_host.ExtSettings();
    // Without extended settings, script errors count as not disabled.
    const bool disabled = ext && ext->DisableScriptErrorMsg() != 0;
    QAction* scriptErrors = ownControl(Id::DisableScriptErrors);
    // While the setting already silences script errors the entry has nothing to switch and is
    // hidden. Its mark is kept and counts again once the setting is off.
    if (scriptErrors)
        scriptErrors->setVisible(!disabled);
    // Either the setting or the entry's mark is enough: setting off and entry marked gives silent,
    // both off gives not silent. A missing entry counts as unmarked. Since this runs whenever the
    // menu opens, a setting changed in the meantime reaches the control here.
    m_window.brwWebBrowser->setSilent(disabled || (scriptErrors && scriptErrors->isChecked()));
}
