/*
 * Turns a system request to end into closing open modal dialogs one by one, then the main window
 * once one is set.
 */
#include "startup/TerminationExit.h"

#include <QApplication>
#include <QWidget>

TerminationExit::TerminationExit()
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(100);
    connect(&m_retry, &QTimer::timeout, this, &TerminationExit::CloseModalsThenExit);
    connect(&m_signals, &TerminationSignals::terminationRequested, this, &TerminationExit::OnRequest);
}

bool TerminationExit::Requested()
{
    m_signals.deliverPending();
    return m_requested;
}

void TerminationExit::CloseOnRequest(QWidget& mainWindow)
{
    m_mainWindow = &mainWindow;
    if (Requested())
        CloseModalsThenExit();
}

void TerminationExit::OnRequest()
{
    m_requested = true;
    CloseModalsThenExit();
}

void TerminationExit::CloseModalsThenExit()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // The closed dialog's own loop can return only after this call does, so the timer looks
        // again 100 ms later for another dialog.
        modal->close();
        m_retry.start();
        return;
    }
    if (m_mainWindow)
        m_mainWindow->close();
}
