#include "media/MediaPlaylist.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// A playlist another program wrote in an 8-bit encoding is read in the encoding its declaration
// names, also behind a line break, so titles and file names keep their accents.
TEST(MediaPlaylist, AnXmlPlaylistIsReadInItsDeclaredEncoding)
{
    const struct
    {
        const char* file;
        QByteArray content;
    } cases[] = {
        {"list.wpl",
         "\n<?xml version='1.0' encoding='ISO-8859-1'?>\n<?wpl version=\"1.0\"?><smil><head>"
         "<title>Caf\xe9</title></head><body><seq><media src=\"M\xfcller.mp3\"/></seq></body></smil>"},
        {"list.asx",
         "\r\n<?xml version=\"1.0\" encoding=\"windows-1252\"?><ASX version=\"3.0\"><Title>Caf\xe9</Title>"
         "<Entry><Title>Song</Title><Ref href=\"M\xfcller.mp3\"/></Entry></ASX>"},
        {"utf8.wpl",
         "<?xml version='1.0' note=' encoding=\"latin1\"'?><smil><head><title>Caf\xc3\xa9</title></head>"
         "<body><seq><media src=\"M\xc3\xbcller.mp3\"/></seq></body></smil>"},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.filePath(c.file);
        writeFile(path, c.content);
        const MediaPlaylist playlist = MediaPlaylist::Read(path);
        EXPECT_EQ(playlist.title, QString::fromUtf8("Caf\xc3\xa9"));
        ASSERT_EQ(playlist.entries.size(), 1);
        EXPECT_EQ(playlist.entries[0].url, folder.filePath(QString::fromUtf8("M\xc3\xbcller.mp3")));
    }
}
