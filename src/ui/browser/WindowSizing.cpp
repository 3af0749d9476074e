#include "ui/browser/WindowSizing.h"

#include "app/ErrorLog.h"
#include "media/MediaPageBridge.h"
#include "media/MediaWindowFit.h"
#include "platform/ui/Twips.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/PageSnapshot.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QLayout>
#include <algorithm>
#include <cstdlib>

QSize WindowSizing::FeedWindowSize(const QSize& outer, int feedWidth, int mainHeight)
{
    const int half = mainHeight / 2;
    return {feedWidth, half > outer.height() ? half : outer.height()};
}

QSize WindowSizing::GetNewSize(const PageSnapshot& page)
{
    if (!page.valid || !page.bodyInRoot)
        return {0, 0};
    return {page.rootOffsetWidth >= page.bodyOffsetWidth ? page.rootOffsetWidth : 0,
            page.rootOffsetHeight >= page.bodyOffsetHeight ? page.rootOffsetHeight : 0};
}

bool WindowSizing::SizesDiffer(const DocSize& a, const DocSize& b)
{
    return std::abs(a.bodyWidth - b.bodyWidth) + std::abs(a.bodyHeight - b.bodyHeight) +
               std::abs(a.controlWidth - b.controlWidth) + std::abs(a.controlHeight - b.controlHeight) >
           0;
}

int WindowSizing::WithinLimit(int size, int limit)
{
    return limit > 0 ? std::min(size, limit) : size;
}

bool WindowSizing::AsksForRefit(const QString& status)
{
    return status == QLatin1String("Resized") || MediaWindowFit::IsReadyStatus(status);
}

void WindowSizing::ControlResize()
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_ControlResize()"), [&] {
        // The window's own layout keeps the page view in the room the bars leave; what is left
        // is the media page's refit and the feed window's size.
        RefitMediaPage();
        KeepFeedWindowSize();
    });
}

void WindowSizing::RefitMediaPage()
{
    if (!m_window.IsPlayerWindow())
        return;
    // The page's state as its player last reported it.
    const MediaPageBridge* bridge = MediaPageBridge::Of(m_window);
    if (bridge && AsksForRefit(bridge->State().status))
        m_window.services().media().ResizeMediaWindow(m_window);
}

void WindowSizing::KeepFeedWindowSize()
{
    // A tile places every window in its share of the area; the feed width waits for the
    // window's next resize.
    if (!m_window.sXmlFeedUrl.isEmpty() && !m_host.TilingWindows())
        FitFeedWindow();
}

void WindowSizing::FitFeedWindow()
{
    if (m_window.WindowState() != 0)
        return;
    QWidget* frame = m_window.parentWidget();
    if (!frame)
        return;
    const QWidget* main = m_window.window();
    const QSize wanted = FeedWindowSize(frame->size(), TwipsToPixels(kFeedWidthTwips, &m_window),
                                        main != &m_window ? main->height() : 0);
    if (wanted != frame->size())
        frame->resize(wanted);
}

void WindowSizing::ResizeHtmlDocument()
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_ResizeHtmlDocument()"), [&] {
        const QSize pageSize = GetNewSize(m_window.Snapshot);
        const DocSize before = CurrentDocSize();
        FitBrowserToClient();
        const DocSize after = CurrentDocSize();
        if (SizesDiffer(before, after))
            DoExtraResize(pageSize);
    });
}

WindowSizing::DocSize WindowSizing::CurrentDocSize() const
{
    // The body's size is the one the page reported after its load: the engine lays the page
    // out again only later, in its own process, so a fresh reading would race the fit.
    const PageSnapshot& page = m_window.Snapshot;
    const QSize control = m_control.size();
    return {page.bodyOffsetWidth, page.bodyOffsetHeight, control.width(), control.height()};
}

void WindowSizing::FitBrowserToClient()
{
    if (!m_window.Snapshot.valid)
        return;
    // Laying the window out anew puts the page view exactly into the room the bars leave.
    if (QLayout* layout = m_window.layout()) {
        layout->invalidate();
        layout->activate();
    }
}

void WindowSizing::DoExtraResize(const QSize& pageSize)
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_DoExtraResize()"), [&] {
        if (!m_window.Snapshot.valid || !m_window.Snapshot.bodyInRoot || m_window.WindowState() != 0)
            return;
        QWidget* frame = m_window.Frame();
        const QSize limit = m_host.ClientAreaSize();
        const int width =
            pageSize.width() > 0 ? WithinLimit(pageSize.width(), limit.width()) : frame->width();
        const int height =
            pageSize.height() > 0 ? WithinLimit(pageSize.height(), limit.height()) : frame->height();
        frame->resize(width, height);
    });
}
