// The archive's exports: its own file format and the bookmark file web browsers import.
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "platform/HtmlText.h"

#include <QLocale>

using namespace ArchiveXml;

namespace {

QString NetscapeText(const QString& text)
{
    return HtmlText::EscapeMarkup(text);
}

QString NetscapeDate(qint64 timestamp)
{
    return QLatin1Char('"') + QString::number(timestamp) + QLatin1Char('"');
}

// "5. Mar 2010, 09:04:07": the day without a leading zero and the month as the user's locale
// abbreviates it.
QString NetscapeHeading(const QDateTime& now)
{
    const QDate date = now.date();
    return QStringLiteral("<H1>Bookmarks (%1. %2 %3, %4)</H1><DL>")
        .arg(date.day())
        .arg(QLocale().monthName(date.month(), QLocale::ShortFormat))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(now.time().toString(QStringLiteral("HH:mm:ss")));
}

void AddNetscapeFolderLine(const pugi::xml_node& folder, qint64 timestamp, ExportLines& file)
{
    file.Add(QStringLiteral("<DT><H3 FOLDED ADD_DATE=") + NetscapeDate(timestamp) + QLatin1Char('>') +
             NetscapeText(ChildText(folder, "title")) + QStringLiteral("</H3><DL><P>"));
}

// The folders and items of parent in order, each to its writer; anything else is passed over.
void WriteNetscapeEntries(const pugi::xml_node& parent, qint64 timestamp, ExportLines& file)
{
    for (const pugi::xml_node& child : parent.children()) {
        if (IsTreeFolder(child))
            CBookmarkArchiv::WriteNetscapeFolder(child, timestamp, file);
        else if (child.type() == pugi::node_element && IsItemName(child.name()))
            CBookmarkArchiv::WriteNetscapeItem(child, timestamp, file);
    }
}

} // namespace

ExportResult CBookmarkArchiv::SaveBookArchivToFile(const QString& sFile) const
{
    return {ArchiveFile::Write(sFile, *m_document)};
}

ExportResult CBookmarkArchiv::CreateBookmarkFileFromNode(const pugi::xml_node& oFolder, const QString& sFile)
{
    pugi::xml_document file;
    pugi::xml_node root = file.append_child("vtx");
    root.append_attribute("version").set_value("1.0");
    for (const pugi::xml_node& child : oFolder.children()) {
        if (IsTreeElement(child))
            root.append_copy(child);
    }
    return {ArchiveFile::Write(sFile, file)};
}

ExportResult CBookmarkArchiv::WriteNetscapeHtml(const QString& sFile, const pugi::xml_node& oFolder,
                                                const WallClock& clock) const
{
    const QDateTime now = clock.Now();
    ExportLines file(ExportLines::Kind::Html);
    file.Add(QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    file.Add(QStringLiteral(
        "<!--This is an automatically generated file.It will be read and overwritten. Do Not Edit! -->"));
    file.Add(QStringLiteral("<Title>Bookmarks</Title>"));
    file.Add(NetscapeHeading(now));
    WriteNetscapeEntries(oFolder ? oFolder : m_document->document_element(),
                         WallClock::LocalSecondsSince1970(now), file);
    file.Add(QStringLiteral("</DL>"));
    return file.WriteTo(sFile);
}

void CBookmarkArchiv::WriteNetscapeFolder(const pugi::xml_node& oFolder, qint64 timestamp, ExportLines& file)
{
    // Walked without calling itself per level, so that a folder of any depth is written.
    AddNetscapeFolderLine(oFolder, timestamp, file);
    pugi::xml_node parent = oFolder;
    pugi::xml_node node = oFolder.first_child();
    for (;;) {
        if (!node) {
            file.Add(QStringLiteral("</DL><P>"));
            if (parent == oFolder)
                return;
            node = parent.next_sibling();
            parent = parent.parent();
            continue;
        }
        if (IsTreeFolder(node)) {
            AddNetscapeFolderLine(node, timestamp, file);
            parent = node;
            node = node.first_child();
            continue;
        }
        if (node.type() == pugi::node_element && IsItemName(node.name()))
            WriteNetscapeItem(node, timestamp, file);
        node = node.next_sibling();
    }
}

void CBookmarkArchiv::WriteNetscapeItem(const pugi::xml_node& oItem, qint64 timestamp, ExportLines& file)
{
    const pugi::xml_node link = oItem.child("link");
    const QString date = NetscapeDate(timestamp);
    QString line = QStringLiteral("<DT><A HREF=\"") + ExportHref(Utf8(link.text().get()), u'"') +
                   QStringLiteral("\" ADD_DATE=") + date + QStringLiteral(" LAST_VISIT=") + date +
                   QStringLiteral(" LAST_MODIFIED=") + date + QLatin1Char('>');
    if (IsFeedType(link.attribute("type").value()))
        line += QStringLiteral("<FEED />");
    line += NetscapeText(ChildText(oItem, "title")) + QStringLiteral("</A>");
    // Line breaks of the description become <BR>, so that it stays on its own one line.
    QString description = NetscapeText(ChildText(oItem, "descr"));
    description.remove(u'\r');
    description.replace(u'\n', QStringLiteral("<BR>"));
    if (!description.isEmpty())
        line += QStringLiteral("\r\n<DD>") + description;
    file.Add(line);
}
