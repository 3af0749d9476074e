/*
 * Tracks the browser windows by a running number: Register gives a window its ID, and the key
 * built from that ID is what later finds, removes or fronts it. Counting is separate from
 * registration, so Withdraw drops the key but leaves the counter to Unloaded, which lowers it when
 * told the window was counted. Questions about the active window go to the workspace's MDI area,
 * with the remembered front key as the fallback.
 */
#include "ui/mainwindow/BrowserRegistry.h"

#include "app/TextHelpers.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <utility>

int BrowserRegistry::NewWindowState()
{
    // Reading the request also clears it, so it serves one window: the first call after
    // OpenNextMaximized gives 2, the next follows the active window again.
    if (std::exchange(m_nextMaximized, false))
        return 2;
    const frmBrowser* active = Active();
    return active ? active->WindowState() : (bNormalWinState ? 0 : LastWindowState);
}

void BrowserRegistry::Register(frmBrowser& window)
{
    ++nBrowserSeq;
    sFrontWinKey = AppInit::MakeChildKey(nBrowserSeq);
    Browser.Add(sFrontWinKey, &window);
    window.ID = nBrowserSeq;
    ++counter;
    window.MarkCounted();
}

void BrowserRegistry::Withdraw(frmBrowser& window)
{
    if (window.ID == 0)
        return;
    Browser.Remove(AppInit::MakeChildKey(window.ID));
    // With the ID back at 0, a later Unloaded skips the removal and Activated ignores the window.
    window.ID = 0;
}

void BrowserRegistry::Unloaded(frmBrowser& window, bool counted)
{
    if (nPopupCount > 0 && window.bIsPopup)
        --nPopupCount;
    if (counted)
        --counter;
    if (window.ID != 0) {
        Browser.Remove(AppInit::MakeChildKey(window.ID));
        bExitloop = false;
    }
    LastWindowState = window.WindowState();
}

void BrowserRegistry::Activated(const frmBrowser& window)
{
    if (window.ID)
        sFrontWinKey = AppInit::MakeChildKey(window.ID);
}

frmBrowser* BrowserRegistry::Active() const
{
    const QMdiSubWindow* window = m_workspace.mdiArea()->activeSubWindow();
    return window ? qobject_cast<frmBrowser*>(window->widget()) : nullptr;
}

frmBrowser* BrowserRegistry::Front() const
{
    frmBrowser* active = Active();
    return active ? active : Browser.Item(sFrontWinKey);
}

frmBrowser* BrowserRegistry::Newest() const
{
    // The sequence number does not go back when a window closes, so once the newest is gone this
    // gives null even while older ones are open.
    return Browser.Item(AppInit::MakeChildKey(nBrowserSeq));
}

void BrowserRegistry::LetNewestWindowAsk() const
{
    // A page's request mostly leaves within a few milliseconds; one that asks nothing of the
    // engine (a blank page) costs the batch no more than this.
    constexpr int kAskWaitMs = 100;
    const QPointer<frmBrowser> newest = Newest();
    // Without a control there is no signal to wait for, so one pass over the pending events has to
    // do.
    if (!newest || !newest->brwWebBrowser) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    // Whatever the engine makes of the address ends the wait: asked for, refused, or given up.
    AbstractWebBrowserControl* control = newest->brwWebBrowser;
    const auto asked = [&wait] { wait.quit(); };
    // The loop is the context object of these connections, so they end with it when the method
    // returns and no late signal reaches a dead loop.
    QObject::connect(control, &AbstractWebBrowserControl::BeforeNavigate2, &wait, asked);
    QObject::connect(control, &AbstractWebBrowserControl::NavigationRefused, &wait, asked);
    QObject::connect(control, &AbstractWebBrowserControl::LoadGivenUp, &wait, asked);
    QObject::connect(control, &AbstractWebBrowserControl::AddressNamesNothing, &wait, asked);
    QObject::connect(control, &AbstractWebBrowserControl::DownloadComplete, &wait, asked);
    // A control deleted during the wait sends none of the signals above; this ends the wait
    // without using up the limit.
    QObject::connect(control, &QObject::destroyed, &wait, asked);
    limit.start(kAskWaitMs);
    wait.exec();
}

QList<frmBrowser*> BrowserRegistry::Windows() const
{
    QList<frmBrowser*> windows;
    for (int position = 1; position <= Browser.Count(); ++position) {
        // Entries whose window is already destroyed are left out, so the list can be shorter than
        // Count().
        if (frmBrowser* window = Browser.Item(position))
            windows << window;
    }
    return windows;
}

int BrowserRegistry::NextIndex(int id) const
{
    const int position = Browser.PositionOfId(id);
    if (position == 0)
        return 0;
    // With three windows, position 2 leads to 3 and position 3 back to 1.
    return position == Browser.Count() ? 1 : position + 1;
}

int BrowserRegistry::PrevIndex(int id) const
{
    const int position = Browser.PositionOfId(id);
    if (position == 0)
        return 0;
    return position == 1 ? Browser.Count() : position - 1;
}

void BrowserRegistry::BringToFront(frmBrowser* window)
{
    if (QMdiSubWindow* sub = SubWindowOf(window))
        m_workspace.mdiArea()->setActiveSubWindow(sub);
}

void BrowserRegistry::SetWindowState(frmBrowser* window, int nState)
{
    QMdiSubWindow* sub = SubWindowOf(window);
    if (!sub)
        return;
    if (nState == 0 || nState == 1)
        sub->showNormal();
    else if (nState == 2)
        sub->showMaximized();
}

QMdiSubWindow* BrowserRegistry::SubWindowOf(const frmBrowser* window)
{
    // The cast gives null for a window that is not directly inside an MDI sub-window, which the
    // callers here take as nothing to do.
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}
