/*
 * Runs downloads against a local server and checks what each leaves behind: the signals told, the
 * busy state, the file path and the files in the target folder. Start returns while the download
 * is still under way, so the tests wait for LoadComplete or LoadError before they judge the
 * result. The last test needs no server and checks only how a local name is turned into a file
 * name pattern.
 */
#include "platform/DownloadControl.h"
#include "LocalPageServer.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUrl>

namespace {

// The size limit in bytes. Files of kCap + 1 bytes are just one over it, while the 500 bytes of
// broken.ico stay below, so that row does not fail for its size.
constexpr qint64 kCap = 1000;

class DownloadControlTest : public ::testing::Test
{
protected:
    // The control already holds the folder's path by now, but the folder itself is made here,
    // before any Start. A failed assertion in SetUp keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(QDir().mkpath(folder()));
        server.setFile("/icon.ico", "ICON", "image/x-icon");
        server.setFile("/other.ico", "OTHER", "image/x-icon");
    }

    QString folder() const { return home.path() + "/TMP"; }
    QStringList filesLeft() const { return QDir(folder()).entryList(QDir::Files); }

    // Waits until the control told the end of its download.
    static bool ended(const QSignalSpy& complete, const QSignalSpy& error)
    {
        // Either signal ends the wait, so an unexpected failure shows at once instead of using up
        // the time limit. Signals left from an earlier download would count too, so the recorders
        // must be cleared between downloads.
        return waitFor([&] { return complete.count() + error.count() > 0; });
    }

    // The order of these members matters. The control's initializer calls folder(), which reads
    // home, and the recorders take the control's address. Destruction runs the other way, so home
    // goes last.
    TempHome home;
    LocalPageServer server;
    DownloadControl control{folder(), kCap};
    RecordedSignals complete{&control, &AbstractDownloadControl::LoadComplete};
    RecordedSignals error{&control, &AbstractDownloadControl::LoadError};
};

TEST_F(DownloadControlTest, ADownloadEndsInAFileOfItsOwnShapedByTheLocalName)
{
    control.Start(server.url("/icon.ico"), 1, "favicon.ico");
    // Nothing has been awaited since Start, so the download is still open and has no path to give.
    EXPECT_NE(control.Busy(), 0);
    EXPECT_EQ(control.FilePath(), "");
    ASSERT_TRUE(ended(complete, error));
    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(control.Busy(), 0);
    const QFileInfo file(control.FilePath());
    EXPECT_EQ(file.absolutePath(), QFileInfo(folder()).absoluteFilePath());
    // Six characters stand between the stem and the suffix, as in favicon-a1B2c3.ico.
    EXPECT_TRUE(QRegularExpression("^favicon-\\w{6}\\.ico$").match(file.fileName()).hasMatch())
        << file.fileName().toStdString();
    EXPECT_EQ(readAll(control.FilePath()), "ICON");
}

TEST_F(DownloadControlTest, TwoControlsFetchingAtOnceNeverShareAFile)
{
    // Both controls get the same folder and the same local name, so only the generated part of the
    // name can keep their files apart.
    DownloadControl second(folder(), kCap);
    RecordedSignals secondComplete(&second, &AbstractDownloadControl::LoadComplete);
    control.Start(server.url("/icon.ico"), 1, "favicon.ico");
    second.Start(server.url("/other.ico"), 1, "favicon.ico");
    ASSERT_TRUE(waitFor([&] { return complete.count() == 1 && secondComplete.count() == 1; }));
    EXPECT_NE(control.FilePath(), second.FilePath());
    EXPECT_EQ(readAll(control.FilePath()), "ICON");
    EXPECT_EQ(readAll(second.FilePath()), "OTHER");
}

TEST_F(DownloadControlTest, StartCancelAndStartAgainTellsOnlyTheLastDownload)
{
    control.Start(server.url("/other.ico"), 1, "favicon.ico");
    control.Cancel();
    EXPECT_EQ(control.Busy(), 0);
    // Cancel removes the partial file by the time it returns, with no wait in between.
    EXPECT_TRUE(filesLeft().isEmpty());
    control.Start(server.url("/other.ico"), 1, "favicon.ico");
    // This Start comes while the one before is still running and replaces it without a Cancel.
    control.Start(server.url("/icon.ico"), 1, "favicon.ico");
    ASSERT_TRUE(ended(complete, error));
    // Whatever the cancelled requests still bring in comes to nothing.
    settle();
    // Three downloads were started, but only the last may be told; a late signal from the others
    // would raise one of these counts.
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(readAll(control.FilePath()), "ICON");
    EXPECT_EQ(filesLeft().size(), 1);
}

TEST_F(DownloadControlTest, FailuresAreToldAndLeaveNoFile)
{
    // Listening and closing again yields a port number on which nothing answers, so the connection
    // is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/icon.ico").arg(closed.serverPort());
    closed.close();
    server.setFile("/large.ico", QByteArray(kCap + 1, 'x'), "image/x-icon");
    server.setFile("/broken.ico", QByteArray(500, 'x'), "image/x-icon", QByteArray(), 100);
    // The path leads out of the target folder, so this file is not counted among those left there.
    const QString tooLargeLocal = folder() + "/../large.ico";
    writeFile(tooLargeLocal, QByteArray(kCap + 1, 'x'));

    const struct
    {
        const char* what;
        QString url;
    } cases[] = {
        {"not found", server.url("/missing.ico")},
        {"connection refused", refused},
        {"larger than the limit", server.url("/large.ico")},
        {"broken off", server.url("/broken.ico")},
        {"a local file larger than the limit", QUrl::fromLocalFile(tooLargeLocal).toString()},
        {"no scheme to fetch with", "nothing://at/all"},
    };
    forEachRow(cases, [&](const auto& c) {
        // Without clearing, the error of the previous row would end the wait at once. The same
        // control serves all rows, which also shows that it can start again after a failure.
        complete.clear();
        error.clear();
        control.Start(c.url, 1, "favicon.ico");
        ASSERT_TRUE(ended(complete, error)) << c.what;
        EXPECT_EQ(error.count(), 1) << c.what;
        EXPECT_EQ(complete.count(), 0) << c.what;
        EXPECT_EQ(control.Busy(), 0) << c.what;
        EXPECT_EQ(control.FilePath(), "") << c.what;
        EXPECT_TRUE(filesLeft().isEmpty()) << c.what;
    });
}

TEST_F(DownloadControlTest, ADownloadThatTakesTooLongFails)
{
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The limit is set before Start. The silent server sends nothing that could end the download
    // sooner.
    control.SetTimeLimit(200);
    control.Start(QStringLiteral("http://127.0.0.1:%1/icon.ico").arg(silent.serverPort()), 1, "favicon.ico");
    ASSERT_TRUE(ended(complete, error));
    EXPECT_EQ(error.count(), 1);
    EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(DownloadControlTest, RequestsCarryTheCookiesOfTheirSource)
{
    // The source is asked with the request's address and gives a cookie for this one path only.
    control.SetCookieSource([](const QUrl& url) {
        return url.path() == "/icon.ico" ? QList<QNetworkCookie>{QNetworkCookie("session", "s1")}
                                         : QList<QNetworkCookie>{};
    });
    control.Start(server.url("/icon.ico"), 1, "favicon.ico");
    ASSERT_TRUE(ended(complete, error));
    EXPECT_EQ(server.requestHeader("/icon.ico", "Cookie"), "session=s1");
}

// Separators, spaces and leading dots are dropped, so the result cannot lead out of the folder:
// ../../etc/passwd becomes etcpasswd-XXXXXX. The suffix stays behind the placeholder, and a name
// with nothing left becomes "download".
TEST(DownloadControlNames, TheLocalNameOnlyShapesTheFileName)
{
    const struct
    {
        const char* localName;
        const char* pattern;
    } cases[] = {
        {"favicon.ico", "favicon-XXXXXX.ico"},
        {"engine.ico", "engine-XXXXXX.ico"},
        {"../../etc/passwd", "etcpasswd-XXXXXX"},
        {"/tmp/x.htm", "tmpx-XXXXXX.htm"},
        {"..", "download-XXXXXX"},
        {"", "download-XXXXXX"},
        {"source code.html", "sourcecode-XXXXXX.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadControl::FileNamePattern(c.localName), QString(c.pattern)) << c.localName;
}

} // namespace
