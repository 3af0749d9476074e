#include "ui/browser/BrowserCommandDispatch.h"

#include "app/CallIfSet.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/SpecialFolders.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserCommandSeams.h"
#include "ui/browser/BrowserFindBar.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/DriveMenu.h"
#include "ui/browser/frmBrowser.h"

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

BrowserCommandDispatch::BrowserCommandDispatch(frmBrowser& window, BrowserHost* host, CommandBars& bars,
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
        [id] { return " - ControlID: " + QString::number(id); });
}

void BrowserCommandDispatch::Execute(int id)
{
    const BrowserCommandSeams& seams = BrowserCommandSeams::installed();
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
        AppInit::CallIfSet(seams.mn_FeedItem_Click, id - Id::NewsFeeds);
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
        AppInit::CallIfSet(seams.StartMail);
        break;
    case Id::Save:
        AppInit::CallIfSet(seams.WebSave, w);
        break;
    case Id::Print:
    case Id::PrintMenuItem:
        AppInit::CallIfSet(seams.WebPrint, w);
        break;
    case Id::RefreshInterval:
        w.SetRefreshInterval();
        break;
    case Id::VisitAllLinks:
        AppInit::CallIfSet(seams.StartRoundtrip, w);
        break;
    case Id::VisitFrameLinks:
        AppInit::CallIfSet(seams.StartFrameRoundtrip, w);
        break;
    case Id::SetAsHome:
        AppInit::CallIfSet(seams.SetHomepage, w);
        break;
    case Id::ProgramSearch:
        AppInit::CallIfSet(seams.BrowserSearch);
        break;
    case Id::FindInDocument:
        w.FindBar()->Open();
        break;
    case Id::NewFileWindow:
        AppInit::CallIfSet(seams.OpenFile);
        break;
    case Id::NewBlankWindow:
        if (m_host)
            m_host->NewBrowserAt(QStringLiteral("about:blank"));
        break;
    case Id::CloneWindow:
        AppInit::CallIfSet(seams.CloneActive);
        break;
    case Id::OpenAllLinks:
        AppInit::CallIfSet(seams.OpenAllLinks, w);
        break;
    case Id::ClosePopups:
        AppInit::CallIfSet(seams.ClosePopups);
        break;
    case Id::CloseOthers:
        AppInit::CallIfSet(seams.CloseOtherBrowsers, w);
        break;
    case Id::CloseAll:
        AppInit::CallIfSet(seams.CloseAllBrowser, true);
        break;
    case Id::SelectFolder:
        BrowseForFolder();
        break;
    case Id::SendLink:
        AppInit::CallIfSet(seams.LinkMailto, w);
        break;
    case Id::PrintPreview:
        AppInit::CallIfSet(seams.WebPrintPreview, w);
        break;
    case Id::PageSetup:
        AppInit::CallIfSet(seams.PrintPageSetup, w);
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
        AppInit::CallIfSet(seams.CheckSilentMode);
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
    const BrowserCommandSeams& seams = BrowserCommandSeams::installed();
    const Prefer* prefer = m_host ? m_host->Settings() : nullptr;
    const QString engine = prefer ? prefer->SearchEngine() : QString();
    w.sXmlFeedUrl.clear();
    w.brwWebBrowser->Stop();
    w.timTimer.stop();
    AppInit::CallIfSet(seams.CancelIconDownload, w);
    AppInit::CallIfSet(seams.SetWindowIcon, w, QStringLiteral(" "));
    w.SetFormCaption(UIText(1139));
    w.txtAdresstext->setEditText(engine);
    w.brwWebBrowser->Navigate(engine);
}

void BrowserCommandDispatch::OpenHomeInNewWindow(bool withMedia)
{
    const BrowserCommandSeams& seams = BrowserCommandSeams::installed();
    const Prefer* prefer = m_host ? m_host->Settings() : nullptr;
    const QString home = prefer ? prefer->HomeUrl().trimmed() : QString();
    if (prefer && prefer->HomeIsFeed()) {
        AppInit::CallIfSet(seams.OpenXmlFeedBkm, home);
        return;
    }
    if (withMedia && seams.IsWMPUrl && seams.IsWMPUrl(home)) {
        AppInit::CallIfSet(seams.PauseMediaPlaying, false);
        AppInit::CallIfSet(seams.OpenWMPWindow, home);
        return;
    }
    if (m_host)
        m_host->NewBrowserAt(QString());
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
    const CommandBars* main = m_host ? m_host->MainWindowBars() : nullptr;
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
    const CommandBars* main = m_host ? m_host->MainWindowBars() : nullptr;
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
    const BrowserCommandSeams& seams = BrowserCommandSeams::installed();
    switch (barId) {
    case Id::NewWindow:
        AppInit::CallIfSet(seams.UpdateMenuFenster);
        MirrorState(Id::ClosePopups, kMainClosePopups, State::Enabled);
        MirrorState(Id::CloseOthers, kMainCloseOthers, State::Enabled);
        MirrorState(Id::CloseAll, kMainCloseAll, State::Enabled);
        break;
    case Id::TextSizeMenu:
        AppInit::CallIfSet(seams.mn_Textsize_Click);
        UpdateTextSizeChecks();
        break;
    case Id::ZoomMenu:
        AppInit::CallIfSet(seams.mn_Zoom_Click);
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
    const BrowserCommandSeams& seams = BrowserCommandSeams::installed();
    AppInit::CallIfSet(seams.mn_Ansicht_Click);
    AppInit::CallIfSet(seams.UpdateMenuFenster);
    MirrorState(Id::AddressBarOnOff, kMainAddressBar, State::Checked);
    MirrorState(Id::ToolbarOnOff, kMainToolbar, State::Checked);
    MirrorState(Id::BothOnOff, kMainBothBars, State::Checked);
    MirrorState(Id::BothOnOff, kMainBothBars, State::Visible);
    MirrorState(Id::Source, kMainSource, State::Enabled);
    MirrorState(Id::PictureList, kMainPictureList, State::Enabled);
    MirrorState(Id::TextSizeMenu, kMainTextSizeMenu, State::Enabled);
    MirrorState(Id::ZoomMenu, kMainZoomMenu, State::Enabled);
    MirrorState(Id::DocumentStructure, kMainDocumentStructure, State::Enabled);

    const PreferExt* ext = m_host ? m_host->ExtSettings() : nullptr;
    const bool disabled = ext && ext->DisableScriptErrorMsg() != 0;
    QAction* scriptErrors = ownControl(Id::DisableScriptErrors);
    if (scriptErrors)
        scriptErrors->setVisible(!disabled);
    m_window.brwWebBrowser->setSilent(disabled || (scriptErrors && scriptErrors->isChecked()));
}
