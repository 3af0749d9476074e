#include "app/ErrorLog.h"
#include "AppFixture.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/LangaugeUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

using namespace AppInit;

class ErrorLogTest : public AppFixture
{
protected:
    QString tmp(const QString& name) const { return State().sTmpFolder + '/' + name; }
    QList<QByteArray> logLines() const
    {
        QList<QByteArray> lines = readAll(ErrorLogPath()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

TEST_F(ErrorLogTest, ErrorLineHasFourBracketedFieldsAndEndsWithCrLf)
{
    LogError(QString::fromUtf8("Größe ] falsch"), -5, "KillFile()");
    const QByteArray content = readAll(ErrorLogPath());
    EXPECT_TRUE(content.endsWith("\r\n"));
    EXPECT_EQ(content.count("\r\n"), 1);
    const QRegularExpression line(
        QStringLiteral(R"(^\[Gr\x{F6}\x{DF}e \] falsch\] \[-5\] \[KillFile\(\)\] \[[^\]]+ [^\]]+\]\r\n$)"));
    EXPECT_TRUE(line.match(QString::fromLatin1(content)).hasMatch()) << content.toStdString();
}

// The start logs before it sets the program's language (English or German): every line of the
// log still writes its date and time in one form, the system's.
TEST_F(ErrorLogTest, EveryLineWritesTheDateInTheSystemsFormWhateverLanguageIsSet)
{
    const QLocale before;
    const quint32 languageBefore = LangaugeUtils::ThreadLocale();
    const auto dateShape = [](const QByteArray& line) {
        QString date = QString::fromLatin1(line).section('[', -1).section(']', 0, 0);
        return date.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("9"));
    };
    LogError("before the language is set", 1, "Main()");
    for (const quint32 lcid : {1033u, 1031u}) { // English (US), German
        LangaugeUtils::SetThreadLocale(lcid);
        LogError("after the language is set", 2, "MDIForm_Load()");
    }
    LangaugeUtils::SetThreadLocale(languageBefore);
    QLocale::setDefault(before);
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 3);
    for (const QByteArray& line : lines)
        EXPECT_EQ(dateShape(line), dateShape(lines.first())) << line.toStdString();
}

TEST_F(ErrorLogTest, WithoutADataFolderNothingIsLogged)
{
    const QString rootLog = QStringLiteral("/error.log");
    ASSERT_FALSE(QFile::exists(rootLog));
    State().sTmpFolder.clear();
    LogError("the configurator's registry write", 1013, "AppInit.WriteRegValue()");
    EXPECT_FALSE(QFile::exists(rootLog));
    QFile::remove(rootLog);
}

TEST_F(ErrorLogTest, LoggedTextsLoseCredentialsAndLineBreaks)
{
    LogError("cannot open https://anna:s3cret@example.test/inbox\r\nand ftp://bob@files.test/x", 5,
             "MDIForm.NewBrowser(http://carl:pw@example.test/)");
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].contains("s3cret"));
    EXPECT_FALSE(lines[0].contains("anna"));
    EXPECT_FALSE(lines[0].contains("bob"));
    EXPECT_TRUE(lines[0].contains("[MDIForm.NewBrowser(http://example.test/)]"));
    EXPECT_TRUE(lines[0].startsWith("[cannot open https://example.test/inbox  and ftp://files.test/x] [5]"));
}

TEST_F(ErrorLogTest, AppendLineCreatesTheFileAndWritesAnsi)
{
    const QString path = tmp("list.log");
    AppendLine(QString::fromUtf8("/tmp/ä"), path);
    AppendLine("second", path);
    EXPECT_EQ(readAll(path), QByteArray("/tmp/\xE4\r\nsecond\r\n"));
}

TEST_F(ErrorLogTest, MissingListIsNoError)
{
    DeleteListedFiles(tmp("no-such-list.log"));
    CleanupWmpTempFiles();
    CleanupDownloadTempFiles();
    EXPECT_FALSE(QFile::exists(ErrorLogPath()));
}

TEST_F(ErrorLogTest, ListedTemporaryFilesGoButNothingOutsideTmp)
{
    const QString inside1 = tmp("1234.htm");
    const QString inside2 = tmp("1234.wpl");
    const QString gone = tmp("already-gone.htm");
    const QString outside = home.path() + "/Documents/precious.txt";
    const QString linkToOutside = tmp("link.htm");
    const QString folderInside = tmp("Session");
    writeFile(inside1, "a");
    writeFile(inside2, "b");
    writeFile(outside, "keep me");
    ASSERT_TRUE(QFile::link(outside, linkToOutside));

    const QString list = WmpTempListPath();
    for (const QString& entry : {inside1, gone, outside, linkToOutside, folderInside, inside2,
                                 tmp("../Vantrel/../Vantrel/TMP/../../precious.txt")})
        AppendLine(entry, list);

    CleanupWmpTempFiles();

    EXPECT_FALSE(QFile::exists(inside1));
    EXPECT_FALSE(QFile::exists(inside2));
    EXPECT_FALSE(QFile::exists(list));
    EXPECT_EQ(readAll(outside), "keep me");
    EXPECT_TRUE(QFileInfo(linkToOutside).isSymLink());
    EXPECT_TRUE(QFileInfo(folderInside).isDir());
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 3); // outside, the link and the folder; the missing file is silent
    for (const QByteArray& line : lines)
        EXPECT_TRUE(line.contains("[DeleteListedFiles()]")) << line.toStdString();
}

TEST_F(ErrorLogTest, DownloadListUsesItsOwnName)
{
    const QString source = tmp("page-source.txt");
    writeFile(source, "x");
    AppendLine(source, DownloadTempListPath());
    EXPECT_TRUE(DownloadTempListPath().endsWith("/TMP/downld.log"));
    EXPECT_TRUE(WmpTempListPath().endsWith("/TMP/wmptmp.log"));
    CleanupDownloadTempFiles();
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_FALSE(QFile::exists(DownloadTempListPath()));
}

TEST_F(ErrorLogTest, KillFileIgnoresMissingFilesAndLogsOtherFailures)
{
    KillFile(tmp("nothing-here"));
    EXPECT_FALSE(QFile::exists(ErrorLogPath()));

    const QString folder = tmp("not-a-file");
    QDir().mkpath(folder + "/child");
    KillFile(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("] [70] [KillFile()] ["));
}

TEST_F(ErrorLogTest, SessionLogIsWrittenOnce)
{
    WriteSessionLog("Session running...", "");
    WriteSessionLog("Something else", "x");
    const QByteArray content = readAll(SessionLogPath());
    EXPECT_EQ(content.count("\r\n"), 1);
    EXPECT_TRUE(content.startsWith("[Session running...] [] ["));
    EXPECT_TRUE(SessionLogPath().endsWith("/TMP/Session/session.log"));
}

TEST_F(ErrorLogTest, DeleteErrorLogRemovesIt)
{
    LogError("x", 1, "Main()");
    ASSERT_TRUE(QFile::exists(ErrorLogPath()));
    DeleteErrorLog();
    EXPECT_FALSE(QFile::exists(ErrorLogPath()));
}

TEST_F(ErrorLogTest, MediaTempFilesAreListedForTheNextStart)
{
    LogWmpTempFile(tmp("42.htm"));
    LogWmpTempFile(tmp("42.wpl"));
    EXPECT_EQ(readAll(WmpTempListPath()), (tmp("42.htm") + "\r\n" + tmp("42.wpl") + "\r\n").toLatin1());
}
