/*
 * Steps a picture cycle on a timer and takes it down when the load is over. InitTimer2 resets the
 * frame counter, which lives in the page-load poll, and starts the timer; Tick advances the
 * counter and tests for the end; End removes the pictures.
 */
#include "ui/browser/BusyAnimation.h"

#include "app/ErrorLog.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/PageLoadPoll.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QTimer>
#include <QToolBar>

namespace {

constexpr int kBusyAnimationInterval = 150;
constexpr int kBusyAnimationFrames = 4;
// The frames are the icons after this one: 200 to 203.
constexpr int kBusyFrameIconBase = BrowserIcon::Idle - 1;

} // namespace

BusyAnimation::BusyAnimation(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control,
                             QTimer& timer, PageLoadPoll& poll)
    : QObject(&window), m_window(window), m_host(host), m_control(control), m_timer(timer), m_poll(poll)
{
    m_timer.setInterval(kBusyAnimationInterval);
    connect(&m_timer, &QTimer::timeout, this, &BusyAnimation::Tick);
}

void BusyAnimation::InitTimer2()
{
    m_poll.nAnimFrame = 1;
    m_poll.nAnimFrameCount = kBusyAnimationFrames;
    m_timer.setInterval(kBusyAnimationInterval);
    // While the timer runs, a further call only restarts the frame count; the window icon is
    // cleared once per run.
    if (m_timer.isActive())
        return;
    m_timer.start();
    m_window.services().siteIcons().SetWindowIcon(m_window, QStringLiteral(" "));
}

void BusyAnimation::Tick()
{
    frmBrowser& w = m_window;
    AppInit::RunLogged(QStringLiteral("frmBrowser.timTimer2_Timer()"), [&] {
        const bool active = m_host.IsActiveBrowser(&w);
        if (active) {
            // Frames run 1 to 4 and wrap: after 4 comes 1. Added to the base 199, they give icons
            // 200 to 203.
            m_poll.nAnimFrame = m_poll.nAnimFrame < m_poll.nAnimFrameCount ? m_poll.nAnimFrame + 1 : 1;
            const int frame = kBusyFrameIconBase + m_poll.nAnimFrame;
            // isVisibleTo asks whether the bar would show if the window did, so a hidden window
            // does not count as a hidden address bar.
            m_host.SetAnimButtonVisible(!w.CMDAdressbar->isVisibleTo(&w));
            m_host.SetAnimButtonIcon(frame);
            w.SetAddressIcon(frame);
        }
        const bool loadOver = (w.bIsXmlFeed && w.bFeedWritten) || w.bFeedDocDone;
        if (!loadOver || m_control.Busy())
            return;
        if (active)
            m_host.SetProgressPaneVisible(false);
        End();
        // Left set, this flag would end the next animation at its first tick with an idle control.
        w.bFeedDocDone = false;
    });
}

void BusyAnimation::End()
{
    m_timer.stop();
    // The button is shared by all windows, so an inactive one clears just its own address box.
    if (m_host.IsActiveBrowser(&m_window)) {
        m_host.SetAnimButtonVisible(false);
        m_host.SetAnimButtonIcon(BrowserIcon::Idle);
    }
    m_window.SetAddressIcon(0);
    m_window.CMDAdressbar->update();
}
