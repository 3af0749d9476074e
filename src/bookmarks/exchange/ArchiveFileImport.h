#pragma once

#include <QString>

class BookmarkTree;
class CBookmarkArchiv;
class FollowedNode;
class QWidget;

// Files in the archive's own format (root vtx, such as the archive and folder exports write)
// read back: one takes the archive's place, one is merged into a folder. Either refuses a file
// that does not parse, whose root is not vtx or whose root holds no folder or bookmark, and
// then changes nothing.
namespace ArchiveFileImport {

// The open-file dialog of both over owner, outside input locked while it is open; "" when
// cancelled.
QString ChooseFile(QWidget* owner);

// The file becomes the archive: loaded, every folder and bookmark numbered 1, 2, 3 ... into the
// tree, and written over the archive file, the old one kept first in a copy of its own
// (CBookmarkArchiv::KeptArchiveFile). Why the file was refused, or "".
QString ReplaceArchive(CBookmarkArchiv& archive, BookmarkTree& tree, const QString& file);

// The folders and bookmarks at the top of the file are appended, with everything inside them,
// to the folder (a folder or the archive's root) with ids above every id given so far and no
// quick or start mark; the archive is saved once. Refused also when the folder went while the
// file was chosen, and when the merged folders would lie deeper than the bookmark page shows.
// Why the file was refused, or "".
QString MergeIntoFolder(CBookmarkArchiv& archive, BookmarkTree& tree, const FollowedNode& folder,
                        const QString& file);

} // namespace ArchiveFileImport
