#pragma once

#include "ui/mainwindow/Pop3ReplyReader.h"

#include <QObject>
#include <QString>

#include <array>

class MailCheckView;
class MonotonicClock;
class Prefer;
class QTimer;
class TcpClient;

// The main window's mail check: at the set interval it polls the enabled POP3 accounts one
// after the other and asks for a notice when a mailbox holds mail. It only reads the mailbox's
// listing; it never retrieves or deletes a message.
//
// Nothing blocks: a poll sequence is a state machine driven by the socket's events, the
// main window's 500 ms timer and a monotonic clock. Each account's conversation may take
// 120 seconds; closing the main window (EndWait) ends it at once and polls no further account.
// The password is sent to the server and nowhere else: it never reaches the status text or the
// error log.
class Pop3MailCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAccounts = 4;
    static constexpr quint16 kPop3Port = 110;
    static constexpr qint64 kAccountLimitMs = 120000;
    // The settings dialog offers 1 to 15 minutes.
    static constexpr int kMinIntervalMinutes = 1;
    static constexpr int kMaxIntervalMinutes = 15;

    // The timer and the end-of-wait flag belong to the main window, whose unload stops the one
    // and sets the other. The view shows the status text and the notices; the clock times the
    // interval and each account's limit.
    Pop3MailCheck(QTimer& timerPop3, bool& mailWaitEnd, MailCheckView& view, const MonotonicClock& clock,
                  QObject* parent = nullptr);
    ~Pop3MailCheck() override;

    // The account table, numbered 1 to 4 in the settings and 0 to 3 here.
    std::array<QString, kAccounts> sMailSrv;
    std::array<QString, kAccounts> sMailUser;
    std::array<QString, kAccounts> sMailPwd;
    std::array<bool, kAccounts> bMailCheck{};
    // The command sent after each positive reply, by the number of replies received.
    std::array<QString, 4> sPop3Cmd;
    bool bSoundNotify = false;

    qint64 sngConnectIntv = 0; // seconds between the starts of two poll sequences
    qint64 lMailLastPoll = 0;
    qint64 lMailAccountStart = 0;
    int nMailAccount = 0;
    int nMailReply = 0;
    bool bMailDone = false;
    // The port the servers are asked on; tests point it at their own server.
    quint16 nPop3Port = kPop3Port;

    // Takes the accounts, the interval and the sound flag from the settings and runs the timer
    // when bSt is set. A sequence still running is ended first.
    void InitForPOP3(bool bSt, const Prefer& prefer);
    // The 500 ms tick: ends a conversation past its time, or starts a sequence once the
    // interval has passed since the last one started.
    void TimerPOP3_Timer();
    void StartPollSequence();
    // The main window is closing: the wait ends now and no further account is polled.
    void EndWait();

    bool SequenceRunning() const { return m_running; }
    TcpClient& Winsock1() { return *m_socket; }

    // Whether a LIST reply shows mail in the mailbox.
    static bool HasNewMail(const QString& reply);
    static int ClampInterval(int minutes);
    // A user name or password with one of these would end the command early and smuggle in
    // another: such an account is never sent.
    static bool IsSafeArgument(const QString& text);

private:
    void PollNextAccount();
    void ScheduleNextAccount();
    void FinishAccount();
    void FinishSequence();
    void ReportProblem();
    void HandleReply(const QByteArray& reply);
    void Send(const QString& command, const QString& argument = QString());
    void Winsock1_DataArrival();
    void Winsock1_Close();
    void Winsock1_Error(int number, const QString& description);

    QTimer& TimerPOP3;
    bool& bMailWaitEnd;
    MailCheckView& m_view;
    const MonotonicClock& m_clock;
    TcpClient* m_socket;
    Pop3ReplyReader m_reader;
    bool m_running = false; // a poll sequence is under way
    bool m_waiting = false; // an account's conversation is under way
};
