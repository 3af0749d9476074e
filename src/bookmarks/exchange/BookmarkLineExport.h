#pragma once

#include "bookmarks/ExportFile.h"

#include <QString>
#include <pugixml.hpp>

class CBookmarkArchiv;

// The exports meant for people: a page of links and a text listing, of one folder or of the
// whole archive, every folder inside it a section of its own (see ExportSource.h). Windows-1252
// with CR LF, what the code page lacks kept as ExportLines says; the file is replaced whole,
// and a failure says why.
namespace BookmarkExport {

// <HTML> with the archive's top-level bookmarks, then a heading per folder (<H1> for the
// outermost, one level smaller per folder around it, at most <H6>), each bookmark a link line:
// with a description its address is enclosed in apostrophes and the description follows,
// without one in quotation marks.
ExportResult WriteArchiveHtml(const QString& sFile, const CBookmarkArchiv& archive);
ExportResult WriteFolderHtml(const QString& sFile, const pugi::xml_node& oFolder);

// Per folder: its "Folder:" line with the folder's path ("Outer\Inner"), an empty line, the
// bookmarks' title, URL and description lines with an empty line between two bookmarks, then
// two empty lines; the archive's top-level bookmarks come first, without the two lines.
ExportResult WriteArchiveText(const QString& sFile, const CBookmarkArchiv& archive);
ExportResult WriteFolderText(const QString& sFile, const pugi::xml_node& oFolder);

} // namespace BookmarkExport
