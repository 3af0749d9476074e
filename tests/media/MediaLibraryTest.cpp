#include "media/MediaLibrary.h"
#include "AppFixture.h"
#include "BoundByPermissions.h"
#include "MediaFixtures.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/ErrorLog.h"
#include "media/MediaNodes.h"
#include "media/MediaProbe.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

class MediaLibraryTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        folder = home.path() + "/Music/Mixed";
        ASSERT_TRUE(QDir().mkpath(folder));
        // Made once the data folder is known.
        owned = std::make_unique<MediaLibrary>();
    }

    MediaLibrary& library() { return *owned; }

    QString folder;

    QString file(const QString& name) const { return folder + '/' + name; }

    // The fixture folder: tagged sound in three formats, a video, two pictures, a playlist of
    // three of them and a file that is no media.
    void writeFolder()
    {
        MediaFixtures::WriteMp3(file("song.mp3"), 3);
        ASSERT_TRUE(MediaFixtures::TagSound(file("song.mp3"), {{"TITLE", "Morning"},
                                                               {"ARTIST", "Ann"},
                                                               {"ALBUM", " Roads "},
                                                               {"GENRE", "Folk"},
                                                               {"DATE", "2004"}}));
        MediaFixtures::WriteFlac(file("tune.flac"), 2);
        ASSERT_TRUE(MediaFixtures::TagSound(
            file("tune.flac"), {{"TITLE", "Evening"},
                                {"ARTIST", "Bo"},
                                {"ALBUM", "Seas"},
                                {"ALBUMARTIST", "Various"},
                                {"GENRE", "Jazz"},
                                {"DATE", "1999-05-06"},
                                {"MUSICBRAINZ_ALBUMID", "6a3e2b56-0c4f-4a4e-9c1d-1d0f3c0e2a11"}}));
        MediaFixtures::WriteWav(file("voice.wav"), 2);
        ASSERT_TRUE(MediaFixtures::TagSound(
            file("voice.wav"),
            {{"TITLE", "Voice"}, {"ARTIST", "Cy"}, {"ALBUM", "Talks"}, {"ALBUMARTIST", "Cy"}}));
        writeFile(file("clip.webm"), readAll(":/media-library/clip-320x240.webm"));
        MediaFixtures::WriteJpeg(file("beach.jpg"), QSize(64, 48), "2019:07:01 10:00:00", "Trips");
        MediaFixtures::WriteJpeg(file("plain.jpg"), QSize(20, 10));
        writeFile(file("trip.wpl"),
                  "<?wpl version=\"1.0\"?><smil><head><title>Our Trip</title></head><body><seq>"
                  "<media src=\"song.mp3\"/><media src=\"clip.webm\"/><media src=\"beach.jpg\"/>"
                  "</seq></body></smil>");
        writeFile(file("notes.txt"), "no media");
        for (const char* text : {"text.mp3", "text.flac", "text.wav", "text.webm", "text.jpg"})
            writeFile(file(text), "no media, only text named as media\n");
    }

    // An edit made later than the file's last one.
    void touchLater(const QString& fileName)
    {
        QFile edited(file(fileName));
        const QDateTime later = QFileInfo(edited).lastModified().addSecs(2);
        ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
        ASSERT_TRUE(edited.setFileTime(later, QFileDevice::FileModificationTime));
    }

    QString name(const QString& fileName)
    {
        const std::optional<MediaLibraryItem> item = library().MediaAt(file(fileName));
        return item ? item->name : QStringLiteral("(none)");
    }

    std::unique_ptr<MediaLibrary> owned;
};

TEST_F(MediaLibraryTest, AddingAFolderKeepsWhatEachFileHolds)
{
    writeFolder();
    const struct
    {
        const char* file;
        bool media;
    } adds[] = {{"song.mp3", true},   {"tune.flac", true}, {"voice.wav", true},  {"clip.webm", true},
                {"beach.jpg", true},  {"plain.jpg", true}, {"trip.wpl", true},   {"notes.txt", false},
                {"gone.mp3", false},  {"text.mp3", false}, {"text.flac", false}, {"text.wav", false},
                {"text.webm", false}, {"text.jpg", false}};
    for (const auto& add : adds)
        EXPECT_EQ(library().mediaCollection.add(file(add.file)), add.media) << add.file;

    const auto attributesOf = [&](const MediaLibraryItem& item) -> QStringList {
        QStringList texts{item.name, item.durationString};
        for (int atom = 0; atom < MediaAttributes::kCount; ++atom) {
            if (!item.attributes[size_t(atom)].isEmpty())
                texts << MediaAttributes::Name(atom) + '=' + item.attributes[size_t(atom)];
        }
        return texts;
    };
    const auto size = [&](const char* name) -> QString {
        return "FileSize=" + QString::number(QFileInfo(file(name)).size());
    };
    const struct
    {
        const char* type;
        QList<QStringList> items;
    } lists[] = {
        {"audio",
         {{"Morning", "00:03", "MediaType=audio", "Album= Roads ", "AlbumIDAlbumArtist=Roads / Ann*;*",
           "AlbumID=Roads / Ann", "Author=Ann", "ReleaseDate=2004-01-01", "BitRate=128000", size("song.mp3"),
           "FileType=mp3", "WM/Genre=Folk"},
          {"Evening", "00:02", "MediaType=audio", "WM/Genre=Jazz", "Album=Seas", "AlbumArtist=Various",
           "AlbumIDAlbumArtist=6a3e2b56-0c4f-4a4e-9c1d-1d0f3c0e2a11*;*Various",
           "AlbumID=6a3e2b56-0c4f-4a4e-9c1d-1d0f3c0e2a11", "Author=Bo", "ReleaseDate=1999-05-06",
           "BitRate=16000", size("tune.flac"), "FileType=flac"},
          {"Voice", "00:02", "MediaType=audio", "Album=Talks", "AlbumArtist=Cy",
           "AlbumIDAlbumArtist=Talks*;*Cy", "AlbumID=Talks", "Author=Cy", "BitRate=128000", size("voice.wav"),
           "FileType=wav"}}},
        {"video",
         {{"clip", "00:02", "MediaType=video", size("clip.webm"), "FileType=webm", "WM/VideoWidth=320",
           "WM/VideoHeight=240"}}},
        {"photo",
         {{"beach", "", "MediaType=photo", size("beach.jpg"), "FileType=jpg", "WM/VideoWidth=64",
           "WM/VideoHeight=48", "RecordingTime=2019-07-01 10:00:00", "WM/Category=Trips"},
          {"plain", "", "MediaType=photo", size("plain.jpg"), "FileType=jpg", "WM/VideoWidth=20",
           "WM/VideoHeight=10", "WM/Category=Mixed"}}},
        {"playlist", {{"Our Trip", "", "MediaType=playlist", size("trip.wpl"), "FileType=wpl"}}},
    };
    forEachRow(lists, [&](const auto& list) {
        const MediaItemList items = library().mediaCollection.getByAttribute("MediaType", list.type);
        ASSERT_EQ(items.count(), list.items.size()) << list.type;
        for (int i = 0; i < items.count(); ++i) {
            QStringList expected = list.items[i];
            QStringList actual = attributesOf(items.item(i));
            std::sort(expected.begin() + 2, expected.end());
            std::sort(actual.begin() + 2, actual.end());
            EXPECT_EQ(actual.join(" | ").toStdString(), expected.join(" | ").toStdString())
                << list.type << ' ' << i;
            EXPECT_EQ(items.item(i).sourceURL, QDir::cleanPath(items.item(i).sourceURL));
        }
    });
    EXPECT_EQ(library().mediaCollection.getByAttribute("MediaType", "audio").item(0).sourceURL,
              file("song.mp3"));
    EXPECT_EQ(library().mediaCollection.getByAttribute("Nonsense", "audio").count(), 0);
}

TEST_F(MediaLibraryTest, AFileIsReadAgainOnlyWhenItsSizeOrTimeChanged)
{
    writeFolder();
    const QStringList files = {file("song.mp3"), file("tune.flac"), file("voice.wav"), file("notes.txt")};
    const MediaScanResult first = library().AddFiles(files);
    EXPECT_EQ(first.inLibrary, 3);
    EXPECT_EQ(first.probed, 3);

    // A new title of the same length, the time put back: the file's stamp is unchanged, so the
    // library keeps what it read.
    const QDateTime modified = QFileInfo(file("song.mp3")).lastModified();
    const qint64 size = QFileInfo(file("song.mp3")).size();
    ASSERT_TRUE(MediaFixtures::TagSound(file("song.mp3"), {{"TITLE", "Mourner"}}));
    QFile song(file("song.mp3"));
    ASSERT_TRUE(song.open(QIODevice::ReadWrite));
    ASSERT_TRUE(song.setFileTime(modified, QFileDevice::FileModificationTime));
    song.close();
    ASSERT_EQ(QFileInfo(file("song.mp3")).size(), size);

    const MediaScanResult again = library().AddFiles(files);
    EXPECT_EQ(again.inLibrary, 3);
    EXPECT_EQ(again.probed, 0);
    EXPECT_TRUE(library().mediaCollection.add(file("song.mp3")));
    EXPECT_EQ(library().mediaCollection.getByAttribute("MediaType", "audio").item(0).name, "Morning");

    // Retagged files: added again, or found by a refresh.
    ASSERT_TRUE(MediaFixtures::TagSound(file("song.mp3"), {{"TITLE", "Afternoon"}}));
    touchLater("song.mp3");
    ASSERT_TRUE(MediaFixtures::TagSound(file("tune.flac"), {{"TITLE", "Night"}}));
    touchLater("tune.flac");
    EXPECT_TRUE(library().mediaCollection.add(file("song.mp3")));
    const MediaScanResult refreshed = library().Refresh().result();
    EXPECT_EQ(refreshed.inLibrary, 3);
    EXPECT_EQ(refreshed.probed, 1);
    const MediaItemList audio = library().mediaCollection.getByAttribute("MediaType", "audio");
    ASSERT_EQ(audio.count(), 3);
    EXPECT_EQ(audio.item(0).name, "Afternoon"); // each row keeps its place
    EXPECT_EQ(audio.item(1).name, "Night");
}

TEST_F(MediaLibraryTest, ARowWhoseFileVanishedStaysWithoutAMediaType)
{
    writeFolder();
    ASSERT_TRUE(library().mediaCollection.add(file("song.mp3")));
    ASSERT_TRUE(library().mediaCollection.add(file("voice.wav")));
    ASSERT_TRUE(QFile::remove(file("song.mp3")));
    EXPECT_EQ(library().Refresh().result().inLibrary, 1);
    EXPECT_EQ(library().mediaCollection.getByAttribute("MediaType", "audio").count(), 2);

    const std::optional<MediaLibraryItem> gone = library().MediaAt(file("song.mp3"));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->getItemInfoByAtom(MediaAttributes::MediaType), "");
    EXPECT_EQ(gone->sourceURL, file("song.mp3"));
    EXPECT_FALSE(library().mediaCollection.add(file("song.mp3")));

    // The media at an address: the library's row, a file read now, or nothing but an address.
    EXPECT_EQ(name("voice.wav"), "Voice");
    EXPECT_EQ(library().MediaAt("file://" + file("clip.webm"))->getItemInfo("MediaType"), "video");
    EXPECT_EQ(library().MediaAt("https://example.org/a.mp3")->getItemInfo("MediaType"), "");
    EXPECT_FALSE(library().MediaAt(""));
    // Nothing read for an address is added.
    EXPECT_EQ(library().mediaCollection.getByAttribute("MediaType", "video").count(), 0);
}

TEST_F(MediaLibraryTest, PlaylistsListTheirEntriesAndEndWhereTheyListThemselves)
{
    writeFolder();
    ASSERT_TRUE(library().mediaCollection.add(file("song.mp3")));
    writeFile(file("loop.m3u"), "song.mp3\nloop.m3u\nmissing.mp3\n");
    forEachRow({"trip.wpl", "loop.m3u"},
               [&](const char* name) { ASSERT_TRUE(library().mediaCollection.add(file(name))); });

    const std::optional<MediaItemList> trip = library().newPlaylist("", file("trip.wpl"));
    ASSERT_TRUE(trip);
    ASSERT_EQ(trip->count(), 3);
    EXPECT_EQ(trip->item(0).name, "Morning");
    EXPECT_EQ(trip->item(1).getItemInfo("WM/VideoWidth"), "320");
    EXPECT_EQ(trip->item(2).getItemInfo("MediaType"), "photo");
    EXPECT_FALSE(library().newPlaylist("", file("nowhere.wpl")));
    EXPECT_FALSE(library().newPlaylist("", file("song.mp3")));

    MediaTree tree;
    MediaLibraryTree items(tree, library().PlaylistOpener(),
                           QLocale(QLocale::English, QLocale::UnitedStates));
    const int root =
        tree.AddChild(MediaTree::kRoot, "Playlist Files", MediaNodes::KindTag(mntPlaylistRoot), 6);
    const MediaItemList playlists = library().mediaCollection.getByAttribute("MediaType", "playlist");
    ASSERT_EQ(playlists.count(), 2);
    const int tripNode = items.AddNextItem(playlists.item(0), root);
    const int itemsLine = entryAt(tree.Children(tripNode), 2, "line of the playlist");
    EXPECT_EQ(tree.Text(itemsLine), "Items: 3");
    EXPECT_EQ(tree.Tag(entryAt(tree.Children(itemsLine), 1, "entry of the playlist")), "201");

    const int loopNode = items.AddNextItem(playlists.item(1), root);
    const int loopItems = entryAt(tree.Children(loopNode), 2, "line of the playlist");
    EXPECT_EQ(tree.Text(loopItems), "Items: 3");
    const std::vector<int>& entries = tree.Children(loopItems);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(tree.Text(entries[0]), "Morning");
    // The playlist within itself keeps its three lines; the missing file is an entry of no type.
    EXPECT_EQ(tree.Children(entries[1]).size(), 3u);
    EXPECT_EQ(tree.Children(tree.Children(entries[1])[2]).size(), 0u);
    EXPECT_EQ(tree.Text(entries[2]), "missing");
    EXPECT_EQ(tree.Tag(entries[2]), "708");

    // A list handed out is the caller's: removing from it leaves the library().
    MediaItemList audio = library().mediaCollection.getByAttribute("MediaType", "audio");
    audio.removeItem(0);
    EXPECT_EQ(audio.count(), 0);
    EXPECT_EQ(library().mediaCollection.getByAttribute("MediaType", "audio").count(), 1);
}

TEST_F(MediaLibraryTest, TheCollectionNamesItsAtomsAndVersion)
{
    const QList<QPair<QString, int>> atoms = {{"MediaType", 0}, {"WM/Genre", 1},  {"AlbumIDAlbumArtist", 4},
                                              {"FileType", 10}, {"SyncOnly", 16}, {"mediatype", -1},
                                              {"", -1}};
    for (const auto& [attribute, atom] : atoms) {
        EXPECT_EQ(library().mediaCollection.getMediaAtom(attribute), atom) << attribute.toStdString();
        if (atom >= 0) {
            EXPECT_EQ(MediaAttributes::Name(atom), attribute);
        }
    }
    EXPECT_EQ(library().versionInfo(), "12.0");
    EXPECT_EQ(MediaLibrary::DefaultStorePath(), home.path() + "/Documents/Vantrel/SYS/MediaLibrary.db");
    EXPECT_TRUE(library().Store().IsOpen());
}

TEST_F(MediaLibraryTest, DurationsAreMinutesAndSecondsThenHours)
{
    const QList<QPair<qint64, QString>> durations = {{0, "00:00"},    {59, "00:59"},     {61, "01:01"},
                                                     {3599, "59:59"}, {3600, "1:00:00"}, {-4, "00:00"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(MediaProbe::DurationString(seconds), text) << seconds;
}

class MediaLibraryStoreTest : public AppFixture
{
protected:
    // SQLite's own check of the whole file.
    static QString integrityOf(const QString& path)
    {
        QString result;
        {
            QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "media-store-check");
            check.setDatabaseName(path);
            if (check.open()) {
                QSqlQuery integrity(check);
                if (integrity.exec("PRAGMA integrity_check") && integrity.next())
                    result = integrity.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase("media-store-check");
        return result;
    }

    QString storePath() const { return home.path() + "/library().db"; }

    static MediaLibraryRow row(const QString& path, const QString& name, qint64 size)
    {
        MediaLibraryRow row;
        row.item = MediaLibraryItem::With(name, path, "01:00", {{"MediaType", "audio"}, {"Album", "A"}});
        row.stamp = {size, 1700000000000};
        return row;
    }
};

TEST_F(MediaLibraryStoreTest, ARowWrittenAgainKeepsItsPlace)
{
    MediaLibraryStore store(storePath());
    ASSERT_TRUE(store.Put({row("/m/a.mp3", "A", 1), row("/m/b.mp3", "B", 2), row("/m/c.mp3", "C", 3)}));
    MediaLibraryRow changed = row("/m/b.mp3", "B2", 20);
    changed.item.attributes[MediaAttributes::Album].clear();
    changed.item.attributes[MediaAttributes::MediaType] = "video";
    ASSERT_TRUE(store.Put({changed}));

    EXPECT_EQ(store.Paths(), (QStringList{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    EXPECT_EQ(store.Count(), 3);
    const std::optional<MediaLibraryRow> found = store.Find("/m/b.mp3");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->item.name, "B2");
    EXPECT_EQ(found->item.durationString, "01:00");
    EXPECT_EQ(found->item.attributes[MediaAttributes::Album], "");
    EXPECT_EQ(found->stamp, (MediaFileStamp{20, 1700000000000}));
    EXPECT_EQ(store.ItemsWhere(MediaAttributes::MediaType, "audio").size(), 2);
    EXPECT_EQ(store.ItemsWhere(MediaAttributes::Album, "").size(), 1);
    EXPECT_EQ(store.Stamps().value("/m/c.mp3"), (MediaFileStamp{3, 1700000000000}));
    EXPECT_FALSE(store.Find("/m/d.mp3"));

    // A second connection, as a refresh in the background has, sees the same rows.
    MediaLibraryStore other(storePath());
    EXPECT_EQ(other.Count(), 3);
}

TEST_F(MediaLibraryStoreTest, AFileThatIsNoLibraryIsLoggedAndReadsEmpty)
{
    writeFile(storePath(), QByteArray(4096, 'x'));
    MediaLibraryStore store(storePath());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.Put({row("/m/a.mp3", "A", 1)}));
    EXPECT_TRUE(QString::fromLatin1(readAll(AppInit::ErrorLogPath())).contains("[MediaLibraryStore.Open()]"));
    EXPECT_EQ(readAll(storePath()), QByteArray(4096, 'x'));
}

// The program's library file that cannot be the library: its bytes are kept aside under a name
// that says so, the message names the file, and the new library takes writes at once.
TEST_F(MediaLibraryStoreTest, AFileThatCannotBeTheLibraryIsKeptAsideAndANewOneStarts)
{
    // A whole library of several pages to damage.
    const QString whole = home.path() + "/whole.db";
    {
        MediaLibraryStore store(whole);
        QList<MediaLibraryRow> rows;
        for (int i = 0; i < 1000; ++i)
            rows.append(row(QStringLiteral("/m/song%1.mp3").arg(i), QStringLiteral("Song %1").arg(i), i));
        ASSERT_TRUE(store.Put(rows));
    }
    const QByteArray library = readAll(whole);
    ASSERT_GT(library.size(), 8 * 4096);
    QByteArray overwritten = library;
    for (int i = 4096; i < 3 * 4096; ++i)
        overwritten[i] = char(i * 7919 % 251);

    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const QList<Case> cases = {
        {"cut", library.left(library.size() / 2 + 100), "it is cut short"},
        {"cut at a page", library.left(4 * 4096), "it is cut short"},
        {"random bytes", QByteArray(20000, 'x'), "it is not a database"},
        {"empty", QByteArray(), "it is empty"},
        {"pages overwritten", overwritten, "it is damaged"},
        {"unreadable", library, "it cannot be read"},
        {"a folder in its place", QByteArray("kept inside"), "a folder stands in its place"},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        const QString sys = home.path() + '/' + QString::fromLatin1(c.name).replace(' ', '-');
        const QString path = sys + "/MediaLibrary.db";
        const bool folder = QByteArray(c.name) == "a folder in its place";
        writeFile(folder ? path + "/inside.txt" : path, c.bytes);
        if (QByteArray(c.name) == "unreadable") {
            QFile(path).setPermissions({});
            // The superuser reads any file: the case cannot be made then.
            if (QFile probe(path); probe.open(QIODevice::ReadOnly))
                return;
        }

        std::optional<MediaLibraryStore::SetAside> aside;
        {
            MediaLibraryStore store(path, MediaLibraryStore::FileCheck::SetAsideDamaged);
            ASSERT_TRUE(store.SetAsideFile());
            aside = store.SetAsideFile();
            EXPECT_TRUE(store.IsOpen());
            EXPECT_EQ(store.Count(), 0);
            EXPECT_TRUE(store.Put({row("/m/new.mp3", "New", 1)}));
            EXPECT_EQ(store.Paths(), QStringList{"/m/new.mp3"});
        }
        EXPECT_EQ(aside->file, path);
        EXPECT_TRUE(aside->reason.contains(c.reason)) << aside->reason.toStdString();
        EXPECT_TRUE(QFileInfo(aside->keptAs).fileName().startsWith("MediaLibrary.damaged-"))
            << aside->keptAs.toStdString();
        EXPECT_TRUE(aside->Message().contains(path)) << aside->Message().toStdString();
        EXPECT_TRUE(aside->Message().contains(aside->keptAs));
        const QByteArray log = readAll(AppInit::ErrorLogPath());
        EXPECT_EQ(log.count(aside->Message().toUtf8()), 1)
            << "the message logged once, in its words; the log: " << log.constData();
        QFile(aside->keptAs).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(readAll(folder ? aside->keptAs + "/inside.txt" : aside->keptAs), c.bytes);

        // The next start uses the new library and leaves the kept file alone.
        MediaLibraryStore again(path, MediaLibraryStore::FileCheck::SetAsideDamaged);
        EXPECT_FALSE(again.SetAsideFile());
        EXPECT_EQ(again.Count(), 1);
        EXPECT_EQ(QDir(sys).entryList({"MediaLibrary.damaged-*.db"}, QDir::AllEntries).size(), 1);
    });
}

// A library the user linked elsewhere stays a link: one damaged behind it or out of reach (its
// drive away, its folder closed to the user) is left as it is, the library reads empty and writes nothing, a
// refresh opens no other connection to it, and the message names the link and where it leads.
TEST_F(MediaLibraryStoreTest, ALinkedLibraryItCannotUseStaysAsItIs)
{
    const QString drive = QDir::cleanPath(home.path() + "/Drive");
    const QString path = home.path() + "/SYS/MediaLibrary.db";
    const QByteArray damaged(20000, 'x');
    struct Case
    {
        const char* what;
        QString target;
        QString reason;
    };
    const Case cases[] = {
        {"damaged", drive + "/MediaLibrary.db", "it is not a database"},
        {"out of reach", drive + "/Away/MediaLibrary.db", "the file it links to is not there"},
        {"in a folder closed to the user", drive + "/Closed/MediaLibrary.db",
         "the file it links to cannot be opened: Permission denied"},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        QDir(drive).removeRecursively();
        QFile::remove(path);
        writeFile(drive + "/MediaLibrary.db", damaged);
        writeFile(drive + "/Closed/MediaLibrary.db", damaged);
        QDir().mkpath(home.path() + "/SYS");
        ASSERT_TRUE(QFile::link(c.target, path));
        {
            const ClosedFolder closed(drive + "/Closed");
            runBoundByPermissions(home.path(), [&] {
                {
                    MediaLibrary library(path);
                    const std::optional<MediaLibraryStore::SetAside> told = library.TakeSetAsideFile();
                    ASSERT_TRUE(told);
                    EXPECT_EQ(told->Message(),
                              QString("The file \"%1\" (a link to \"%2\") cannot be used: "
                                      "%3. It is left as it is, so the media library stays empty "
                                      "and keeps nothing in this run.")
                                  .arg(path, c.target, c.reason));
                    EXPECT_EQ(library.Refresh().result().inLibrary, 0);
                    const QByteArray log = readAll(AppInit::ErrorLogPath());
                    EXPECT_EQ(log.count(told->Message().toUtf8()), 1)
                        << "the message logged once, in its words; the log: " << log.constData();
                }
                MediaLibraryStore store(path, MediaLibraryStore::FileCheck::SetAsideDamaged);
                EXPECT_FALSE(store.IsOpen());
                EXPECT_FALSE(store.Put({row("/m/a.mp3", "A", 1)}));
            });
        }
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), c.target);
        EXPECT_EQ(readAll(drive + "/MediaLibrary.db"), damaged);
        EXPECT_EQ(readAll(drive + "/Closed/MediaLibrary.db"), damaged);
        EXPECT_EQ(
            QDir(home.path() + "/SYS").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"MediaLibrary.db"});
        EXPECT_EQ(QDir(drive).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"Closed", "MediaLibrary.db"}));
        EXPECT_EQ(QDir(drive + "/Closed").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"MediaLibrary.db"});
    });
}

// A process killed while it writes leaves a whole store: every write there entirely or not at all.
TEST_F(MediaLibraryStoreTest, AKilledWriteLeavesAReadableStore)
{
    int before = 0;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(QStringLiteral(MEDIA_STORE_WRITE_LOOP), {storePath()});
        ASSERT_TRUE(writer.waitForStarted(waitLimit()));
        int seen = 0;
        ASSERT_TRUE(waitFor([&] {
            while (writer.canReadLine()) {
                writer.readLine();
                ++seen;
            }
            return seen >= 3 * round || writer.state() == QProcess::NotRunning;
        }));
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(waitLimit()));

        MediaLibraryStore store(storePath());
        ASSERT_TRUE(store.IsOpen());
        const int count = store.Count();
        EXPECT_EQ(count % 50, 0) << count;
        EXPECT_GE(count, before + seen * 50);
        EXPECT_EQ(store.ItemsWhere(MediaAttributes::MediaType, "audio").size(), count);
        before = count;
        EXPECT_EQ(integrityOf(storePath()), "ok");
    }
}

} // namespace
