/*
 * Turns handed-over texts into entries of the main window's open queue. A later start's text is
 * stored by KeepTaken, then ReceiveFromSecondStart raises the window and passes it to
 * IWndMessageHandler, which queues it or parks it in m_pending while bAcceptInput is false.
 * TextDone drops the stored copy at the end.
 */
#include "startup/HandOverReceiver.h"

#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/ErrorLog.h"
#include "platform/InstanceChannel.h"
#include "startup/KeptHandOvers.h"

#include <utility>

namespace {

// How often kept texts look whether the dialog that refused them has closed.
constexpr int kRetryMs = 200;

} // namespace

HandOverReceiver::HandOverReceiver(HandOverTarget& target, KeptHandOvers& kept, QObject* parent)
    : QObject(parent), m_target(target), m_kept(kept)
{
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &HandOverReceiver::retryPending);
}

bool HandOverReceiver::KeepTaken(const QString& text)
{
    // A blank text counts as taken without being stored, because IWndMessageHandler would drop it
    // anyway.
    if (AppInit::TrimBlanks(text).isEmpty() || m_kept.Keep(text))
        return true;
    AppInit::RunLogged(QStringLiteral("IWndMessageHandler()"), [&] {
        m_target.RaiseMainWindow();
        m_target.TellNotOpened(
            QStringLiteral("Not opened: \"%1\", which a later start handed over, could not be "
                           "kept until it opens: %2")
                .arg(text, m_kept.errorString()));
    });
    return false;
}

void HandOverReceiver::TextDone(const QString& text)
{
    m_kept.Done(text);
}

void HandOverReceiver::ReceiveFromSecondStart(const QString& text)
{
    // Raising the window has a RunLogged of its own, so a failure logged there does not keep the
    // text from being queued.
    AppInit::RunLogged(QStringLiteral("IWndMessageHandler()"), [&] { m_target.RaiseMainWindow(); });
    IWndMessageHandler(text);
}

void HandOverReceiver::TextTooLong(qint64 bytes)
{
    AppInit::RunLogged(QStringLiteral("IWndMessageHandler()"), [&] {
        m_target.RaiseMainWindow();
        m_target.TellNotOpened(
            QStringLiteral("Not opened: a later start handed over a text of %1 bytes; at most "
                           "%2 bytes of one address or file name are taken.")
                .arg(bytes)
                .arg(InstanceChannel::kMaxMessageBytes));
    });
}

void HandOverReceiver::TextWithdrawn(const QString& text)
{
    if (AppInit::TrimBlanks(text).isEmpty())
        return;
    m_kept.Withdrawn(text);
    AppInit::RunLogged(QStringLiteral("IWndMessageHandler()"), [&] {
        m_target.RaiseMainWindow();
        m_target.TellNotOpened(QStringLiteral("Not opened: a later start stopped waiting for the program to "
                                              "take \"%1\". Start it again to open it.")
                                   .arg(text));
    });
}

void HandOverReceiver::IWndMessageHandler(const QString& text)
{
    if (AppInit::TrimBlanks(text).isEmpty())
        return;
    if (!AppInit::State().bAcceptInput) {
        m_pending.append(text);
        // Starting a running timer begins its interval anew, so each further text puts the next
        // look off by another 200 ms.
        m_retry.start();
        return;
    }
    retryPending(); // texts kept earlier go first
    queue(text);
}

void HandOverReceiver::queue(const QString& text)
{
    AppInit::RunLogged(QStringLiteral("IWndMessageHandler()"), [&] {
        m_target.AddWndUrl(text);
        m_target.StartWndOpenTimer();
    });
}

void HandOverReceiver::retryPending()
{
    // The timer is left running here, so the next tick looks again.
    if (!AppInit::State().bAcceptInput)
        return;
    m_retry.stop();
    // The list is emptied before the loop, so a text that arrives while these are being queued
    // lands in a fresh list and waits for its own turn.
    const QStringList kept = std::exchange(m_pending, {});
    for (const QString& text : kept)
        queue(text);
}
