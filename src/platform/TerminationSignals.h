#pragma once

#include <QObject>

#include <csignal>
#include <iterator>
#include <optional>

class QSocketNotifier;

// The system's requests to end the program (SIGTERM from a logout, a shutdown or `kill`; SIGHUP
// when its terminal goes away; SIGINT, Ctrl+C in the terminal that started it) as a Qt signal on
// the program's own thread, so the program can end the way its own Exit command does. A signal
// handler may do almost nothing: it writes the signal's number to a socket pair, whose other end
// the event loop watches. One instance at a time; while it lives the three signals no longer end
// the process by themselves. A signal the process was started with ignored (nohup ignores SIGHUP,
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

    // False when the handlers could not be installed; the signals then end the process as before.
    bool isWatching() const { return m_notifier != nullptr; }
    // Reports now what arrived while no event loop ran to notice it (a program's start runs its
    // steps one after the other without one).
    void deliverPending();
    // Whether SIGTERM, SIGHUP or SIGINT arrived while an instance watches, reported yet or not: true from
    // the moment the signal's handler ran, so code that a dialog's return (its loop closed by the
    // request, or no loop at all) hands control back to knows it at once.
    static bool Arrived();

Q_SIGNALS:
    // SIGTERM, SIGHUP or SIGINT arrived; signalNumber says which.
    void terminationRequested(int signalNumber);

private:
    static constexpr int kWatched[] = {SIGTERM, SIGHUP, SIGINT};

    void readPending();
    // Puts back the handling the signals had before and closes the socket pair.
    void stopWatching();

    int m_readEnd = -1;
    // The handling each of kWatched had before this object took it; none for one left alone.
    std::optional<struct sigaction> m_previous[std::size(kWatched)];
    QSocketNotifier* m_notifier = nullptr;
};
