#pragma once

#include "platform/TerminationSignals.h"

#include <QObject>
#include <QTimer>

class QWidget;

// Ends the program the way File > Exit does when the system asks it to end (SIGTERM, SIGHUP,
// SIGINT), from the first step of a first start on: the main window closes and runs its unload
// steps, so settings and the session are saved, the crash marker goes and the next start is a clean one
// (a crashed session the user has not answered for yet stays for the next start's question).
// Modal dialogs open at that moment are closed first, one at a time (each as its Cancel or
// Escape would), so no dialog's loop is left running over unloaded windows. While the start
// runs, the start itself ends between two of its steps when Requested(); the main window is
// closed from here only once the start has handed it over (CloseOnRequest).
class TerminationExit : public QObject
{
public:
    // Takes the three signals from now on.
    TerminationExit();

    // Whether the system asked the program to end; a request that came while no event loop ran
    // is noticed here.
    bool Requested();
    // From now on a request closes this window once the modal dialogs are closed; a request that
    // came before closes it at once.
    void CloseOnRequest(QWidget& mainWindow);

private:
    void OnRequest();
    void CloseModalsThenExit();

    TerminationSignals m_signals;
    bool m_requested = false;
    // None while the start still runs.
    QWidget* m_mainWindow = nullptr;
    // Checks again once a closed dialog's loop has returned.
    QTimer m_retry;
};
