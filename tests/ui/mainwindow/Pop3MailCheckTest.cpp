/*
 * Checks the polling of mail accounts: first the plain rules for reply text, interval and
 * arguments, then the cutting of a byte stream into replies, then whole conversations with a
 * scripted server on the local host. The fixture is both the view and the clock of the check, so
 * announcements land in its lists and time moves only when a test changes clock. A test enables
 * accounts, sets the port, starts a sequence and lets the event loop run until SequenceRunning()
 * is false. Time limits are reached by advancing clock and calling TimerPOP3_Timer() by hand.
 */
#include "ui/mainwindow/Pop3MailCheck.h"
#include "WaitFor.h"

#include "AppFixture.h"
#include "FakePop3Server.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "platform/MonotonicClock.h"
#include "platform/TcpClient.h"
#include "ui/mainwindow/MailCheckView.h"
#include "ui/mainwindow/Pop3ReplyReader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

using AppInit::UIText;
using Session = FakePop3Server::Session;

namespace {

struct Notice
{
    QString title;
    QString server;
    bool sound;
};

} // namespace

TEST(Pop3MailCheckRules, HasNewMailReadsTheCountOrTheListing)
{
    // A count after +OK is enough without a listing, and 10 must not be taken for an empty box
    // because of its zero. Without a count the listing decides: "1 120" is mail, a lone dot is
    // not. A bare +OK or an empty reply counts as no mail.
    const struct
    {
        const char* reply;
        bool mail;
    } cases[] = {
        {"+OK 2 messages (320 octets)\r\n1 120\r\n2 200\r\n.\r\n", true},
        {"+OK 2\r\n", true},
        {"+OK 10 messages\r\n", true},
        {"+OK 0 messages\r\n.\r\n", false},
        {"+OK\r\n1 120\r\n.\r\n", true},
        {"+OK\r\n.\r\n", false},
        {"+OK", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pop3MailCheck::HasNewMail(c.reply), c.mail) << c.reply;
}

TEST(Pop3MailCheckRules, IntervalAndArgumentsAreChecked)
{
    // The interval is kept within 1 to 15 minutes, so zero and negative values end at 1 and 999
    // ends at 15.
    EXPECT_EQ(Pop3MailCheck::ClampInterval(0), 1);
    EXPECT_EQ(Pop3MailCheck::ClampInterval(-3), 1);
    EXPECT_EQ(Pop3MailCheck::ClampInterval(5), 5);
    EXPECT_EQ(Pop3MailCheck::ClampInterval(999), 15);
    EXPECT_TRUE(Pop3MailCheck::IsSafeArgument("sécret pass"));
    // Commands in POP3 end at a line break, so "a\r\nDELE 1" as an argument would go out as two
    // commands. The string with the null character is put together from parts because a plain
    // literal would end at it.
    for (const QString& bad : QStringList{"a\r\nDELE 1", "a\nb", QString("a") + QChar(0) + "b"})
        EXPECT_FALSE(Pop3MailCheck::IsSafeArgument(bad));
}

TEST(Pop3ReplyReaderTest, RepliesComeWholeHoweverTheBytesArrive)
{
    // The listing line "1 120" ends in a bare line feed here but comes out with CR LF below: the
    // reader evens out the line ends.
    const QByteArray stream = "+OK ready\r\n+OK 2 messages\r\n1 120\n2 200\r\n.\r\n+OK bye\r\n";
    // Single bytes split each CR LF pair, pieces of three cut across the reply borders, and the
    // whole stream puts three replies into one append. That last case is why take() is called in a
    // loop until nothing complete is left.
    for (qsizetype piece : {qsizetype(1), qsizetype(3), stream.size()}) {
        Pop3ReplyReader reader;
        QByteArrayList replies;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            reader.append(stream.mid(at, piece));
            QByteArray reply;
            // The second reply is the listing.
            while (reader.take(replies.size() == 1, reply) == Pop3ReplyReader::Result::Complete)
                replies << reply;
        }
        EXPECT_EQ(replies, QByteArrayList(
                               {"+OK ready\r\n", "+OK 2 messages\r\n1 120\r\n2 200\r\n.\r\n", "+OK bye\r\n"}))
            << piece;
    }
}

TEST(Pop3ReplyReaderTest, ANegativeListingIsOneLineAndOversizedRepliesAreRefused)
{
    Pop3ReplyReader reader;
    QByteArray reply;
    // A listing is asked for, but an error reply has none, so it is complete after its first line.
    // Waiting for the closing dot would stall the conversation; the line "1 2" is not part of the
    // reply.
    reader.append("-ERR no\r\n1 2\r\n");
    EXPECT_EQ(reader.take(true, reply), Pop3ReplyReader::Result::Complete);
    EXPECT_EQ(reply, "-ERR no\r\n");

    Pop3ReplyReader longLine;
    // One byte over the limit and no line end yet: the reader refuses without waiting for the line
    // to finish, which keeps its buffer bounded.
    longLine.append(QByteArray(Pop3ReplyReader::kMaxLineBytes + 1, 'x'));
    EXPECT_EQ(longLine.take(false, reply), Pop3ReplyReader::Result::TooLong);

    // Here each line is short and the closing dot is missing, so only the limit on the whole reply
    // can stop it. The loop adds lines until their sum alone is above kMaxReplyBytes.
    Pop3ReplyReader endless;
    endless.append("+OK\r\n");
    QByteArray lines;
    while (lines.size() <= Pop3ReplyReader::kMaxReplyBytes)
        lines += "1 120\r\n";
    endless.append(lines);
    EXPECT_EQ(endless.take(true, reply), Pop3ReplyReader::Result::TooLong);
}

// The check shows itself to the fixture, which records it, and runs on the fixture's clock.
class Pop3MailCheckTest : public AppFixture, public MailCheckView, public MonotonicClock
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The fixture is passed twice, once as the view and once as the clock.
        check = std::make_unique<Pop3MailCheck>(timer, waitEnd, *this, *this);
        // The command words are data of the check; the conversations below expect them on the wire
        // in this order.
        check->sPop3Cmd = {"USER", "PASS", "LIST", "QUIT"};
    }

    void enable(int account, const QString& user, const QString& password = "secret-pw",
                const QString& server = "127.0.0.1")
    {
        // Accounts count from 1 and the arrays from 0, so account 3 is kept at index 2.
        check->bMailCheck[account - 1] = true;
        check->sMailSrv[account - 1] = server;
        check->sMailUser[account - 1] = user;
        check->sMailPwd[account - 1] = password;
    }

    void poll(FakePop3Server& server)
    {
        check->nPop3Port = server.port();
        check->StartPollSequence();
        // A failure here leaves only this helper; the checks of the calling test still run.
        ASSERT_TRUE(waitFor([this] { return !check->SequenceRunning(); }));
    }

    void ShowMailCheckStatus(const QString& text) override { statusTexts << text; }
    void ShowMailNotify(const QString& title, const QString& server, bool sound) override
    {
        notices.append({title, server, sound});
    }
    qint64 NowMs() const override { return clock; }

    QTimer timer;
    bool waitEnd = false;
    // Milliseconds, as NowMs() returns them. Time stands still unless a test adds to this.
    qint64 clock = 1000000;
    // Declared after timer and waitEnd, which it refers to, so that it is destroyed before them.
    std::unique_ptr<Pop3MailCheck> check;
    QStringList statusTexts;
    QList<Notice> notices;
};

TEST_F(Pop3MailCheckTest, MailInTheBoxIsAnnouncedThenQuitIsSent)
{
    FakePop3Server server{Session().reply("LIST", FakePop3Server::listing(2))};
    enable(1, "anna");
    check->bSoundNotify = true;
    poll(server);
    EXPECT_EQ(server.allReceived(), QByteArrayList({"USER anna", "PASS secret-pw", "LIST", "QUIT"}));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].title, UIText(1130));
    EXPECT_EQ(notices[0].title, "You've got E-mail !");
    EXPECT_EQ(notices[0].server, "127.0.0.1");
    EXPECT_TRUE(notices[0].sound);
    // The status text names the server when the account's turn starts and is emptied at the end.
    EXPECT_EQ(statusTexts, QStringList({"Checking for E-mail... 127.0.0.1", ""}));
}

TEST_F(Pop3MailCheckTest, SplitSegmentsGiveTheSameConversation)
{
    // A reply spread over many segments must not trigger a command early or twice.
    FakePop3Server server{Session().reply("LIST", FakePop3Server::listing(2)).oneByteAtATime()};
    enable(1, "anna");
    poll(server);
    EXPECT_EQ(server.allReceived(), QByteArrayList({"USER anna", "PASS secret-pw", "LIST", "QUIT"}));
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(Pop3MailCheckTest, AnEmptyBoxOrARefusalShowsNothing)
{
    FakePop3Server empty{Session().reply("LIST", FakePop3Server::listing(0))};
    enable(1, "anna");
    poll(empty);
    EXPECT_EQ(empty.allReceived(), QByteArrayList({"USER anna", "PASS secret-pw", "LIST", "QUIT"}));

    // Account 1 stays enabled and only the port changes with each poll. A refused password ends
    // the turn before LIST and a refused listing ends it before QUIT, whereas the empty box above
    // still gets its QUIT. The notices are not cleared in between, so the last check covers all
    // three polls.
    FakePop3Server refusing{Session().reply("PASS", "-ERR invalid password\r\n")};
    poll(refusing);
    EXPECT_EQ(refusing.allReceived(), QByteArrayList({"USER anna", "PASS secret-pw"}));

    FakePop3Server noList{Session().reply("LIST", "-ERR mailbox locked\r\n")};
    poll(noList);
    EXPECT_EQ(noList.allReceived(), QByteArrayList({"USER anna", "PASS secret-pw", "LIST"}));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(Pop3MailCheckTest, OnlyEnabledAccountsArePolledInTheirOrder)
{
    FakePop3Server server{Session().reply("LIST", FakePop3Server::listing(0))};
    // Enabled in reverse, to show that the order follows the account number and not the order of
    // these calls.
    enable(3, "third");
    enable(1, "first");
    check->sMailUser[1] = "second"; // not enabled
    poll(server);
    ASSERT_EQ(server.connections(), 2);
    EXPECT_EQ(server.received()[0].value(0), "USER first");
    EXPECT_EQ(server.received()[1].value(0), "USER third");
}

TEST_F(Pop3MailCheckTest, ASilentServerEndsAfterItsLimitAndTheNextAccountIsPolled)
{
    // The sessions are used in the order of the connections: the first account meets silence, the
    // second gets answers.
    FakePop3Server server{Session().beSilent(), Session().reply("LIST", FakePop3Server::listing(1))};
    enable(1, "first");
    enable(2, "second");
    check->nPop3Port = server.port();
    check->StartPollSequence();
    ASSERT_TRUE(waitFor([&] { return server.connections() == 1; }));
    check->TimerPOP3_Timer();
    // The limit itself still belongs to the account's time: at exactly kAccountLimitMs the turn
    // goes on, and one millisecond later it ends.
    clock += Pop3MailCheck::kAccountLimitMs;
    check->TimerPOP3_Timer(); // not more than the limit yet
    // Gives a second connection the chance to show up, since it would arrive only through the
    // event loop.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(server.connections(), 1);
    clock += 1;
    check->TimerPOP3_Timer();
    ASSERT_TRUE(waitFor([this] { return !check->SequenceRunning(); }));
    ASSERT_EQ(server.connections(), 2);
    EXPECT_EQ(server.received()[1], QByteArrayList({"USER second", "PASS secret-pw", "LIST", "QUIT"}));
    ASSERT_EQ(notices.size(), 1); // a time-out shows nothing
    EXPECT_EQ(notices[0].title, UIText(1130));
}

TEST_F(Pop3MailCheckTest, AServerThatClosesEarlyOrFloodsEndsItsTurnQuietly)
{
    // Three accounts in one sequence: the first connection closes early, the second greets with
    // 5000 bytes and no line end, the third behaves. The one notice at the end belongs to the
    // third.
    FakePop3Server server{Session().closeEarly(), Session().greet(QByteArray(5000, 'x')),
                          Session().reply("LIST", FakePop3Server::listing(1))};
    enable(1, "first");
    enable(2, "second");
    enable(3, "third");
    poll(server);
    ASSERT_EQ(server.connections(), 3);
    EXPECT_TRUE(server.received()[1].isEmpty()); // no USER after the flood
    EXPECT_EQ(server.received()[2].value(0), "USER third");
    EXPECT_EQ(notices.size(), 1);
    // Quiet means without a notice; the flood still leaves an entry in the error log.
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("overlong reply"));
}

TEST_F(Pop3MailCheckTest, ASocketErrorShowsTheProblemWithoutSoundAndPollingGoesOn)
{
    quint16 closedPort;
    {
        // The probe takes a free port and gives it up at the end of the block, so connecting to
        // that port is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    enable(1, "first");
    enable(2, "second");
    // Sound is switched on so that the silent notices below can only be due to the error.
    check->bSoundNotify = true;
    check->nPop3Port = closedPort;
    check->StartPollSequence();
    ASSERT_TRUE(waitFor([this] { return !check->SequenceRunning(); }));
    ASSERT_EQ(notices.size(), 2); // account 2 was still polled
    for (const Notice& notice : notices) {
        EXPECT_EQ(notice.title, "There were problems while checking ");
        EXPECT_EQ(notice.server, "127.0.0.1");
        EXPECT_FALSE(notice.sound);
    }
    EXPECT_TRUE(statusTexts.contains(UIText(1132)));
}

TEST_F(Pop3MailCheckTest, CredentialsWithLineBreaksAreNeverSentNorLogged)
{
    FakePop3Server server{Session().reply("LIST", FakePop3Server::listing(0))};
    // The line break makes the password unusable. The account is turned down before a connection
    // is made, so the server sees only account 2.
    enable(1, "first", "pw\r\nDELE 1");
    enable(2, "second");
    poll(server);
    ASSERT_EQ(server.connections(), 1);
    EXPECT_EQ(server.received()[0].value(0), "USER second");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].title, UIText(1132));
    const QByteArray log = readAll(AppInit::ErrorLogPath());
    // The log names the account by its number and leaves out the text. The search for "pw" also
    // covers "secret-pw", the password of account 2.
    EXPECT_TRUE(log.contains("mail account 1"));
    EXPECT_FALSE(log.contains("DELE"));
    EXPECT_FALSE(log.contains("pw"));
}

TEST_F(Pop3MailCheckTest, TheFirstPollComesOneIntervalAfterTheSetUp)
{
    Prefer prefer;
    prefer.LoadPref();
    prefer.setCheckIntervall(5);
    // The number in a setting's name is the account, so these values must arrive at index 1.
    prefer.setEnableMailCheck2(-1);
    prefer.setMailSrv2("127.0.0.1");
    prefer.setUser2("bert");
    prefer.setPwd2("pw2");
    prefer.setSoundNotify(1);
    check->InitForPOP3(true, prefer);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 500);
    // The interval is kept in seconds: 5 minutes are 300. The timer itself ticks every 500
    // milliseconds and each tick compares the clock with that interval.
    EXPECT_EQ(check->sngConnectIntv, 300);
    EXPECT_EQ(check->bMailCheck, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(check->sMailUser[1], "bert");
    EXPECT_TRUE(check->bSoundNotify);

    FakePop3Server server{Session().reply("LIST", FakePop3Server::listing(0))};
    check->nPop3Port = server.port();
    // 300 seconds are 300000 milliseconds. A tick at exactly that distance is not due yet; one
    // millisecond more starts the sequence.
    clock += 300000;
    check->TimerPOP3_Timer();
    EXPECT_FALSE(check->SequenceRunning());
    clock += 1;
    check->TimerPOP3_Timer();
    EXPECT_TRUE(check->SequenceRunning());
    ASSERT_TRUE(waitFor([this] { return !check->SequenceRunning(); }));
    EXPECT_EQ(server.allReceived().value(0), "USER bert");

    // The next sequence counts from the start of this one.
    check->TimerPOP3_Timer();
    // The clock has not moved since that start, so this tick finds nothing due.
    EXPECT_FALSE(check->SequenceRunning());

    prefer.setCheckIntervall(0);
    check->InitForPOP3(false, prefer);
    EXPECT_FALSE(timer.isActive());
    // 0 minutes are raised to 1 before the conversion, hence 60, even though the timer is stopped.
    EXPECT_EQ(check->sngConnectIntv, 60);
}

TEST_F(Pop3MailCheckTest, ClosingTheMainWindowEndsTheWaitAndPollsNoFurtherAccount)
{
    FakePop3Server server{Session().beSilent()};
    enable(1, "first");
    enable(2, "second");
    check->nPop3Port = server.port();
    check->StartPollSequence();
    ASSERT_TRUE(waitFor([&] { return server.connections() == 1; }));
    // Set before EndWait(), because the end of the wait would otherwise be free to lead on to
    // account 2, as it does after a time-out.
    AppInit::State().bAppClosing = true;
    check->EndWait();
    EXPECT_TRUE(waitEnd);
    EXPECT_FALSE(check->SequenceRunning());
    EXPECT_EQ(check->Winsock1().State(), TcpClient::sckClosed);
    // Lets pending events run, so that a connection for account 2 would be counted.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(server.connections(), 1);
    // The flag lives in the application state and not in the fixture, so it is set back here.
    AppInit::State().bAppClosing = false;
}
