/*
 * Carries out what the session restore asks for by handing each request to the part of the main
 * window that does it: page windows to the maker, feeds to the commands, media to the media
 * service, counts and window names to the registry. It keeps no state between calls beyond its
 * references and the settings pointer, which may be null.
 */
#include "ui/mainwindow/SessionWindowOpener.h"

#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserMaker.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/WindowCommands.h"
#include "ui/services/Services.h"

#include <QWidget>

SessionWindowOpener::SessionWindowOpener(QWidget& mainWindow, BrowserMaker& maker, WindowCommands& commands,
                                         BrowserRegistry& registry, TabStripPlacement& tabStrip,
                                         const Services& services, Prefer* prefer)
    : m_mainWindow(mainWindow), m_maker(maker), m_commands(commands), m_registry(registry),
      m_tabStrip(tabStrip), m_services(services), m_prefer(prefer)
{}

int SessionWindowOpener::Count() const
{
    return m_registry.Browser.Count();
}

int SessionWindowOpener::MaxBrowser() const
{
    return m_registry.MaxBrowser;
}

void SessionWindowOpener::OpenXmlFeedBkm(const QString& url)
{
    m_commands.OpenXmlFeedBkm(url);
}

bool SessionWindowOpener::IsWMPUrl(const QString& url) const
{
    return m_services.media().IsWMPUrl(url);
}

void SessionWindowOpener::OpenWMPWindow(const QString& url, bool bNoAutoPlay)
{
    m_services.media().OpenWMPWindowWithOptions(url, bNoAutoPlay, true);
}

void SessionWindowOpener::VisitUrl(const QString& url)
{
    // The flags ask for the address bar and the toolbar, in that order.
    m_maker.VisitUrl(url, true, true);
}

void SessionWindowOpener::VisitTypedUrl(const QString& url)
{
    m_maker.VisitTypedUrl(url, true, true);
}

void SessionWindowOpener::MaximizeActive()
{
    // The reload runs before the main window shows, when its area has activated no window yet:
    // the window opened last is the one to maximise then.
    if (frmBrowser* active = m_registry.Front())
        BrowserRegistry::SetWindowState(active, 2);
}

void SessionWindowOpener::SetTabVisible()
{
    // Without settings the strip is hidden.
    m_tabStrip.SetTabVisible(m_prefer && m_prefer->TabStrip() != 0);
}

// The calls do not nest: one call with false removes the wait cursor, however many calls with true
// came before.
void SessionWindowOpener::SetHourglass(bool busy)
{
    if (busy)
        m_mainWindow.setCursor(Qt::WaitCursor);
    else
        m_mainWindow.unsetCursor();
}

bool SessionWindowOpener::IsClosing() const
{
    return AppInit::State().bAppClosing;
}

// Empty when the registry has no newest window, so a caller need not check for one first.
QString SessionWindowOpener::NewestWindowName() const
{
    const frmBrowser* newest = m_registry.Newest();
    return newest ? newest->SessionName() : QString();
}

void SessionWindowOpener::LetNewestWindowAsk()
{
    m_registry.LetNewestWindowAsk();
}
