#pragma once

#include "platform/InstanceChannel.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class KeptHandOvers;

// What a hand-over does to the main window.
class HandOverTarget
{
public:
    virtual ~HandOverTarget() = default;
    virtual void AddWndUrl(const QString& text) = 0;
    virtual void StartWndOpenTimer() = 0;
    // Restores the window when minimised and brings it to the front.
    virtual void RaiseMainWindow() = 0;
    // Tells the user why something handed over opens nothing (MainWindow::TellNotOpened).
    virtual void TellNotOpened(const QString& reason) = 0;
};

// The main window's side of a hand-over: a text from a later start, or one of the program's
// own arguments, becomes an entry of the window-open queue. A later start's text is kept on disk
// (KeptHandOvers) before the later start hears that it was taken, until the queue has opened it
// (TextDone), so that an end or a kill of the program meanwhile loses nothing a sender was told
// was taken. While a modal dialog refuses outside input (AppInit::LockExternalInput) texts wait,
// in their order, and are queued once input is accepted again.
class HandOverReceiver : public QObject, public TakenTextKeeper
{
    Q_OBJECT

public:
    HandOverReceiver(HandOverTarget& target, KeptHandOvers& kept, QObject* parent = nullptr);

    // Keeps a later start's text that is not blank before it is answered as taken; one that could
    // not be kept is refused, and the main window says why.
    bool KeepTaken(const QString& text) override;
    // The window-open queue opened the text, or told why nothing opens: it is kept no more.
    void TextDone(const QString& text);

    // A message from a later start: the main window comes to the front, then the text
    // (blank: nothing) is queued.
    void ReceiveFromSecondStart(const QString& text);

    // Queues a text that is not blank, or keeps it while input is refused. Failures are
    // logged as "IWndMessageHandler()".
    void IWndMessageHandler(const QString& text);

    // A later start's text of that many bytes was too long to hand over: the main window comes
    // to the front and says so, since the later start's own words reach no one when a desktop
    // launcher started it.
    void TextTooLong(qint64 bytes);

    // A later start stopped waiting before the text was taken, and told its user so: the text
    // does not open, and the main window says so too, since that start's words reach no one when
    // a desktop launcher started it.
    void TextWithdrawn(const QString& text);

    const QStringList& pending() const { return m_pending; }

private:
    void queue(const QString& text);
    void retryPending();

    HandOverTarget& m_target;
    KeptHandOvers& m_kept;
    QStringList m_pending;
    QTimer m_retry; // runs only while texts are kept
};
