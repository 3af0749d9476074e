/*
 * Closes browser windows either at once or through the URL checklist, in both cases by
 * CloseWithReason with ClosedByProgram. The list commands only choose a mode; CloseBrowsersByList
 * shows the checklist and closes what was picked. Windows leave the registry as they unload, so
 * both closing loops walk guarded pointers gathered beforehand.
 */
#include "ui/mainwindow/WindowCloser.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/services/Services.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScopeGuard>

WindowCloser::WindowCloser(QWidget& window, const BrowserRegistry& registry, const Services& services,
                           Prefer* prefer)
    : m_window(window), m_registry(registry), m_services(services), m_prefer(prefer)
{}

void WindowCloser::CloseActiveBrowser()
{
    if (frmBrowser* active = m_registry.Active())
        active->CloseWithReason(frmBrowser::ClosedByProgram);
}

void WindowCloser::CloseAllWindowsCommand()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack in Qt, so the one set above needs exactly one restore; the guard
    // gives it on every way out.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    CloseAllBrowser(true);
}

void WindowCloser::CloseAllBrowser(bool bShowlist)
{
    const int count = m_registry.Browser.Count();
    // With one window open the list is skipped even when wanted. With none open and a list wanted,
    // the checklist path is still taken.
    if (bShowlist && count != 1) {
        CloseBrowsersByList(AllWindows);
        return;
    }
    AppInit::RunLogged(QStringLiteral("MDIForm1.CloseAllBrowser()"), [&] {
        m_services.media().PauseMediaPlaying(false);
        // Each unload takes its window out of the registry: walk a list taken before.
        QList<QPointer<frmBrowser>> windows;
        for (int i = 1; i <= count; ++i)
            windows << m_registry.Browser.Item(i);
        // A window deleted by an earlier close in this loop reads as null here and is passed over.
        for (const QPointer<frmBrowser>& window : windows) {
            if (window)
                window->CloseWithReason(frmBrowser::ClosedByProgram);
        }
    });
}

void WindowCloser::CloseOtherBrowsers(qint64 /*wHandle*/)
{
    CloseBrowsersByList(AllButActive);
}

void WindowCloser::ClosePopups()
{
    CloseBrowsersByList(PopupWindows);
}

void WindowCloser::CloseBrowsersByList(int mode)
{
    AppInit::RunLogged(QStringLiteral("MDIForm1.CloseBrowsersByList()"), [&] {
        // Both values are set before the checklist opens and stay set afterwards, so they describe
        // the last list shown from here.
        nStarterWindow = 0;
        nUrlListCommand = mode;
        QList<QPointer<frmBrowser>> CloseCollection;
        {
            // The lock covers only the choosing. The inner block ends before the first window
            // closes, so outside input is accepted again while the windows unload, and the guard
            // lifts the lock even if the dialog fails.
            AppInit::LockExternalInput(true);
            const auto acceptAgain = qScopeGuard([] { AppInit::LockExternalInput(false); });
            QList<frmBrowser*> windows;
            for (int i = 1; i <= m_registry.Browser.Count(); ++i)
                windows.append(m_registry.Browser.Item(i));
            const QList<PageWindow*> chosen = m_services.closeChecklist().ChooseWindowsToClose(
                &m_window, mode, {windows.begin(), windows.end()}, m_registry.Active(),
                m_prefer ? m_prefer->VisualStyle() : 0);
            // The checklist answers in row order, which is the windows' order.
            for (frmBrowser* window : windows)
                if (chosen.contains(window))
                    CloseCollection << window;
        }
        MediaWindows& media = m_services.media();
        for (const QPointer<frmBrowser>& window : CloseCollection) {
            if (!window)
                continue;
            if (media.IsPlayerWindow(window))
                media.StopPlayer(window.data());
            window->CloseWithReason(frmBrowser::ClosedByProgram);
        }
    });
}
