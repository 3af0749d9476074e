// The deep-nesting benchmark's bookmark half (scripts/bench-deep-nesting), not a test. It writes
// bookmark HTML files whose folders nest forty thousand deep, nest as deep as an import takes,
// or nest a few hundred deep with a crowd of bookmarks at the bottom, each beside a flat file of
// the same size, and prints for each the time of the import as the program runs it
// (NetscapeBookmarkFile::PrepareArchiveFile: read, parse, walk, write and check the new archive)
// and what came of it. Each time is the fastest of three runs.
#include "bookmarks/exchange/NetscapeBookmarkFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int kRuns = 3;

QByteArray Header()
{
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
           "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
}

QByteArray Bookmark(int n)
{
    return "<DT><A HREF=\"https://site.example.org/" + QByteArray::number(n) +
           "\" ADD_DATE=\"1700000000\">Page " + QByteArray::number(n) + "</A>\n";
}

// Folders each inside the last, every one holding some bookmarks, and a crowd in the innermost.
QByteArray Nested(int folders, int bookmarksEach, int crowd)
{
    QByteArray html = Header();
    int n = 0;
    for (int level = 0; level < folders; ++level) {
        html += "<DT><H3>Folder " + QByteArray::number(level) + "</H3>\n<DL><p>\n";
        for (int i = 0; i < bookmarksEach; ++i)
            html += Bookmark(n++);
    }
    for (int i = 0; i < crowd; ++i)
        html += Bookmark(n++);
    html += QByteArray("</DL><p>\n").repeated(folders);
    return html + "</DL>\n";
}

// One folder of bookmarks, as large as the given size.
QByteArray FlatOfSize(qsizetype bytes)
{
    QByteArray html = Header() + "<DT><H3>Folder</H3>\n<DL><p>\n";
    for (int n = 0; html.size() < bytes; ++n)
        html += Bookmark(n);
    return html + "</DL><p>\n</DL>\n";
}

void Measure(const QTemporaryDir& dir, const char* name, const QByteArray& html)
{
    const QString page = dir.filePath(QLatin1String(name) + QStringLiteral(".html"));
    QFile file(page);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
        return;
    file.close();
    double fastest = std::numeric_limits<double>::max();
    QString failure;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        failure = NetscapeBookmarkFile::PrepareArchiveFile(
            page, dir.filePath(QStringLiteral("bookmarks.xml.import")));
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    // Only the reason's own words: the file's path goes.
    const QString outcome =
        failure.isEmpty() ? QStringLiteral("imported") : "refused:" + failure.mid(failure.indexOf(u' '));
    std::printf("%s %lld %.1f %s\n", name, static_cast<long long>(html.size()), fastest, qPrintable(outcome));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const int mostFolders = (NetscapeBookmarkFile::kDeepestNesting - 3) / 2;
    const QByteArray deep = Nested(40000, 0, 0);
    const QByteArray atBound = Nested(mostFolders, 10, 0);
    const QByteArray crowded = Nested(mostFolders - 100, 0, 20000);
    Measure(dir, "flat-as-deep", FlatOfSize(deep.size()));
    Measure(dir, "deep-40000", deep);
    Measure(dir, "flat-as-at-bound", FlatOfSize(atBound.size()));
    Measure(dir, "at-bound", atBound);
    Measure(dir, "flat-as-crowded", FlatOfSize(crowded.size()));
    Measure(dir, "crowded", crowded);
    return 0;
}
