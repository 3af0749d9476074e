#include "ui/mainwindow/WindowCloser.h"

#include "app/AppState.h"
#include "app/CallIfSet.h"
#include "app/ErrorLog.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScopeGuard>

void WindowCloser::CloseActiveBrowser()
{
    if (frmBrowser* active = m_form.ActiveBrowser())
        active->CloseWithReason(frmBrowser::ClosedByProgram);
}

void WindowCloser::CloseAllWindowsCommand()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    CloseAllBrowser(true);
}

void WindowCloser::CloseAllBrowser(bool bShowlist)
{
    const int count = m_form.Browser.Count();
    if (bShowlist && count != 1) {
        CloseBrowsersByList(AllWindows);
        return;
    }
    try {
        AppInit::CallIfSet(m_form.Seams().PauseMediaPlaying, false);
        // Each unload takes its window out of the registry: walk a list taken before.
        QList<QPointer<frmBrowser>> windows;
        for (int i = 1; i <= count; ++i)
            windows << m_form.Browser.Item(i);
        for (const QPointer<frmBrowser>& window : windows) {
            if (window)
                window->CloseWithReason(frmBrowser::ClosedByProgram);
        }
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0,
                          QStringLiteral("MDIForm1.CloseAllBrowser()"));
    }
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
    try {
        m_form.nStarterWindow = 0;
        m_form.nUrlListCommand = mode;
        QList<QPointer<frmBrowser>> CloseCollection;
        {
            AppInit::LockExternalInput(true);
            const auto acceptAgain = qScopeGuard([] { AppInit::LockExternalInput(false); });
            if (const auto& checklist = m_form.Seams().ShowCloseChecklist) {
                const QList<frmBrowser*> chosen = checklist(mode);
                for (frmBrowser* window : chosen)
                    CloseCollection << window;
            }
        }
        const MainWindowSeams& seams = m_form.Seams();
        for (const QPointer<frmBrowser>& window : CloseCollection) {
            if (!window)
                continue;
            if (seams.IsPlayerWindow && seams.IsPlayerWindow(window))
                AppInit::CallIfSet(seams.StopPlayer, window.data());
            window->CloseWithReason(frmBrowser::ClosedByProgram);
        }
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0,
                          QStringLiteral("MDIForm1.CloseBrowsersByList()"));
    }
}
