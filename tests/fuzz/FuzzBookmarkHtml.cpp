#include "FuzzSupport.h"

#include "bookmarks/exchange/NetscapeBookmarkFile.h"

// The bookmark HTML import up to the archive it prepares: the page decoded and parsed, its first
// list walked into a new archive, which is written and loaded back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = Fuzz::WriteFile(QStringLiteral("bookmarks.html"), data, size);
    NetscapeBookmarkFile::PrepareArchiveFile(page, Fuzz::Folder() + QStringLiteral("/prepared.xml"));
    return 0;
}
