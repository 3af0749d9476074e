#include "app/ErrorLog.h"
#include "AppFixture.h"
#include "BoundByPermissions.h"
#include "NamedPipe.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/LangaugeUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <functional>

#include <sys/stat.h>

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

// A list its user may not read names nothing that goes; it is removed, and the log says so once,
// by its path and why.
TEST_F(ErrorLogTest, AListThatCannotBeReadIsLoggedAndRemoved)
{
    const QString listed = tmp("1234.htm");
    writeFile(listed, "a");
    const QString list = WmpTempListPath();
    AppendLine(listed, list);
    ASSERT_EQ(::chmod(QFile::encodeName(list).constData(), 0), 0);
    runBoundByPermissions(home.path(), [] { CleanupWmpTempFiles(); });
    EXPECT_FALSE(QFile::exists(list));
    EXPECT_EQ(readAll(listed), "a");
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(("[The file \"" + list +
                                     "\" cannot be read: Permission denied. The temporary files it names are "
                                     "not removed; the list is.] [75] [DeleteListedFiles()] [")
                                        .toUtf8()))
        << lines[0].toStdString();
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

// The one removal of a file of the program's removes a regular file only. A link stays whatever
// it leads to, and so does what is no file; each is logged by its path and what stands there, as
// is a file that cannot be removed (its folder closed to writing, for a user whom permissions
// bind). A missing file is no error.
TEST_F(ErrorLogTest, KillFileRemovesOnlyARegularFileAndLogsWhatElseStandsByPath)
{
    const QString linked = home.path() + "/linked";
    writeFile(linked, "the user's");
    const QString pipe = home.path() + "/pipe";
    ASSERT_TRUE(makeNamedPipe(pipe));
    const struct
    {
        const char* name;
        std::function<void(const QString&)> put;
        QString logged; // after the quoted path; empty for no line
        bool stays;
    } cases[] = {
        {"nothing", [](const QString&) {}, {}, false},
        {"a file", [](const QString& path) { writeFile(path, "the program's"); }, {}, false},
        {"a folder", [](const QString& path) { writeFile(path + "/inside", "x"); },
         " is not removed: it is a folder, not a file.", true},
        {"a named pipe", [](const QString& path) { EXPECT_TRUE(makeNamedPipe(path)); },
         " is not removed: it is a named pipe, not a file.", true},
        {"a link to a file", [&](const QString& path) { QFile::link(linked, path); },
         " (a link to \"" + linked + "\") is not removed: it is a link.", true},
        {"a link to a pipe", [&](const QString& path) { QFile::link(pipe, path); },
         " (a link to \"" + pipe + "\") is not removed: it is a link.", true},
        {"a loop of links", [](const QString& path) { QFile::link(path, path); },
         " is not removed: it is a loop of links.", true},
    };
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.name);
        const QString path = tmp(QString("own-%1").arg(c.name).replace(' ', '-'));
        c.put(path);
        const QByteArray before = snapshotOf(path);
        QFile::remove(ErrorLogPath());
        KillFile(path);
        EXPECT_EQ(snapshotOf(path), c.stays ? before : QByteArray());
        const QList<QByteArray> lines = logLines();
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << lines.value(0).toStdString();
            return;
        }
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(("[\"" + path + '"' + c.logged + "] [75] [KillFile()] [").toUtf8()))
            << lines[0].toStdString();
    });
    EXPECT_EQ(readAll(linked), "the user's");

    const QString closed = tmp("Closed");
    writeFile(closed + "/list.log", "the program's");
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0555), 0);
    QFile::remove(ErrorLogPath());
    runBoundByPermissions(home.path(), [&] { KillFile(closed + "/list.log"); });
    ::chmod(QFile::encodeName(closed).constData(), 0755);
    EXPECT_EQ(readAll(closed + "/list.log"), "the program's");
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(
        ("[\"" + closed + "/list.log\" is not removed: Permission denied.] [70] [KillFile()] [").toUtf8()))
        << lines[0].toStdString();
}

// The log, the lists and the crash marker are regular files of the program's: a line goes into
// none through a link, and none is written where something else stands.
TEST_F(ErrorLogTest, NoLineIsWrittenThroughALinkOrIntoWhatIsNoFile)
{
    const QString linked = home.path() + "/linked";
    writeFile(linked, "the user's");
    ASSERT_TRUE(QFile::link(linked, WmpTempListPath()));
    LogWmpTempFile(tmp("42.htm"));
    EXPECT_EQ(readAll(linked), "the user's");
    ASSERT_TRUE(QDir().mkpath(SessionLogPath()));
    WriteSessionLog("Session running...", "");
    EXPECT_TRUE(QFileInfo(SessionLogPath()).isDir());
    EXPECT_TRUE(QDir(SessionLogPath()).isEmpty());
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
