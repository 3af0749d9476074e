// The bookmark HTML import benchmark (scripts/bench-bookmark-import), not a test. It generates a
// browser-style export of 100,000 bookmarks in 1,000 nested folders and one of 100,000 in a
// single folder, then measures in processes of their own, several runs over: the import's
// phases (read, decode, parse, walk, save with its load check), the whole import as the
// program runs it, and the HTML parser's bare parse of the same text, the reference.
#include "BenchChild.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/NetscapeBookmarkFile.h"
#include "platform/HtmlDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBookmarks = 100000;
constexpr int kFolders = 1000;
constexpr int kFolderDepth = 10; // the nested file: chains of ten folders, each inside the last

void Print(const char* name, double value)
{
    std::printf("%s %.3f\n", name, value);
}

double Ms(QElapsedTimer& timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

QByteArray BookmarkLine(int n)
{
    QByteArray line = "<DT><A HREF=\"https://site" + QByteArray::number(n % 997) + ".example.org/path/" +
                      QByteArray::number(n) + "/page.html?from=bookmarks\" ADD_DATE=\"1700000000\" " +
                      "LAST_MODIFIED=\"1700000100\"";
    if (n % 10 == 0)
        line += " ICON=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/"
                "9hAAAAR0lEQVQ4jWNgGAWDHzAy"
                "MjL+p0QzEwMDA8N/SgxgYmBgYPhPiQFMDAwMDP8pMYCJgYGB4T8lBjAxMDAw/"
                "KfEAAYGBgYGAIT7Bw3WOV6yAAAAAElFTkSuQmCC\"";
    line += '>';
    if (n % 20 == 0)
        line += "<FEED />";
    line += "Bookmark number " + QByteArray::number(n) + " &amp; its title</A>\n";
    if (n % 4 == 0)
        line += "<DD>A description of bookmark " + QByteArray::number(n) + "<BR>on two lines\n";
    return line;
}

QByteArray Header()
{
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- This is an automatically generated file.\n"
           "     It will be read and overwritten.\n     DO NOT EDIT! -->\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
           "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
}

QByteArray FolderHeading(int n)
{
    return "<DT><H3 ADD_DATE=\"1700000000\" LAST_MODIFIED=\"1700000100\">Folder " + QByteArray::number(n) +
           "</H3>\n<DL><p>\n";
}

// kFolders folders in chains of kFolderDepth, each folder holding its share of the bookmarks.
QByteArray NestedExport()
{
    QByteArray html = Header();
    const int perFolder = kBookmarks / kFolders;
    int bookmark = 0;
    for (int chain = 0; chain < kFolders / kFolderDepth; ++chain) {
        for (int level = 0; level < kFolderDepth; ++level) {
            html += FolderHeading(chain * kFolderDepth + level);
            for (int i = 0; i < perFolder; ++i)
                html += BookmarkLine(bookmark++);
        }
        for (int level = 0; level < kFolderDepth; ++level)
            html += "</DL><p>\n";
    }
    return html + "</DL>\n";
}

QByteArray FlatExport()
{
    QByteArray html = Header() + FolderHeading(0);
    for (int bookmark = 0; bookmark < kBookmarks; ++bookmark)
        html += BookmarkLine(bookmark);
    return html + "</DL><p>\n</DL>\n";
}

// The import step by step, each phase timed.
int Phases(const QString& page, const QString& prepared)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    Print("read_ms", Ms(timer));
    const QByteArray text = NetscapeBookmarkFile::BookmarkPageUtf8(bytes);
    Print("decode_ms", Ms(timer));
    const std::optional<HtmlDocument> parsed = HtmlDocument::ParseUtf8(text);
    Print("parse_ms", Ms(timer));
    if (!parsed)
        return 1;
    pugi::xml_document document;
    if (!NetscapeBookmarkFile::CreateXMLBookmarkDocument(*parsed, QUrl::fromLocalFile(page), document))
        return 1;
    Print("walk_ms", Ms(timer));
    if (!ArchiveFile::Write(prepared, document).isEmpty() || !CBookmarkArchiv::IsArchiveFile(prepared))
        return 1;
    Print("save_ms", Ms(timer));
    return 0;
}

// The import as the program runs it, off the user-interface thread's concerns.
int Total(const QString& page, const QString& prepared)
{
    QElapsedTimer timer;
    timer.start();
    const QString failure = NetscapeBookmarkFile::PrepareArchiveFile(page, prepared);
    Print("total_ms", Ms(timer));
    return failure.isEmpty() ? 0 : 1;
}

// The reference: the HTML parser alone on the file's text.
int BareParse(const QString& page)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = NetscapeBookmarkFile::BookmarkPageUtf8(file.readAll());
    QElapsedTimer timer;
    timer.start();
    const std::optional<HtmlDocument> parsed = HtmlDocument::ParseUtf8(text);
    Print("bare_parse_ms", Ms(timer));
    return parsed ? 0 : 1;
}

void Report(const char* title, const QString& page, const QString& prepared, int runs)
{
    std::printf("%s: %s, %.1f MB\n", title, qPrintable(QFileInfo(page).fileName()),
                QFileInfo(page).size() / 1e6);
    QMap<QString, QList<double>> figures;
    // Alternated, so that load on the machine falls on both sides alike.
    for (int run = 0; run < runs; ++run) {
        for (const QStringList& arguments : {QStringList{"bare", page}, QStringList{"total", page, prepared},
                                             QStringList{"phases", page, prepared}}) {
            const QMap<QString, double> one = BenchChild::Run(arguments);
            for (auto it = one.begin(); it != one.end(); ++it)
                figures[it.key()] << it.value();
        }
    }
    for (const char* name : {"read_ms", "decode_ms", "parse_ms", "walk_ms", "save_ms"})
        std::printf("  %-14s median %9.1f\n", name,
                    BenchChild::Median(figures.value(QString::fromLatin1(name))));
    const double total = BenchChild::Median(figures.value(QStringLiteral("total_ms")));
    const double bare = BenchChild::Median(figures.value(QStringLiteral("bare_parse_ms")));
    std::printf("  %-14s median %9.1f\n", "total_ms", total);
    std::printf("  %-14s median %9.1f\n", "bare_parse_ms", bare);
    std::printf("  ratio total / bare parse: %.2f\n", bare > 0 ? total / bare : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("phases"))
        return Phases(arguments.value(1), arguments.value(2));
    if (mode == QLatin1String("total"))
        return Total(arguments.value(1), arguments.value(2));
    if (mode == QLatin1String("bare"))
        return BareParse(arguments.value(1));

    const int runs = std::max(1, mode.toInt() > 0 ? mode.toInt() : 5);
    QTemporaryDir dir;
    const QString nested = dir.filePath(QStringLiteral("nested.html"));
    const QString flat = dir.filePath(QStringLiteral("flat.html"));
    const QString prepared = dir.filePath(QStringLiteral("bookmarks.xml.import"));
    for (const auto& [path, content] : {std::pair{nested, NestedExport()}, std::pair{flat, FlatExport()}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 1;
    }
    std::printf("%d bookmarks, %d runs each (medians, milliseconds)\n", kBookmarks, runs);
    Report("nested, 1,000 folders", nested, prepared, runs);
    Report("flat, one folder", flat, prepared, runs);
    return 0;
}
