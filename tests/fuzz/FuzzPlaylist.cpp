#include "FuzzSupport.h"

#include "media/MediaPlaylist.h"

// A playlist file as the media page reads it: the same bytes as a plain list (.m3u) and as an
// XML list (.wpl; an .asx is read alike).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MediaPlaylist::Read(Fuzz::WriteFile(QStringLiteral("list.m3u"), data, size));
    MediaPlaylist::Read(Fuzz::WriteFile(QStringLiteral("list.wpl"), data, size));
    return 0;
}
