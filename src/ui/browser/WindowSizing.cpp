#include "ui/browser/WindowSizing.h"

#include "app/ErrorLog.h"
#include "platform/ui/Twips.h"
#include "ui/browser/frmBrowser.h"

#include <exception>

QSize WindowSizing::FeedWindowSize(const QSize& outer, int feedWidth, int mainHeight)
{
    const int half = mainHeight / 2;
    return {feedWidth, half > outer.height() ? half : outer.height()};
}

void WindowSizing::ControlResize()
{
    try {
        // The bars and the control share the window through its own layout; what is left is
        // the feed window's size.
        if (m_window.sXmlFeedUrl.isEmpty() || m_window.WindowState() != 0)
            return;
        QWidget* frame = m_window.parentWidget();
        if (!frame)
            return;
        const QWidget* main = m_window.window();
        const QSize wanted = FeedWindowSize(frame->size(), TwipsToPixels(kFeedWidthTwips, &m_window),
                                            main != &m_window ? main->height() : 0);
        if (wanted != frame->size())
            frame->resize(wanted);
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0,
                          QStringLiteral("frmBrowser_ControlResize()"));
    }
}
