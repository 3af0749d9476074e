#include "AppFixture.h"
#include "ArchiveTestSupport.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/BookmarkLineExport.h"
#include "bookmarks/exchange/BookmarkXmlExport.h"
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

// The document as the parser sees it, without the white space between elements: instructions,
// comments, elements, attributes and texts (carriage returns kept).
std::string XmlStructure(const QByteArray& bytes)
{
    pugi::xml_document document;
    const unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_comments |
                             pugi::parse_pi | pugi::parse_declaration;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.constData(), size_t(bytes.size()), options);
    if (!parsed)
        return std::string("does not parse: ") + parsed.description();
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

const RssChannel kChannelWithImage = {
    .title = QStringLiteral("Channel & <co>"),
    .link = QStringLiteral("http://example.com/channel"),
    .description = QStringLiteral("Everything"),
    .imageUrl = QStringLiteral("http://example.com/logo.png"),
    .imageTitle = QStringLiteral("Logo"),
    .imageLink = QStringLiteral("http://example.com/"),
};

} // namespace

// The archive of tests/bookmarks/export/archive-fixture.xml, read as the exports read it, with
// English month names and a clock fixed one hour ahead of UTC.
class BookmarkExportTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // What start-up keeps for the run.
        AppInit::State().sProductName = AppInit::ProductDisplayName();
        AppInit::State().sProductUrl = AppInit::UIText(104);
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
    // Each XML writer, named by the file whose structure its output must have.
    std::vector<NamedWriter> XmlWriters()
    {
        RssChannel withoutImage = kChannelWithImage;
        withoutImage.imageUrl.clear();
        return {
            {"archive.xml", [this](const QString& target) { return WriteArchiveXml(target, archive); }},
            {"folder.xml", [this](const QString& target) { return WriteFolderXml(target, News()); }},
            {"archive-rss.xml",
             [this](const QString& target) {
                 return WriteArchiveRss(target, archive, kChannelWithImage, clock);
             }},
            {"folder-rss.xml",
             [this, withoutImage](const QString& target) {
                 return WriteFolderRss(target, News(), withoutImage, clock);
             }},
            {"folder.wpl",
             [this](const QString& target) {
                 return WriteFolderWpl(target, FolderTitled("Café ✓"), QStringLiteral("Café ✓"));
             }},
        };
    }
    QString Target(const QString& name) const { return outFolder + '/' + name; }

    // Runs the writer over a longer file of its name, which it must replace whole; the bytes it
    // wrote.
    QByteArray WrittenOverALongerFile(const NamedWriter& writer)
    {
        const QString target = Target(writer.expected);
        writeFile(target, QByteArray(64 * 1024, 'x'));
        const ExportResult result = writer.write(target);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        return readAll(target);
    }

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
        EXPECT_EQ(WrittenOverALongerFile(c), ExpectedExport(c.expected));
    }
}

// The archive XML cuts the feed marker off a title (unless nothing follows it), the other XML
// exports keep it; a missing description is an empty element; an image needs its address.
TEST_F(BookmarkExportTest, XmlFilesHaveTheStructureOfTheirExpectedFiles)
{
    for (const NamedWriter& c : XmlWriters()) {
        SCOPED_TRACE(c.expected);
        const QByteArray written = WrittenOverALongerFile(c);
        EXPECT_EQ(XmlStructure(written), XmlStructure(ExpectedExport(c.expected)));
        const QByteArray instruction = QByteArray(c.expected).endsWith(".wpl") ? "wpl" : "xml";
        EXPECT_TRUE(written.startsWith(QByteArray("<?" + instruction + " version='1.0'?>\n")))
            << written.left(40).toStdString();
    }
}

TEST_F(BookmarkExportTest, ThePlaylistTakesSoundVideoJpegAndPngButNoAddressWithAQuery)
{
    const struct
    {
        std::vector<const char*> addresses;
        std::vector<const char*> played;
    } cases[] = {
        {{"http://h/page.html", "http://h/a.mp3", "http://h/b.JPG", "http://h/c.jpeg", "http://h/d.png",
          "http://h/e.gif", "http://h/f.mp3?x=1", "http://h/g.bmp", "http://h/h.wmv", "http://h/i.tif"},
         {"http://h/a.mp3", "http://h/b.JPG", "http://h/c.jpeg", "http://h/d.png", "http://h/h.wmv"}},
        {{"http://h/1.gif", "http://h/2.GIF"}, {}},
        {{}, {}},
    };
    forEachRow(cases, [&](const auto& c) {
        QByteArray folder = "<vtx version=\"1.0\"><folder idinfo=\"1\"><title>Media</title>";
        for (const char* address : c.addresses)
            folder += QByteArray("<item><title>t</title><link>") + address + "</link></item>";
        writeFile(archiveFile, folder + "</folder></vtx>");
        ASSERT_TRUE(archive.Load(archiveFile));
        ASSERT_TRUE(WriteFolderWpl(Target("media.wpl"), FolderTitled("Media"), QStringLiteral("Media")).ok());
        pugi::xml_document written;
        ASSERT_TRUE(written.load_string(readAll(Target("media.wpl")).constData()));
        const pugi::xml_node sequence = written.select_node("/smil/body/seq").node();
        ASSERT_TRUE(sequence);
        std::vector<std::string> played;
        for (const pugi::xml_node& media : sequence.children())
            played.emplace_back(media.attribute("src").value());
        EXPECT_EQ(played, std::vector<std::string>(c.played.begin(), c.played.end()));
    });
}

// A folder's playlist plays the media of the folders inside it too, in the order the tree
// shows them.
TEST_F(BookmarkExportTest, ThePlaylistTakesTheMediaOfTheFoldersInsideInTreeOrder)
{
    writeFile(archiveFile,
              "<vtx version=\"1.0\"><folder idinfo=\"1\"><title>Media</title>"
              "<item><title>a</title><link>http://h/a.mp3</link></item>"
              "<folder><title>Inner</title><item><title>b</title><link>http://h/b.mp3</link></item>"
              "<folder><title>Deepest</title><item><title>c</title><link>http://h/c.png</link></item>"
              "</folder><item><title>p</title><link>http://h/page.html</link></item></folder>"
              "<folder><title>Empty</title></folder>"
              "<item><title>d</title><link>http://h/d.wmv</link></item>"
              "</folder><item><title>outside</title><link>http://h/x.mp3</link></item></vtx>");
    ASSERT_TRUE(archive.Load(archiveFile));
    ASSERT_TRUE(WriteFolderWpl(Target("media.wpl"), FolderTitled("Media"), QStringLiteral("Media")).ok());
    pugi::xml_document written;
    ASSERT_TRUE(written.load_string(readAll(Target("media.wpl")).constData()));
    std::vector<std::string> played;
    for (const pugi::xpath_node& media : written.select_nodes("/smil/body/seq/media"))
        played.emplace_back(media.node().attribute("src").value());
    EXPECT_EQ(played, (std::vector<std::string>{"http://h/a.mp3", "http://h/b.mp3", "http://h/c.png",
                                                "http://h/d.wmv"}));
}

// lastBuildDate is universal time, whatever the zone the clock shows.
TEST_F(BookmarkExportTest, TheChannelsBuildDateIsUniversalTime)
{
    const struct
    {
        QDateTime moment;
        const char* expected;
    } cases[] = {
        {FixedWallClock(3600).Now(), "05 Mar 2010 09:04:07 GMT"},
        {FixedWallClock(0).Now(), "05 Mar 2010 10:04:07 GMT"},
        {FixedWallClock(-5 * 3600).Now(), "05 Mar 2010 15:04:07 GMT"},
        {FixedWallClock(13 * 3600).Now(), "04 Mar 2010 21:04:07 GMT"},
        {QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59), QTimeZone(-3600)), "01 Jan 2010 00:59:59 GMT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RssBuildDate(c.moment), c.expected) << c.moment.toString(Qt::ISODate).toStdString();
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
    forEachRow({3600, 0, -5 * 3600, 13 * 3600}, [&](const int offset) {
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
    });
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
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.descr);
        writeFile(archiveFile,
                  QByteArray("<vtx version=\"1.0\"><item idinfo=\"1\"><title>T</title><link>u</link>") +
                      c.descr + "</item></vtx>");
        ASSERT_TRUE(archive.Load(archiveFile));
        ASSERT_TRUE(archive.WriteNetscapeHtml(Target("descr.htm"), {}, clock).ok());
        const QByteArray written = readAll(Target("descr.htm"));
        EXPECT_TRUE(written.endsWith(QByteArray(c.lineEnd + "</DL>\r\n"))) << written.toStdString();
    });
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
    for (NamedWriter& writer : XmlWriters())
        writers.push_back(std::move(writer));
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
