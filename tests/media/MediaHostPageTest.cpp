#include "media/MediaHostPage.h"
#include "AppFixture.h"
#include "MediaFixtures.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "platform/HtmlDocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QUrl>

namespace {

const QString kMediaPageIcon = QStringLiteral("/opt/vantrel/misc/wmp.ico");

QString mediaPage(const QString& url, bool noPlay = false)
{
    return MediaHostPage::CreateWMPObjectStr(url, 4242, noPlay, kMediaPageIcon);
}

// The page parsed as the engine reads it; the test fails when it does not parse.
HtmlDocument parsedMediaPage(const QString& page)
{
    std::optional<HtmlDocument> document = HtmlDocument::Parse(page);
    EXPECT_TRUE(document.has_value());
    return document ? std::move(*document) : *HtmlDocument::Parse(QString());
}

HtmlNode* elementWithId(const HtmlDocument& document, const QString& id)
{
    for (HtmlNode* element : document.root().descendantElements()) {
        if (element->attribute(u"id") == id)
            return element;
    }
    return nullptr;
}

QJsonObject playerData(const HtmlDocument& document)
{
    HtmlNode* block = elementWithId(document, "PlayerData4242");
    if (!block || !block->firstChild())
        return {};
    return QJsonDocument::fromJson(block->firstChild()->text().toUtf8()).object();
}

TEST(MediaHostPage, TheAudioPageIsTheGoldenPageByteForByte)
{
    const QString page = mediaPage("http://127.0.0.1/music/song.mp3");
    EXPECT_EQ(page.toUtf8(), readAll(":/media-pages/audio-page.htm"));
    EXPECT_FALSE(page.endsWith('\n'));
    EXPECT_EQ(page.count("\r\n"), page.count('\n')); // every line end is CR LF
}

struct MediaPageKindCase
{
    const char* url;
    const char* tag;  // of the element "Player4242"
    bool audioHeight; // the 64-pixel strip
};

void PrintTo(const MediaPageKindCase& c, std::ostream* os)
{
    *os << '[' << c.url << ']';
}

class MediaPageKinds : public ::testing::TestWithParam<MediaPageKindCase>
{
};

TEST_P(MediaPageKinds, ThePlayerElementFitsTheMedia)
{
    const MediaPageKindCase& c = GetParam();
    const HtmlDocument document = parsedMediaPage(mediaPage(QString::fromUtf8(c.url)));
    HtmlNode* player = elementWithId(document, "Player4242");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tagName(), QString::fromUtf8(c.tag));
    EXPECT_EQ(player->attribute(u"style").contains("height: 64px"), c.audioHeight);
    for (const char* id : {"mybody", "Resizer", "Status", "LastStatus", "FullscreenSrc", "Title"})
        EXPECT_NE(elementWithId(document, id), nullptr) << id;
}

INSTANTIATE_TEST_SUITE_P(Media, MediaPageKinds,
                         ::testing::Values(MediaPageKindCase{"http://h/song.mp3", "AUDIO", true},
                                           MediaPageKindCase{"/music/take.wav", "AUDIO", true},
                                           MediaPageKindCase{"http://h/clip.webm", "VIDEO", false},
                                           MediaPageKindCase{"/video/show.ogv", "VIDEO", false},
                                           MediaPageKindCase{"/video/show.mp2", "P", false},
                                           MediaPageKindCase{"/music/list.wpl", "VIDEO", false},
                                           MediaPageKindCase{"/pics/scan.bmp", "IMG", false},
                                           MediaPageKindCase{"http://h/clip.wmv", "P", false},
                                           MediaPageKindCase{"http://h/old.wma", "P", false}),
                         rowsNamedBy(&MediaPageKindCase::url));

TEST(MediaHostPage, AFormatTheEngineCannotPlayIsSaidInOneLine)
{
    const HtmlDocument document = parsedMediaPage(mediaPage("http://h/old.wma"));
    HtmlNode* line = elementWithId(document, "Player4242");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->RenderedText(), "This format cannot be played: http://h/old.wma");
    EXPECT_EQ(playerData(document).value("kind").toString(), "none");
}

TEST(MediaHostPage, NoPlayLeavesThePlayerWaiting)
{
    for (const bool noPlay : {false, true}) {
        const HtmlDocument document = parsedMediaPage(mediaPage("http://h/clip.webm", noPlay));
        EXPECT_EQ(elementWithId(document, "Player4242")->hasAttribute(u"autoplay"), !noPlay);
        EXPECT_EQ(playerData(document).value("autoStart").toBool(), !noPlay);
        EXPECT_EQ(playerData(document).value("volume").toInt(), 50);
    }
}

TEST(MediaHostPage, ALocalFilePlaysAsAFileUrlAndKeepsItsPathAsTitle)
{
    const QString path = "/home/user/My Music/a#1.wav";
    const HtmlDocument document = parsedMediaPage(mediaPage(path));
    EXPECT_EQ(elementWithId(document, "Title")->RenderedText(), path);
    EXPECT_EQ(elementWithId(document, "Player4242")->attribute(u"src"),
              "file:///home/user/My%20Music/a%231.wav");
    EXPECT_EQ(playerData(document).value("address").toString(), path);
}

// The page lies in the data folder's TMP: an address without a scheme is played as a typed
// address reads, never as a file beside the page; the address itself stays as given.
TEST(MediaHostPage, AnAddressWithoutASchemePlaysAsTyped)
{
    const std::pair<QString, QString> cases[] = {
        {"127.0.0.1:8080/song.mp3", "http://127.0.0.1:8080/song.mp3"},
        {"www.example.com/song.mp3", "http://www.example.com/song.mp3"},
        {"music/tone.wav", "http://music/tone.wav"},
        {"http://h/a.mp3", "http://h/a.mp3"},
        // A name before a port is the host, not a scheme of that name.
        {"localhost:8080/song.wav", "http://localhost:8080/song.wav"},
        {"www.example.com:8080/song.mp3", "http://www.example.com:8080/song.mp3"},
        {"localhost:8080/a b.wav", "http://localhost:8080/a%20b.wav"},
        {"file:///music/a.wav", "file:///music/a.wav"},
    };
    for (const auto& [address, played] : cases) {
        const HtmlDocument document = parsedMediaPage(mediaPage(address));
        EXPECT_EQ(elementWithId(document, "Player4242")->attribute(u"src"), played) << address.toStdString();
        EXPECT_EQ(playerData(document).value("address").toString(), address);
    }
}

// What names neither a file nor a web address as a typed address is read (no shell reads "~" or
// "./" for the program) gets no player that waits for nothing: the page says why instead, in the
// words a page or feed window uses, and the player's data says it too, for the player to show.
TEST(MediaHostPage, AnAddressThatNamesNothingIsSaidInsteadOfAPlayer)
{
    forEachRow(
        {QStringLiteral("~/m.wav"), QStringLiteral("./m.wav"), QStringLiteral("../m.mp3"),
         QStringLiteral("~/a.png"), QStringLiteral("./list.m3u")},
        [&](const QString& address) {
            const QString why =
                "Not opened: \"" + address +
                "\" names neither a file nor a web address (a file is named by its full path, from \"/\").";
            const HtmlDocument document = parsedMediaPage(mediaPage(address));
            HtmlNode* line = elementWithId(document, "Player4242");
            ASSERT_NE(line, nullptr) << address.toStdString();
            EXPECT_EQ(line->tagName(), "P") << address.toStdString();
            EXPECT_EQ(line->RenderedText(), why);
            EXPECT_EQ(playerData(document).value("kind").toString(), "none");
            EXPECT_EQ(playerData(document).value("notPlayed").toString(), why);
            EXPECT_EQ(playerData(document).value("address").toString(), address);
        });
    // The words name the address on one line, and not without end.
    const QString endless = "./" + QString(1 << 20, 'a') + "\n.wav";
    EXPECT_EQ(MediaHostPage::NotPlayedText(endless),
              "Not opened: \"./" + QString(98, 'a') +
                  "...\" names neither a file nor a web address (a file is "
                  "named by its full path, from \"/\").");
    EXPECT_EQ(MediaHostPage::NotPlayedText("http://h/old.wma"),
              "This format cannot be played: http://h/old.wma");
}

// A local file that is not there (a layout's "./x.wav" read beside the layout) gets the words that
// say so for its player to show when it finds nothing, not that the format cannot be played; a
// file that is there gets none. The page probes a local file for its title: the program's folders
// are set up.
class MediaHostLocalFile : public AppFixture
{
};

TEST_F(MediaHostLocalFile, AFileThatIsNotThereIsSaidToBeMissing)
{
    const QString there = QDir(home.path()).filePath("there.wav");
    writeFile(there, "RIFF");
    const QString missing = QDir(home.path()).filePath("x.wav");
    const QString why = "Not played: the file is not there: " + missing;
    for (const QString& address : {missing, QUrl::fromLocalFile(missing).toString()}) {
        EXPECT_EQ(MediaHostPage::NotPlayedText(address), why) << address.toStdString();
        EXPECT_EQ(playerData(parsedMediaPage(mediaPage(address))).value("notPlayed").toString(), why)
            << address.toStdString();
    }
    EXPECT_FALSE(playerData(parsedMediaPage(mediaPage(there))).contains("notPlayed"));
    EXPECT_EQ(MediaHostPage::NotPlayedText("http://h/x.wav"), "This format cannot be played: http://h/x.wav");
}

TEST(MediaHostPage, AnAddressHoldingMarkupStaysTextAndData)
{
    const QString url = "http://h/a.mp3#</title><script>window.marker=1</script>'\"&<!--";
    const QString page = mediaPage(url);
    const HtmlDocument document = parsedMediaPage(page);
    EXPECT_EQ(elementWithId(document, "Title")->RenderedText(), url);
    EXPECT_EQ(elementWithId(document, "Player4242")->attribute(u"src"), url);
    EXPECT_EQ(playerData(document).value("address").toString(), url);
    // The data block is the page's only script element, and it is no script.
    const std::vector<HtmlNode*> scripts = document.root().descendantElements(u"SCRIPT");
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts.front()->attribute(u"type"), "application/json");
    EXPECT_FALSE(page.contains("<script>"));
}

class MediaHostPlaylist : public AppFixture
{
};

// A local file's data holds the media's own title (its tag, else its name), which captions the
// window; an address on the network has none in the page.
TEST_F(MediaHostPlaylist, ALocalFilesDataHoldsItsOwnTitle)
{
    const QString tagged = home.path() + "/song2.mp3";
    MediaFixtures::WriteMp3(tagged, 1);
    ASSERT_TRUE(MediaFixtures::TagSound(tagged, {{"TITLE", "Heartbeat Drive"}}));
    const QString untagged = home.path() + "/a \"b\" c.mp3";
    MediaFixtures::WriteMp3(untagged, 1);
    const QList<QPair<QString, QString>> cases = {
        {tagged, "Heartbeat Drive"}, {QUrl::fromLocalFile(tagged).toString(), "Heartbeat Drive"},
        {untagged, "a \"b\" c"},     {home.path() + "/missing.mp3", ""},
        {"http://h/song2.mp3", ""},
    };
    for (const auto& [url, title] : cases) {
        const HtmlDocument document = parsedMediaPage(mediaPage(url));
        EXPECT_EQ(playerData(document).value("title").toString(), title) << url.toStdString();
        // The page's own title stays the address.
        EXPECT_EQ(elementWithId(document, "Title")->RenderedText(), url);
    }
}

TEST_F(MediaHostPlaylist, ThePlaylistsEntriesAreWrittenAsData)
{
    const QString folder = home.path() + "/lists";
    QDir().mkpath(folder);
    writeFile(folder + "/trip.wpl",
              "<?wpl version=\"1.0\"?><smil><head><title>Road Trip</title></head><body><seq>"
              "<media src=\"one.mp3\"/><media src=\"http://h/two.webm\"/><media src=\"pic.jpg\"/>"
              "</seq></body></smil>");
    writeFile(folder + "/mix.m3u", "#EXTM3U\n#EXTINF:1,x\r\nsub/three.wav\r\n\r\n/abs/four.mp3\n");
    writeFile(folder + "/show.asx",
              "<ASX version=\"3.0\"><TITLE>Show</TITLE><Entry><Title>First</Title><REF HREF=\"five.mp3\"/>"
              "</Entry></ASX>");

    struct
    {
        const char* file;
        const char* title;
        QStringList addresses;
        QStringList kinds;
    } cases[] = {
        {"trip.wpl",
         "Road Trip",
         {folder + "/one.mp3", "http://h/two.webm", folder + "/pic.jpg"},
         {"audio", "video", "picture"}},
        {"mix.m3u", "", {folder + "/sub/three.wav", "/abs/four.mp3"}, {"audio", "audio"}},
        {"show.asx", "Show", {folder + "/five.mp3"}, {"audio"}},
        {"missing.wpl", "", {}, {}},
    };
    for (const auto& c : cases) {
        const QJsonObject data = playerData(parsedMediaPage(mediaPage(folder + '/' + c.file)));
        EXPECT_EQ(data.value("kind").toString(), "playlist") << c.file;
        EXPECT_EQ(data.value("title").toString(), QString::fromUtf8(c.title)) << c.file;
        QStringList addresses, kinds;
        for (const QJsonValue& entry : data.value("entries").toArray()) {
            addresses << entry.toObject().value("address").toString();
            kinds << entry.toObject().value("kind").toString();
        }
        EXPECT_EQ(addresses, c.addresses) << c.file;
        EXPECT_EQ(kinds, c.kinds) << c.file;
    }
}

} // namespace
