/*
 * Shows and hides the status bar and the bars of the browser windows, and keeps the matching menu
 * items in step. The switches for all windows work from remembered flags, which they flip and then
 * impose on each window, while ToggleOne reads the actual state of the bar. After bars change, the
 * window is laid out again, and the public switches for browser bars end by refreshing the page
 * navigation mirror. SyncActiveWindowItems goes the other way and sets the items from the active
 * window's bars.
 */
#include "ui/mainwindow/BarToggles.h"

#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageNavigationMirror.h"
#include "ui/mainwindow/TabStripPlacement.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace {

QToolBar* barOf(frmBrowser& window, bool address)
{
    return address ? window.CMDAdressbar : window.CMDToolbar;
}

bool shown(const frmBrowser& window, const QToolBar* bar)
{
    // isVisibleTo() tells whether the bar would be seen if the window were shown. isVisible()
    // would report false for every bar of a hidden window and so turn the switches the wrong way.
    return bar->isVisibleTo(&window);
}

// After a bar of the window was shown or hidden.
void relayout(frmBrowser& window)
{
    window.SetBarPosLeft();
    window.PubResize();
}

} // namespace

BarToggles::BarToggles(QMainWindow& window, const CommandBars& bars, const BrowserRegistry& registry,
                       TabStripPlacement& tabStrip, PageNavigationMirror& mirror)
    : m_window(window), m_bars(bars), m_registry(registry), m_tabStrip(tabStrip), m_mirror(mirror)
{}

// Hides the tab strip as well and does not bring it back; ToggleStatusBar() does that afterwards,
// and any other caller has to see to it itself.
void BarToggles::SetStatusBarVisible(bool bVisible)
{
    m_tabStrip.SetTabVisible(false);
    m_window.statusBar()->setVisible(bVisible);
    m_bars.setCheckedEverywhere(MainCommand::StatusBar, bVisible, {MainCommand::AreaPopup});
}

void BarToggles::ToggleStatusBar()
{
    StatusBarCurr = !StatusBarCurr;
    SetStatusBarVisible(StatusBarCurr);
    const QAction* tabControl = m_bars.FindControl(MainCommand::TabControl);
    // The strip returns only if a browser window is open and the tab item exists and is checked.
    // With no window it stays hidden even when the item is checked.
    m_tabStrip.SetTabVisible(m_registry.Browser.Count() >= 1 && tabControl && tabControl->isChecked());
}

// The animation bar stays as long as at least one of the other two is shown. It reads their
// present state, so it must run after they have been switched.
void BarToggles::ApplyAnimationBarRule(frmBrowser& window)
{
    window.CMDAnim->setVisible(shown(window, window.CMDToolbar) || shown(window, window.CMDAdressbar));
}

// The flag is flipped once and every window gets the same value, so windows that differed come
// into line: with the flag true, one bar shown and another hidden by hand, both end up hidden. The
// registry counts from 1.
void BarToggles::ToggleAll(Bar bar, bool& state)
{
    state = !state;
    for (int i = 1; i <= m_registry.Browser.Count(); ++i) {
        frmBrowser* window = m_registry.Browser.Item(i);
        barOf(*window, bar == Bar::Address)->setVisible(state);
        ApplyAnimationBarRule(*window);
        relayout(*window);
    }
    m_mirror.CheckPageNavigation();
}

void BarToggles::ToggleAllAddressBars()
{
    ToggleAll(Bar::Address, bAdressbarsShown);
}

void BarToggles::ToggleAllToolbars()
{
    ToggleAll(Bar::Toolbar, bToolbarsShown);
}

void BarToggles::ToggleAllBars()
{
    // If both flags agree, their common value is the one to flip: both false gives true, and all
    // bars appear. If they differ, the last value of bBothBarsShown is flipped instead, so a
    // remembered true hides both.
    if (bAdressbarsShown == bToolbarsShown)
        bBothBarsShown = bAdressbarsShown;
    bBothBarsShown = !bBothBarsShown;
    bToolbarsShown = bAdressbarsShown = bBothBarsShown;

    const QList<QAction*> items = m_bars.ControlsEverywhere(MainCommand::AllBars, {MainCommand::AreaPopup});
    for (int i = 1; i <= m_registry.Browser.Count(); ++i) {
        frmBrowser* window = m_registry.Browser.Item(i);
        // All three bars get the same value, which already satisfies the animation bar's rule.
        for (QToolBar* each : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim})
            each->setVisible(bBothBarsShown);
        // The item stays only while this window's two bars agree.
        const bool agree = shown(*window, window->CMDToolbar) == shown(*window, window->CMDAdressbar);
        for (QAction* item : items)
            item->setVisible(agree);
        relayout(*window);
    }
    m_mirror.CheckPageNavigation();
}

// Without a window given, the active one is meant; without an active one nothing happens.
void BarToggles::ToggleOne(Bar bar, frmBrowser* window)
{
    if (!window)
        window = m_registry.Active();
    if (!window)
        return;
    QToolBar* toggled = barOf(*window, bar == Bar::Address);
    // Flips what this window really shows and leaves the flags for all windows alone, so the next
    // switch for all windows still starts from its own flag.
    toggled->setVisible(!shown(*window, toggled));
    ApplyAnimationBarRule(*window);
    relayout(*window);
    // A window whose bars are switched by hand is no longer the full-screen window.
    window->bFullScreenWin = false;
    m_mirror.CheckPageNavigation();
}

void BarToggles::ToggleAddressBar(frmBrowser* window)
{
    ToggleOne(Bar::Address, window);
}

void BarToggles::ToggleToolbar(frmBrowser* window)
{
    ToggleOne(Bar::Toolbar, window);
}

void BarToggles::ToggleActiveBars()
{
    frmBrowser* window = m_registry.Active();
    if (!window)
        return;
    // The called method changes only the bars and the mark; the full-screen flag and the mirror
    // are left to this caller.
    ToggleToolAndAdress(window);
    window->bFullScreenWin = false;
    m_mirror.CheckPageNavigation();
}

void BarToggles::ToggleToolAndAdress(frmBrowser* frmFenster)
{
    if (!frmFenster)
        return;
    QAction* mark = m_bars.FindControl(MainCommand::ActiveBothBars);
    // The menu mark decides when there is one, otherwise the toolbar's state. A checked mark hides
    // all three bars and becomes unchecked; an unchecked one shows them all, even if one was
    // already visible.
    const bool show = mark ? !mark->isChecked() : !shown(*frmFenster, frmFenster->CMDToolbar);
    if (mark)
        mark->setChecked(show);
    for (QToolBar* each : {frmFenster->CMDAdressbar, frmFenster->CMDToolbar, frmFenster->CMDAnim})
        each->setVisible(show);
    // Aligning matters only for bars that are shown; the resize is needed both ways, as the page
    // gains or loses their space.
    if (show)
        frmFenster->AlignToolbars();
    frmFenster->PubResize();
}

void BarToggles::SyncActiveWindowItems()
{
    const frmBrowser* window = m_registry.Active();
    if (!window)
        return;
    const bool address = shown(*window, window->CMDAdressbar);
    const bool toolbar = shown(*window, window->CMDToolbar);
    m_bars.setCheckedEverywhere(MainCommand::ActiveAddressBar, address, {MainCommand::AreaPopup});
    m_bars.setCheckedEverywhere(MainCommand::ActiveToolbar, toolbar, {MainCommand::AreaPopup});
    for (QAction* item : m_bars.ControlsEverywhere(MainCommand::ActiveBothBars, {MainCommand::AreaPopup})) {
        // One check mark cannot stand for two bars that differ, so the item is hidden then and
        // keeps its old check. With both shown it is visible and checked, with both hidden visible
        // and unchecked.
        item->setVisible(address == toolbar);
        if (address == toolbar)
            item->setChecked(address);
    }
}
