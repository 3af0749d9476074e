#include "ui/mainwindow/MainCommandDispatcher.h"

#include "app/AppError.h"
#include "app/CallIfSet.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/ui/VisualThemes.h"
#include "ui/browser/ZoomSteps.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageCommands.h"

#include <QAction>
#include <QComboBox>
#include <QProcess>
#include <QToolBar>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kFirstSearchEngine = 40101;
constexpr int kFirstFeed = 1262;
constexpr int kLastFeed = 1311;
constexpr int kQuickFolderChooser = 36000;

// What a toggle item does after its setting was stored.
enum class FollowUp
{
    ToolButtonGroup, // show its menu-bar button, save, recompute the tool-button separators
    ButtonOnly,      // show its menu-bar button, save
    SearchRow,       // show its menu-bar button, save, show or hide the search box with it
    PageNavigation,  // recompute the page buttons, then save
    WindowNavigation // recompute the window-navigation buttons, then save
};

struct ToggleItem
{
    int id;
    void (PreferExt::*store)(qint16);
    int menuBarButton;
    FollowUp followUp;
};

constexpr ToggleItem kToggleItems[] = {
    {2001, &PreferExt::setToolBookmVisible, 1801, FollowUp::ToolButtonGroup},
    {2002, &PreferExt::setToolLayoutVisible, 1802, FollowUp::ToolButtonGroup},
    {2003, &PreferExt::setToolHistoryVisible, 1803, FollowUp::ToolButtonGroup},
    {2004, &PreferExt::setToolSearchVisible, 1805, FollowUp::ToolButtonGroup},
    {2005, &PreferExt::setToolBiblioVisible, 1804, FollowUp::ToolButtonGroup},
    {2006, &PreferExt::setToolMailVisible, 1809, FollowUp::ToolButtonGroup},
    {2013, &PreferExt::setToolMediaLibVisible, 1810, FollowUp::ToolButtonGroup},
    {2014, &PreferExt::setActivePageNew, 1695, FollowUp::ButtonOnly},
    {2015, &PreferExt::setToolSearchRowVisible, 1811, FollowUp::SearchRow},
    {2008, &PreferExt::setActivePagePrev, 0, FollowUp::PageNavigation},
    {2009, &PreferExt::setActivePageNext, 0, FollowUp::PageNavigation},
    {2010, &PreferExt::setActivePageStop, 0, FollowUp::PageNavigation},
    {2011, &PreferExt::setActivePageRefresh, 0, FollowUp::PageNavigation},
    {2012, &PreferExt::setActivePageHome, 0, FollowUp::PageNavigation},
    {1260, &PreferExt::setPageNavigationVisible, 0, FollowUp::WindowNavigation},
};

} // namespace

MainCommandDispatcher::MainCommandDispatcher(MDIForm1& form) : m_form(form) {}

void MainCommandDispatcher::Execute(int id)
{
    // No failure of a command may leave the command bars' event.
    try {
        if (ExecuteFileAndView(id) || ExecuteWindowCommand(id) || ExecuteToolsAndHelp(id) ||
            ExecuteMenuBarControl(id) || ExecuteToggleItem(id))
            return;
        ExecuteRanges(id);
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0,
                          QStringLiteral("MDICommandBars_Execute() - ControlID: ") + QString::number(id));
    }
}

bool MainCommandDispatcher::ExecuteFileAndView(int id)
{
    const MainCommandSeams& seams = m_form.Seams().Commands;
    frmBrowser* active = m_form.ActiveBrowser();
    switch (id) {
    case 1001:
        m_form.GoHomePage();
        return true;
    case 1002:
        m_form.OpenFileInBrowser();
        return true;
    case 1003:
        m_form.NewBlankBrowser();
        return true;
    case 1004:
        AppInit::CallIfSet(seams.SaveWindowLayout);
        return true;
    case 1005:
        AppInit::CallIfSet(seams.LoadWindowLayoutCmd);
        return true;
    case 1006:
        m_form.Pages().SaveWebPage(active);
        return true;
    case 1007:
        m_form.Pages().SendLinkByMail(active);
        return true;
    case 1008:
        m_form.Pages().PrintActive(active);
        return true;
    case 1009:
        m_form.Pages().PrintPreviewActive(active);
        return true;
    case 1010:
        m_form.Pages().PageSetupActive(active);
        return true;
    case 1011:
        m_form.ExitApplication();
        return true;
    case 1201:
    case 1656:
        m_form.FullScreenCommand();
        return true;
    case 1202:
        m_form.ToggleTabControl();
        return true;
    case 1203:
    case 1204:
    case 1205:
    case 1206:
        m_form.SetTabPosition(id - 1202);
        return true;
    case 1207:
        m_form.ToggleStatusBar();
        return true;
    case 1211:
        AppInit::CallIfSet(seams.ShowHtmlCode);
        return true;
    case 1212:
        AppInit::CallIfSet(seams.ShowPictureList);
        return true;
    case 1213:
        AppInit::CallIfSet(seams.ShowDocumentStructure);
        return true;
    default:
        break;
    }
    if (id >= MainCommand::FirstTheme && id < MainCommand::FirstTheme + VisualThemes::kCount) {
        m_form.UpdateVisualStyle(id - MainCommand::FirstTheme);
        return true;
    }
    if (id >= MainCommand::TextLargest && id <= MainCommand::TextSmallest) {
        // 1231 is the largest size (4), 1235 the smallest (0).
        m_form.SetTextSize(MainCommand::TextSmallest - id);
        m_form.mn_Textsize_Click();
        return true;
    }
    const int zoomIndex = id - MainCommand::Zoom100;
    if (zoomIndex >= 0 && zoomIndex < int(kZoomSteps.size())) {
        m_form.SetZoom(kZoomSteps[zoomIndex]);
        m_form.mn_Zoom_Click();
        return true;
    }
    return false;
}

bool MainCommandDispatcher::ExecuteWindowCommand(int id)
{
    const MainCommandSeams& seams = m_form.Seams().Commands;
    switch (id) {
    case 1400:
        m_form.UpdateActionsMenu();
        return true;
    case 1401:
        m_form.CloneActiveCommand();
        return true;
    case 1402:
        m_form.SetActiveRefreshInterval();
        return true;
    case 1403:
        AppInit::CallIfSet(seams.VisitAllLinks);
        return true;
    case 1404:
        AppInit::CallIfSet(seams.VisitAllFrameLinks);
        return true;
    case 1405:
        AppInit::CallIfSet(seams.SetActiveAsHomepage);
        return true;
    case 1406:
        AppInit::CallIfSet(seams.OpenAllLinksOfActive);
        return true;
    case 1501:
        m_form.ArrangeCascade();
        return true;
    case 1502:
        m_form.ArrangeVertical();
        return true;
    case 1503:
        m_form.ArrangeHorizontal();
        return true;
    case 1504:
        m_form.ToggleAllAddressBars();
        return true;
    case 1505:
        m_form.ToggleAllToolbars();
        return true;
    case 1506:
        m_form.ToggleAllBars();
        return true;
    case 1507:
        m_form.RefreshAllBrowsers();
        return true;
    case 1508:
        m_form.EnableDocumentWindows();
        return true;
    case 1509:
        m_form.DisableDocumentWindows();
        return true;
    case 1510:
        m_form.TogglePopupBackgrnd();
        return true;
    case 1511:
        m_form.TogglePopupResize();
        return true;
    case 1512:
        m_form.TogglePopupReferenz();
        return true;
    case 1514:
        m_form.ToggleAddressBar();
        return true;
    case 1515:
        m_form.ToggleToolbar();
        return true;
    case 1516:
        m_form.ToggleActiveBars();
        return true;
    case 159:
        m_form.CheckSilentMode();
        return true;
    case 1517:
        m_form.RefreshActiveBrowser();
        return true;
    case 1518:
        m_form.CloseActiveBrowser();
        return true;
    case 1519:
        m_form.ClosePopupsCommand();
        return true;
    case 1520:
        m_form.CloseOthersDeferred();
        return true;
    case 1521:
        m_form.CloseAllWindowsCommand();
        return true;
    case 1522:
        m_form.ShowWindowList();
        return true;
    default:
        return false;
    }
}

bool MainCommandDispatcher::ExecuteToolsAndHelp(int id)
{
    const MainCommandSeams& seams = m_form.Seams().Commands;
    switch (id) {
    case 1801:
        m_form.ShowBookmarkTool();
        return true;
    case 1802:
        m_form.ShowLayoutTool();
        return true;
    case 1803:
        m_form.ShowHistoryTool();
        return true;
    case 1804:
        m_form.ShowLibraryTool();
        return true;
    case 1805:
        m_form.ShowSearchTool();
        return true;
    case 1806:
        // Internet Options have no counterpart on this desktop; the item stays disabled.
        return true;
    case 1807:
        m_form.SetAsDefaultBrowser();
        return true;
    case 1808:
        m_form.ShowSettings();
        return true;
    case 1809:
        m_form.RunMailClient();
        return true;
    case 1810:
        m_form.ShowMediaLibraryTool();
        return true;
    case 1702:
        AppInit::CallIfSet(seams.ShowAbout);
        return true;
    case 1703:
        AppInit::CallIfSet(seams.ShowSecurityReport);
        return true;
    case 1704:
        StartSystemInformation();
        return true;
    case 1705:
        AppInit::CallIfSet(seams.ShowVersionCheck);
        return true;
    default:
        return false;
    }
}

bool MainCommandDispatcher::ExecuteMenuBarControl(int id)
{
    const MainCommandSeams& seams = m_form.Seams().Commands;
    switch (id) {
    case 1600:
        m_form.ActivateFirstBrowser();
        return true;
    case 1601:
        m_form.ActivatePrevBrowser();
        return true;
    case 1602:
        m_form.ActivateNextBrowser();
        return true;
    case 1604:
        m_form.ActivateLastBrowser();
        return true;
    case 1650:
    case 1651:
    case 1652:
        RunActiveToolbarCommand(100 + id - 1650);
        return true;
    case 1653:
        if (frmBrowser* active = m_form.ActiveBrowser())
            active->RefreshPage(false, false);
        return true;
    case 1654:
        if (frmBrowser* active = m_form.ActiveBrowser()) {
            // The home button's address passes the navigation filter once.
            active->bEnableBrowsing = true;
            active->GoToHome();
        }
        return true;
    case 1695:
        m_form.GoHomePage();
        return true;
    case 1811:
    case MainCommand::SearchCombo:
        AppInit::CallIfSet(seams.RunSearch);
        return true;
    case kQuickFolderChooser:
        AppInit::CallIfSet(seams.SelectQuickUrlFolder);
        return true;
    default:
        return false;
    }
}

bool MainCommandDispatcher::ExecuteToggleItem(int id)
{
    const auto item = std::find_if(std::begin(kToggleItems), std::end(kToggleItems),
                                   [id](const ToggleItem& entry) { return entry.id == id; });
    PreferExt* ext = m_form.preferExt();
    if (item == std::end(kToggleItems) || !ext)
        return false;
    QAction* control = m_form.MDICommandBars()->FindControl(id);
    if (!control)
        return true;
    control->setChecked(!control->isChecked());
    const bool on = control->isChecked();
    (ext->*item->store)(on ? kTrue : kFalse);

    if (item->menuBarButton != 0) {
        if (QAction* button =
                CommandBars::FindControlIn(m_form.MainBars->MenuBar, item->menuBarButton, false))
            button->setVisible(on);
    }
    switch (item->followUp) {
    case FollowUp::ToolButtonGroup:
        ext->SavePrefExt();
        m_form.CheckToolButtonGroup();
        break;
    case FollowUp::ButtonOnly:
        ext->SavePrefExt();
        break;
    case FollowUp::SearchRow:
        ext->SavePrefExt();
        if (QAction* box =
                CommandBars::FindControlIn(m_form.MainBars->MenuBar, MainCommand::SearchCombo, false))
            box->setVisible(on);
        break;
    case FollowUp::PageNavigation:
        m_form.CheckPageNavigation();
        ext->SavePrefExt();
        break;
    case FollowUp::WindowNavigation:
        m_form.SetMenuPrevNext();
        ext->SavePrefExt();
        break;
    }
    return true;
}

void MainCommandDispatcher::ExecuteRanges(int id)
{
    const MainCommandSeams& seams = m_form.Seams().Commands;
    const int engines = seams.SearchEngineCount ? seams.SearchEngineCount() : 0;
    if (id > kFirstSearchEngine && id <= kFirstSearchEngine + engines) {
        AppInit::CallIfSet(seams.ToggleSearchEngine, m_form.MDICommandBars()->FindControl(id));
        AppInit::CallIfSet(seams.LoadSearchEngineIcon);
        return;
    }
    if (id >= kFirstFeed && id <= kLastFeed)
        AppInit::CallIfSet(seams.OpenFeedItem, id - (kFirstFeed - 1));
    // Only entries the quick folder holds open; other ids of the range do nothing.
    const int entry = id - kQuickFolderChooser;
    const int entries = seams.QuickUrlCount ? seams.QuickUrlCount() : 0;
    if (entry >= 1 && entry <= entries)
        AppInit::CallIfSet(seams.OpenQuickUrlItem, entry);
}

void MainCommandDispatcher::RunActiveToolbarCommand(int toolbarId)
{
    frmBrowser* active = m_form.ActiveBrowser();
    if (!active || !active->WindowBars())
        return;
    if (CommandBars::FindControlIn(active->CMDToolbar, toolbarId))
        Q_EMIT active->WindowBars()->execute(toolbarId);
}

void MainCommandDispatcher::StartSystemInformation()
{
    const QString path = m_form.MainBars ? m_form.MainBars->sSysInfoPath : QString();
    if (!path.isEmpty() && !QProcess::startDetached(path, {}))
        ShowMessage(&m_form, QMessageBox::Warning, AppInit::UIText(1113),
                    AppInit::UIText(1127) + path + AppInit::UIText(1128));
}
