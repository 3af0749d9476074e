/*
 * Derives the states of menu entries by control id at the moment a popup opens, with
 * InitCommandsPopup as the way in. The File and Actions menus depend on the active browser window,
 * the View menu also on its document's type, loading state and feeds. Controls are looked up
 * afresh on each update and one that isn't found is skipped, so no control pointers are kept.
 */
#include "ui/mainwindow/PopupMenuState.h"

#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageNavigationMirror.h"
#include "ui/mainwindow/QuickUrlMenu.h"
#include "ui/mainwindow/SearchEngineNotice.h"
#include "ui/mainwindow/TextSizeZoom.h"
#include "ui/mainwindow/WindowMenuState.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

// Enabled exactly while a browser window is active.
constexpr int kPageCommands[] = {MainCommand::SavePage, MainCommand::Print, MainCommand::PrintPreview,
                                 MainCommand::SendLink, MainCommand::PageSetup};
// Also tied to an active window, but looked up in the menu bar alone.
constexpr int kActionCommands[] = {MainCommand::RefreshInterval, MainCommand::VisitAllLinks,
                                   MainCommand::VisitFrameLinks, MainCommand::SetAsHome,
                                   MainCommand::OpenAllLinks};

void setEnabled(QAction* control, bool enabled)
{
    if (control)
        control->setEnabled(enabled);
}

void setVisible(QAction* control, bool visible)
{
    if (control)
        control->setVisible(visible);
}

} // namespace

PopupMenuState::PopupMenuState(QWidget& window, CommandBars& bars, const MainCommandBars& mainBars,
                               const BrowserRegistry& registry, WindowMenuState& windowMenu,
                               TextSizeZoom& textSizes, QuickUrlMenu& quickUrls,
                               PageNavigationMirror& navigation, const Services& services, Prefer* prefer)
    : m_window(window), m_bars(bars), m_mainBars(mainBars), m_registry(registry), m_windowMenu(windowMenu),
      m_textSizes(textSizes), m_quickUrls(quickUrls), m_navigation(navigation), m_services(services),
      m_prefer(prefer)
{}

QAction* PopupMenuState::main(int id) const
{
    return m_bars.FindControl(id);
}

// Searches only the menu bar, whereas main() asks the command bars without naming one.
QAction* PopupMenuState::menuBar(int id) const
{
    return CommandBars::FindControlIn(m_mainBars.MenuBar, id);
}

// menu is used only by the search engine case; an id not listed here leaves everything as it is.
void PopupMenuState::InitCommandsPopup(QMenu* menu, int barId)
{
    switch (barId) {
    case MainCommand::FileMenu:
        UpdateFileMenu();
        break;
    case MainCommand::ViewMenu:
        mn_Ansicht_Click();
        break;
    case MainCommand::TextSizeMenu:
        m_textSizes.mn_Textsize_Click();
        break;
    case MainCommand::ZoomMenu:
        m_textSizes.mn_Zoom_Click();
        break;
    case MainCommand::ActionsMenu:
        UpdateActionsMenu();
        break;
    case MainCommand::WindowMenu:
        m_windowMenu.UpdateMenuFenster();
        break;
    case MainCommand::BookmarkTool:
        m_quickUrls.AddQuickUrlSplitMenu();
        break;
    case MainCommand::SearchEngines:
        // Filling comes first, since the warning below counts the entries of the popup.
        m_services.search().FillSearchProviderMenu();
        m_services.search().LoadSearchEngineIcon();
        WarnWhenNoSearchEngines(menu);
        break;
    default:
        break;
    }
}

// Says nothing without a menu; with no settings record the notice gets an empty file name.
void PopupMenuState::WarnWhenNoSearchEngines(const QMenu* menu)
{
    if (!menu || !CommandBars::Controls(menu).isEmpty())
        return;
    SearchEngineNotice::TellNoEngine(&m_window, m_prefer ? m_prefer->SearchEngineFile() : QString());
}

void PopupMenuState::UpdateFileMenu()
{
    const bool window = m_registry.Active() != nullptr;
    if (window)
        setEnabled(main(MainCommand::SaveLayout), true);
    for (int id : kPageCommands)
        setEnabled(main(id), window);
    // Loading is only ever switched on here; with a window active, LoadLayout keeps the state it
    // has.
    if (!window) {
        setEnabled(main(MainCommand::SaveLayout), false);
        setEnabled(main(MainCommand::LoadLayout), true);
    }
}

void PopupMenuState::UpdateActionsMenu()
{
    const frmBrowser* window = m_registry.Active();
    // The null test comes first, so IsCloneable is never given a missing window.
    setEnabled(menuBar(MainCommand::Clone), window && IsCloneable(*window));
    for (int id : kActionCommands)
        setEnabled(menuBar(id), window != nullptr);
}

bool PopupMenuState::IsCloneable(const frmBrowser& window)
{
    return !window.bIsDocStruct && !window.bIsPicList;
}

void PopupMenuState::mn_Ansicht_Click()
{
    AppInit::RunLogged(QStringLiteral("MDIForm1.mn_Ansicht_Click()"), [&] {
        // An empty registry counts as no window, which leaves the document entries off.
        UpdateViewMenu(m_registry.Browser.Count() > 0 ? m_registry.Active() : nullptr);
    });
}

// Switches everything off, then on by document, then narrows: later blocks overrule earlier ones,
// so their order matters. For "image/gif" in an idle browser that isn't a player, all five entries
// go on and the image test then takes text size away again.
void PopupMenuState::UpdateViewMenu(frmBrowser* window)
{
    for (int id : {MainCommand::Source, MainCommand::PictureList, MainCommand::TextSizeMenu,
                   MainCommand::ZoomMenu, MainCommand::DocumentStructure})
        setEnabled(main(id), false);
    setVisible(main(MainCommand::NewsFeedsMenu), false);
    if (!window)
        return;

    const bool htmlDocument = window->Snapshot.valid && window->Snapshot.isHtml();
    const bool player = window->IsPlayerWindow();
    // Upper case, because the contains() tests below are case-sensitive.
    const QString kind = window->sMimeType.toUpper();
    if (htmlDocument || !window->sMimeType.isEmpty()) {
        setEnabled(main(MainCommand::Source), true);
        setEnabled(main(MainCommand::TextSizeMenu), true);
        setEnabled(main(MainCommand::PictureList), true);
        setEnabled(main(MainCommand::ZoomMenu), !player);
        setEnabled(main(MainCommand::DocumentStructure), true);
    }

    // While the browser is busy or shows XML, the feeds are not counted: the feeds menu stays
    // hidden and the other entries keep the states set above.
    if (window->brwWebBrowser->Busy() || kind.contains(QLatin1String("XML")))
        return;

    Feeds& feedService = m_services.feeds();
    const int feeds = feedService.GetFeedCount(window);
    // The window's own bar may be absent; ownFeeds is then null and is skipped.
    QAction* ownFeeds =
        window->CMDAnim ? CommandBars::FindControlIn(window->CMDAnim, BrowserCommand::NewsFeeds) : nullptr;
    setVisible(main(MainCommand::NewsFeedsMenu), feeds >= 1);
    if (feeds >= 1)
        feedService.CreateMainFeedsMenu(feeds);
    setEnabled(ownFeeds, feeds >= 1);

    // Zoom is missing from this list because it is already off for a player.
    if (player) {
        for (int id : {MainCommand::Source, MainCommand::TextSizeMenu, MainCommand::PictureList,
                       MainCommand::DocumentStructure})
            setEnabled(main(id), false);
    }
    // Of the five entries only Source is left as it was.
    if (kind.contains(QLatin1String("ADOBE"))) {
        for (int id : {MainCommand::TextSizeMenu, MainCommand::PictureList, MainCommand::DocumentStructure,
                       MainCommand::ZoomMenu})
            setEnabled(main(id), false);
    }
    if (kind.contains(QLatin1String("GIF")) || kind.contains(QLatin1String("JPG")) ||
        kind.contains(QLatin1String("PNG")))
        setEnabled(main(MainCommand::TextSizeMenu), false);
    if (kind.contains(QLatin1String("QUICKTIME"))) {
        setEnabled(main(MainCommand::ZoomMenu), false);
        setEnabled(main(MainCommand::TextSizeMenu), false);
    }
    m_navigation.SetMenuPrevNext();
}
