#include "AppFixture.h"
#include "ArchiveTestSupport.h"
#include "TestFiles.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/BookmarkLineExport.h"
#include "platform/WallClock.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <functional>
#include <sstream>
#include <vector>

using namespace BookmarkExport;

namespace {

// 2010-03-05 10:04:07 on the clocks of a zone the given seconds ahead of UTC.
class FixedWallClock : public WallClock
{
public:
    explicit FixedWallClock(int secondsAheadOfUtc = 3600) : m_offset(secondsAheadOfUtc) {}
    QDateTime Now() const override
    {
        return QDateTime(QDate(2010, 3, 5), QTime(10, 4, 7), QTimeZone(m_offset));
    }

private:
    int m_offset;
};

// 2010-03-05 10:04:07 counted as seconds since 1970 as if it were UTC.
constexpr qint64 kExportLocalSeconds = 1267783447;

QByteArray ExpectedExport(const QString& name)
{
    return readAll(QStringLiteral(":/bookmark-export/") + name);
}

using ExportWriter = std::function<ExportResult(const QString& target)>;

} // namespace

// The archive of tests/bookmarks/export/archive-fixture.xml, read as the exports read it, with
// English month names and a clock fixed one hour ahead of UTC.
class BookmarkExportTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        writeFile(archiveFile, ExpectedExport(QStringLiteral("archive-fixture.xml")));
        ASSERT_TRUE(archive.Load(archiveFile)) << archive.ParseError().toStdString();
        ASSERT_TRUE(QDir().mkpath(outFolder));
    }
    void TearDown() override { QLocale::setDefault(startLocale); }

    pugi::xml_node FolderTitled(const char* title) const
    {
        const pugi::xml_node folder =
            archive.oDOMDoc()
                .select_node(QByteArray(QByteArray("//folder[title='") + title + "']").constData())
                .node();
        EXPECT_TRUE(folder) << title;
        return folder;
    }
    pugi::xml_node News() const { return FolderTitled("News & \"Views\""); }
    // Each writer of a file compared byte for byte, named by the file its output must equal.
    struct NamedWriter
    {
        const char* expected;
        ExportWriter write;
    };
    std::vector<NamedWriter> ByteExactWriters()
    {
        return {
            {"archive.htm", [this](const QString& target) { return WriteArchiveHtml(target, archive); }},
            {"folder.htm", [this](const QString& target) { return WriteFolderHtml(target, News()); }},
            {"archive.txt", [this](const QString& target) { return WriteArchiveText(target, archive); }},
            {"folder.txt", [this](const QString& target) { return WriteFolderText(target, News()); }},
            {"archive-netscape.htm",
             [this](const QString& target) { return archive.WriteNetscapeHtml(target, {}, clock); }},
            {"folder-netscape.htm",
             [this](const QString& target) { return archive.WriteNetscapeHtml(target, News(), clock); }},
        };
    }
    QString Target(const QString& name) const { return outFolder + '/' + name; }

    const QLocale startLocale;
    QString archiveFile = home.path() + QStringLiteral("/archive.xml");
    QString outFolder = home.path() + QStringLiteral("/out");
    CBookmarkArchiv archive;
    FixedWallClock clock;
};

TEST_F(BookmarkExportTest, LineFilesReplaceWhatWasThereWithTheirExpectedBytes)
{
    for (const NamedWriter& c : ByteExactWriters()) {
        SCOPED_TRACE(c.expected);
        const QString target = Target(c.expected);
        // A longer file of the name is replaced whole.
        writeFile(target, QByteArray(64 * 1024, 'x'));
        const ExportResult result = c.write(target);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(readAll(target), ExpectedExport(c.expected));
    }
}

TEST_F(BookmarkExportTest, AFolderWithoutBookmarksOfItsOwnGivesItsHeadingAndEmptyLines)
{
    const pugi::xml_node empty = FolderTitled("Empty");
    ASSERT_TRUE(WriteFolderHtml(Target("empty.htm"), empty).ok());
    EXPECT_EQ(readAll(Target("empty.htm")), "<HTML><BODY>\r\n<H1>Empty</H1>\r\n</BODY></HTML>\r\n");
    ASSERT_TRUE(WriteFolderText(Target("empty.txt"), empty).ok());
    EXPECT_EQ(readAll(Target("empty.txt")), "Folder: Empty\r\n\r\n\r\n\r\n");
}

TEST_F(BookmarkExportTest, AnEmptyArchiveGivesTheNetscapeHeaderAndTheListsEnd)
{
    writeFile(archiveFile, "<?xml version='1.0'?>\n<vtx version=\"1.0\"/>");
    ASSERT_TRUE(archive.Load(archiveFile));
    ASSERT_TRUE(archive.WriteNetscapeHtml(Target("empty.htm"), {}, clock).ok());
    EXPECT_EQ(
        readAll(Target("empty.htm")),
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
        "<!--This is an automatically generated file.It will be read and overwritten. Do Not Edit! -->\r\n"
        "<Title>Bookmarks</Title>\r\n"
        "<H1>Bookmarks (5. Mar 2010, 10:04:07)</H1><DL>\r\n"
        "</DL>\r\n");
    ASSERT_TRUE(WriteArchiveHtml(Target("empty-page.htm"), archive).ok());
    EXPECT_EQ(readAll(Target("empty-page.htm")), "<HTML><TITLE></TITLE><BODY>\r\n</BODY></HTML>\r\n");
}

// Every date of one Netscape file is the moment of the export in local time, whatever the zone.
TEST_F(BookmarkExportTest, EveryNetscapeDateIsTheLocalTimeOfTheExport)
{
    for (const int offset : {3600, 0, -5 * 3600, 13 * 3600}) {
        SCOPED_TRACE(offset);
        const FixedWallClock zoneClock(offset);
        ASSERT_TRUE(archive.WriteNetscapeHtml(Target("dates.htm"), {}, zoneClock).ok());
        const QString written = QString::fromLatin1(readAll(Target("dates.htm")));
        const QRegularExpression date(QStringLiteral("(ADD_DATE|LAST_VISIT|LAST_MODIFIED)=\"([^\"]*)\""));
        int dates = 0;
        for (const QRegularExpressionMatch& match : date.globalMatch(written)) {
            EXPECT_EQ(match.captured(2), QString::number(kExportLocalSeconds))
                << match.captured(0).toStdString();
            ++dates;
        }
        EXPECT_EQ(dates, 3 * 8 + 3); // three on each of the 8 bookmarks, one on each of the 3 folders
        EXPECT_TRUE(written.contains("<H1>Bookmarks (5. Mar 2010, 10:04:07)</H1><DL>\r\n"));
    }
}

TEST_F(BookmarkExportTest, NetscapeDescriptionsLoseTheirCarriageReturnsAndKeepLineBreaksAsBR)
{
    const struct
    {
        const char* descr; // the descr element, none when empty
        QByteArray lineEnd;
    } cases[] = {
        {"", "</A>\r\n"},
        {"<descr/>", "</A>\r\n"},
        {"<descr>&#13;&#13;</descr>", "</A>\r\n"},
        {"<descr>a&#10;b</descr>", "</A>\r\n<DD>a<BR>b\r\n"},
        {"<descr>a&#13;&#10;&#13;&#10;b&#10;</descr>", "</A>\r\n<DD>a<BR><BR>b<BR>\r\n"},
        {"<descr>&lt;i&gt; &amp; \"</descr>", "</A>\r\n<DD>&lt;i&gt; &amp; \"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descr);
        writeFile(archiveFile,
                  QByteArray("<vtx version=\"1.0\"><item idinfo=\"1\"><title>T</title><link>u</link>") +
                      c.descr + "</item></vtx>");
        ASSERT_TRUE(archive.Load(archiveFile));
        ASSERT_TRUE(archive.WriteNetscapeHtml(Target("descr.htm"), {}, clock).ok());
        const QByteArray written = readAll(Target("descr.htm"));
        EXPECT_TRUE(written.endsWith(QByteArray(c.lineEnd + "</DL>\r\n"))) << written.toStdString();
    }
}

TEST_F(BookmarkExportTest, ArchiveFilesCarryTheirElementsWithIdsAndMarks)
{
    ASSERT_TRUE(archive.SaveBookArchivToFile(Target("whole.xml")).ok());
    std::ostringstream held;
    archive.oDOMDoc().save(held, "", pugi::format_raw | pugi::format_no_declaration);
    EXPECT_EQ(readAll(Target("whole.xml")), QByteArray("<?xml version='1.0'?>\n") + held.str().c_str());

    ASSERT_TRUE(CBookmarkArchiv::CreateBookmarkFileFromNode(News(), Target("news.xml")).ok());
    const QByteArray news = readAll(Target("news.xml"));
    EXPECT_TRUE(news.startsWith("<?xml version='1.0'?>\n<vtx version=\"1.0\"><item idinfo=\"2\">"))
        << news.toStdString();
    EXPECT_TRUE(news.contains("<folder idinfo=\"8\" start=\"set\"><title>Café ✓</title>"))
        << news.toStdString();
    EXPECT_FALSE(news.contains("quick=")) << "the exported folder's own mark";
    EXPECT_TRUE(CBookmarkArchiv::IsArchiveFile(Target("news.xml")));

    // An empty folder gives a root without children, which the import takes for no archive.
    ASSERT_TRUE(CBookmarkArchiv::CreateBookmarkFileFromNode(FolderTitled("Empty"), Target("empty.xml")).ok());
    EXPECT_EQ(readAll(Target("empty.xml")), QByteArray("<?xml version='1.0'?>\n<vtx version=\"1.0\"/>"));
    EXPECT_FALSE(CBookmarkArchiv::IsArchiveFile(Target("empty.xml")));
}

// A folder that cannot be written, for every writer: the system's reason, and no file at all.
TEST_F(BookmarkExportTest, AFolderThatCannotBeWrittenFailsWithTheSystemsReasonAndLeavesNoFile)
{
    std::vector<NamedWriter> writers = ByteExactWriters();
    writers.push_back(
        {"archive file", [this](const QString& target) { return archive.SaveBookArchivToFile(target); }});
    writers.push_back({"folder archive file", [this](const QString& target) {
                           return CBookmarkArchiv::CreateBookmarkFileFromNode(News(), target);
                       }});
    writeFile(Target("plain-file"), "not a folder");
    const std::pair<QString, QString> places[] = {
        {Target("missing/export"), QStringLiteral("No such file or directory")},
        {Target("plain-file/export"), QStringLiteral("Not a directory")},
    };
    for (const NamedWriter& writer : writers) {
        for (const auto& [target, reason] : places) {
            SCOPED_TRACE(std::string(writer.expected) + " into " + target.toStdString());
            const ExportResult result = writer.write(target);
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(result.error.contains(reason)) << result.error.toStdString();
        }
    }
    EXPECT_EQ(QDir(outFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"plain-file"});
    EXPECT_EQ(readAll(Target("plain-file")), "not a folder");
}
