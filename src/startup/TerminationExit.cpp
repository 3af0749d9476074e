#include "startup/TerminationExit.h"

#include <QApplication>
#include <QWidget>

TerminationExit::TerminationExit(QWidget& mainWindow) : m_mainWindow(mainWindow)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(100);
    connect(&m_retry, &QTimer::timeout, this, &TerminationExit::CloseModalsThenExit);
    connect(&m_signals, &TerminationSignals::terminationRequested, this,
            &TerminationExit::CloseModalsThenExit);
}

void TerminationExit::CloseModalsThenExit()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        m_retry.start();
        return;
    }
    m_mainWindow.close();
}
