/*
 * Runs the loader against a local web server, files in a temporary home and ports nobody answers
 * on, and checks that each load ends in one report. A load is started, the event loop runs until
 * onreadystatechange has been recorded, and then state, error, document and address are read from
 * the loader. The signal is counted as well as awaited, so a second report for the same load fails
 * the test. Tests that load more than once with the fixture's loader clear the recorded reports
 * first, or the wait would end at once on an old one.
 */
#include "platform/XmlLoader.h"
#include "LocalPageServer.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "WorkingFolder.h"

#include <gtest/gtest.h>

#include <QNetworkCookie>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

// The document element rss is what tests look for to tell this feed from other documents they
// serve or write.
const QByteArray kLoaderFeed =
    "<?xml version='1.0'?><rss version='2.0'><channel><title>T</title></channel></rss>";

// Every test gets a fresh server, loader and recorder. A failed ASSERT in SetUp keeps the test
// body from running, so the tests can take a listening server and /feed.xml for granted.
class XmlLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.setFile("/feed.xml", kLoaderFeed, "application/rss+xml");
    }

    // Waits for the load's completion and for anything a second one would need to arrive.
    bool completed()
    {
        // The answer is kept before settle() runs, so a load that never completed is still told as
        // such. Callers wrap this in ASSERT_TRUE and then compare the count with 1, which has a
        // meaning only after the extra wait.
        const bool told = waitFor([&] { return reports.count() > 0; });
        settle();
        return told;
    }

    // An address nothing listens on.
    static QString refusedAddress()
    {
        // Listening without naming a port gets a free one from the system. The port has to be read
        // while the server still listens; the server closes when the function returns, and a
        // connection to that port is then refused at once.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        return QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(closed.serverPort());
    }

    TempHome home;
    LocalPageServer server;
    XmlLoader loader;
    // Takes the loader's address, so it has to be declared after the loader. It is then also
    // destroyed first, while the loader it is connected to still exists.
    RecordedSignals reports{&loader, &AbstractXmlLoader::onreadystatechange};
};

TEST_F(XmlLoaderTest, PathsFileUrlsAndHttpAddressesLoadTheirDocumentAndTellItOnce)
{
    const QString path = home.path() + "/feed.xml";
    writeFile(path, kLoaderFeed);
    forEachRow({path, QUrl::fromLocalFile(path).toString(), server.url("/feed.xml")},
               [&](const QString& address) {
                   reports.clear();
                   loader.load(address);
                   // The state changes at once inside load(), but the report may come only when
                   // the event loop runs. A caller can therefore connect or set up its own state
                   // after calling load() and still miss nothing.
                   EXPECT_EQ(loader.readyState(), AbstractXmlLoader::Loading);
                   // Told from the event loop, never from inside load().
                   EXPECT_EQ(reports.count(), 0);
                   ASSERT_TRUE(completed()) << address.toStdString();
                   EXPECT_EQ(reports.count(), 1) << address.toStdString();
                   EXPECT_EQ(loader.readyState(), AbstractXmlLoader::Completed);
                   EXPECT_EQ(loader.parseErrorCode(), 0) << loader.parseError().reason.toStdString();
                   EXPECT_STREQ(loader.document().documentElement().name(), "rss");
                   // Both addresses come back exactly as they were given: a path stays a path and
                   // is not turned into a file URL.
                   EXPECT_EQ(loader.url(), address);
                   EXPECT_EQ(loader.documentUrl(), address);
               });
}

// A document reached through redirects came from where they ended: that address is the one its
// relative addresses are read against, while the load still names the address asked. The next
// load starts from its own address again.
TEST_F(XmlLoaderTest, ADocumentReachedThroughRedirectsNamesWhereItCameFrom)
{
    server.setFile("/feeds/rel.xml", kLoaderFeed, "application/rss+xml");
    // The first hop answers with a full address and the second with a path alone, so the loader
    // has to resolve the second against the address that sent it before it can name where the
    // document came from.
    server.setRedirect("/feedredir", server.url("/hop").toUtf8());
    server.setRedirect("/hop", "/feeds/rel.xml");
    loader.load(server.url("/feedredir"));
    ASSERT_TRUE(completed());
    EXPECT_EQ(loader.parseErrorCode(), 0) << loader.parseError().reason.toStdString();
    EXPECT_EQ(loader.url(), server.url("/feedredir"));
    EXPECT_EQ(loader.documentUrl(), server.url("/feeds/rel.xml"));

    reports.clear();
    loader.load(server.url("/feed.xml"));
    // Checked before the event loop has run: load() itself sets the address, so the end of the
    // earlier redirect must not show through while the new load is still under way.
    EXPECT_EQ(loader.documentUrl(), server.url("/feed.xml"));
    ASSERT_TRUE(completed());
    EXPECT_EQ(loader.documentUrl(), server.url("/feed.xml"));

    reports.clear();
    server.setRedirect("/lost", "/missing.xml");
    loader.load(server.url("/lost"));
    ASSERT_TRUE(completed());
    EXPECT_NE(loader.parseErrorCode(), 0);
    // The redirect was followed to /missing.xml, but that gave no document. Only a load that
    // succeeds takes over the redirected address; after a failure the asked address stands.
    EXPECT_EQ(loader.documentUrl(), server.url("/lost")) << "no document came from anywhere";
}

TEST_F(XmlLoaderTest, EveryFailureCompletesOnceWithoutADocumentAndSaysWhy)
{
    constexpr qint64 largest = 2000;
    // Both limits are small so that the rows finish quickly. The time is in milliseconds, and the
    // reason turns it into seconds: 300 becomes "within 0.3 seconds".
    loader.SetLargestDocument(largest);
    loader.SetTimeLimit(300);
    // The content alone is 2000 bytes and the two tags add seven, so the document has 2007 bytes
    // and is just over the limit. The same content is written to a local file below, which is held
    // to the same limit.
    server.setFile("/large.xml", "<r>" + QByteArray(largest, 'x') + "</r>", "text/xml");
    server.setFile("/slow.xml", kLoaderFeed, "text/xml");
    server.setDelay("/slow.xml", 5000);
    server.setPage("/page.html", "<!DOCTYPE html><html><head><meta charset=utf-8><title>A page</title></head>"
                                 "<body><p>Text<br></body></html>");
    // The body is a feed that would parse without complaint, so this row fails only if the status
    // is looked at before the body.
    server.setStatus("/gone.xml", "410 Gone", kLoaderFeed);
    // Sends more than it may without saying how much, then closes.
    QTcpServer endless;
    ASSERT_TRUE(endless.listen(QHostAddress::LocalHost));
    QObject::connect(&endless, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = endless.nextPendingConnection();
        // The answer has no Content-Length, so its end is the closing of the connection. The
        // loader cannot refuse it by its headers and has to count bytes as they arrive: 6003 come,
        // against 2000 allowed.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<r>" +
                          QByteArray(3 * largest, 'x'));
            socket->disconnectFromHost();
        });
    });
    const QString largeFile = home.path() + "/large.xml";
    writeFile(largeFile, "<r>" + QByteArray(largest, 'x') + "</r>");

    const struct
    {
        const char* what;
        QString address;
        const char* reasonHas;
    } cases[] = {
        {"not found", server.url("/missing.xml"), "404"},
        {"an error status with an XML body", server.url("/gone.xml"), "410 Gone"},
        {"refused", refusedAddress(), ""},
        {"larger than announced limit", server.url("/large.xml"), "larger than"},
        {"larger than the limit, unannounced",
         QStringLiteral("http://127.0.0.1:%1/x").arg(endless.serverPort()), "larger than"},
        {"too slow", server.url("/slow.xml"), "within 0.3 seconds"},
        {"an HTML page", server.url("/page.html"), ""},
        {"a local file over the limit", largeFile, "larger than"},
        {"a missing local file", home.path() + "/none.xml", "does not exist"},
        {"a scheme it does not fetch", "ftp://127.0.0.1/feed.xml", "neither a file nor"},
        {"a path a shell would read", "~/feed.xml", "\"~/feed.xml\" names neither a file nor a web address"},
    };
    forEachRow(cases, [&](const auto& c) {
        reports.clear();
        loader.load(c.address);
        ASSERT_TRUE(completed()) << c.what;
        EXPECT_EQ(reports.count(), 1) << c.what;
        EXPECT_EQ(loader.readyState(), AbstractXmlLoader::Completed) << c.what;
        EXPECT_NE(loader.parseErrorCode(), 0) << c.what;
        // A failed load must not leave anything of the answer, nor the document of an earlier
        // load. The loader is the same for all rows, so leftovers of one row would show in the
        // next.
        EXPECT_FALSE(loader.document().documentElement()) << c.what;
        EXPECT_TRUE(loader.parseError().reason.contains(c.reasonHas))
            << c.what << ": " << loader.parseError().reason.toStdString();
        // Running into the time limit also ends a request early, but it counts as a failure. The
        // aborted mark is kept for a call of abort().
        EXPECT_FALSE(loader.aborted()) << c.what;
    });
}

// An address without a scheme is read as a typed one, never as a path of the working folder:
// the folder the program was started in holds a document under each of these names, and none of
// them is read. "127.0.0.1:<port>/feed.xml" is the served feed; what names no file or site fails.
TEST_F(XmlLoaderTest, AnAddressWithoutASchemeIsReadAsTypedNeverFromTheWorkingFolder)
{
    const QString served = server.url("/feed.xml").mid(QStringLiteral("http://").size());
    const QByteArray local = "<?xml version='1.0'?><local/>";
    for (const QString& name : {QStringLiteral("sub/feed.xml"), served, QStringLiteral("feed.xml")})
        writeFile(home.path() + "/started/" + name, local);
    const WorkingFolder started(home.path() + "/started");
    ASSERT_TRUE(started.entered());

    reports.clear();
    loader.load(served);
    ASSERT_TRUE(completed());
    // The decoys have the document element "local" and the served feed has "rss", so the name
    // alone tells which of the two was read.
    EXPECT_STREQ(loader.document().documentElement().name(), "rss")
        << loader.parseError().reason.toStdString();
    EXPECT_EQ(loader.documentUrl(), "http://" + served);

    // A name such as feed.xml can be taken for a host, and asking the network for it may take
    // long. The limit makes such a load fail within a bounded time.
    loader.SetTimeLimit(waitLimit(2000));
    forEachRow({QStringLiteral("./sub/feed.xml"), QStringLiteral("file:sub/feed.xml"),
                QStringLiteral("sub/feed.xml"), QStringLiteral("feed.xml")},
               [&](const QString& address) {
                   reports.clear();
                   loader.load(address);
                   ASSERT_TRUE(completed()) << address.toStdString();
                   EXPECT_NE(loader.parseErrorCode(), 0) << address.toStdString();
                   EXPECT_FALSE(loader.document().documentElement()) << address.toStdString();
               });
}

TEST_F(XmlLoaderTest, AnAbortedLoadCompletesOnceAsAbortedAndItsAnswerComesToNothing)
{
    server.setDelay("/feed.xml", 300);
    loader.load(server.url("/feed.xml"));
    loader.abort();
    // abort() sets the final state at once, before the event loop runs. The report is waited for
    // afterwards, as with a load that ends by itself.
    EXPECT_EQ(loader.readyState(), AbstractXmlLoader::Completed);
    EXPECT_TRUE(loader.aborted());
    ASSERT_TRUE(completed());
    // The server's late answer reaches nobody.
    waitFor([] { return false; }, 600);
    // The 600 ms waited above are twice the server's delay, so the answer had time to arrive. A
    // count of 2 would mean that it was still treated as the end of a load.
    EXPECT_EQ(reports.count(), 1);
    EXPECT_FALSE(loader.document().documentElement());
    EXPECT_TRUE(loader.parseError().reason.contains("aborted"));

    // A completed load stays as it is.
    reports.clear();
    server.setDelay("/feed.xml", 0);
    loader.load(server.url("/feed.xml"));
    ASSERT_TRUE(completed());
    loader.abort();
    settle();
    // The new load has cleared the mark of the earlier abort, and calling abort() after completion
    // neither sets it again nor sends another report nor turns the result into an error.
    EXPECT_FALSE(loader.aborted());
    EXPECT_EQ(loader.parseErrorCode(), 0);
    EXPECT_EQ(reports.count(), 1);
}

TEST_F(XmlLoaderTest, ALoadStartedAnewTellsOnlyTheNewOne)
{
    server.setFile("/other.xml", "<feed><title>O</title></feed>", "application/atom+xml");
    loader.load(server.url("/feed.xml"));
    // The second load starts before the event loop has run once, so the first is certainly
    // unfinished. Its request has to be given up without a report, unlike a load ended by abort().
    loader.load(server.url("/other.xml"));
    ASSERT_TRUE(completed());
    // Longer than completed() waits by itself, to give the first load's answer time to show up as
    // a second report or to replace the newer document.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_STREQ(loader.document().documentElement().name(), "feed");
}

TEST_F(XmlLoaderTest, TheDeclaredEncodingOfAFetchedDocumentIsHonoured)
{
    // The Content-Type names no charset, so the declaration inside the document decides. The byte
    // 80 is the euro sign in windows-1252 but not in Latin-1 or UTF-8, so a fixed default would
    // not give this text.
    server.setFile("/latin.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><t>\x80 caf\xe9</t>",
                   "text/xml");
    loader.load(server.url("/latin.xml"));
    ASSERT_TRUE(completed());
    EXPECT_EQ(XmlDocument::text(loader.document().documentElement()), QString::fromUtf8("€ café"));
}

TEST_F(XmlLoaderTest, RequestsCarryTheCookiesOfTheirSource)
{
    // The source is a function that gets an address and returns the cookies for it. It has to be
    // set before load(), and the check reads the header the server received, not what the loader
    // says it sent.
    loader.SetCookieSource(
        [](const QUrl&) { return QList<QNetworkCookie>{QNetworkCookie("session", "s1")}; });
    loader.load(server.url("/feed.xml"));
    ASSERT_TRUE(completed());
    EXPECT_EQ(server.requestHeader("/feed.xml", "Cookie"), "session=s1");
}

} // namespace
