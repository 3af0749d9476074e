/*
 * Keeps the buttons in the main window's menu bar row in step with the active browser window, the
 * count of windows and the user's options. The refreshing methods can be called on their own: each
 * finds the menu bar anew, returns when there is none, and writes its result straight onto the
 * actions found there. Nothing is remembered between calls, so a change shows only after the
 * matching method has run again. CheckPageNavigation and CheckToolButtonGroup share GroupStarts to
 * place their separators.
 */
#include "ui/mainwindow/PageNavigationMirror.h"

#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/ui/PlainText.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/ProgressDisplay.h"
#include "ui/mainwindow/frmWindowList.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

namespace {

// Runs parallel to kPageOptions: the same index must mean the same button in both.
// CheckPageNavigation also relies on the places 0 and 1 for Back and Forward, 4 for Home, and on
// the length of five.
constexpr int kPageButtons[] = {MainCommand::PageBack, MainCommand::PageForward, MainCommand::PageStop,
                                MainCommand::PageRefresh, MainCommand::PageHome};
// The options 2008-2012 that choose which page buttons the mirror offers.
constexpr int kPageOptions[] = {MainCommand::PageBackShown, MainCommand::PageForwardShown,
                                MainCommand::PageStopShown, MainCommand::PageRefreshShown,
                                MainCommand::PageHomeShown};
constexpr int kWindowButtons[] = {MainCommand::FirstWindow, MainCommand::PrevWindow, MainCommand::NextWindow,
                                  MainCommand::LastWindow};
// The order decides which button CheckToolButtonGroup takes as the first visible one.
constexpr int kQuickButtons[] = {MainCommand::BookmarkTool, MainCommand::LayoutTool,
                                 MainCommand::HistoryTool,  MainCommand::SearchTool,
                                 MainCommand::LibraryTool,  MainCommand::MediaLibraryTool,
                                 MainCommand::Mail};

// A control that is not found counts as unchecked.
bool checked(const QAction* control)
{
    return control && control->isChecked();
}

} // namespace

PageNavigationMirror::PageNavigationMirror(const QMainWindow& window, const CommandBars& bars,
                                           const BrowserRegistry& registry, ProgressDisplay& progress,
                                           WindowListPopup& windowList, const Prefer* prefer,
                                           const PreferExt* preferExt)
    : m_window(window), m_bars(bars), m_registry(registry), m_progress(progress), m_windowList(windowList),
      m_prefer(prefer), m_preferExt(preferExt)
{}

const QWidget* PageNavigationMirror::MenuBar() const
{
    return m_window.menuWidget();
}

// An entry starts a group as long as no visible one came before it, so hidden entries ahead of the
// first visible one are marked too. For example, hidden, visible, visible gives true, true, false.
QList<bool> PageNavigationMirror::GroupStarts(const QList<bool>& visible)
{
    QList<bool> starts;
    bool anyBefore = false;
    for (bool each : visible) {
        starts.append(!anyBefore);
        anyBefore = anyBefore || each;
    }
    return starts;
}

void PageNavigationMirror::CheckPageNavigation()
{
    const QWidget* menuBar = MenuBar();
    if (!menuBar)
        return;
    const bool fullScreen = checked(m_bars.FindControl(MainCommand::FullScreen));

    // With no active window the page buttons keep their last state; HidePageNavigationOnly is what
    // takes them away. The full-screen button below is refreshed either way.
    if (const frmBrowser* active = m_registry.Browser.Count() > 0 ? m_registry.Active() : nullptr) {
        // isVisibleTo asks whether the bar would show if its window did, so a window that is
        // itself hidden at the moment does not count as one with hidden bars.
        const bool barsHidden = !active->CMDAnim->isVisibleTo(active);
        QAction* buttons[5];
        QList<bool> visible;
        for (int i = 0; i < 5; ++i) {
            buttons[i] = CommandBars::FindControlIn(menuBar, kPageButtons[i]);
            // A button needs both its option checked and the window's own bar hidden, so the two
            // sets are not shown together. With only the Back option off and the bar hidden,
            // Forward is the first visible button and the separator goes before it.
            visible.append(checked(m_bars.FindControl(kPageOptions[i])) && barsHidden);
        }
        // Back and Forward follow the window's own buttons, when it has them.
        for (int i : {0, 1}) {
            const QAction* own = CommandBars::FindControlIn(
                active->CMDToolbar, i == 0 ? BrowserCommand::Back : BrowserCommand::Forward);
            if (buttons[i] && own)
                buttons[i]->setEnabled(own->isEnabled());
        }
        // Set again at each refresh, so a changed home address reaches the tool tip.
        if (buttons[4] && m_prefer)
            buttons[4]->setToolTip(PlainText::ToolTip(m_prefer->HomeUrl()));
        const QList<bool> starts = GroupStarts(visible);
        for (int i = 0; i < 5; ++i) {
            if (!buttons[i])
                continue;
            buttons[i]->setVisible(visible[i]);
            CommandBars::setBeginGroup(buttons[i], starts[i]);
        }

        const bool busy = active->brwWebBrowser->Busy();
        const bool addressHidden = !active->CMDAdressbar->isVisibleTo(active);
        m_progress.SetPaneVisible(busy);
        // The button shows in three cases: loading with the address bar hidden, loading a feed
        // whatever the address bar does, and a secure page with the address bar hidden, even when
        // idle. An idle secure page with its address bar showing has no button here.
        m_progress.SetAnimButtonVisible((busy && addressHidden) || (busy && active->bIsXmlFeed) ||
                                        (active->bSecure && addressHidden));
    }
    if (QAction* button = CommandBars::FindControlIn(menuBar, MainCommand::FullScreenButton))
        button->setVisible(fullScreen);
}

void PageNavigationMirror::HidePageNavigationOnly()
{
    const QWidget* menuBar = MenuBar();
    if (!menuBar)
        return;
    // The full-screen button and the window buttons are not in this list and stay as they are;
    // CheckPageNavigation brings the page buttons back.
    for (int id : {MainCommand::PageBack, MainCommand::PageForward, MainCommand::PageStop,
                   MainCommand::PageRefresh, MainCommand::PageHome, MainCommand::AnimButton}) {
        if (QAction* button = CommandBars::FindControlIn(menuBar, id))
            button->setVisible(false);
    }
}

void PageNavigationMirror::SetMenuPrevNext()
{
    const QWidget* menuBar = MenuBar();
    if (!menuBar)
        return;
    // One window has nothing to step to, so the buttons need at least two, and the option must be
    // on; without the settings object they stay hidden.
    const bool visible =
        m_registry.Browser.Count() > 1 && m_preferExt && m_preferExt->PageNavigationVisible() != 0;
    for (int id : kWindowButtons) {
        if (QAction* button = CommandBars::FindControlIn(menuBar, id))
            button->setVisible(visible);
    }
    // Updated whether or not the buttons show, as the window count may have changed.
    m_windowList.UpdateMoreWindowsItem();
}

void PageNavigationMirror::SetMenuStdBrowser()
{
    const QWidget* menuBar = MenuBar();
    if (!menuBar)
        return;
    // Registration is per user, through the desktop's own tools: every user has the rights
    // it needs, administrator or not.
    if (QAction* command = CommandBars::FindControlIn(menuBar, MainCommand::DefaultBrowser))
        command->setVisible(true);
}

void PageNavigationMirror::CheckToolButtonGroup()
{
    const QWidget* menuBar = MenuBar();
    if (!menuBar)
        return;
    QList<QAction*> buttons;
    QList<bool> visible;
    for (int id : kQuickButtons) {
        QAction* button = CommandBars::FindControlIn(menuBar, id, false);
        // A button that is missing is kept as null and counted as hidden, so buttons and visible
        // stay aligned by index.
        buttons.append(button);
        visible.append(button && button->isVisible());
    }
    const QList<bool> starts = GroupStarts(visible);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // GroupStarts always marks the first entry, so the first button takes its own visibility
        // instead. With the first hidden and the next two visible, the marks are false, true,
        // false: the separator stands before the second.
        if (buttons[i])
            CommandBars::setBeginGroup(buttons[i], i == 0 ? visible[0] : starts[i]);
    }
}
