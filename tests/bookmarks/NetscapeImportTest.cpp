#include "TempHome.h"
#include "TestFiles.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/NetscapeBookmarkFile.h"
#include "platform/HtmlDocument.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sstream>
#include <string_view>

using namespace NetscapeBookmarkFile;

namespace {

// A bookmark file in the shape current browsers export: doctype, comment, META charset and
// policy lines, H1, "<DL><p>", a toolbar folder, anchors with dates and icons and no end
// tags for DT or DD, descriptions, an empty folder, a heading without list, a folder whose DD
// holds its list, a feed, entities and a relative address, then a second top-level list.
constexpr char kBrowserExport[] = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<meta http-equiv="Content-Security-Policy"
      content="default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'"></meta>
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>

<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000100" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks Toolbar</H3>
    <DL><p>
        <DT><A HREF="https://example.org/a%20b" ADD_DATE="1700000000" LAST_MODIFIED="1700000100" ICON="data:image/png;base64,iVBORw0KGgo=">Fish &amp; Chips &lt;3</A>
        <DD>First line<BR>second   line
        <DT><A HREF="docs/page.html" ADD_DATE="1700000000">Relative</A>
        <DT><H3 ADD_DATE="1700000000">Empty</H3>
        <DL><p>
        </DL><p>
    </DL><p>
    <DT><H3 ADD_DATE="1700000000">Without list</H3>
    <DT><A HREF="https://after.example/" ADD_DATE="1700000000">After the heading</A>
    <DT><H3 ADD_DATE="1700000000">Described</H3>
    <DD>A folder's own description
    <DL><p>
        <DT><A HREF="http://feed.example/rss.xml"><FEED />Caf&eacute; news</A>
    </DL><p>
</DL>
<DL><p>
    <DT><A HREF="https://second.example/">In the second list</A>
</DL>
)";

constexpr char kBrowserExportArchive[] =
    "<vtx version=\"1.0\">"
    "<folder><title>Bookmarks Toolbar</title>"
    "<item><title>Fish &amp; Chips &lt;3</title>"
    "<link toolbar=\"1\" adressbar=\"1\">https://example.org/a b</link>"
    "<descr>First line\nsecond line</descr></item>"
    "<item><title>Relative</title>"
    "<link toolbar=\"1\" adressbar=\"1\">file:///export/docs/page.html</link><descr/></item>"
    "<folder><title>Empty</title></folder>"
    "</folder>"
    "<item><title>After the heading</title>"
    "<link toolbar=\"1\" adressbar=\"1\">https://after.example/</link><descr/></item>"
    "<folder><title>Described</title>"
    "<item><title>Caf\xC3\xA9 news</title>"
    "<link toolbar=\"0\" adressbar=\"0\" type=\"application/rss+xml\">http://feed.example/rss.xml</link>"
    "<descr/></item>"
    "</folder>"
    "</vtx>";

QByteArray RawXml(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QByteArray::fromStdString(out.str());
}

struct ImportOutcome
{
    bool built = false;
    QByteArray archive;
    int anchors = 0;
    QList<int> progress;
};

ImportOutcome ImportText(const QByteArray& html)
{
    ImportOutcome outcome;
    const std::optional<HtmlDocument> page = HtmlDocument::Parse(DecodeBookmarkPage(html));
    if (!page)
        return outcome;
    pugi::xml_document document;
    outcome.built =
        CreateXMLBookmarkDocument(*page, QUrl::fromLocalFile(QStringLiteral("/export/bookmarks.html")),
                                  document, [&](int nC) { outcome.progress << nC; });
    outcome.archive = RawXml(document);
    outcome.anchors = CountAnchors(*page);
    return outcome;
}

} // namespace

TEST(NetscapeImportTest, BrowserExportGivesTheArchiveOfItsFirstList)
{
    const ImportOutcome outcome = ImportText(kBrowserExport);
    ASSERT_TRUE(outcome.built);
    EXPECT_EQ(outcome.archive, QByteArray(kBrowserExportArchive));
    // The bar's maximum counts every anchor of the body, the second list's too; its value ends
    // at the bookmarks made.
    EXPECT_EQ(outcome.anchors, 5);
    EXPECT_EQ(outcome.progress, (QList<int>{1, 2, 3, 4}));
}

TEST(NetscapeImportTest, FilesWithoutBookmarksInTheirFirstListGiveNothing)
{
    const char* const pages[] = {
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><H1>Bookmarks</H1><p>No list at all",
        "<DL><p><p></DL><DL><DT><A HREF=\"http://late.example/\">late</A></DL>",
        "<DL><DT><H3>Heading without list</H3><DT>text only</DL>",
        "<frameset><frame src=\"a.html\"></frameset>",
        "",
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        const ImportOutcome outcome = ImportText(page);
        EXPECT_FALSE(outcome.built);
        EXPECT_TRUE(outcome.progress.isEmpty());
    }
}

TEST(NetscapeImportTest, FolderListInsideTheTermAndDeepNestingAreRead)
{
    // Written without P, the DL inside the DT as the parser nests it, and a few hundred levels.
    QByteArray html = "<DL>";
    constexpr int kLevels = 300;
    for (int level = 0; level < kLevels; ++level)
        html += "<DT><H2>F" + QByteArray::number(level) + "</H2><DL>";
    html += "<DT><A HREF=\"http://deep.example/\">deep</A>";
    for (int level = 0; level < kLevels; ++level)
        html += "</DL>";
    html += "</DL>";
    const ImportOutcome outcome = ImportText(html);
    ASSERT_TRUE(outcome.built);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(outcome.archive.constData(), outcome.archive.size()));
    const pugi::xpath_node deepest = document.select_node("//item");
    ASSERT_TRUE(deepest);
    int depth = 0;
    for (pugi::xml_node folder = deepest.node().parent(); folder.name() == std::string("folder");
         folder = folder.parent())
        ++depth;
    EXPECT_EQ(depth, kLevels);
    EXPECT_STREQ(document.select_node("/vtx/folder/title").node().text().get(), "F0");
}

TEST(NetscapeImportTest, TextIsDecodedByMarkThenDeclarationThenContent)
{
    const QString e = QStringLiteral("\u00E9");
    const QString euro = QStringLiteral("\u20AC");
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF<p>\xC3\xA9"), QStringLiteral("<p>") + e},
        {"UTF-16LE mark", QByteArray("\xFF\xFE<\0p\0>\0\xE9\0", 10), QStringLiteral("<p>") + e},
        {"UTF-16BE mark", QByteArray("\xFE\xFF\0<\0p\0>\0\xE9", 10), QStringLiteral("<p>") + e},
        {"declared Windows-1252 over valid UTF-8", QByteArray("<meta charset=\"windows-1252\">\xC3\xA9"),
         QStringLiteral("<meta charset=\"windows-1252\">\u00C3\u00A9")},
        {"declared ISO-8859-1 read as Windows-1252",
         QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">\x80"),
         QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">") +
             euro},
        {"declared UTF-8", QByteArray("<META CONTENT=\"text/html; charset=UTF-8\">\xE2\x82\xAC"),
         QStringLiteral("<META CONTENT=\"text/html; charset=UTF-8\">") + euro},
        {"undeclared valid UTF-8", QByteArray("<p>\xC3\xA9t\xC3\xA9"), QStringLiteral("<p>") + e + "t" + e},
        {"undeclared invalid UTF-8 is Windows-1252", QByteArray("<p>\xE9t\xE9 \x80"),
         QStringLiteral("<p>") + e + "t" + e + " " + euro},
        {"overlong and cut-off sequences are no UTF-8", QByteArray("<p>\xC0\xAF\xE2\x82"),
         QStringLiteral("<p>\u00C0\u00AF\u00E2\u201A")},
        {"unknown declaration falls back", QByteArray("<meta charset=\"no-such-set\">\xE9"),
         QStringLiteral("<meta charset=\"no-such-set\">") + e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeBookmarkPage(c.bytes), c.text);
        EXPECT_EQ(BookmarkPageUtf8(c.bytes), c.text.toUtf8());
    }
}

TEST(NetscapeImportTest, ReadingRefusesWhatIsNoReadableFile)
{
    TempHome home;
    QString failure;
    EXPECT_FALSE(ReadBookmarkPage(home.path() + QStringLiteral("/missing.html"), &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(ReadBookmarkPage(home.path(), &failure)) << "a folder";

    const QString page = home.path() + QStringLiteral("/bookmarks.html");
    writeFile(page, "<DL><DT><A HREF=\"x.html\">\xE9t\xE9</A></DL>");
    const std::optional<HtmlDocument> read = ReadBookmarkPage(page);
    ASSERT_TRUE(read);
    pugi::xml_document document;
    ASSERT_TRUE(CreateXMLBookmarkDocument(*read, QUrl::fromLocalFile(page), document));
    EXPECT_EQ(QString::fromUtf8(document.select_node("//title").node().text().get()),
              QStringLiteral("\u00E9t\u00E9"));
    EXPECT_EQ(QString::fromUtf8(document.select_node("//link").node().text().get()),
              QUrl::fromLocalFile(home.path() + QStringLiteral("/x.html")).toString());
}

namespace {

// Every folder and item of the archive in document order with its depth, as the exchange keeps
// them: titles, addresses, feed marks and descriptions (ids and dates are the archive's own).
QStringList ArchiveOutline(const pugi::xml_document& document)
{
    QStringList outline;
    pugi::xpath_node_set nodes = document.select_nodes("//folder | //item");
    nodes.sort();
    for (const pugi::xpath_node& entry : nodes) {
        const pugi::xml_node node = entry.node();
        int depth = 0;
        for (pugi::xml_node parent = node.parent(); std::string_view(parent.name()) == "folder";
             parent = parent.parent())
            ++depth;
        QString line = QString(depth * 2, u' ') + QString::fromUtf8(node.name()) + ' ' +
                       QString::fromUtf8(node.child("title").text().get());
        if (std::string_view(node.name()) == "item") {
            const pugi::xml_node link = node.child("link");
            line += " | " + QString::fromUtf8(link.text().get()) + " | " +
                    QString::fromUtf8(link.attribute("type").value()) + " | " +
                    QString::fromUtf8(node.child("descr").text().get());
        }
        outline << line;
    }
    return outline;
}

} // namespace

TEST(NetscapeImportTest, OurOwnNetscapeExportImportsBack)
{
    TempHome home;
    const QString archiveFile = home.path() + QStringLiteral("/archive.xml");
    writeFile(
        archiveFile,
        "<?xml version='1.0'?>\n<vtx version=\"1.0\">"
        "<folder idinfo=\"1\" quick=\"set\"><title>Caf\xC3\xA9 &amp; M\xC3\xBCsli</title>"
        "<item idinfo=\"2\"><title>A &lt;b&gt; page</title>"
        "<link toolbar=\"1\" adressbar=\"1\">https://example.org/find?a=1&amp;b=\"2\"</link>"
        "<descr>First line\nsecond line</descr></item>"
        "<folder idinfo=\"3\"><title>Empty</title></folder>"
        "<item idinfo=\"4\"><title>News</title>"
        "<link toolbar=\"0\" adressbar=\"0\" type=\"application/rss+xml\">http://news.example/rss</link>"
        "<descr></descr></item>"
        "</folder>"
        "<item idinfo=\"5\"><title>\xC3\x80 la carte</title>"
        "<link toolbar=\"1\" adressbar=\"1\">ftp://files.example/</link><descr>Only one line</descr></item>"
        "</vtx>");
    CBookmarkArchiv archive;
    archive.SetBookmFileName(archiveFile);
    ASSERT_TRUE(archive.Load());
    const QString exported = home.path() + QStringLiteral("/exported.htm");
    ASSERT_TRUE(archive.WriteNetscapeHtml(exported).ok());
    // The export is pure ASCII: the accented letters are character references there.
    EXPECT_TRUE(readAll(exported).contains("Caf&#233; &amp; M&#252;sli"));

    const std::optional<HtmlDocument> page = ReadBookmarkPage(exported);
    ASSERT_TRUE(page);
    pugi::xml_document imported;
    ASSERT_TRUE(CreateXMLBookmarkDocument(*page, QUrl::fromLocalFile(exported), imported));
    EXPECT_EQ(ArchiveOutline(imported), ArchiveOutline(archive.oDOMDoc()));
    EXPECT_EQ(ArchiveOutline(imported).size(), 5);
}

TEST(NetscapeImportTest, FilesNestedTooDeepAreRefusedBeforeTheyAreParsed)
{
    TempHome home;
    const auto folders = [](int count) -> QByteArray {
        return "<DL><p>" + QByteArray("<DT><H3>F</H3><DL><p>").repeated(count) +
               "<DT><A HREF=\"http://deep.example/\">deep</A>";
    };
    // Every folder opens two elements; the outer list and the bookmark three more.
    const int mostFolders = (kDeepestNesting - 3) / 2;
    struct Case
    {
        const char* what;
        QByteArray html;
        const char* refusal; // empty: read
    };
    const Case cases[] = {
        {"folders just under the bound", folders(mostFolders - 1), ""},
        {"folders at the bound", folders(mostFolders), ""},
        {"folders above the bound", folders(mostFolders + 1), "levels deep"},
        {"deep in unusual tags", folders(10) + QByteArray("<blockquote><x-y>").repeated(kDeepestNesting / 2),
         "levels deep"},
        {"lists never closed", QByteArray("<DL>").repeated(kDeepestNesting + 1), "levels deep"},
        {"a crowd of bookmarks deep down",
         folders(mostFolders - 100) + QByteArray("<DT><A HREF=x>y</A>").repeated(50000), "far beyond"},
    };
    const QString page = home.path() + QStringLiteral("/deep.html");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(page, c.html);
        QString failure;
        const std::optional<HtmlDocument> read = ReadBookmarkPage(page, &failure);
        EXPECT_EQ(read.has_value(), *c.refusal == '\0');
        EXPECT_TRUE(failure.contains(QString::fromLatin1(c.refusal))) << failure.toStdString();
    }
}
