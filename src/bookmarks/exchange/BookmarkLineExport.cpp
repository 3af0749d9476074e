#include "bookmarks/exchange/BookmarkLineExport.h"

#include "app/UiText.h"
#include "bookmarks/exchange/ExportSource.h"
#include "platform/AnsiCodec.h"
#include "platform/HtmlText.h"

namespace BookmarkExport {
namespace {

QString LinkPageLine(const ExportedBookmark& bookmark)
{
    const QString address = AnsiCodec::addressText(bookmark.url);
    const QString title = HtmlText::EscapeMarkup(bookmark.title);
    if (bookmark.description.isEmpty()) {
        return QStringLiteral("<A HREF=\"") + HtmlText::EscapeMarkup(address, u'"') + QStringLiteral("\">") +
               title + QStringLiteral("</A><BR>");
    }
    return QStringLiteral("<A HREF='") + HtmlText::EscapeMarkup(address, u'\'') + QStringLiteral("'>") +
           title + QStringLiteral("</A><BR>") + HtmlText::EscapeMarkup(bookmark.description) +
           QStringLiteral("<BR>");
}

void AddLinkPageFolder(const pugi::xml_node& folder, AnsiLines& file)
{
    file.Add(QStringLiteral("<H1>") + HtmlText::EscapeMarkup(FolderName(folder)) + QStringLiteral("</H1>"));
    for (const ExportedBookmark& bookmark : FolderBookmarks(folder))
        file.Add(LinkPageLine(bookmark));
}

QString LabelledLine(int label, const QString& value)
{
    return AppInit::UIText(label) + QLatin1Char(' ') + value;
}

void AddListingFolder(const pugi::xml_node& folder, AnsiLines& file)
{
    file.Add(LabelledLine(1056, FolderName(folder)));
    file.Add({});
    bool first = true;
    for (const ExportedBookmark& bookmark : FolderBookmarks(folder)) {
        if (!first)
            file.Add({});
        first = false;
        file.Add(LabelledLine(1301, bookmark.title));
        file.Add(LabelledLine(1302, AnsiCodec::addressText(bookmark.url)));
        file.Add(LabelledLine(1303, bookmark.description));
    }
    file.Add({});
    file.Add({});
}

} // namespace

ExportResult WriteArchiveHtml(const QString& sFile, const CBookmarkArchiv& archive)
{
    AnsiLines file;
    file.Add(QStringLiteral("<HTML><TITLE></TITLE><BODY>"));
    for (const pugi::xml_node& folder : ArchiveFolders(archive))
        AddLinkPageFolder(folder, file);
    file.Add(QStringLiteral("</BODY></HTML>"));
    return file.WriteTo(sFile);
}

ExportResult WriteFolderHtml(const QString& sFile, const pugi::xml_node& oFolder)
{
    // A folder without bookmarks of its own still gives its page, with the heading only.
    AnsiLines file;
    file.Add(QStringLiteral("<HTML><BODY>"));
    AddLinkPageFolder(oFolder, file);
    file.Add(QStringLiteral("</BODY></HTML>"));
    return file.WriteTo(sFile);
}

ExportResult WriteArchiveText(const QString& sFile, const CBookmarkArchiv& archive)
{
    AnsiLines file;
    for (const pugi::xml_node& folder : ArchiveFolders(archive))
        AddListingFolder(folder, file);
    return file.WriteTo(sFile);
}

ExportResult WriteFolderText(const QString& sFile, const pugi::xml_node& oFolder)
{
    AnsiLines file;
    AddListingFolder(oFolder, file);
    return file.WriteTo(sFile);
}

} // namespace BookmarkExport
