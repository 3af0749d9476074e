#pragma once

#include "platform/TerminationSignals.h"

#include <QObject>
#include <QTimer>

class QWidget;

// Ends the program the way File > Exit does when the system asks it to end (SIGTERM, SIGHUP):
// the main window closes and runs its unload steps, so settings and the session are saved and the
// next start is a clean one. Modal dialogs open at that moment are closed first, one at a time, so
// no dialog's loop is left running over unloaded windows.
class TerminationExit : public QObject
{
public:
    explicit TerminationExit(QWidget& mainWindow);

private:
    void CloseModalsThenExit();

    QWidget& m_mainWindow;
    TerminationSignals m_signals;
    // Checks again once a closed dialog's loop has returned.
    QTimer m_retry;
};
