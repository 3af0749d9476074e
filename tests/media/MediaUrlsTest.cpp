/*
 * Checks how addresses are sorted into audio, video, picture, playlist and QuickTime by their
 * ending, and how surrounding quotes are removed. A table runs every address through the
 * classifying functions with their options, so one row shows how the answers for the same ending
 * differ. Separate tests cover QuickTime, which follows rules of its own, and the quote handling
 * that local paths share.
 */
#include "media/MediaUrls.h"
#include "TableRows.h"
#include "media/MediaPlaylist.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

namespace {

// One address with the answer expected from each call; the fields stand in the order of the
// table's columns.
struct MediaUrlCase
{
    const char* url;
    bool media;     // IsWMPUrl without options
    bool audio;     // IsAudioUrl
    bool videoOnly; // IsWMPUrl with bNoSound
    bool withPhoto; // IsWMPUrl with bIncludePhoto
    bool photo;     // bIsPhoto of that call
    bool playlist;  // IsWPL
};

// Found by GoogleTest when it prints a parameter. The brackets make an empty address and a
// trailing blank visible in a failure message.
void PrintTo(const MediaUrlCase& c, std::ostream* os)
{
    *os << '[' << c.url << ']';
}

class MediaUrlTable : public ::testing::TestWithParam<MediaUrlCase>
{
};

TEST_P(MediaUrlTable, ClassifiesByTheEndingAlone)
{
    const MediaUrlCase& c = GetParam();
    const QString url = QString::fromUtf8(c.url);
    EXPECT_EQ(MediaUrls::IsWMPUrl(url, false, false), c.media);
    EXPECT_EQ(MediaUrls::IsAudioUrl(url), c.audio);
    EXPECT_EQ(MediaUrls::IsWMPUrl(url, true, false), c.videoOnly);
    // Starts as true so that a call which leaves the flag untouched fails on the rows that expect
    // false.
    bool photo = true;
    EXPECT_EQ(MediaUrls::IsWMPUrl(url, false, true, &photo), c.withPhoto);
    EXPECT_EQ(photo, c.photo);
    EXPECT_EQ(MediaUrls::IsWPL(url), c.playlist);
    // Without bIncludePhoto the picture flag stays false whatever the ending.
    photo = true;
    MediaUrls::IsWMPUrl(url, false, false, &photo);
    EXPECT_FALSE(photo);
}

// Rows worth knowing: surrounding quotes are ignored for media but not by IsWPL, so the quoted
// list.wpl is media and no playlist. A "?" anywhere rules the address out, even with ".mp3" at the
// end, and so does a blank after the ending. An mp2 file is media yet neither audio nor video.
// GIF, BMP and TIF set the picture flag although the call itself returns false, so the flag says
// "is a picture" and the result says "can be played".
INSTANTIATE_TEST_SUITE_P(
    Endings, MediaUrlTable,
    ::testing::Values(
        //             url                               media  audio  video  +photo photo  wpl
        MediaUrlCase{"/music/song.mp3", true, true, false, true, false, false},
        MediaUrlCase{"/music/song.MP3", true, true, false, true, false, false},
        MediaUrlCase{"\"/music/song.mp3\"", true, true, false, true, false, false},
        MediaUrlCase{"\"/music/list.wpl\"", true, false, false, true, false, false},
        MediaUrlCase{"http://h/play?file=a.mp3", false, false, false, false, false, false},
        MediaUrlCase{"http://h/a.mp3?x=1", false, false, false, false, false, false},
        MediaUrlCase{"http://h/clip.mpeg", true, false, true, true, false, false},
        MediaUrlCase{"http://h/clip.m4v", false, false, false, false, false, false},
        MediaUrlCase{"http://h/file.a", false, false, false, false, false, false},
        MediaUrlCase{"/music/song..mp3", true, true, false, true, false, false},
        MediaUrlCase{"http://h/music/", false, false, false, false, false, false},
        MediaUrlCase{"http://h/index", false, false, false, false, false, false},
        MediaUrlCase{"/music/song.mp3 ", false, false, false, false, false, false},
        MediaUrlCase{"/music/list.wpl", true, false, false, true, false, true},
        MediaUrlCase{"/video/clip.wmv", true, false, true, true, false, false},
        MediaUrlCase{"/video/show.asx", true, false, true, true, false, true},
        MediaUrlCase{"/music/old.mp2", true, false, false, true, false, false},
        MediaUrlCase{"/music/old.wma", true, true, false, true, false, false},
        MediaUrlCase{"/music/tune.midi", true, true, false, true, false, false},
        MediaUrlCase{"/music/take.aiff", true, true, false, true, false, false},
        MediaUrlCase{"/pics/photo.jpg", false, false, false, true, true, false},
        MediaUrlCase{"/pics/photo.JPEG", false, false, false, true, true, false},
        MediaUrlCase{"/pics/shot.png", false, false, false, true, true, false},
        MediaUrlCase{"/pics/anim.gif", false, false, false, false, true, false},
        MediaUrlCase{"/pics/scan.bmp", false, false, false, false, true, false},
        MediaUrlCase{"/pics/fax.tif", false, false, false, false, true, false},
        MediaUrlCase{"", false, false, false, false, false, false}),
    rowsNamedBy(&MediaUrlCase::url));

// In contrast to the table above, the address is taken as it stands: neither a "?" nor quotes get
// special treatment, and just the ending decides, in either case of letters.
TEST(MediaUrls, QuickTimeTakesItsStreamEndingsAsWritten)
{
    EXPECT_TRUE(MediaUrls::IsQuickTimeUrl("http://h/movie.mov"));
    EXPECT_TRUE(MediaUrls::IsQuickTimeUrl("rtsp://h/live.rtsp"));
    EXPECT_TRUE(MediaUrls::IsQuickTimeUrl("http://h/clip.QT"));
    EXPECT_TRUE(MediaUrls::IsQuickTimeUrl("http://h/?s=live.sdp"));    // a "?" does not matter here
    // The closing quote belongs to the ending here, so it is no longer "mov".
    EXPECT_FALSE(MediaUrls::IsQuickTimeUrl("\"http://h/movie.mov\"")); // quotes stay
    EXPECT_FALSE(MediaUrls::IsQuickTimeUrl("http://h/movie"));
    EXPECT_FALSE(MediaUrls::IsQuickTimeUrl("http://h/song.mp3"));
}

// Only the quotes around a quoted address go; a quote in a file's name is part of the name, also
// for the local path a playlist or the library reads.
TEST(MediaUrls, OnlyTheQuotesAroundAnAddressAreRemoved)
{
    // Quotes go as a pair, when the text both begins and ends with one, and one pair at most. The
    // fourth row begins with a quote but ends in "3" and stays whole; a lone quote cannot be its
    // own partner and stays too.
    const QList<QPair<QString, QString>> cases = {
        {"\"/music/song.mp3\"", "/music/song.mp3"},
        {"/music/a \"b\" c.mp3", "/music/a \"b\" c.mp3"},
        {"\"/music/a \"b\" c.mp3\"", "/music/a \"b\" c.mp3"},
        {"\"/music/\"quoted\".mp3", "\"/music/\"quoted\".mp3"},
        {"\"", "\""},
        {"\"\"", ""},
        {"", ""},
    };
    for (const auto& [written, address] : cases)
        EXPECT_EQ(MediaUrls::Unquoted(written), address) << written.toStdString();
    EXPECT_EQ(MediaPlaylist::LocalPath("/music/a \"b\" c.mp3"), "/music/a \"b\" c.mp3");
    EXPECT_EQ(MediaPlaylist::LocalPath("\"/music/a \"b\" c.mp3\""), "/music/a \"b\" c.mp3");
    // A file address is decoded as well: %20 becomes a blank and %22 a quote, which then counts as
    // part of the name.
    EXPECT_EQ(MediaPlaylist::LocalPath("file:///music/a%20%22b%22%20c.mp3"), "/music/a \"b\" c.mp3");
    // A relative path gives an empty result, as there is no folder here to resolve it against.
    EXPECT_EQ(MediaPlaylist::LocalPath("music/a.mp3"), "");
}

} // namespace
