#include "ui/browser/PageWindowRequests.h"

#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/WindowSizing.h"
#include "ui/browser/frmBrowser.h"

#include <QToolBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace {
constexpr double kWidthFrameFactor = 1.5;
constexpr double kHeightFrameFactor = 1.1;
const QString kRefusedWhileACommandRan =
    QStringLiteral("Not opened: a window the page asked for while a command of its window was under way");
} // namespace

PageWindowRequests::PageWindowRequests(frmBrowser& window, BrowserHost& host,
                                       AbstractWebBrowserControl& control)
    : QObject(&window), m_window(window), m_host(host), m_control(control)
{
    // NewWindow2 answers through its arguments: the receiver must be direct.
    connect(&control, &AbstractWebBrowserControl::NewWindow2, this, &PageWindowRequests::NewWindow2,
            Qt::DirectConnection);
    connect(&control, &AbstractWebBrowserControl::WindowSetWidth, this, &PageWindowRequests::WindowSetWidth);
    connect(&control, &AbstractWebBrowserControl::WindowSetHeight, this,
            &PageWindowRequests::WindowSetHeight);
    connect(&control, &AbstractWebBrowserControl::WindowClosing, this, &PageWindowRequests::WindowClosing);
    connect(&control, &AbstractWebBrowserControl::UnaskedWindowsRefused, this,
            &PageWindowRequests::UnaskedWindowsRefused);
    connect(&control, &AbstractWebBrowserControl::DownloadComplete, this, &PageWindowRequests::LoadEnded);
}

void PageWindowRequests::RefuseWindowsWhileTheCommandLoads()
{
    m_holdsRefusal = true;
    // The engine tells of a load it was asked for only later: once the page has answered a
    // script, the load the command asked for runs, or none does.
    PageSnapshotRunner::query(&m_control, QStringLiteral("0"), this,
                              [this](const QVariant&) { LoadEnded(); });
}

void PageWindowRequests::LoadEnded()
{
    // A load that another took over ends while the new one runs: the refusal holds for that.
    if (!m_holdsRefusal || m_control.Busy())
        return;
    m_holdsRefusal = false;
    frmBrowser::bRefuseNextPopup = false;
}

int PageWindowRequests::RequestedOuterWidth(int outer, int inner, int width, int limit)
{
    return WindowSizing::WithinLimit(
        static_cast<int>(std::lround((outer - inner) * kWidthFrameFactor)) + width, limit);
}

int PageWindowRequests::RequestedOuterHeight(int barSpan, int outer, int inner, int height, int limit)
{
    return WindowSizing::WithinLimit(
        barSpan + static_cast<int>(std::lround((outer - inner) * kHeightFrameFactor)) + height, limit);
}

void PageWindowRequests::RemoveUnloadScript()
{
    m_closing = true;
}

void PageWindowRequests::NewWindow2(AbstractWebBrowserControl*& ppDisp, bool& cancel)
{
    AppInit::RunLogged(QStringLiteral("brwWebBrowser_NewWindow2()"), [&] {
        const bool closingNeutralised = m_closing && (m_window.bIsPopup || !m_host.PagesMayOpenWindows());
        // A command's refusal is for every window its load asks for (a page may open several as
        // it loads), not for its first only: it ends with that load.
        const bool refusedForACommand = frmBrowser::bRefuseNextPopup || m_holdsRefusal;
        if (!m_host.PagesMayOpenWindows() || refusedForACommand || closingNeutralised) {
            // The user's setting or a window command's load refused it: say so, or a link would
            // seem dead; said until the next load starts, as any other refusal.
            if (!m_host.PagesMayOpenWindows())
                m_host.SetLoadEndText(QString(AppInit::UIText(413)).remove('&'));
            else if (refusedForACommand)
                m_host.SetLoadEndText(kRefusedWhileACommandRan);
            cancel = true;
            frmBrowser::bRefuseNextPopup = false;
            return;
        }
        frmBrowser* created = m_host.CreatePageOpenedWindow();
        if (!created) {
            cancel = true;
            frmBrowser::bRefuseNextPopup = false;
            return;
        }
        created->bIsPopup = true;
        m_host.PageWindowOpened(&m_window, created, m_host.PageWindowsBehind());
        ppDisp = created->brwWebBrowser;
    });
}

QWidget* PageWindowRequests::NormalFrame() const
{
    QWidget* frame = m_window.Frame();
    if (m_window.WindowState() != 0)
        frame->showNormal();
    return frame;
}

void PageWindowRequests::WindowSetWidth(int width)
{
    AppInit::RunLogged(QStringLiteral("brwWebBrowser_WindowSetWidth()"), [&] {
        if (m_host.PagesMayResizeWindows()) {
            QWidget* frame = NormalFrame();
            frame->resize(
                RequestedOuterWidth(frame->width(), m_window.width(), width, m_host.ClientAreaSize().width()),
                frame->height());
        }
        m_window.bResizePending = true;
    });
}

int PageWindowRequests::BarSpan() const
{
    if (!m_window.CMDAnim->isVisibleTo(&m_window))
        return 0;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const QToolBar* bar : {m_window.CMDToolbar, m_window.CMDAnim, m_window.CMDAdressbar}) {
        const QRect rect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        top = std::min(top, rect.top());
        bottom = std::max(bottom, rect.top() + rect.height());
    }
    return bottom - top;
}

void PageWindowRequests::WindowSetHeight(int height)
{
    AppInit::RunLogged(QStringLiteral("brwWebBrowser_WindowSetHeight()"), [&] {
        const int span = BarSpan();
        if (m_host.PagesMayResizeWindows()) {
            QWidget* frame = NormalFrame();
            frame->resize(frame->width(), RequestedOuterHeight(span, frame->height(), m_window.height(),
                                                               height, m_host.ClientAreaSize().height()));
        }
        m_window.bResizePending = true;
    });
}

void PageWindowRequests::UnaskedWindowsRefused(const QString& url, int limit)
{
    // Said whichever window is active, as the user may be reading another one: windows that do
    // not come are no fault of the program's. The page's address is plain text to the bar.
    m_host.SetLoadEndText(QStringLiteral("Not opened: windows the page asked for by itself beyond the %1 of "
                                         "its own still open; closing some of them lets it open more: ")
                              .arg(limit) +
                          url);
}

void PageWindowRequests::WindowClosing()
{
    m_window.CloseWithReason(frmBrowser::ClosedByProgram);
}
