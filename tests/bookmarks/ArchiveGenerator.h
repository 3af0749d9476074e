#pragma once

#include <QString>

namespace pugi {
class xml_document;
} // namespace pugi

// A large archive as the program itself writes it: folders four deep holding pages, some
// feeds and media bookmarks, entries counted together (folders and items). Ids are numbered
// in document order, or given in reverse order when scrambled.
void GenerateArchive(pugi::xml_document& document, int entries, bool scrambledIds = false);

// Folders each inside the one before, depth of them ("Folder 1" outermost), with one bookmark
// titled "Bottom" in the deepest; ids numbered in document order.
void GenerateDeepArchive(pugi::xml_document& document, int depth);

// The number of folders and items the bookmark tree shows in an archive file; -1 when the
// file does not parse.
int CountArchiveEntries(const QString& path);
