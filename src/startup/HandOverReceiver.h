#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

// The main window's side of a hand-over: a text from a later start, or one of the program's
// own arguments, becomes an entry of the window-open queue. While a modal dialog refuses
// outside input (AppInit::LockExternalInput) texts are kept, in their order, and queued
// once input is accepted again, so nothing a sender was told was taken gets lost.
class HandOverReceiver : public QObject
{
    Q_OBJECT

public:
    // What the receiver does to the main window.
    struct Target
    {
        std::function<void(const QString& text)> AddWndUrl;
        std::function<void()> StartWndOpenTimer;
        // Restores the window when minimised and brings it to the front.
        std::function<void()> RaiseMainWindow;
    };

    explicit HandOverReceiver(Target target, QObject* parent = nullptr);

    // A message from a later start: the main window comes to the front, then the text
    // (blank: nothing) is queued.
    void ReceiveFromSecondStart(const QString& text);

    // Queues a text that is not blank, or keeps it while input is refused. Failures are
    // logged as "IWndMessageHandler()".
    void IWndMessageHandler(const QString& text);

    const QStringList& pending() const { return m_pending; }

private:
    void queue(const QString& text);
    void retryPending();

    Target m_target;
    QStringList m_pending;
    QTimer m_retry; // runs only while texts are kept
};
