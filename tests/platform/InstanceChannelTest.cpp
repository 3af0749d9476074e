#include "platform/InstanceChannel.h"
#include "TempHome.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

const QString kName = QStringLiteral("Vantrel_TEST_MUTEX");

// Work of a later start: it blocks, so it runs beside the event loop that the first
// instance needs to answer.
class Beside
{
public:
    explicit Beside(std::function<void()> work)
        : m_thread([this, work = std::move(work)] {
              work();
              m_done = true;
          })
    {}
    ~Beside() { finish(); }

    bool done() const { return m_done; }
    void finish()
    {
        waitFor([this] { return done(); });
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

struct SendResult
{
    bool delivered = false;
    QString error;
};

// A later start that hands texts over; runs beside the event loop until it ends. Its waits are
// the program's own (10 s to connect, 30 s for the answer), stretched as every wait of the tests.
SendResult sendAsSecond(const QStringList& texts, int connectWaitMs = waitLimit(10000),
                        const std::function<void()>& meanwhile = {})
{
    SendResult result;
    Beside second([&] {
        InstanceChannel channel(kName);
        if (channel.IsFirstInstance()) {
            result.error = "the later start took the lock";
            return;
        }
        result.delivered = channel.SendCommandLine(texts, connectWaitMs, waitLimit(30000));
        result.error = channel.errorString();
    });
    if (meanwhile)
        meanwhile();
    second.finish();
    return result;
}

class InstanceChannelTest : public ::testing::Test
{
protected:
    void listenAsFirst()
    {
        ASSERT_TRUE(first.IsFirstInstance());
        ASSERT_TRUE(first.Listen()) << first.errorString().toStdString();
        QObject::connect(&first, &InstanceChannel::messageReceived,
                         [this](const QString& text) { received.append(text); });
        QObject::connect(&first, &InstanceChannel::messageTooLong,
                         [this](qint64 bytes) { tooLong.append(bytes); });
        QObject::connect(&first, &InstanceChannel::messageWithdrawn,
                         [this](const QString& text) { withdrawn.append(text); });
    }

    // What the first instance took, once it has taken that many texts: a later start reports a
    // text taken as soon as it has confirmed the answer, which the first instance reads in its
    // next turn of the event loop.
    QStringList receivedOnceTaken(qsizetype count)
    {
        waitFor([&] { return received.size() >= count; });
        return received;
    }

    // What the first instance answers to the bytes, sent as they are over a connection of their own.
    QByteArray answerTo(const QByteArray& bytes)
    {
        QByteArray answer;
        Beside client([&] {
            QLocalSocket socket;
            socket.connectToServer(first.socketPath());
            if (!socket.waitForConnected(waitLimit()))
                return;
            socket.write(bytes);
            socket.waitForBytesWritten(waitLimit());
            while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(waitLimit())) {
            }
            answer = socket.readAll();
        });
        client.finish();
        return answer;
    }

    TempHome home;
    InstanceChannel first{kName};
    QStringList received;
    QList<qint64> tooLong;
    QStringList withdrawn;
};

TEST_F(InstanceChannelTest, OnlyTheFirstStartHoldsTheLockUntilItEnds)
{
    auto holder = std::make_unique<InstanceChannel>(kName);
    EXPECT_TRUE(holder->IsFirstInstance());
    SendResult later = sendAsSecond({}, 0);
    EXPECT_FALSE(later.delivered); // it found the lock taken and nobody listening
    EXPECT_NE(later.error, "the later start took the lock");

    holder.reset();
    EXPECT_TRUE(first.IsFirstInstance());
}

TEST_F(InstanceChannelTest, TheFolderAndTheSocketAreTheUsersAlone)
{
    listenAsFirst();
    struct stat folder
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(first.folderPath()).constData(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, ::geteuid());
    struct stat socket
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(first.socketPath()).constData(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 077, 0u);
}

TEST_F(InstanceChannelTest, AFolderWithLooseRightsIsTightened)
{
    InstanceChannel probe(kName);
    ASSERT_TRUE(probe.IsFirstInstance());
    const QString folder = probe.folderPath();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_TRUE(probe.Listen());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

TEST_F(InstanceChannelTest, EachTextArrivesAsOneMessageAndIsAnswered)
{
    listenAsFirst();
    const QStringList texts = {"http://a.test/", "http://b.test/page one",
                               QString::fromUtf8("http://ü.test/€")};
    const SendResult result = sendAsSecond(texts);
    EXPECT_TRUE(result.delivered) << result.error.toStdString();
    EXPECT_EQ(receivedOnceTaken(texts.size()), texts);
}

TEST_F(InstanceChannelTest, NoTextOnlyAsksToComeToTheFront)
{
    listenAsFirst();
    EXPECT_TRUE(sendAsSecond({}).delivered);
    EXPECT_EQ(receivedOnceTaken(1), QStringList{QString()});
}

// The running instance answers "taken" only for a text its keeper kept first: a later start that
// heard so finds its text among the kept ones, and a text the keeper could not keep is refused, so
// that later start says it was not taken and the text never arrives.
TEST_F(InstanceChannelTest, ATextIsAnsweredAsTakenOnlyOnceItIsKept)
{
    struct Keeper : TakenTextKeeper
    {
        QStringList kept;
        bool KeepTaken(const QString& text) override
        {
            if (text.contains("unkept"))
                return false;
            kept.append(text);
            return true;
        }
    } keeper;
    listenAsFirst();
    first.KeepTakenTextsWith(keeper);
    QStringList keptWhenAnswered;
    const SendResult taken = sendAsSecond({"http://kept.test/"}, waitLimit(10000));
    keptWhenAnswered = keeper.kept;
    EXPECT_TRUE(taken.delivered) << taken.error.toStdString();
    EXPECT_EQ(keptWhenAnswered, QStringList{"http://kept.test/"}) << "answered as taken before it was kept";

    const SendResult refused = sendAsSecond({"http://unkept.test/"});
    EXPECT_FALSE(refused.delivered) << "a text that could not be kept was answered as taken";
    EXPECT_EQ(refused.error, "The running instance refused the text");
    EXPECT_EQ(receivedOnceTaken(1), QStringList{"http://kept.test/"});
}

// A text longer than a message may be goes as its header alone: the running instance refuses it
// unread and is told how long it was, so its user learns why nothing opened; the texts after it
// still arrive, and the later start says that not every text was taken.
TEST_F(InstanceChannelTest, TextsUpToTheLimitPassAndALongerOneIsToldToTheReceiverUnread)
{
    listenAsFirst();
    const QString atLimit(InstanceChannel::kMaxMessageBytes, 'a');
    EXPECT_TRUE(sendAsSecond({atLimit}).delivered);
    EXPECT_EQ(receivedOnceTaken(1), QStringList{atLimit});
    EXPECT_TRUE(tooLong.isEmpty());

    received.clear();
    const QString over = QString(InstanceChannel::kMaxMessageBytes / 2, QChar(0xE9)) + 'a';
    const SendResult result =
        sendAsSecond({"http://before.test/", over, "http://after.test/", atLimit + 'b'});
    EXPECT_FALSE(result.delivered);
    EXPECT_EQ(result.error, "Text too long to hand over");
    EXPECT_EQ(receivedOnceTaken(2), (QStringList{"http://before.test/", "http://after.test/"}));
    EXPECT_EQ(tooLong,
              (QList<qint64>{InstanceChannel::kMaxMessageBytes + 1, InstanceChannel::kMaxMessageBytes + 1}));
}

TEST_F(InstanceChannelTest, AMessageOverTheLimitIsRefusedByTheReceiver)
{
    listenAsFirst();
    QByteArray header(8, '\0');
    qToLittleEndian<quint32>(1, header.data());
    qToLittleEndian<quint32>(static_cast<quint32>(InstanceChannel::kMaxMessageBytes + 1), header.data() + 4);
    EXPECT_EQ(answerTo(header + QByteArray(1000, 'x')), QByteArray(1, '\0'));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(tooLong, QList<qint64>{InstanceChannel::kMaxMessageBytes + 1});
}

// The running instance turns its event loop only after the later start stopped waiting for the
// answer and said its text was not taken: the text is never taken after all, and the running
// instance hears that it was withdrawn, so it can tell its user.
TEST_F(InstanceChannelTest, ATextWhoseSenderStoppedWaitingIsNeverTaken)
{
    listenAsFirst();
    SendResult result;
    Beside second([&] {
        InstanceChannel channel(kName);
        result.delivered = !channel.IsFirstInstance() &&
                           channel.SendCommandLine({"http://late.test/"}, waitLimit(10000), 200);
        result.error = channel.errorString();
    });
    // Busy: no turn of the event loop until the later start has given up.
    const QDeadlineTimer limit(waitLimit());
    while (!second.done() && !limit.hasExpired())
        QThread::msleep(20);
    second.finish();
    EXPECT_FALSE(result.delivered);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(waitFor([this] { return !withdrawn.isEmpty(); })) << "the withdrawn text was not told";
    EXPECT_EQ(received, QStringList()) << "taken after its sender said it was not";
    EXPECT_EQ(withdrawn, QStringList{"http://late.test/"});
}

// A later start of an earlier version confirms no answer: its text is taken as it comes.
TEST_F(InstanceChannelTest, ATextOfAStartThatConfirmsNoAnswerIsTakenAsItComes)
{
    listenAsFirst();
    const QByteArray text = "http://earlier.test/";
    QByteArray header(8, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(text.size()), header.data());
    qToLittleEndian<quint32>(static_cast<quint32>(text.size()), header.data() + 4);
    EXPECT_EQ(answerTo(header + text), QByteArray(1, '\1'));
    EXPECT_EQ(received, QStringList{QString::fromLatin1(text)});
    EXPECT_TRUE(withdrawn.isEmpty());
}

TEST_F(InstanceChannelTest, ASocketLeftByAnEndedProcessIsReplaced)
{
    ASSERT_TRUE(first.IsFirstInstance());
    // A bound socket nobody listens on: what a killed first instance leaves behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(first.socketPath());
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(first.socketPath()));

    ASSERT_TRUE(first.Listen()) << first.errorString().toStdString();
    QObject::connect(&first, &InstanceChannel::messageReceived,
                     [this](const QString& text) { received.append(text); });
    EXPECT_TRUE(sendAsSecond({"http://a.test/"}).delivered);
    EXPECT_EQ(receivedOnceTaken(1), QStringList{"http://a.test/"});
}

TEST_F(InstanceChannelTest, ALaterStartWaitsForAFirstOneStillStarting)
{
    ASSERT_TRUE(first.IsFirstInstance());
    QObject::connect(&first, &InstanceChannel::messageReceived,
                     [this](const QString& text) { received.append(text); });
    const SendResult result = sendAsSecond({"http://late.test/"}, waitLimit(), [this] {
        // The later start has found the lock; the first one listens only after a while.
        QDeadlineTimer startingUp(300);
        waitFor([&] { return startingUp.hasExpired(); });
        ASSERT_TRUE(first.Listen());
    });
    EXPECT_TRUE(result.delivered) << result.error.toStdString();
    EXPECT_EQ(receivedOnceTaken(1), QStringList{"http://late.test/"});
}

TEST_F(InstanceChannelTest, ALaterStartGivesUpWhenTheFirstNeverListens)
{
    ASSERT_TRUE(first.IsFirstInstance());
    const SendResult result = sendAsSecond({"http://a.test/"}, 200);
    EXPECT_FALSE(result.delivered);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST_F(InstanceChannelTest, TheOtherEndOfAConnectionIsThisUser)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(InstanceChannel::PeerIsSameUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(InstanceChannel::PeerIsSameUser(-1));
}

} // namespace
