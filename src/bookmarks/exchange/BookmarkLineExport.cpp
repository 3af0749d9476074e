#include "bookmarks/exchange/BookmarkLineExport.h"

#include "app/UiText.h"
#include "bookmarks/exchange/ExportSource.h"
#include "platform/HtmlText.h"

#include <algorithm>

namespace BookmarkExport {
namespace {

QString LinkPageLine(const ExportedBookmark& bookmark)
{
    const QString title = HtmlText::EscapeMarkup(bookmark.title);
    if (bookmark.description.isEmpty()) {
        return QStringLiteral("<A HREF=\"") + ExportHref(bookmark.url, u'"') + QStringLiteral("\">") + title +
               QStringLiteral("</A><BR>");
    }
    return QStringLiteral("<A HREF='") + ExportHref(bookmark.url, u'\'') + QStringLiteral("'>") + title +
           QStringLiteral("</A><BR>") + HtmlText::EscapeMarkup(bookmark.description) + QStringLiteral("<BR>");
}

// HTML has six levels of headings: folders deeper down take the smallest.
constexpr int kDeepestHeading = 6;

// A folder's heading, <H1> for the outermost, then its links; the archive's top level has no
// heading.
void AddLinkPageSection(const ExportSection& section, ExportLines& file)
{
    if (section.level > 0) {
        const QString heading = QString::number(std::min(section.level, kDeepestHeading));
        file.Add(QStringLiteral("<H") + heading + u'>' + HtmlText::EscapeMarkup(section.name) +
                 QStringLiteral("</H") + heading + u'>');
    }
    for (const ExportedBookmark& bookmark : section.bookmarks)
        file.Add(LinkPageLine(bookmark));
}

QString LabelledLine(int label, const QString& value)
{
    return AppInit::UIText(label) + QLatin1Char(' ') + value;
}

// A folder's "Folder:" line with its path and an empty line (the archive's top level has
// neither), then its bookmarks, then two empty lines.
void AddListingSection(const ExportSection& section, ExportLines& file)
{
    if (section.level > 0) {
        file.Add(LabelledLine(1056, section.path));
        file.Add({});
    }
    bool first = true;
    for (const ExportedBookmark& bookmark : section.bookmarks) {
        if (!first)
            file.Add({});
        first = false;
        file.Add(LabelledLine(1301, bookmark.title));
        file.Add(LabelledLine(1302, bookmark.url));
        file.Add(LabelledLine(1303, bookmark.description));
    }
    file.Add({});
    file.Add({});
}

} // namespace

ExportResult WriteArchiveHtml(const QString& sFile, const CBookmarkArchiv& archive)
{
    ExportLines file(ExportLines::Kind::Html);
    file.Add(QStringLiteral("<HTML><TITLE></TITLE><BODY>"));
    for (const ExportSection& section : ArchiveSections(archive))
        AddLinkPageSection(section, file);
    file.Add(QStringLiteral("</BODY></HTML>"));
    return file.WriteTo(sFile);
}

ExportResult WriteFolderHtml(const QString& sFile, const pugi::xml_node& oFolder)
{
    // A folder without bookmarks of its own still gives its page, with the heading only.
    ExportLines file(ExportLines::Kind::Html);
    file.Add(QStringLiteral("<HTML><BODY>"));
    for (const ExportSection& section : FolderSections(oFolder))
        AddLinkPageSection(section, file);
    file.Add(QStringLiteral("</BODY></HTML>"));
    return file.WriteTo(sFile);
}

ExportResult WriteArchiveText(const QString& sFile, const CBookmarkArchiv& archive)
{
    ExportLines file(ExportLines::Kind::Text);
    for (const ExportSection& section : ArchiveSections(archive))
        AddListingSection(section, file);
    return file.WriteTo(sFile);
}

ExportResult WriteFolderText(const QString& sFile, const pugi::xml_node& oFolder)
{
    ExportLines file(ExportLines::Kind::Text);
    for (const ExportSection& section : FolderSections(oFolder))
        AddListingSection(section, file);
    return file.WriteTo(sFile);
}

} // namespace BookmarkExport
