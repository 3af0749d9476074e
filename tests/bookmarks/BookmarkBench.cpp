// The bookmark archive benchmark (scripts/bench-bookmarks), not a test. It generates archives of
// 100,000 and 300,000 entries, then measures each figure in a process of its own, several runs
// over: pugixml's bare parse of the file (the reference), the bookmark page's load until the
// tree is painted, the load of a file whose ids must be renumbered with its save, one insert
// with its save, and the resident memory the loaded archive holds. Then archives of folders
// nested 2,500 to 200,000 deep: the page's load (refused beyond the depth it shows) and the
// folder chooser's filling, beside the same figures of the flat archive.
#include "ArchiveGenerator.h"
#include "BenchChild.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveLoadHost.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/dialogs/frmStartUrlFolder.h"
#include "bookmarks/page/BookmarkTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEntries = 100000;
constexpr int kLargeEntries = 300000;
constexpr int kDepths[] = {2500, 5000, 10000, 20000, 200000};

// Answers at once, so that no measurement waits for a user. The messages go to stderr because
// stdout carries the figures that the parent process reads.
class NoQuestions : public ArchiveLoadHost
{
public:
    FirstArchiveAnswer AskFavoritesImport() override { return FirstArchiveAnswer::SamplePage; }
    void ShowLoadFailure(const QString& reason) override { std::fprintf(stderr, "%s\n", qPrintable(reason)); }
    void ShowEditRefused(const QString& reason) override { std::fprintf(stderr, "%s\n", qPrintable(reason)); }
    void ShowSaveFailure(const QString& reason) override { std::fprintf(stderr, "%s\n", qPrintable(reason)); }
    void ShowImportFailure(const QString&) override {}
    ImportResult ImportFavorites(CBookmarkArchiv&) override { return {ImportAnswer::Failed, {}}; }
    QString ImportSamplePage(CBookmarkArchiv&, const QString&) override { return QStringLiteral("none"); }
};

// Finds the line that reads like "VmRSS:   12345 kB", cuts off the label and takes the number
// before the unit. Returns 0 when the file cannot be opened or has no such line.
qint64 ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Writes the form that BenchChild::Run takes apart: two parts with a single space between. A name
// containing a space would make three parts, and the line would be dropped.
void Print(const char* name, double value)
{
    std::printf("%s %.3f\n", name, value);
}

// Goes through nanoseconds because elapsed() gives whole milliseconds, too coarse for the short
// figures.
double Ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

int Parse(const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    pugi::xml_document document;
    // The options the archive loads with: whitespace, comments and instructions kept.
    const auto result = document.load_file(QFile::encodeName(file).constData(),
                                           pugi::parse_default | pugi::parse_ws_pcdata |
                                               pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype);
    // The time is printed whatever the result; a failed parse is told by the exit code.
    Print("parse_ms", Ms(timer));
    return result ? 0 : 1;
}

// The bookmark page's tree in its view, shown and idle before anything is loaded.
struct ShownTree
{
    // The view is built on the tree, so the tree has to be declared first; it is then also
    // destroyed last. A QApplication must exist before this struct is created, since it holds a
    // widget.
    BookmarkTree tree{QStringLiteral("Archive")};
    BookmarkTreeView view{tree};

    ShownTree()
    {
        view.resize(400, 800);
        view.show();
        // Lets the window's first events run now, so that they do not fall into the time measured
        // later.
        QApplication::processEvents();
    }
};

// The bookmark page's load into its shown tree view, until the view has painted.
int Paint(int argc, char** argv, const QString& file)
{
    QApplication app(argc, argv);
    ShownTree shown;
    BookmarkTree& tree = shown.tree;
    BookmarkTreeView& view = shown.view;
    // Taken once the window is up, so that the difference printed below leaves out what Qt and the
    // empty view already use.
    const qint64 before = ResidentKb();

    QElapsedTimer timer;
    timer.start();
    NoQuestions host;
    CBookmarkArchiv archive(host, file, {});
    archive.ReloadBookmarkTree(tree);
    // Paints at once instead of waiting for the event loop, so the timer really stops after the
    // tree has been drawn.
    view.viewport()->repaint();
    Print("painted_ms", Ms(timer));
    // Read while the archive and its tree are still alive, because it is their memory that is
    // wanted.
    Print("held_kb", static_cast<double>(ResidentKb() - before));
    if (view.model()->rowCount(tree.Root()) == 0)
        return 1;

    // The insert needs a selected node. Choosing it and filling in the bookmark happen before the
    // timer restarts, so only the edit with its save is timed.
    tree.Select(tree.Model().index(0, 0, tree.Root()));
    Bookmark bookmark;
    bookmark.Titel = QStringLiteral("One more");
    bookmark.URL = QStringLiteral("https://vantrel.example.org/one-more");
    timer.restart();
    const bool added = archive.AddTreeUrl(tree, bookmark, false, false);
    Print("insert_save_ms", Ms(timer));
    return added ? 0 : 1;
}

// The load of a file whose ids are all out of order: renumbered and saved.
int Renumber(const QString& scrambled, const QString& archiveFile)
{
    // Works on a copy, because the save writes the new ids and the next run needs the scrambled
    // file again. QFile::copy does not overwrite, so the copy of the run before has to go first.
    QFile::remove(archiveFile);
    if (!QFile::copy(scrambled, archiveFile))
        return 1;
    NoQuestions host;
    BookmarkTree tree(QStringLiteral("Archive"));
    CBookmarkArchiv archive(host, archiveFile, {});
    QElapsedTimer timer;
    timer.start();
    const bool loaded = archive.LoadArchiveFile(tree, archiveFile);
    Print("renumber_save_ms", Ms(timer));
    // A load that succeeded is not enough: the figure includes the save, so a save error fails the
    // run too.
    return loaded && archive.SaveError().isEmpty() ? 0 : 1;
}

// The bookmark page's load alone, until the view has painted; a refused file prints refused 1.
int Load(int argc, char** argv, const QString& file)
{
    QApplication app(argc, argv);
    ShownTree shown;
    QElapsedTimer timer;
    timer.start();
    NoQuestions host;
    CBookmarkArchiv archive(host, file, {});
    const bool loaded = archive.LoadArchiveFile(shown.tree, file);
    shown.view.viewport()->repaint();
    Print("load_ms", Ms(timer));
    // A refusal is a result here and not an error: the deepest archives are expected to be
    // refused, and the time until then is a figure as well. So the exit code stays 0.
    Print("refused", loaded ? 0 : 1);
    return 0;
}

// The folder chooser reading the archive file and listing every folder by its path.
int Chooser(int argc, char** argv, const QString& file)
{
    QApplication app(argc, argv);
    // The dialog takes no path as an argument, so the file has to be set in the shared state
    // before the dialog is built.
    AppInit::State().sBookmarkFile = file;
    const Prefer prefer;
    QElapsedTimer timer;
    // Starts before the constructor, so reading the file, filling the list and the first painting
    // all count.
    timer.start();
    frmStartUrlFolder dialog(nullptr, prefer);
    dialog.show();
    dialog.repaint();
    Print("chooser_ms", Ms(timer));
    Print("rows", dialog.ListView1->topLevelItemCount());
    return 0;
}

// The list is a copy, so sorting it leaves the caller's order of runs alone. For 3, 1 and 2 with
// "%.1f" the text is "min 1.0  median 2.0  max 3.0".
QString Summary(QList<double> values, const char* format)
{
    if (values.isEmpty())
        return QStringLiteral("n/a");
    std::sort(values.begin(), values.end());
    return QStringLiteral("min %1  median %2  max %3")
        .arg(QString::asprintf(format, values.first()), QString::asprintf(format, BenchChild::Median(values)),
             QString::asprintf(format, values.last()));
}

bool WriteArchive(const QString& path, const pugi::xml_document& document)
{
    const QString error = ArchiveFile::Write(path, document);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return error.isEmpty();
}

double FileKb(const QString& path)
{
    return QFileInfo(path).size() / 1024.0;
}

// The flat archive of 100,000 entries: every figure, run by run.
void MeasureFlat(int runs, const QString& canonical, const QString& scrambled, const QString& renumbered)
{
    // Read once, before the runs: the paint child also inserts a bookmark and saves it, so the
    // file gains an entry with each run.
    const double fileKb = FileKb(canonical);
    std::printf("%d entries (folders four deep, feeds and media among them), file %.0f kB\n\n", kEntries,
                fileKb);
    std::printf("%-4s %10s %12s %7s %14s %12s %9s %10s\n", "run", "parse_ms", "painted_ms", "ratio",
                "renumber_ms", "insert_ms", "held_kB", "held/file");

    QList<double> parse, painted, ratio, renumber, insert, held, heldRatio;
    for (int run = 1; run <= runs; ++run) {
        // The three children of a run follow each other, so the ratio compares a parse and a load
        // made close together under much the same conditions.
        const auto bare = BenchChild::Run({QStringLiteral("--parse"), canonical});
        const auto page = BenchChild::Run({QStringLiteral("--paint"), canonical});
        const auto renumberedLoad = BenchChild::Run({QStringLiteral("--renumber"), scrambled, renumbered});
        parse << bare.value("parse_ms");
        painted << page.value("painted_ms");
        // Figures missing from a failed child count as 0. The division is in floating point, so a
        // missing parse time gives infinity or NaN in the table and does not stop the program.
        ratio << painted.last() / parse.last();
        renumber << renumberedLoad.value("renumber_save_ms");
        insert << page.value("insert_save_ms");
        held << page.value("held_kb");
        heldRatio << held.last() / fileKb;
        std::printf("%-4d %10.1f %12.1f %7.2f %14.1f %12.1f %9.0f %10.2f\n", run, parse.last(),
                    painted.last(), ratio.last(), renumber.last(), insert.last(), held.last(),
                    heldRatio.last());
    }
    std::printf("\n");
    std::printf("pugixml bare parse (ms):                   %s\n", qPrintable(Summary(parse, "%.1f")));
    std::printf("load to tree painted (ms):                 %s\n", qPrintable(Summary(painted, "%.1f")));
    std::printf("ratio painted / parse (goal at most 1.3):  %s\n", qPrintable(Summary(ratio, "%.2f")));
    std::printf("load with renumbering and save (ms):       %s\n", qPrintable(Summary(renumber, "%.1f")));
    std::printf("one insert with its save (ms):             %s\n", qPrintable(Summary(insert, "%.1f")));
    std::printf("memory held (kB):                          %s\n", qPrintable(Summary(held, "%.0f")));
    std::printf("memory held / file size (goal at most 4):  %s\n", qPrintable(Summary(heldRatio, "%.2f")));
}

// The large flat archive: the memory the page holds once it shows it.
void MeasureLarge(int runs, const QString& large)
{
    // Uses the paint child alone and ignores the insert time it prints as well. The size is again
    // read before that child adds its bookmark.
    const double fileKb = FileKb(large);
    QList<double> painted, held, heldRatio;
    for (int run = 1; run <= runs; ++run) {
        const auto page = BenchChild::Run({QStringLiteral("--paint"), large});
        painted << page.value("painted_ms");
        held << page.value("held_kb");
        heldRatio << held.last() / fileKb;
    }
    std::printf("\n%d entries, file %.0f kB\n", kLargeEntries, fileKb);
    std::printf("load to tree painted (ms):                 %s\n", qPrintable(Summary(painted, "%.1f")));
    std::printf("memory held (kB):                          %s\n", qPrintable(Summary(held, "%.0f")));
    std::printf("memory held / file size (goal at most 4):  %s\n", qPrintable(Summary(heldRatio, "%.2f")));
}

// The page's load and the folder chooser at each depth, beside the flat archive's.
void MeasureDeep(int runs, const QTemporaryDir& work, const QString& flat)
{
    std::printf("\nNested folders, one bookmark at the bottom; medians of %d runs (min - max)\n", runs);
    std::printf("%-22s %9s %26s %26s %8s\n", "archive", "file_kB", "page load_ms", "chooser_ms", "rows");
    // The flat archive comes first, so its row stands above the nested ones as the reference.
    QList<std::pair<QString, QString>> archives{{QStringLiteral("flat %1 entries").arg(kEntries), flat}};
    for (const int depth : kDepths) {
        pugi::xml_document deep;
        GenerateDeepArchive(deep, depth);
        const QString path = work.filePath(QStringLiteral("deep-%1.xml").arg(depth));
        if (!WriteArchive(path, deep))
            return;
        archives.append({QStringLiteral("%1 folders deep").arg(depth), path});
    }
    for (const auto& [name, path] : archives) {
        QList<double> load, chooser;
        double refused = 0;
        double rows = 0;
        for (int run = 1; run <= runs; ++run) {
            const auto page = BenchChild::Run({QStringLiteral("--load"), path});
            const auto dialog = BenchChild::Run({QStringLiteral("--chooser"), path});
            load << page.value("load_ms");
            chooser << dialog.value("chooser_ms");
            // These two are not collected like the times: the value of the last run stands for the
            // row.
            refused = page.value("refused");
            rows = dialog.value("rows");
        }
        // Sorted in place because cell() takes the first and last value as minimum and maximum.
        // The lists are not empty, as main passes at least one run.
        std::sort(load.begin(), load.end());
        std::sort(chooser.begin(), chooser.end());
        const auto cell = [](const QList<double>& values, bool note) {
            // Load times of 10, 12 and 15 for a refused file come out as "12.0 (10.0 - 15.0)
            // refused".
            return QString::asprintf("%.1f (%.1f - %.1f)%s", BenchChild::Median(values), values.first(),
                                     values.last(), note ? " refused" : "");
        };
        std::printf("%-22s %9.0f %26s %26s %8.0f\n", qPrintable(name), FileKb(path),
                    qPrintable(cell(load, refused > 0)), qPrintable(cell(chooser, false)), rows);
    }
}

// Writes all the flat archives before anything is measured, so a failed write ends the program
// without half a table.
int Orchestrate(int runs)
{
    // Removes the folder with its archives when this function returns, so it has to outlive the
    // children, which open the files by path.
    QTemporaryDir work;
    const QString canonical = work.filePath(QStringLiteral("bookmarks.xml"));
    const QString scrambled = work.filePath(QStringLiteral("scrambled.xml"));
    const QString large = work.filePath(QStringLiteral("large.xml"));
    // Both files have the same number of entries, and the flag is the only difference in how they
    // are generated. That makes the renumbering figure comparable with the plain load.
    for (const bool scramble : {false, true}) {
        pugi::xml_document document;
        GenerateArchive(document, kEntries, scramble);
        if (!WriteArchive(scramble ? scrambled : canonical, document))
            return 1;
    }
    {
        // The block frees this large document before the first child starts, so its memory does
        // not weigh on the measurements.
        pugi::xml_document document;
        GenerateArchive(document, kLargeEntries);
        if (!WriteArchive(large, document))
            return 1;
    }
    MeasureFlat(runs, canonical, scrambled, work.filePath(QStringLiteral("renumbered.xml")));
    MeasureLarge(runs, large);
    // Receives the flat file as the earlier paint runs left it, with their few inserted bookmarks.
    MeasureDeep(runs, work, canonical);
    return 0;
}

} // namespace

// Is both the parent and its children: a mode with its full number of arguments measures one
// figure set and exits, and anything else starts the whole benchmark.
int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--parse") && argc == 3)
        return Parse(QString::fromLocal8Bit(argv[2]));
    if (mode == QLatin1String("--paint") && argc == 3)
        return Paint(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (mode == QLatin1String("--load") && argc == 3)
        return Load(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (mode == QLatin1String("--chooser") && argc == 3)
        return Chooser(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (mode == QLatin1String("--renumber") && argc == 4)
        return Renumber(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // BenchChild::Run asks for the program's own path, which needs an application object. It is
    // made only here, because the modes with a window create a QApplication themselves and a
    // process may have just one.
    QCoreApplication app(argc, argv);
    // Without an argument there are 5 runs. "8" gives 8, while "0" or a word that is no number
    // becomes 0 and is raised to 1.
    return Orchestrate(argc > 1 ? std::max(1, mode.toInt()) : 5);
}
