/*
 * Runs the mail check as a chain of callbacks. A timer tick starts a sequence once the interval is
 * over; PollNextAccount connects to one server, arriving bytes are cut into replies, and
 * HandleReply answers them with the next command until FinishAccount queues the next account.
 * m_running spans the whole sequence and m_waiting a single conversation, so m_waiting is off
 * between two accounts. InitForPOP3 has to run first, because it fills the account table, the
 * command list and the interval.
 */
#include "ui/mainwindow/Pop3MailCheck.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "platform/AnsiCodec.h"
#include "platform/MonotonicClock.h"
#include "platform/TcpClient.h"
#include "ui/mainwindow/MailCheckView.h"

#include <QTimer>

using AppInit::UIText;

namespace {

constexpr auto kLogTag = "MDIForm.Pop3MailCheck";

} // namespace

Pop3MailCheck::Pop3MailCheck(QTimer& timerPop3, bool& mailWaitEnd, MailCheckView& view,
                             const MonotonicClock& clock, QObject* parent)
    : QObject(parent), TimerPOP3(timerPop3), bMailWaitEnd(mailWaitEnd), m_view(view), m_clock(clock),
      m_socket(new TcpClient(this))
{
    connect(&TimerPOP3, &QTimer::timeout, this, &Pop3MailCheck::TimerPOP3_Timer);
    connect(m_socket, &TcpClient::DataArrival, this, &Pop3MailCheck::Winsock1_DataArrival);
    connect(m_socket, &TcpClient::Close, this, &Pop3MailCheck::Winsock1_Close);
    connect(m_socket, &TcpClient::Error, this, &Pop3MailCheck::Winsock1_Error);
}

Pop3MailCheck::~Pop3MailCheck() = default;

// A stored 0 becomes 1 and a stored 60 becomes 15. Without the lower bound, 0 would make nearly
// every idle tick start a sequence.
int Pop3MailCheck::ClampInterval(int minutes)
{
    return qBound(kMinIntervalMinutes, minutes, kMaxIntervalMinutes);
}

bool Pop3MailCheck::IsSafeArgument(const QString& text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains(QChar(0));
}

bool Pop3MailCheck::HasNewMail(const QString& reply)
{
    // "+OK n ...": the first digit of the count. A count of 0 is no mail.
    if (reply.size() >= 5 && reply[4] >= '1' && reply[4] <= '9')
        return true;
    // A listing without a count on its status line: at least one message line.
    const QStringList pieces = reply.split(QStringLiteral("\r\n"));
    // Splitting "+OK\r\n1 120\r\n.\r\n" gives four pieces, the last one empty, and the second
    // starts with a digit, so there is mail. The empty listing "+OK\r\n.\r\n" gives three and
    // fails the size test.
    return pieces.size() > 3 && !pieces[1].isEmpty() && pieces[1][0].isDigit();
}

void Pop3MailCheck::InitForPOP3(bool bSt, const Prefer& prefer)
{
    if (m_running)
        FinishSequence();
    sngConnectIntv = qint64(ClampInterval(prefer.CheckIntervall())) * 60;
    nMailAccount = 0;
    nMailReply = 0;
    sMailSrv = {prefer.MailSrv1(), prefer.MailSrv2(), prefer.MailSrv3(), prefer.MailSrv4()};
    sMailUser = {prefer.User1(), prefer.User2(), prefer.User3(), prefer.User4()};
    sMailPwd = {prefer.Pwd1(), prefer.Pwd2(), prefer.Pwd3(), prefer.Pwd4()};
    bMailCheck = {prefer.EnableMailCheck1() != 0, prefer.EnableMailCheck2() != 0,
                  prefer.EnableMailCheck3() != 0, prefer.EnableMailCheck4() != 0};
    bSoundNotify = prefer.SoundNotify() != 0;
    sPop3Cmd = {QStringLiteral("USER"), QStringLiteral("PASS"), QStringLiteral("LIST"),
                QStringLiteral("QUIT")};
    // Counting starts now, so the timer's first poll comes a full interval after this call and not
    // at the first tick.
    lMailLastPoll = m_clock.NowMs();
    lMailAccountStart = lMailLastPoll;
    TimerPOP3.setInterval(500);
    if (bSt)
        TimerPOP3.start();
    else
        TimerPOP3.stop();
}

void Pop3MailCheck::TimerPOP3_Timer()
{
    try {
        if (m_running) {
            // Passing the limit only raises the shared flag; the next test acts on it, so a flag
            // set by the main window ends the conversation the same way.
            if (m_waiting && m_clock.NowMs() - lMailAccountStart > kAccountLimitMs)
                bMailWaitEnd = true;
            if (m_waiting && bMailWaitEnd)
                FinishAccount();
            return;
        }
        // The interval is in seconds, the clock in milliseconds: 5 minutes are stored as 300 and
        // compared as 300000.
        if (m_clock.NowMs() - lMailLastPoll > sngConnectIntv * 1000)
            StartPollSequence();
    } catch (const std::exception&) {
        // A failed tick is retried by the next one.
    }
}

void Pop3MailCheck::StartPollSequence()
{
    if (m_running)
        return;
    bMailWaitEnd = false;
    lMailLastPoll = m_clock.NowMs();
    nMailAccount = 0;
    m_running = true;
    ScheduleNextAccount();
}

void Pop3MailCheck::ScheduleNextAccount()
{
    // The event loop runs between two accounts, as between any two steps of the sequence.
    QTimer::singleShot(0, this, &Pop3MailCheck::PollNextAccount);
}

void Pop3MailCheck::PollNextAccount()
{
    // The sequence may have ended while this call was queued.
    if (!m_running)
        return;
    AppInit::RunLogged(
        kLogTag,
        [&] {
            if (AppInit::State().bAppClosing || nMailAccount >= kAccounts) {
                FinishSequence();
                return;
            }
            ++nMailAccount;
            bMailDone = false;
            bMailWaitEnd = false;
            nMailReply = 0;
            lMailAccountStart = m_clock.NowMs();
            // Bytes left from the previous server would otherwise be read as this one's greeting.
            m_reader.clear();
            const int i = nMailAccount - 1;
            if (!bMailCheck[i]) {
                ScheduleNextAccount();
                return;
            }
            m_view.ShowMailCheckStatus(UIText(1131) + ' ' + sMailSrv[i]);
            // Must be set before the check below: ReportProblem ends in FinishAccount, which does
            // nothing unless m_waiting is set, and then no next account would be queued while
            // m_running stayed on.
            m_waiting = true;
            if (!IsSafeArgument(sMailUser[i]) || !IsSafeArgument(sMailPwd[i])) {
                AppInit::LogError("The user name or password of mail account " +
                                      QString::number(nMailAccount) + " holds a line break and was not sent",
                                  0, kLogTag);
                ReportProblem();
                return;
            }
            m_socket->Connect(sMailSrv[i], nPop3Port);
        },
        {},
        [&] {
            m_view.ShowMailCheckStatus(QString());
            FinishSequence();
        });
}

void Pop3MailCheck::FinishAccount()
{
    if (!m_waiting)
        return;
    // Cleared before the socket is disconnected, so that a close or error event from here on is
    // ignored and the next account is queued only once.
    m_waiting = false;
    if (m_socket->State() != TcpClient::sckClosed)
        m_socket->Disconnect();
    m_view.ShowMailCheckStatus(QString());
    ScheduleNextAccount();
}

void Pop3MailCheck::FinishSequence()
{
    // Nothing further is queued; a PollNextAccount still waiting in the event loop returns on
    // seeing m_running off.
    m_running = false;
    m_waiting = false;
    m_socket->Disconnect();
}

void Pop3MailCheck::EndWait()
{
    bMailWaitEnd = true;
    if (!m_running)
        return;
    if (m_waiting)
        m_view.ShowMailCheckStatus(QString());
    FinishSequence();
}

// Both callers run with m_waiting set, so nMailAccount is at least 1 and the index holds.
// FinishAccount at the end lets the remaining accounts be polled after one has failed.
void Pop3MailCheck::ReportProblem()
{
    bMailWaitEnd = true;
    m_socket->Disconnect();
    m_view.ShowMailCheckStatus(UIText(1132));
    m_view.ShowMailNotify(UIText(1132), sMailSrv[nMailAccount - 1], false);
    FinishAccount();
}

void Pop3MailCheck::Send(const QString& command, const QString& argument)
{
    // Only a null argument gives the bare command, as for LIST and QUIT; an empty one that is not
    // null still adds the space.
    const QString line = argument.isNull() ? command : command + ' ' + argument;
    m_socket->SendData(AnsiCodec::fromUnicode(line) + "\r\n");
}

// nMailReply already counts the reply in hand: 1 is the greeting and is answered with USER, 2 with
// PASS, 3 with LIST, 4 is the listing and is followed by QUIT, 5 ends the account. A negative
// reply among the first four ends it at once, without QUIT and without a notice.
void Pop3MailCheck::HandleReply(const QByteArray& reply)
{
    const bool positive = reply.startsWith("+OK");
    const int i = nMailAccount - 1;
    switch (nMailReply) {
    case 1:
    case 2:
    case 3:
        if (!positive) {
            bMailDone = true;
            return;
        }
        Send(sPop3Cmd[nMailReply - 1], nMailReply == 1   ? sMailUser[i]
                                       : nMailReply == 2 ? sMailPwd[i]
                                                         : QString());
        return;
    case 4:
        if (!positive) {
            bMailDone = true;
            return;
        }
        if (HasNewMail(QString::fromLatin1(reply)))
            m_view.ShowMailNotify(UIText(1130), sMailSrv[i], bSoundNotify);
        Send(sPop3Cmd[3]);
        return;
    case 5:
        bMailDone = true;
        return;
    default:
        return;
    }
}

void Pop3MailCheck::Winsock1_DataArrival()
{
    const QByteArray data = m_socket->GetData(TcpClient::kReadBufferBytes);
    if (!m_waiting || bMailDone)
        return;
    AppInit::RunLogged(
        kLogTag,
        [&] {
            m_reader.append(data);
            // One arrival may hold several replies or just part of one, so the loop goes on until
            // the reader runs out or the account is done.
            while (!bMailDone && m_waiting) {
                QByteArray reply;
                // The positive answer to LIST is a listing that ends with the line ".".
                const auto result = m_reader.take(nMailReply + 1 == 4, reply);
                if (result == Pop3ReplyReader::Result::Incomplete)
                    return;
                if (result == Pop3ReplyReader::Result::TooLong) {
                    AppInit::LogError("The mail server " + sMailSrv[nMailAccount - 1] +
                                          " sent an overlong reply",
                                      0, kLogTag);
                    bMailDone = true;
                    break;
                }
                ++nMailReply;
                HandleReply(reply);
            }
            if (bMailDone)
                FinishAccount();
        },
        {},
        [&] {
            m_view.ShowMailCheckStatus(QString());
            FinishSequence();
        });
}

// A server that hangs up in mid-conversation ends its account without a notice, and the next one
// follows.
void Pop3MailCheck::Winsock1_Close()
{
    if (!m_waiting)
        return;
    bMailDone = true;
    FinishAccount();
}

void Pop3MailCheck::Winsock1_Error(int /*number*/, const QString& /*description*/)
{
    if (!m_waiting)
        return;
    ReportProblem();
}
