/*
 * Keeps the pointer behind the link; attaching also forgets the callers already logged, so a
 * caller can be logged again once the window has detached.
 */
#include "ui/services/MainWindowLink.h"

#include "app/ErrorLog.h"

void MainWindowLink::Attach(MainWindow& window)
{
    m_window = &window;
    m_loggedCallers.clear();
}

void MainWindowLink::Detach(const MainWindow& window)
{
    if (m_window == &window)
        m_window = nullptr;
}

MainWindow* MainWindowLink::Window(const QString& caller)
{
    if (!m_window && !m_loggedCallers.contains(caller)) {
        m_loggedCallers.insert(caller);
        AppInit::LogError(QStringLiteral("No main window to call"), 0, caller);
    }
    return m_window;
}
