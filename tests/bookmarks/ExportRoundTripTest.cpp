#include "AppFixture.h"
#include "Recorded.h"
#include "ScriptTexts.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/BookmarkLineExport.h"
#include "bookmarks/exchange/BookmarkXmlExport.h"
#include "bookmarks/exchange/NetscapeBookmarkFile.h"
#include "platform/AnsiCodec.h"
#include "platform/HtmlDocument.h"

#include <QUrl>
#include <algorithm>
#include <functional>
#include <vector>

using namespace BookmarkExport;

namespace {

// One bookmark as a file gives it back: the folders it lies in (titles joined by "\"), its
// title and its address.
struct ReadEntry
{
    QString folders;
    QString title;
    QString address;

    bool operator==(const ReadEntry&) const = default;
    bool operator<(const ReadEntry& other) const
    {
        return std::tie(folders, title, address) < std::tie(other.folders, other.title, other.address);
    }
};

void PrintTo(const ReadEntry& entry, std::ostream* out)
{
    *out << '[' << entry.folders.toStdString() << " | " << entry.title.toStdString() << " | "
         << entry.address.toStdString() << ']';
}

using ReadEntries = std::vector<ReadEntry>;

ReadEntries Sorted(ReadEntries outline)
{
    std::sort(outline.begin(), outline.end());
    return outline;
}

// Any XML the exports write, the archive's own form included: every item (or playlist media)
// with the folder elements around it, each named by its name attribute or its title.
ReadEntries XmlOutline(const pugi::xml_document& document)
{
    ReadEntries outline;
    for (const pugi::xpath_node& found : document.select_nodes("//item | //media")) {
        const pugi::xml_node entry = found.node();
        QStringList folders;
        for (pugi::xml_node above = entry.parent(); above; above = above.parent()) {
            if (std::string_view(above.name()) != "folder")
                continue;
            const pugi::xml_attribute name = above.attribute("name");
            folders.prepend(QString::fromUtf8(name ? name.value() : above.child("title").text().get()));
        }
        const char* address =
            entry.child("link") ? entry.child("link").text().get() : entry.attribute("src").value();
        outline.push_back({folders.join(u'\\'), QString::fromUtf8(entry.child("title").text().get()),
                           QString::fromUtf8(address)});
    }
    return outline;
}

ReadEntries XmlFileOutline(const QString& path)
{
    pugi::xml_document document;
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(document.load_buffer(bytes.constData(), size_t(bytes.size()))) << path.toStdString();
    return XmlOutline(document);
}

// A bookmark HTML file as command 224 reads it.
ReadEntries NetscapeImportOutline(const QString& path)
{
    const std::optional<HtmlDocument> page = NetscapeBookmarkFile::ReadBookmarkPage(path);
    EXPECT_TRUE(page) << path.toStdString();
    pugi::xml_document imported;
    if (page) {
        EXPECT_TRUE(
            NetscapeBookmarkFile::CreateXMLBookmarkDocument(*page, QUrl::fromLocalFile(path), imported));
    }
    return XmlOutline(imported);
}

// A page of links read by the same reader: the headings H1 to H6 are folders (a smaller
// heading lies in the larger one before it), the anchors bookmarks, an address's "%20" the
// blank it stands for, as the program's import reads it.
ReadEntries LinkPageOutline(const QString& path)
{
    const std::optional<HtmlDocument> page = NetscapeBookmarkFile::ReadBookmarkPage(path);
    EXPECT_TRUE(page && page->body()) << path.toStdString();
    ReadEntries outline;
    if (!page || !page->body())
        return outline;
    QStringList headings;
    const HtmlNode* body = page->body();
    for (const HtmlNode* node = body->nextInDocumentOrder(body); node;
         node = node->nextInDocumentOrder(body)) {
        if (node->isHeading()) {
            headings.resize(node->tagName().mid(1).toInt() - 1);
            headings << node->RenderedText();
        } else if (node->isElement(u"A")) {
            outline.push_back({headings.join(u'\\'), node->RenderedText(),
                               node->attribute(u"HREF").replace(QStringLiteral("%20"), QStringLiteral(" "))});
        }
    }
    return outline;
}

// A text listing as another program reads it: UTF-8 after a byte-order mark, else
// Windows-1252.
ReadEntries ListingOutline(const QString& path)
{
    const QByteArray bytes = readAll(path);
    const QString text =
        bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : AnsiCodec::toUnicode(bytes);
    ReadEntries outline;
    QString folder;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QStringLiteral("Folder: ")))
            folder = line.mid(8);
        else if (line.startsWith(QStringLiteral("Title: ")))
            outline.push_back({folder, line.mid(7), {}});
        else if (line.startsWith(QStringLiteral("URL:  "))) {
            // An address before any title is read as an entry without one, for the comparison to show.
            if (outline.empty())
                outline.push_back({folder, {}, {}});
            outline.back().address = line.mid(6);
        }
    }
    return outline;
}

QString AddressOf(const QString& text)
{
    return QStringLiteral("http://example.com/") + text + QStringLiteral(".mp3");
}

// What a file holds of the folders its bookmarks lie in.
enum class Folders
{
    Paths,       // every folder, the exported one included
    ContentOnly, // a folder export leaves the folder's own title out
    None,        // a channel of bookmarks without folders
};

} // namespace

// An archive of the shared texts: a bookmark at the top level, and in the folder "Scripts" a
// bookmark and a folder holding one for each text; every title, description, folder name and
// address holds the text.
class ExportRoundTripTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        pugi::xml_document& document = archive.oDOMDoc();
        pugi::xml_node root = document.append_child("vtx");
        const QStringList texts = scriptTexts();
        CBookmarkArchiv::CreateXmlItem(document, root, texts.first(), AddressOf(texts.first()), texts.first(),
                                       {}, {}, false, true, true);
        scripts = CBookmarkArchiv::CreateXmlFolder(document, root, QStringLiteral("Scripts"), {}, false);
        for (const QString& text : texts) {
            CBookmarkArchiv::CreateXmlItem(document, scripts, text, AddressOf(text), text, {}, {}, false,
                                           true, true);
            const pugi::xml_node folder =
                CBookmarkArchiv::CreateXmlFolder(document, scripts, text, {}, false);
            CBookmarkArchiv::CreateXmlItem(document, folder, text, AddressOf(text), text, {}, {}, false, true,
                                           true);
        }
    }

    // What a file of the archive (or of the folder "Scripts") must give back.
    ReadEntries Expected(bool folderExport, Folders folders) const
    {
        ReadEntries expected;
        for (ReadEntry entry : XmlOutline(archive.oDOMDoc())) {
            if (folderExport && entry.folders.isEmpty())
                continue;
            if (folders == Folders::None)
                entry.folders.clear();
            else if (folderExport && folders == Folders::ContentOnly)
                entry.folders = entry.folders.mid(QStringLiteral("Scripts\\").size());
            expected.push_back(entry);
        }
        return Sorted(expected);
    }

    QString Target(const char* name) const { return home.path() + QStringLiteral("/") + QLatin1String(name); }

    CBookmarkArchiv archive;
    pugi::xml_node scripts;
};

// Every export, read back as the program (or, for a text listing, any program) reads it, gives
// every text whole, with the folders the format holds.
TEST_F(ExportRoundTripTest, EveryExportGivesBackEveryTextOfEveryBookmark)
{
    const RssChannel channel{
        scriptTexts().first(), QStringLiteral("http://example.com/"), scriptTexts().last(), {}, {}, {}};
    const struct
    {
        const char* file;
        std::function<ExportResult(const QString&)> write;
        std::function<ReadEntries(const QString&)> read;
        bool folderExport;
        Folders folders;
    } cases[] = {
        {"archive-netscape.htm", [&](const QString& f) { return archive.WriteNetscapeHtml(f); },
         NetscapeImportOutline, false, Folders::Paths},
        {"folder-netscape.htm", [&](const QString& f) { return archive.WriteNetscapeHtml(f, scripts); },
         NetscapeImportOutline, true, Folders::ContentOnly},
        {"archive.htm", [&](const QString& f) { return WriteArchiveHtml(f, archive); }, LinkPageOutline,
         false, Folders::Paths},
        {"folder.htm", [&](const QString& f) { return WriteFolderHtml(f, scripts); }, LinkPageOutline, true,
         Folders::Paths},
        {"archive.txt", [&](const QString& f) { return WriteArchiveText(f, archive); }, ListingOutline, false,
         Folders::Paths},
        {"folder.txt", [&](const QString& f) { return WriteFolderText(f, scripts); }, ListingOutline, true,
         Folders::Paths},
        {"archive.xml", [&](const QString& f) { return WriteArchiveXml(f, archive); }, XmlFileOutline, false,
         Folders::Paths},
        {"folder.xml", [&](const QString& f) { return WriteFolderXml(f, scripts); }, XmlFileOutline, true,
         Folders::Paths},
        {"archive-rss.xml", [&](const QString& f) { return WriteArchiveRss(f, archive, channel); },
         XmlFileOutline, false, Folders::None},
        {"folder-rss.xml", [&](const QString& f) { return WriteFolderRss(f, scripts, channel); },
         XmlFileOutline, true, Folders::None},
        {"archive-file.xml", [&](const QString& f) { return archive.SaveBookArchivToFile(f); },
         XmlFileOutline, false, Folders::Paths},
        {"folder-file.xml",
         [&](const QString& f) { return CBookmarkArchiv::CreateBookmarkFileFromNode(scripts, f); },
         XmlFileOutline, true, Folders::ContentOnly},
    };
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.file);
        const QString target = Target(c.file);
        const ExportResult written = c.write(target);
        ASSERT_TRUE(written.ok()) << written.error.toStdString();
        EXPECT_EQ(Sorted(c.read(target)), Expected(c.folderExport, c.folders));
        // An HTML file declares no code page: in pure ASCII every program reads it alike.
        if (QString::fromLatin1(c.file).endsWith(QStringLiteral(".htm"))) {
            const QByteArray bytes = readAll(target);
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte >= 0; }));
        }
    });

    // The playlist of the folder's media, those of the folders inside it too.
    ASSERT_TRUE(WriteFolderWpl(Target("folder.wpl"), scripts, QStringLiteral("Scripts")).ok());
    ReadEntries media;
    for (const QString& text : scriptTexts()) {
        media.push_back({{}, {}, AddressOf(text)});
        media.push_back({{}, {}, AddressOf(text)});
    }
    EXPECT_EQ(Sorted(XmlFileOutline(Target("folder.wpl"))), Sorted(media));
}

// The HTML files write every character outside ASCII as a character reference and a blank of
// an address as "%20"; a text listing is Windows-1252 until it holds a character the code page
// lacks.
TEST_F(ExportRoundTripTest, TheHtmlFilesArePureAsciiAndTheListingKeepsItsCodePage)
{
    writeFile(Target("archive.xml"),
              "<vtx><folder><title>Caf\xC3\xA9 \xE2\x98\xBA \xF0\x9F\x98\x80</title>"
              "<item><title>cr\xC3\xA8me</title><link>http://x/\xD0\x9F a b</link></item>"
              "<item><title>d</title><link>http://d/a b</link><descr>with a description</descr></item>"
              "</folder><folder><title>only Latin \xC3\xA9</title><item><title>t</title>"
              "<link>http://y/</link></item></folder></vtx>");
    ASSERT_TRUE(archive.Load(Target("archive.xml")));
    ASSERT_TRUE(archive.WriteNetscapeHtml(Target("n.htm")).ok());
    const QByteArray netscape = readAll(Target("n.htm"));
    EXPECT_TRUE(netscape.contains(">Caf&#233; &#9786; &#128512;</H3>")) << netscape.constData();
    EXPECT_TRUE(netscape.contains("<DT><A HREF=\"http://x/&#1055;%20a%20b\"")) << netscape.constData();
    EXPECT_TRUE(netscape.contains(">cr&#232;me</A>")) << netscape.constData();
    EXPECT_EQ(
        entryAt(NetscapeImportOutline(Target("n.htm")), 0, "imported entry"),
        (ReadEntry{QStringLiteral("Café ☺ 😀"), QStringLiteral("crème"), QStringLiteral("http://x/П a b")}));

    ASSERT_TRUE(WriteArchiveHtml(Target("page.htm"), archive).ok());
    const QByteArray page = readAll(Target("page.htm"));
    EXPECT_TRUE(page.contains("<H1>Caf&#233; &#9786; &#128512;</H1>")) << page.constData();
    EXPECT_TRUE(page.contains("<A HREF=\"http://x/&#1055;%20a%20b\">cr&#232;me</A>")) << page.constData();
    EXPECT_TRUE(page.contains("<A HREF='http://d/a%20b'>d</A>")) << page.constData();

    ASSERT_TRUE(WriteArchiveText(Target("all.txt"), archive).ok());
    EXPECT_TRUE(readAll(Target("all.txt"))
                    .startsWith("\xEF\xBB\xBF"
                                "Folder: Caf\xC3\xA9 \xE2\x98\xBA"));
    const pugi::xml_node latin = archive.oDOMDoc().document_element().last_child();
    ASSERT_TRUE(WriteFolderText(Target("latin.txt"), latin).ok());
    EXPECT_EQ(readAll(Target("latin.txt")), "Folder: only Latin \xE9\r\n\r\nTitle: t\r\nURL:  http://y/\r\n"
                                            "Description: \r\n\r\n\r\n");
}

// A Netscape file this program wrote before it kept every character (Windows-1252, "?" for what
// the code page lacks, such addresses percent-encoded) reads as it always did; the same archive
// exported now reads back whole.
TEST_F(ExportRoundTripTest, AnOldFormNetscapeExportReadsAsBefore)
{
    // Read from one path: an empty address resolves to the file itself.
    const auto fixtureOutline = [this](const char* name) {
        const QString path = Target("bookmarks.htm");
        writeFile(path, readAll(QStringLiteral(":/bookmark-export/") + QLatin1String(name)));
        return NetscapeImportOutline(path);
    };
    const ReadEntries old = fixtureOutline("old-form-netscape.htm");
    const ReadEntries now = fixtureOutline("archive-netscape.htm");
    ASSERT_EQ(old.size(), now.size());
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i].title.startsWith(QStringLiteral("Ünïcode"))) {
            EXPECT_EQ(old[i], (ReadEntry{QStringLiteral("News & \"Views\""), QStringLiteral("Ünïcode ?"),
                                         QStringLiteral("http://example.com/%C3%BC/%E2%9C%93")}));
            EXPECT_EQ(now[i], (ReadEntry{QStringLiteral("News & \"Views\""), QStringLiteral("Ünïcode ✓"),
                                         QStringLiteral("http://example.com/ü/✓")}));
        } else if (old[i].folders.endsWith(QStringLiteral("Café ?"))) {
            EXPECT_EQ(now[i].folders, QStringLiteral("News & \"Views\"\\Café ✓"));
        } else {
            EXPECT_EQ(old[i], now[i]);
        }
    }
}
