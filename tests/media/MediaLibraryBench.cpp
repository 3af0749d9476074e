// The media library benchmark (scripts/bench-media-library), not a test. It writes 20,000 small
// tagged MP3 files and 500 JPEG pictures into a temporary folder, then measures, each beside a
// reference measured in the same run and as its ratio to it:
// - the first scan, adding every file (reference: reading every file's bytes and stamp),
// - a refresh of the unchanged folder (reference: the bare stat walk over the same files),
// - getByAttribute("MediaType", "audio") (reference: the same rows read by a plain SQLite query
//   without building items),
// - the store's size on disk (reference: the bytes of the rows' texts),
// - opening "Audio Files" in the media page's all-media tree shown in a tree view (reference:
//   the getByAttribute query it starts with), and the resident memory the opened tree adds
//   (reference: the bytes of the audio rows' texts),
// - opening Genre, Album, Artist and Year in the music tree shown in a tree view (reference:
//   the same query).
// It also prints the process's peak resident memory.
#include "MediaFixtures.h"
#include "app/AppState.h"
#include "app/UiText.h"
#include "media/MediaLibrary.h"
#include "media/MediaTreeModel.h"
#include "media/page/AllMediaTree.h"
#include "media/page/CategoryTrees.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kSongs = 20000;
constexpr int kPictures = 500;
constexpr int kRuns = 5;

// Placeholders of fixed width in the template's tags, replaced per file.
const QByteArray kTitleMark = "Song 00000";
const QByteArray kArtistMark = "Artist 000";
const QByteArray kAlbumMark = "Album 0000";
const QByteArray kGenreMark = "Genre 00";
const QByteArray kYearMark = "1900";

void replaceMark(QByteArray& bytes, const QByteArray& mark, const QByteArray& value)
{
    const qsizetype at = bytes.indexOf(mark);
    if (at >= 0)
        bytes.replace(at, mark.size(), value);
}

QStringList writeFolder(const QString& folder)
{
    QDir().mkpath(folder + "/music");
    QDir().mkpath(folder + "/pictures");
    const QString templatePath = folder + "/template.mp3";
    // Three whole frames: the library takes a file as sound only when its frames are found.
    MediaFixtures::WriteMp3(templatePath, 1);
    QFile(templatePath).resize(417 * 3);
    MediaFixtures::TagSound(templatePath, {{"TITLE", kTitleMark},
                                           {"ARTIST", kArtistMark},
                                           {"ALBUM", kAlbumMark},
                                           {"GENRE", kGenreMark},
                                           {"DATE", kYearMark}});
    QFile templateFile(templatePath);
    templateFile.open(QIODevice::ReadOnly);
    const QByteArray song = templateFile.readAll();
    templateFile.close();
    QFile::remove(templatePath);
    QStringList paths;
    for (int i = 0; i < kSongs; ++i) {
        QByteArray bytes = song;
        replaceMark(bytes, kTitleMark, QStringLiteral("Song %1").arg(i, 5, 10, QChar('0')).toLatin1());
        replaceMark(bytes, kArtistMark,
                    QStringLiteral("Artist %1").arg(i / 200, 3, 10, QChar('0')).toLatin1());
        replaceMark(bytes, kAlbumMark, QStringLiteral("Album %1").arg(i / 12, 4, 10, QChar('0')).toLatin1());
        // Each album of one genre and year: 20 genres, 30 years.
        replaceMark(bytes, kGenreMark,
                    QStringLiteral("Genre %1").arg(i / 12 % 20, 2, 10, QChar('0')).toLatin1());
        replaceMark(bytes, kYearMark, QByteArray::number(1970 + i / 12 % 30));
        const QString path = QStringLiteral("%1/music/%2/song-%3.mp3").arg(folder).arg(i / 1000).arg(i);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        paths << path;
    }
    for (int i = 0; i < kPictures; ++i) {
        const QString path = QStringLiteral("%1/pictures/picture-%2.jpg").arg(folder).arg(i);
        MediaFixtures::WriteJpeg(path, QSize(64, 48),
                                 QStringLiteral("2019:07:%1 10:00:00").arg(1 + i % 28, 2, 10, QChar('0')),
                                 QStringLiteral("Trip %1").arg(i % 7));
        paths << path;
    }
    return paths;
}

struct Figures
{
    double min = 0;
    double median = 0;
};

Figures figuresOf(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms[ms.size() / 2]};
}

template <typename Work> Figures measure(int runs, Work work)
{
    QList<double> ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms << double(timer.nsecsElapsed()) / 1e6;
    }
    return figuresOf(ms);
}

void printLine(const char* what, Figures figure, Figures reference, const char* referenceName,
               const char* goal)
{
    std::printf(
        "%-34s min %9.1f ms  median %9.1f ms | %-26s min %9.1f ms  median %9.1f ms | ratio %6.2f | %s\n",
        what, figure.min, figure.median, referenceName, reference.min, reference.median,
        reference.median > 0 ? figure.median / reference.median : 0.0, goal);
}

// The all-media tree's page as the benchmark needs it: nothing but the yield to the event loop.
class BenchTreeSite : public AllMediaTreeSite
{
public:
    void SelectAllMediaTab() override {}
    void ShowPicturesTab(bool) override {}
    void BuildCategoryTrees(const MediaItemList&, const MediaItemList&, const MediaItemList&) override {}
    void MediaTreeRebuilt() override {}
    void SetHasMediaItems(bool) override {}
    void SetCommandEnabled(int, bool) override {}
    void SetWaitPointer(bool) override {}
    void SetStatusbarText(const QString&) override {}
    void ShowPlayerMissing() override {}
    void TellDamagedPlaylists(const QList<MediaLibrary::DamagedPlaylist>&) override {}
    void YieldToEvents() override { QCoreApplication::processEvents(); }
};

// The category trees' page as the benchmark needs it: nothing but the yield to the event loop.
class BenchCategorySite : public CategoryTreesSite
{
public:
    void SetCommandEnabled(int, bool) override {}
    void SetWaitPointer(bool) override {}
    void SetStatusbarText(const QString&) override {}
    void YieldToEvents() override { QCoreApplication::processEvents(); }
    void ExpandNode(const MediaTree&, int) override {}
};

// The process's resident memory now, in bytes.
qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

qint64 storeBytes(const QString& store)
{
    qint64 bytes = 0;
    for (const char* suffix : {"", "-wal", "-shm"})
        bytes += QFileInfo(store + QString::fromLatin1(suffix)).size();
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppInit::LoadResStrings(); // the roots' captions, as the page shows them
    AppInit::State().sLibFolder = QStringLiteral(VANTREL_LIB_DIR);
    QTemporaryDir temp;
    const QString folder = temp.path() + "/media";
    const QString storePath = temp.path() + "/MediaLibrary.db";
    std::printf("Writing %d tagged MP3 files and %d JPEG pictures...\n", kSongs, kPictures);
    std::fflush(stdout);
    const QStringList paths = writeFolder(folder);

    // References of the scans: every file's stamp and bytes; the bare stat walk.
    const Figures readAll = measure(1, [&] {
        qint64 bytes = 0;
        for (const QString& path : paths) {
            QFile file(path);
            bytes += QFileInfo(path).lastModified().toMSecsSinceEpoch() > 0 ? 0 : 1;
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        return bytes;
    });
    const Figures statWalk = measure(kRuns, [&] {
        qint64 sum = 0;
        for (const QString& path : paths) {
            const QFileInfo info(path);
            sum += info.size() + info.lastModified().toMSecsSinceEpoch();
        }
        return sum;
    });

    MediaLibrary library(storePath);
    MediaScanResult first;
    const Figures scan = measure(1, [&] { first = library.AddFiles(paths); });
    std::printf("First scan: %d of %d files in the library, %d read: %.0f files/s (goal: at least 500)\n",
                first.inLibrary, int(paths.size()), first.probed, paths.size() / (scan.median / 1000.0));
    printLine("first scan", scan, readAll, "read every file", "");
    MediaScanResult again;
    const Figures rescan = measure(kRuns, [&] { again = library.Refresh().result(); });
    printLine("rescan of the unchanged folder", rescan, statWalk, "stat walk", "goal: at most 1500 ms");
    if (again.probed != 0)
        std::printf("  (the rescan read %d files again)\n", again.probed);

    int audio = 0;
    const Figures query =
        measure(kRuns, [&] { audio = library.mediaCollection.getByAttribute("MediaType", "audio").count(); });
    const Figures plainQuery = measure(kRuns, [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-plain");
        db.setDatabaseName(storePath);
        db.open();
        {
            QSqlQuery select(db);
            select.setForwardOnly(true);
            select.exec("SELECT * FROM media WHERE \"MediaType\" = 'audio' ORDER BY id");
            const int columns = 22;
            qint64 sum = 0;
            while (select.next()) {
                for (int c = 0; c < columns; ++c)
                    sum += select.value(c).toString().size();
            }
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench-plain");
    });
    printLine("getByAttribute audio", query, plainQuery, "plain SQLite select", "goal: at most 150 ms");
    std::printf("  (%d audio items)\n", audio);

    qint64 rowText = 0;
    for (const char* type : {"audio", "photo"}) {
        const MediaItemList items = library.mediaCollection.getByAttribute("MediaType", type);
        for (const MediaLibraryItem& item : items.items()) {
            rowText +=
                item.name.toUtf8().size() + item.sourceURL.toUtf8().size() + item.durationString.size() + 16;
            for (const QString& value : item.attributes)
                rowText += value.toUtf8().size();
        }
    }
    const qint64 store = storeBytes(storePath);
    std::printf("%-34s %9.2f MB | %-26s %9.2f MB | ratio %6.2f | goal: at most 30 MB\n", "store size",
                store / 1e6, "the rows' texts", rowText / 1e6,
                rowText > 0 ? double(store) / double(rowText) : 0.0);
    // Opening "Audio Files" in the all-media tree, shown in a view as the page shows it; each run
    // on a tree rebuilt with its roots unloaded.
    qint64 audioText = 0;
    const MediaItemList audioItems = library.mediaCollection.getByAttribute("MediaType", "audio");
    for (const MediaLibraryItem& item : audioItems.items()) {
        audioText += item.name.toUtf8().size() + item.sourceURL.toUtf8().size() + item.durationString.size();
        for (const QString& value : item.attributes)
            audioText += value.toUtf8().size();
    }
    BenchTreeSite site;
    MediaSelection selection;
    qint64 addedMemory = 0;
    int audioShown = 0;
    const Figures open = measure(kRuns, [&] {
        const qint64 before = residentBytes();
        AllMediaTree tree(library, site, selection);
        MediaTreeModel model(tree.Tree());
        QTreeView view;
        view.setModel(&model);
        view.show();
        tree.LoadMediaTree();
        tree.TreeView4_Expand(tree.oAudioRoot);
        view.expand(model.IndexOf(tree.oAudioRoot));
        QCoreApplication::processEvents();
        audioShown = int(tree.Tree().Children(tree.oAudioRoot).size());
        addedMemory = std::max(addedMemory, residentBytes() - before);
    });
    printLine("open \"Audio Files\" in the tree", open, query, "getByAttribute audio",
              "goal: at most 3000 ms");
    std::printf("  (%d items under the root)\n", audioShown);
    std::printf("%-34s %9.2f MB | %-26s %9.2f MB | ratio %6.2f | goal: at most 150 MB\n",
                "memory the opened tree adds", addedMemory / 1e6, "the audio rows' texts", audioText / 1e6,
                audioText > 0 ? double(addedMemory) / double(audioText) : 0.0);

    // Opening each music category in the music tree shown in a view, as the page shows it; each
    // run on trees built anew.
    BenchCategorySite categorySite;
    for (const char* category : {"Genre", "Album", "Artist", "Year"}) {
        int values = 0;
        const Figures load = measure(kRuns, [&] {
            CategoryTrees trees(library, categorySite, selection);
            MediaTree& music = trees.Tree(CategoryTrees::Music);
            MediaTreeModel model(music);
            QTreeView view;
            view.setModel(&model);
            view.show();
            trees.BuildCategoryTrees(audioItems, {}, {});
            const int root = music.Children(MediaTree::kRoot).front();
            view.expand(model.IndexOf(root));
            for (int node : music.Children(root)) {
                if (music.Text(node) != QLatin1String(category))
                    continue;
                view.expand(model.IndexOf(node));
                trees.Expand(CategoryTrees::Music, node);
                QCoreApplication::processEvents();
                values = int(music.Children(node).size());
            }
        });
        const QByteArray what = QByteArray("open Music > ") + category;
        printLine(what.constData(), load, query, "getByAttribute audio", "goal: at most 1000 ms");
        std::printf("  (%d values under the category)\n", values);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
