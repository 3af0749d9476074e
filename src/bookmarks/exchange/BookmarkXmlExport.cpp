/*
 * Builds each export as a whole document in memory and hands its bytes to the archive's file
 * writer only at the end, so nothing is written while the bookmarks are being walked. Every writer
 * starts from OpenExportDocument, directly or through OpenChannel, appends below the element it
 * gets back and finishes in SaveExportDocument. The nested exports share AppendTree and the feeds
 * share WriteRss, so the folder and archive variants differ mainly in the element the walk starts
 * from. The playlist takes the flat list of BookmarksBelow instead.
 */
#include "bookmarks/exchange/BookmarkXmlExport.h"

#include "app/AppState.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/exchange/ExportSource.h"
#include "platform/XmlDocument.h"

#include <unordered_map>

namespace BookmarkExport {
namespace {

constexpr auto kFeedMarker = QLatin1StringView("<FEED />");

// Opens the new document every XML export begins with: the instruction ("xml", or "wpl" for a
// playlist) without encoding, three comments (the product's name, a notice and its address),
// then the root element, which it returns.
pugi::xml_node OpenExportDocument(XmlDocument& document, const char* instruction, const char* root)
{
    // The root goes in first because the comments need a node to be inserted before.
    const pugi::xml_node element = document.document().append_child(root);
    const auto& state = AppInit::State();
    // Each comment lands directly before the root and so after those already placed: the order of
    // this list is the order in the file.
    for (const QString& comment :
         {state.sProductName, QStringLiteral("Exported from a Vantrel bookmark archive."), state.sProductUrl})
        document.document()
            .insert_child_before(pugi::node_comment, element)
            .set_value(comment.toUtf8().constData());
    // Comes last so that it stands ahead of the comments; an XML declaration is only allowed at
    // the very start of a document.
    document.prependProcessingInstruction(instruction, QString::fromLatin1(XmlDocument::kDeclarationData));
    return element;
}

// The element is appended for an empty text too, so a bookmark without a description still has its
// description child.
void AppendTextElement(pugi::xml_node parent, const char* name, const QString& text)
{
    XmlDocument::setText(parent.append_child(name), text);
}

// The title comes separately because AppendTree passes it through its title rule first; link and
// description are taken from the bookmark unchanged.
void AppendItem(pugi::xml_node parent, const ExportedBookmark& bookmark, const QString& title)
{
    pugi::xml_node item = parent.append_child("item");
    AppendTextElement(item, "title", title);
    AppendTextElement(item, "link", bookmark.url);
    AppendTextElement(item, "description", bookmark.description);
}

// Every export file, line or XML, is replaced by the same rules.
ExportResult SaveExportDocument(const XmlDocument& document, const QString& sFile)
{
    return {ArchiveFile::WriteBytes(sFile, document.bytes())};
}

// Case-sensitive and only at the very start: "<FEED />News" gives "News", while " <FEED />News"
// stays as it is. The size check keeps a bare "<FEED />", which would otherwise become an empty
// title.
QString WithoutFeedMarker(const QString& title)
{
    if (title.startsWith(kFeedMarker) && title.size() > kFeedMarker.size())
        return title.mid(kFeedMarker.size());
    return title;
}

// Returns the channel element, not the root, since the items belong inside the channel, after the
// head elements written here.
pugi::xml_node OpenChannel(XmlDocument& document, const RssChannel& channel, const WallClock& clock)
{
    pugi::xml_node rss = OpenExportDocument(document, "xml", "rss");
    rss.append_attribute("version").set_value("2.0");
    pugi::xml_node head = rss.append_child("channel");
    AppendTextElement(head, "title", channel.title);
    AppendTextElement(head, "link", channel.link);
    AppendTextElement(head, "description", channel.description);
    AppendTextElement(head, "lastBuildDate", RssBuildDate(clock.Now()));
    AppendTextElement(head, "generator", AppInit::State().sProductName);
    if (!channel.imageUrl.isEmpty()) {
        pugi::xml_node image = head.append_child("image");
        AppendTextElement(image, "url", channel.imageUrl);
        AppendTextElement(image, "title", channel.imageTitle);
        AppendTextElement(image, "link", channel.imageLink);
    }
    return head;
}

// The folders and bookmarks below source into into, nested as they are: a folder element with
// its name per folder, an item per bookmark with the title made of its own. Walked without a
// call per level, so a folder of any depth is exported.
void AppendTree(const pugi::xml_node& source, pugi::xml_node into, QString (*title)(const QString&))
{
    // Maps each source folder, by the pointer behind its node handle, to the element made for it.
    // The entry for source itself puts its direct children into into.
    std::unordered_map<pugi::xml_node_struct*, pugi::xml_node> exportedOf{{source.internal_object(), into}};
    ArchiveXml::ForEachTreeElement(source, [&](const pugi::xml_node& element) {
        // Relies on the walk delivering a folder before its content; at() throws for a parent not
        // yet entered. With folder B inside folder A, A finds source, B finds A, and a bookmark in
        // B finds B.
        pugi::xml_node parent = exportedOf.at(element.parent().internal_object());
        if (!ArchiveXml::IsTreeFolder(element)) {
            const ExportedBookmark bookmark = ExportedBookmarkOf(element);
            AppendItem(parent, bookmark, title(bookmark.title));
            return;
        }
        pugi::xml_node folder = parent.append_child("folder");
        XmlDocument::setAttribute(folder, "name", FolderName(element));
        // The stored handle refers to the element in the document, so what is appended through it
        // later ends up there.
        exportedOf.emplace(element.internal_object(), folder);
    });
}

// The title rule of the folder export, which keeps a feed marker that WriteArchiveXml would
// remove.
QString AsItIs(const QString& title)
{
    return title;
}

// One channel of every bookmark below scope, in tree order.
ExportResult WriteRss(const QString& sFile, const pugi::xml_node& scope, const RssChannel& channel,
                      const WallClock& clock)
{
    XmlDocument document;
    const pugi::xml_node head = OpenChannel(document, channel, clock);
    // Folders leave no trace in a feed: only their bookmarks are added. The captured head is a
    // handle, so its copy still appends to the same channel.
    ArchiveXml::ForEachTreeElement(scope, [head](const pugi::xml_node& element) {
        if (!ArchiveXml::IsTreeFolder(element)) {
            const ExportedBookmark bookmark = ExportedBookmarkOf(element);
            AppendItem(head, bookmark, bookmark.title);
        }
    });
    return SaveExportDocument(document, sFile);
}

} // namespace

QString RssBuildDate(const QDateTime& moment)
{
    // Converted before the date is taken, as the day can change: 00:30 on 5 March at UTC+1 gives
    // "04 Mar 2010 23:30:00 GMT".
    const QDateTime utc = moment.toUTC();
    const QDate date = utc.date();
    return QStringLiteral("%1 %2 %3 %4 GMT")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(AppInit::State().sMonthNames.value(date.month() - 1))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(utc.time().toString(QStringLiteral("HH:mm:ss")));
}

ExportResult WriteFolderXml(const QString& sFile, const pugi::xml_node& oFolder)
{
    XmlDocument document;
    pugi::xml_node root = OpenExportDocument(document, "xml", "folder");
    // The root stands for the exported folder itself, so its children go directly below it,
    // without another folder element.
    XmlDocument::setAttribute(root, "name", FolderName(oFolder));
    AppendTree(oFolder, root, AsItIs);
    return SaveExportDocument(document, sFile);
}

ExportResult WriteArchiveXml(const QString& sFile, const CBookmarkArchiv& archive)
{
    XmlDocument document;
    pugi::xml_node root = OpenExportDocument(document, "xml", "bookmarks");
    // The archive's document element is only the starting point; its top-level bookmarks become
    // direct children of <bookmarks>.
    AppendTree(archive.oDOMDoc().document_element(), root, WithoutFeedMarker);
    return SaveExportDocument(document, sFile);
}

ExportResult WriteFolderRss(const QString& sFile, const pugi::xml_node& oFolder, const RssChannel& channel,
                            const WallClock& clock)
{
    return WriteRss(sFile, oFolder, channel, clock);
}

ExportResult WriteArchiveRss(const QString& sFile, const CBookmarkArchiv& archive, const RssChannel& channel,
                             const WallClock& clock)
{
    return WriteRss(sFile, archive.oDOMDoc().document_element(), channel, clock);
}

ExportResult WriteFolderWpl(const QString& sFile, const pugi::xml_node& oFolder, const QString& sTitle)
{
    XmlDocument document;
    pugi::xml_node smil = OpenExportDocument(document, "wpl", "smil");
    pugi::xml_node head = smil.append_child("head");
    pugi::xml_node generator = head.append_child("meta");
    XmlDocument::setAttribute(generator, "name", QStringLiteral("Generator"));
    XmlDocument::setAttribute(generator, "content", AppInit::State().sProductName);
    head.append_child("author");
    AppendTextElement(head, "title", sTitle);
    pugi::xml_node sequence = smil.append_child("body").append_child("seq");
    for (const ExportedBookmark& bookmark : BookmarksBelow(oFolder)) {
        // Other bookmarks are passed over without a message; a folder with nothing playable still
        // gives a playlist, with an empty seq.
        if (ArchiveXml::IsMediaUrl(bookmark.url, ArchiveXml::MediaPictures::Taken))
            XmlDocument::setAttribute(sequence.append_child("media"), "src", bookmark.url);
    }
    return SaveExportDocument(document, sFile);
}

} // namespace BookmarkExport
