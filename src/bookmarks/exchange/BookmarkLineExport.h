#pragma once

#include "bookmarks/ExportFile.h"

#include <QString>
#include <pugixml.hpp>

class CBookmarkArchiv;

// The exports meant for people: a page of links and a text listing, of one folder or of the
// whole archive (see ExportSource.h for what each takes). Windows-1252 with CR LF; the file is
// replaced whole, and a failure says why.
namespace BookmarkExport {

// <HTML> with one <H1> heading per folder, each bookmark a link line: with a description its
// address is enclosed in apostrophes and the description follows, without one in quotation
// marks.
ExportResult WriteArchiveHtml(const QString& sFile, const CBookmarkArchiv& archive);
ExportResult WriteFolderHtml(const QString& sFile, const pugi::xml_node& oFolder);

// Per folder: its "Folder:" line, an empty line, the bookmarks' title, URL and description lines
// with an empty line between two bookmarks, then two empty lines.
ExportResult WriteArchiveText(const QString& sFile, const CBookmarkArchiv& archive);
ExportResult WriteFolderText(const QString& sFile, const pugi::xml_node& oFolder);

} // namespace BookmarkExport
