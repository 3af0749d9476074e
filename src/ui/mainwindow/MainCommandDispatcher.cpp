#include "ui/mainwindow/MainCommandDispatcher.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/ui/VisualThemes.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/ZoomSteps.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageCommands.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QComboBox>
#include <QProcess>
#include <QToolBar>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kFirstSearchEngine = MainCommand::FirstSearchEngine;
constexpr int kFirstFeed = MainCommand::FirstFeed;
constexpr int kLastFeed = MainCommand::LastFeed;
constexpr int kQuickFolderChooser = MainCommand::QuickFolderChooser;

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
    {MainCommand::BookmarkButtonShown, &PreferExt::setToolBookmVisible, MainCommand::BookmarkTool,
     FollowUp::ToolButtonGroup},
    {MainCommand::LayoutButtonShown, &PreferExt::setToolLayoutVisible, MainCommand::LayoutTool,
     FollowUp::ToolButtonGroup},
    {MainCommand::HistoryButtonShown, &PreferExt::setToolHistoryVisible, MainCommand::HistoryTool,
     FollowUp::ToolButtonGroup},
    {MainCommand::SearchButtonShown, &PreferExt::setToolSearchVisible, MainCommand::SearchTool,
     FollowUp::ToolButtonGroup},
    {MainCommand::LibraryButtonShown, &PreferExt::setToolBiblioVisible, MainCommand::LibraryTool,
     FollowUp::ToolButtonGroup},
    {MainCommand::MailButtonShown, &PreferExt::setToolMailVisible, MainCommand::Mail,
     FollowUp::ToolButtonGroup},
    {MainCommand::MediaLibraryButtonShown, &PreferExt::setToolMediaLibVisible, MainCommand::MediaLibraryTool,
     FollowUp::ToolButtonGroup},
    {MainCommand::HomeButtonShown, &PreferExt::setActivePageNew, MainCommand::HomeButton,
     FollowUp::ButtonOnly},
    {MainCommand::SearchRowShown, &PreferExt::setToolSearchRowVisible, MainCommand::SearchEngines,
     FollowUp::SearchRow},
    {MainCommand::PageBackShown, &PreferExt::setActivePagePrev, 0, FollowUp::PageNavigation},
    {MainCommand::PageForwardShown, &PreferExt::setActivePageNext, 0, FollowUp::PageNavigation},
    {MainCommand::PageStopShown, &PreferExt::setActivePageStop, 0, FollowUp::PageNavigation},
    {MainCommand::PageRefreshShown, &PreferExt::setActivePageRefresh, 0, FollowUp::PageNavigation},
    {MainCommand::PageHomeShown, &PreferExt::setActivePageHome, 0, FollowUp::PageNavigation},
    {MainCommand::PageNavigationToggle, &PreferExt::setPageNavigationVisible, 0, FollowUp::WindowNavigation},
};

} // namespace

MainCommandDispatcher::MainCommandDispatcher(MDIForm1& form) : m_form(form) {}

void MainCommandDispatcher::Execute(int id)
{
    // No failure of a command may leave the command bars' event.
    AppInit::RunLogged(QStringLiteral("MDICommandBars_Execute() - ControlID: ") + QString::number(id), [&] {
        if (const Entry* entry = Find(id)) {
            entry->run(*this, id);
            return;
        }
        if (ExecuteToggleItem(id))
            return;
        ExecuteRanges(id);
    });
}

const MainCommandDispatcher::Entry* MainCommandDispatcher::Find(int id)
{
    using M = MainCommandDispatcher;
    namespace C = MainCommand;
    // Each command of the menus, popups and menu-bar buttons with what it does; a range runs
    // one handler for several ids.
    static const Entry table[] = {
        // --- File menu
        {C::NewWindow, C::NewWindow, [](M& d, int) { d.m_form.GoHomePage(); }},
        {C::OpenFile, C::OpenFile, [](M& d, int) { d.m_form.OpenFileInBrowser(); }},
        {C::NewBlankWindow, C::NewBlankWindow, [](M& d, int) { d.m_form.NewBlankBrowser(); }},
        {C::SaveLayout, C::SaveLayout, [](M& d, int) { d.m_form.services().layouts().SaveWindowLayout(); }},
        {C::LoadLayout, C::LoadLayout, [](M& d, int) { d.m_form.services().layouts().LoadWindowLayoutCmd(); }},
        {C::SavePage, C::SavePage, [](M& d, int) { d.m_form.Pages().SaveWebPage(d.m_form.ActiveBrowser()); }},
        {C::SendLink, C::SendLink, [](M& d, int) { d.m_form.Pages().SendLinkByMail(d.m_form.ActiveBrowser()); }},
        {C::Print, C::Print, [](M& d, int) { d.m_form.Pages().PrintActive(d.m_form.ActiveBrowser()); }},
        {C::PrintPreview, C::PrintPreview,
         [](M& d, int) { d.m_form.Pages().PrintPreviewActive(d.m_form.ActiveBrowser()); }},
        {C::PageSetup, C::PageSetup, [](M& d, int) { d.m_form.Pages().PageSetupActive(d.m_form.ActiveBrowser()); }},
        {C::Exit, C::Exit, [](M& d, int) { d.m_form.ExitApplication(); }},

        // --- View menu
        {C::FullScreen, C::FullScreen, [](M& d, int) { d.m_form.FullScreenCommand(); }},
        {C::FullScreenButton, C::FullScreenButton, [](M& d, int) { d.m_form.FullScreenCommand(); }},
        {C::TabControl, C::TabControl, [](M& d, int) { d.m_form.ToggleTabControl(); }},
        {C::TabPositionFirst, C::TabPositionLast,
         [](M& d, int id) { d.m_form.SetTabPosition(id - C::TabPositionFirst + 1); }},
        {C::StatusBar, C::StatusBar, [](M& d, int) { d.m_form.ToggleStatusBar(); }},
        {C::Source, C::Source, [](M& d, int) { d.m_form.services().pageTools().ShowHtmlCode(); }},
        {C::PictureList, C::PictureList, [](M& d, int) { d.m_form.services().pageTools().ShowPictureList(); }},
        {C::DocumentStructure, C::DocumentStructure,
         [](M& d, int) { d.m_form.services().pageTools().ShowDocumentStructure(); }},
        {C::FirstTheme, C::FirstTheme + VisualThemes::kCount - 1,
         [](M& d, int id) { d.m_form.UpdateVisualStyle(id - C::FirstTheme); }},
        {C::TextLargest, C::TextSmallest,
         [](M& d, int id) {
             // The first entry is the largest size (4), the last the smallest (0).
             d.m_form.SetTextSize(C::TextSmallest - id);
             d.m_form.mn_Textsize_Click();
         }},
        {C::Zoom100, C::Zoom100 + int(kZoomSteps.size()) - 1,
         [](M& d, int id) {
             d.m_form.SetZoom(kZoomSteps[id - C::Zoom100]);
             d.m_form.mn_Zoom_Click();
         }},

        // --- Actions menu
        {C::ActionsMenu, C::ActionsMenu, [](M& d, int) { d.m_form.UpdateActionsMenu(); }},
        {C::Clone, C::Clone, [](M& d, int) { d.m_form.CloneActiveCommand(); }},
        {C::RefreshInterval, C::RefreshInterval, [](M& d, int) { d.m_form.SetActiveRefreshInterval(); }},
        {C::VisitAllLinks, C::VisitAllLinks, [](M& d, int) { d.m_form.services().pageTools().VisitAllLinks(); }},
        {C::VisitFrameLinks, C::VisitFrameLinks,
         [](M& d, int) { d.m_form.services().pageTools().VisitAllFrameLinks(); }},
        {C::SetAsHome, C::SetAsHome, [](M& d, int) { d.m_form.services().pageTools().SetActiveAsHomepage(); }},
        {C::OpenAllLinks, C::OpenAllLinks, [](M& d, int) { d.m_form.services().pageTools().OpenAllLinksOfActive(); }},

        // --- Window menu
        {C::Cascade, C::Cascade, [](M& d, int) { d.m_form.ArrangeCascade(); }},
        {C::TileVertical, C::TileVertical, [](M& d, int) { d.m_form.ArrangeVertical(); }},
        {C::TileHorizontal, C::TileHorizontal, [](M& d, int) { d.m_form.ArrangeHorizontal(); }},
        {C::AllAddressBars, C::AllAddressBars, [](M& d, int) { d.m_form.ToggleAllAddressBars(); }},
        {C::AllToolbars, C::AllToolbars, [](M& d, int) { d.m_form.ToggleAllToolbars(); }},
        {C::AllBars, C::AllBars, [](M& d, int) { d.m_form.ToggleAllBars(); }},
        {C::RefreshAll, C::RefreshAll, [](M& d, int) { d.m_form.RefreshAllBrowsers(); }},
        {C::PagesOpenWindows, C::PagesOpenWindows, [](M& d, int) { d.m_form.EnableDocumentWindows(); }},
        {C::PagesOpenNoWindows, C::PagesOpenNoWindows, [](M& d, int) { d.m_form.DisableDocumentWindows(); }},
        {C::PopupBackground, C::PopupBackground, [](M& d, int) { d.m_form.TogglePopupBackgrnd(); }},
        {C::PopupResize, C::PopupResize, [](M& d, int) { d.m_form.TogglePopupResize(); }},
        {C::PopupReference, C::PopupReference, [](M& d, int) { d.m_form.TogglePopupReferenz(); }},
        {C::ActiveAddressBar, C::ActiveAddressBar, [](M& d, int) { d.m_form.ToggleAddressBar(); }},
        {C::ActiveToolbar, C::ActiveToolbar, [](M& d, int) { d.m_form.ToggleToolbar(); }},
        {C::ActiveBothBars, C::ActiveBothBars, [](M& d, int) { d.m_form.ToggleActiveBars(); }},
        {C::ScriptErrors, C::ScriptErrors, [](M& d, int) { d.m_form.CheckSilentMode(); }},
        {C::RefreshActive, C::RefreshActive, [](M& d, int) { d.m_form.RefreshActiveBrowser(); }},
        {C::CloseActive, C::CloseActive, [](M& d, int) { d.m_form.CloseActiveBrowser(); }},
        {C::ClosePopups, C::ClosePopups, [](M& d, int) { d.m_form.ClosePopupsCommand(); }},
        {C::CloseOthers, C::CloseOthers, [](M& d, int) { d.m_form.CloseOthersDeferred(); }},
        {C::CloseAll, C::CloseAll, [](M& d, int) { d.m_form.CloseAllWindowsCommand(); }},
        {C::WindowList, C::WindowList, [](M& d, int) { d.m_form.ShowWindowList(); }},

        // --- Tools and Help menus
        {C::BookmarkTool, C::BookmarkTool, [](M& d, int) { d.m_form.ShowBookmarkTool(); }},
        {C::LayoutTool, C::LayoutTool, [](M& d, int) { d.m_form.ShowLayoutTool(); }},
        {C::HistoryTool, C::HistoryTool, [](M& d, int) { d.m_form.ShowHistoryTool(); }},
        {C::LibraryTool, C::LibraryTool, [](M& d, int) { d.m_form.ShowLibraryTool(); }},
        {C::SearchTool, C::SearchTool, [](M& d, int) { d.m_form.ShowSearchTool(); }},
        // Internet Options have no counterpart on this desktop; the item stays disabled.
        {C::InternetOptions, C::InternetOptions, [](M&, int) {}},
        {C::DefaultBrowser, C::DefaultBrowser, [](M& d, int) { d.m_form.SetAsDefaultBrowser(); }},
        {C::Settings, C::Settings, [](M& d, int) { d.m_form.ShowSettings(); }},
        {C::Mail, C::Mail, [](M& d, int) { d.m_form.RunMailClient(); }},
        {C::MediaLibraryTool, C::MediaLibraryTool, [](M& d, int) { d.m_form.ShowMediaLibraryTool(); }},
        {C::About, C::About, [](M& d, int) { d.m_form.services().dialogs().ShowAbout(); }},
        {C::SecurityReport, C::SecurityReport, [](M& d, int) { d.m_form.services().dialogs().ShowSecurityReport(); }},
        {C::SystemInformation, C::SystemInformation, [](M& d, int) { d.StartSystemInformation(); }},
        {C::VersionCheck, C::VersionCheck, [](M& d, int) { d.m_form.services().dialogs().ShowVersionCheck(); }},

        // --- menu-bar buttons
        {C::FirstWindow, C::FirstWindow, [](M& d, int) { d.m_form.ActivateFirstBrowser(); }},
        {C::PrevWindow, C::PrevWindow, [](M& d, int) { d.m_form.ActivatePrevBrowser(); }},
        {C::NextWindow, C::NextWindow, [](M& d, int) { d.m_form.ActivateNextBrowser(); }},
        {C::LastWindow, C::LastWindow, [](M& d, int) { d.m_form.ActivateLastBrowser(); }},
        // Back, Forward and Stop are the active window's own toolbar commands.
        {C::PageBack, C::PageStop,
         [](M& d, int id) { d.RunActiveToolbarCommand(BrowserCommand::Back + id - C::PageBack); }},
        {C::PageRefresh, C::PageRefresh,
         [](M& d, int) {
             if (frmBrowser* active = d.m_form.ActiveBrowser())
                 active->RefreshPage(false, false);
         }},
        {C::PageHome, C::PageHome,
         [](M& d, int) {
             if (frmBrowser* active = d.m_form.ActiveBrowser()) {
                 // The home button's address passes the navigation filter once.
                 active->bEnableBrowsing = true;
                 active->GoToHome();
             }
         }},
        {C::HomeButton, C::HomeButton, [](M& d, int) { d.m_form.GoHomePage(); }},
        {C::SearchEngines, C::SearchEngines, [](M& d, int) { d.m_form.services().search().RunSearch(); }},
        {C::SearchCombo, C::SearchCombo, [](M& d, int) { d.m_form.services().search().RunSearch(); }},
        {C::QuickFolderChooser, C::QuickFolderChooser,
         [](M& d, int) { d.m_form.SelectQuickUrlFolder(); }},
    };
    const auto entry = std::find_if(std::begin(table), std::end(table),
                                    [id](const Entry& e) { return id >= e.first && id <= e.last; });
    return entry == std::end(table) ? nullptr : entry;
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
    const Services& services = m_form.services();
    const int engines = services.search().SearchEngineCount();
    if (id > kFirstSearchEngine && id <= kFirstSearchEngine + engines) {
        services.search().ToggleSearchEngine(m_form.MDICommandBars()->FindControl(id));
        services.search().LoadSearchEngineIcon();
        return;
    }
    if (id >= kFirstFeed && id <= kLastFeed)
        services.feeds().OpenFeedItem(id - (kFirstFeed - 1));
    // Only entries the quick folder holds open; other ids of the range do nothing.
    if (id > kQuickFolderChooser)
        m_form.OpenQuickUrlItem(id - kQuickFolderChooser);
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
