#include "ui/browser/BrowserCommandDispatch.h"

#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/SpecialFolders.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserFindBar.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/DriveMenu.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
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
    kMainTextLargest = 1231,
    kMainZoomMenu = 1240,
    kMainZoom100 = 1241,
    kMainAddressBar = 1514,
    kMainToolbar = 1515,
    kMainBothBars = 1516,
    kMainClosePopups = 1519,
    kMainCloseOthers = 1520,
    kMainCloseAll = 1521,
};

BrowserCommandDispatch::FolderChooser& folderChooser()
{
    static BrowserCommandDispatch::FolderChooser chooser = [](QWidget* owner, const QString& title) {
        return QFileDialog::getExistingDirectory(owner, title, SpecialFolders::path(SpecialFolders::Desktop));
    };
    return chooser;
}

// The commands that set the refuse-next-popup flag before they act.
bool refusesNextPopup(int id)
{
    switch (id) {
    case Id::Back:
    case Id::Forward:
    case Id::Refresh:
    case Id::Home:
    case Id::Search:
    case Id::NewWindow:
    case Id::Mail:
    case Id::Save:
    case Id::Print:
    case Id::NewHomeWindow:
    case Id::NewBlankWindow:
    case Id::CloneWindow:
    case Id::MyComputer:
        return true;
    default:
        return false;
    }
}

} // namespace

void BrowserCommandDispatch::setFolderChooser(FolderChooser chooser)
{
    static const FolderChooser real = folderChooser();
    folderChooser() = chooser ? std::move(chooser) : real;
}

BrowserCommandDispatch::BrowserCommandDispatch(frmBrowser& window, BrowserHost& host, CommandBars& bars,
                                               DriveMenu& drives)
    : m_window(window), m_host(host), m_bars(bars), m_drives(drives)
{}

// ---------------------------------------------------------------- execute

void BrowserCommandDispatch::CommandBars_Execute(int id)
{
    frmBrowser::bRefuseNextPopup = false;
    // A failure is logged with the control's id and ends the command: no exception leaves
    // the bars' event.
    AppInit::RunLogged(
        QStringLiteral("CommandBars_Execute()"), [&] { Execute(id); },
        [id]() -> QString { return " - ControlID: " + QString::number(id); });
}

void BrowserCommandDispatch::Execute(int id)
{
    const Services& services = m_window.services();
    frmBrowser& w = m_window;
    if (refusesNextPopup(id))
        frmBrowser::bRefuseNextPopup = true;

    if (id >= Id::TextLargest && id <= Id::TextSmallest) {
        RunMainCommand(kMainTextLargest + id - Id::TextLargest);
        UpdateTextSizeChecks();
        return;
    }
    if (id >= Id::Zoom100 && id <= Id::Zoom400) {
        RunMainCommand(kMainZoom100 + id - Id::Zoom100);
        UpdateZoomChecks();
        return;
    }
    if ((id >= Id::FirstDrive && id <= Id::LastDrive) ||
        (id >= Id::FirstSystemFolder && id <= Id::LastSystemFolder)) {
        OpenFolder(m_drives.PathOf(id));
        return;
    }
    if (id >= Id::FirstFeed && id <= Id::LastFeed) {
        w.sXmlFeedUrl.clear();
        services.feeds().OpenFeedItem(id - Id::NewsFeeds);
        return;
    }

    switch (id) {
    case Id::Back:
        w.GoBack();
        break;
    case Id::Forward:
        w.GoForward();
        break;
    case Id::Stop:
        w.StopAll();
        break;
    case Id::Refresh:
        w.RefreshPage(false, false);
        break;
    case Id::Home:
        w.GoToHome();
        break;
    case Id::Search:
        OpenSearchEnginePage();
        break;
    case Id::NewWindow:
        OpenHomeInNewWindow(false);
        break;
    case Id::NewHomeWindow:
        OpenHomeInNewWindow(true);
        break;
    case Id::Mail:
    case Id::MailMenuItem:
        m_host.StartMail();
        break;
    case Id::Save:
        m_host.WebSave(w);
        break;
    case Id::Print:
    case Id::PrintMenuItem:
        m_host.WebPrint(w);
        break;
    case Id::RefreshInterval:
        w.SetRefreshInterval();
        break;
    case Id::VisitAllLinks:
        services.pageTools().StartRoundtrip(w);
        break;
    case Id::VisitFrameLinks:
        services.pageTools().StartFrameRoundtrip(w);
        break;
    case Id::SetAsHome:
        services.pageTools().SetHomepage(w);
        break;
    case Id::ProgramSearch:
        m_host.BrowserSearch();
        break;
    case Id::FindInDocument:
        w.FindBar()->Open();
        break;
    case Id::NewFileWindow:
        m_host.OpenFile();
        break;
    case Id::NewBlankWindow:
        m_host.NewBrowserAt(QStringLiteral("about:blank"));
        break;
    case Id::CloneWindow:
        m_host.CloneActive();
        break;
    case Id::OpenAllLinks:
        services.pageTools().OpenAllLinks(w);
        break;
    case Id::ClosePopups:
        m_host.ClosePopups();
        break;
    case Id::CloseOthers:
        m_host.CloseOtherBrowsers(w);
        break;
    case Id::CloseAll:
        m_host.CloseAllBrowser(true);
        break;
    case Id::SelectFolder:
        BrowseForFolder();
        break;
    case Id::SendLink:
        m_host.LinkMailto(w);
        break;
    case Id::PrintPreview:
        m_host.WebPrintPreview(w);
        break;
    case Id::PageSetup:
        m_host.PrintPageSetup(w);
        break;
    case Id::PictureList:
        RunMainCommand(kMainPictureList);
        break;
    case Id::DocumentStructure:
        RunMainCommand(kMainDocumentStructure);
        break;
    case Id::Source:
        RunMainCommand(kMainSource);
        break;
    case Id::DisableScriptErrors:
        m_host.CheckSilentMode();
        break;
    case Id::ToolbarOnOff:
        RunMainCommand(kMainToolbar);
        break;
    case Id::BothOnOff:
        RunMainCommand(kMainBothBars);
        break;
    case Id::AddressBarOnOff:
        RunMainCommand(kMainAddressBar);
        break;
    case Id::MyComputer:
        w.sXmlFeedUrl.clear();
        OpenFolder(m_drives.PathOf(Id::MyComputer));
        break;
    case Id::GoTo:
        w.NavigateToAddressText();
        break;
    default:
        break;
    }
}

void BrowserCommandDispatch::OpenSearchEnginePage()
{
    frmBrowser& w = m_window;
    SiteIcons& icons = w.services().siteIcons();
    const Prefer* prefer = m_host.Settings();
    const QString engine = prefer ? prefer->SearchEngine() : QString();
    w.sXmlFeedUrl.clear();
    w.brwWebBrowser->Stop();
    w.timTimer.stop();
    icons.CancelIconDownload(w);
    icons.SetWindowIcon(w, QStringLiteral(" "));
    w.SetFormCaption(UIText(1139));
    w.txtAdresstext->setEditText(engine);
    w.brwWebBrowser->Navigate(engine);
}

void BrowserCommandDispatch::OpenHomeInNewWindow(bool withMedia)
{
    MediaWindows& media = m_window.services().media();
    const Prefer* prefer = m_host.Settings();
    const QString home = prefer ? prefer->HomeUrl().trimmed() : QString();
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
    const QString folder = folderChooser()(&m_window, UIText(620));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    m_window.sXmlFeedUrl.clear();
    OpenFolder(folder);
}

// ---------------------------------------------------------------- main-window commands

void BrowserCommandDispatch::RunMainCommand(int mainId)
{
    const CommandBars* main = m_host.MainWindowBars();
    if (QAction* control = main ? main->FindControl(mainId) : nullptr)
        control->trigger();
}

QAction* BrowserCommandDispatch::ownControl(int id) const
{
    // 136 is both the Print menu's "Page Set&up..." and the Text Size entry of the Active
    // Window menu; a menu state means the entry, which the "Anim" bar holds.
    if (id == Id::TextSizeMenu)
        return CommandBars::FindControlIn(m_window.CMDAnim, id);
    return m_bars.FindControl(id);
}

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
        to->setChecked(from->isChecked());
        break;
    case State::Visible:
        to->setVisible(from->isVisible());
        break;
    }
}

void BrowserCommandDispatch::UpdateTextSizeChecks()
{
    for (const int id : {138, 140, 137, 141, 139})
        MirrorState(id, kMainTextLargest + id - Id::TextLargest, State::Checked);
}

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

void BrowserCommandDispatch::InitCommandsPopup(int barId)
{
    switch (barId) {
    case Id::NewWindow:
        m_host.UpdateMenuFenster();
        MirrorState(Id::ClosePopups, kMainClosePopups, State::Enabled);
        MirrorState(Id::CloseOthers, kMainCloseOthers, State::Enabled);
        MirrorState(Id::CloseAll, kMainCloseAll, State::Enabled);
        break;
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
    MirrorState(Id::BothOnOff, kMainBothBars, State::Visible);
    MirrorState(Id::Source, kMainSource, State::Enabled);
    MirrorState(Id::PictureList, kMainPictureList, State::Enabled);
    MirrorState(Id::TextSizeMenu, kMainTextSizeMenu, State::Enabled);
    MirrorState(Id::ZoomMenu, kMainZoomMenu, State::Enabled);
    MirrorState(Id::DocumentStructure, kMainDocumentStructure, State::Enabled);

    const PreferExt* ext = m_host.ExtSettings();
    const bool disabled = ext && ext->DisableScriptErrorMsg() != 0;
    QAction* scriptErrors = ownControl(Id::DisableScriptErrors);
    if (scriptErrors)
        scriptErrors->setVisible(!disabled);
    m_window.brwWebBrowser->setSilent(disabled || (scriptErrors && scriptErrors->isChecked()));
}
