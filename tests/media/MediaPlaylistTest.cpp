#include "media/MediaPlaylist.h"

#include "TableRows.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>

namespace {

// The playlist a file of the name holding the content reads as.
MediaPlaylist readWritten(const QTemporaryDir& folder, const char* file, const QByteArray& content)
{
    const QString path = folder.filePath(file);
    writeFile(path, content);
    return MediaPlaylist::Read(path);
}

} // namespace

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
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.file);
        const MediaPlaylist playlist = readWritten(folder, c.file, c.content);
        EXPECT_EQ(playlist.title, QString::fromUtf8("Caf\xc3\xa9"));
        ASSERT_EQ(playlist.entries.size(), 1);
        EXPECT_EQ(playlist.entries[0].url, folder.filePath(QString::fromUtf8("M\xc3\xbcller.mp3")));
    });
}

// An entry is read as the address box reads it: a host and its port name a web server, a
// scheme is kept, and a name without either is a file beside the playlist.
TEST(MediaPlaylist, EntriesAreReadAsTheAddressBoxReadsThem)
{
    QTemporaryDir folder;
    const std::pair<QString, QString> cases[] = {
        {"127.0.0.1:8080/x.mp3", "127.0.0.1:8080/x.mp3"},
        {"localhost:8080/x.wav", "localhost:8080/x.wav"},
        {"http://h/a.mp3", "http://h/a.mp3"},
        {"file:///music/a.wav", "/music/a.wav"},
        {"/music/b.wav", "/music/b.wav"},
        {"x.mp3", folder.filePath("x.mp3")},
        {"sub/y.mp3", folder.filePath("sub/y.mp3")},
        {"./z.mp3", folder.filePath("z.mp3")},
    };
    forEachRow(cases, [&](const auto& row) {
        const auto& [written, read] = row;
        const MediaPlaylist playlist = readWritten(folder, "list.m3u", written.toUtf8() + "\n");
        ASSERT_EQ(playlist.entries.size(), 1) << written.toStdString();
        EXPECT_EQ(playlist.entries[0].url, read) << written.toStdString();
    });
}

// What a list file read as XML says of itself: a whole playlist, an empty one and a plain list are
// no damage; a file that does not parse or holds another document is, and says why.
TEST(MediaPlaylist, ADamagedXmlListSaysWhyAndAnyOtherNothing)
{
    const QByteArray whole = "<?wpl version=\"1.0\"?><smil><head><title>Whole</title></head><body><seq>"
                             "<media src=\"a.mp3\"/></seq></body></smil>";
    const struct
    {
        const char* file;
        QByteArray content;
        const char* damage; // how the reason begins; null for none
    } cases[] = {
        {"whole.wpl", whole, nullptr},
        {"empty list.wpl", "<smil><body><seq/></body></smil>", nullptr},
        {"stream list.asx", "<asx><entry><ref href=\"a.mp3\"/></entry></asx>", nullptr},
        {"plain list.m3u", QByteArray("\x01\x02 not a path\xff", 14), nullptr},
        {"cut.wpl", whole.left(whole.size() / 2), ""},
        {"zeros.wpl", QByteArray(64, '\0'), ""},
        {"no bytes.wpl", QByteArray(), "No document element found"},
        {"a page.wpl", "<html><body>no list</body></html>", "its document \"html\" is no playlist"},
        {"cut.asx", "<asx><entry><ref href=\"a.mp3\"/>", ""},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const MediaPlaylist playlist = readWritten(folder, c.file, c.content);
        const QString path = folder.filePath(c.file);
        if (!c.damage) {
            EXPECT_EQ(playlist.damage, QString());
            EXPECT_EQ(playlist.NotOpenedText(path), QString());
            continue;
        }
        EXPECT_FALSE(playlist.damage.isEmpty());
        EXPECT_TRUE(playlist.damage.startsWith(QLatin1String(c.damage))) << playlist.damage.toStdString();
        EXPECT_TRUE(playlist.entries.isEmpty());
        // What a window opened on it says, by its path also when it came as a file address.
        const QString told =
            "Not opened: the playlist \"" + path + "\" cannot be read: " + playlist.damage + ".";
        EXPECT_EQ(playlist.NotOpenedText(path), told);
        EXPECT_EQ(playlist.NotOpenedText(QUrl::fromLocalFile(path).toString()), told);
    }
}
