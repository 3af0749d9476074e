#pragma once

#include <QObject>

class QSocketNotifier;

// The system's requests to end the program (SIGTERM from a logout, a shutdown or `kill`; SIGHUP
// when its terminal goes away; SIGINT, Ctrl+C in the terminal that started it) as a Qt signal on
// the program's own thread, so the program can end the way its own Exit command does. A signal
// handler may do almost nothing: it writes the signal's number to a socket pair, whose other end
// the event loop watches. One instance at a time; while it lives the three signals no longer end
// the process by themselves. The watch may start before there is an event loop or an application
// object (WatchFromNow, the first thing a program does); the first instance made then reports what
// arrived since. A signal the process was started with ignored (nohup ignores SIGHUP,
// a background job of a shell without job control SIGINT) is left ignored; SIGTERM is taken even
// when the starter ignored it. SIGKILL cannot be caught and still ends it at once.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts back the handling the three signals had before.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the handlers could not be installed (the signals then end the process as
    // before) or another instance watches.
    bool isWatching() const { return m_notifier != nullptr; }
    // Takes the three signals from this instant on, before any instance exists to report them
    // (a request then shows in Arrived); the first instance made takes the watch over. False when
    // the handlers could not be installed.
    static bool WatchFromNow();
    // Puts back the handling the signals had before a watch no instance took over (a process that
    // does not go on to watch them, such as a later start handing over to the running one).
    // Whether a request arrived until then.
    static bool EndEarlyWatch();
    // Reports now what arrived while no event loop ran to notice it (a program's start runs its
    // steps one after the other without one).
    void deliverPending();
    // Whether SIGTERM, SIGHUP or SIGINT arrived while the signals are watched, reported yet or not: true from
    // the moment the signal's handler ran, so code that a dialog's return (its loop closed by the
    // request, or no loop at all) hands control back to knows it at once.
    static bool Arrived();

Q_SIGNALS:
    // SIGTERM, SIGHUP or SIGINT arrived; signalNumber says which.
    void terminationRequested(int signalNumber);

private:
    void readPending();

    // Set while this instance owns the process's watch.
    QSocketNotifier* m_notifier = nullptr;
};
