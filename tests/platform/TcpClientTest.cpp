/*
 * Runs a client against a local QTcpServer in the same thread, so both ends advance as the event
 * loop turns. The fixture listens before each test, and accept() hands over the server's end of a
 * connection. Where signals are counted, the recorders are attached before Connect, so that none
 * is missed.
 */
#include "platform/TcpClient.h"
#include "Recorded.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

class TcpClientTest : public ::testing::Test
{
protected:
    // With no port given, the system picks a free one, which the tests read back through
    // serverPort().
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost)); }

    QTcpSocket* accept()
    {
        if (!waitFor([this] { return server.hasPendingConnections(); }))
            return nullptr;
        // The socket stays a child of the server, so tests don't delete it.
        return server.nextPendingConnection();
    }

    QTcpServer server;
    TcpClient client;
};

} // namespace

TEST_F(TcpClientTest, ExchangesDataAndRaisesCloseWhenThePeerEnds)
{
    RecordedSignals arrivals(&client, &TcpClient::DataArrival);
    RecordedSignals closes(&client, &TcpClient::Close);
    RecordedSignals errors(&client, &TcpClient::Error);
    client.Connect("127.0.0.1", server.serverPort());
    QTcpSocket* peer = accept();
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(waitFor([this] { return client.State() == TcpClient::sckConnected; }));

    peer->write("+OK hello\r\n");
    // The greeting is 11 bytes with its line end. TCP may deliver it in pieces, hence at least one
    // arrival rather than exactly one.
    ASSERT_TRUE(waitFor([&] { return client.BytesReceived() == 11; }));
    EXPECT_GE(arrivals.count(), 1);
    EXPECT_EQ(client.GetData(4), "+OK ");
    // Taking 4 bytes left 7, so asking for 100 returns just those.
    EXPECT_EQ(client.GetData(100), "hello\r\n");

    EXPECT_TRUE(client.SendData("USER a\r\n"));
    ASSERT_TRUE(waitFor([&] { return peer->bytesAvailable() == 8; }));
    EXPECT_EQ(peer->readAll(), "USER a\r\n");

    peer->close();
    ASSERT_TRUE(waitFor([&] { return closes.count() == 1; }));
    EXPECT_EQ(client.State(), TcpClient::sckClosed);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_FALSE(client.SendData("QUIT\r\n"));
}

TEST_F(TcpClientTest, RefusedConnectionRaisesErrorAndNoClose)
{
    // Read before close(), after which serverPort() would return 0.
    const quint16 port = server.serverPort();
    server.close(); // nothing listens on the port any more
    RecordedSignals closes(&client, &TcpClient::Close);
    RecordedSignals errors(&client, &TcpClient::Error);
    client.Connect("127.0.0.1", port);
    ASSERT_TRUE(waitFor([&] { return errors.count() == 1; }));
    EXPECT_EQ(errors.at(0).at(0).toInt(), int(TcpClient::sckConnectionRefused));
    EXPECT_EQ(client.State(), TcpClient::sckError);
    // Gives a Close that is still queued the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(closes.count(), 0);
}

TEST_F(TcpClientTest, OwnDisconnectRaisesNoEventAndTheClientCanConnectAgain)
{
    RecordedSignals closes(&client, &TcpClient::Close);
    RecordedSignals errors(&client, &TcpClient::Error);
    client.Connect("127.0.0.1", server.serverPort());
    QPointer<QTcpSocket> first = accept();
    ASSERT_TRUE(first);
    ASSERT_TRUE(waitFor([this] { return client.State() == TcpClient::sckConnected; }));
    client.Disconnect();
    EXPECT_EQ(client.State(), TcpClient::sckClosed);

    client.Connect("127.0.0.1", server.serverPort());
    ASSERT_NE(accept(), nullptr);
    ASSERT_TRUE(waitFor([this] { return client.State() == TcpClient::sckConnected; }));
    EXPECT_EQ(closes.count(), 0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(TcpClientTest, BuffersNoMoreThanItsLimitUntilDataIsTaken)
{
    client.Connect("127.0.0.1", server.serverPort());
    QTcpSocket* peer = accept();
    ASSERT_NE(peer, nullptr);
    // Four times the limit, so plenty is left to push in if the client read on.
    const QByteArray flood(4 * TcpClient::kReadBufferBytes, 'x');
    peer->write(flood);
    ASSERT_TRUE(waitFor([&] { return client.BytesReceived() == TcpClient::kReadBufferBytes; }));
    // Reaching the limit isn't enough: these further turns of the loop, up to 10 ms each, would
    // let an overrun show.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(client.BytesReceived(), TcpClient::kReadBufferBytes);
    // Asks for the whole flood and gets one buffer's worth.
    EXPECT_EQ(client.GetData(flood.size()).size(), TcpClient::kReadBufferBytes);
}
