#include "bookmarks/ExportFile.h"

#include "bookmarks/ArchiveFile.h"
#include "platform/AnsiCodec.h"

void AnsiLines::Add(const QString& line)
{
    m_bytes += AnsiCodec::fromUnicode(line);
    m_bytes += "\r\n";
}

ExportResult AnsiLines::WriteTo(const QString& path) const
{
    return {ArchiveFile::WriteBytes(path, m_bytes)};
}
