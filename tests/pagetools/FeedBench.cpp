// The feed page benchmark (scripts/bench-feeds), not a test. It writes RSS 2.0, RDF and Atom
// documents of the given number of items with HTML descriptions into the given folder and
// prints, for each, the items per second of reading the file (XmlDocument and FeedReader), of
// cleaning the descriptions, and of building the page (the cleaning included), each the fastest
// of several runs. The script measures the reference on the same files.
#include "app/UiText.h"
#include "pagetools/FeedItemCleaning.h"
#include "pagetools/FeedPageBuilder.h"
#include "pagetools/FeedReader.h"
#include "platform/XmlDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int kRuns = 7;

// An item's description as feeds carry it: a paragraph of text with markup, a link, a picture
// and a script, escaped inside the element.
QByteArray EscapedDescription(int n)
{
    const QByteArray html =
        "<p>Story <b>" + QByteArray::number(n) +
        "</b> begins here, with <i>some</i> text of the kind a news item carries in "
        "its first paragraph &amp; more.</p><p><a href=\"https://news.example.org/story/" +
        QByteArray::number(n) +
        "\" onclick=\"track()\">Read on</a> <img src=\"https://"
        "news.example.org/pic/" +
        QByteArray::number(n) + ".jpg\" width=\"120\"></p><script>track(" + QByteArray::number(n) +
        ")</script>";
    return QString::fromUtf8(html).toHtmlEscaped().toUtf8();
}

QByteArray Rss(int items)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel><title>Bench "
        "news</title><link>https://news.example.org/</link><description>All the news</description>"
        "<pubDate>Tue, 15 Dec 2026 06:00:00 GMT</pubDate><lastBuildDate>Tue, 15 Dec 2026 07:00:00 "
        "GMT</lastBuildDate><image><url>https://news.example.org/logo.png</url><title>Bench</title>"
        "<link>https://news.example.org/</link></image>\n";
    for (int n = 1; n <= items; ++n)
        xml += "<item><title>Item " + QByteArray::number(n) +
               " &amp; its title</title><link>https://"
               "news.example.org/story/" +
               QByteArray::number(n) + "</link><description>" + EscapedDescription(n) +
               "</description><pubDate>Tue, 15 Dec 2026 06:00:00 GMT</pubDate><guid>https://news.example.org/"
               "story/" +
               QByteArray::number(n) + "</guid></item>\n";
    return xml + "</channel></rss>\n";
}

QByteArray Rdf(int items)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel rdf:about=\"https://news.example.org/"
        "\"><title>Bench news</title><link>https://news.example.org/</link><description>All the "
        "news</description><image rdf:resource=\"https://news.example.org/logo.png\"/></channel>\n";
    for (int n = 1; n <= items; ++n)
        xml += "<item rdf:about=\"https://news.example.org/story/" + QByteArray::number(n) +
               "\"><title>Item " + QByteArray::number(n) +
               " &amp; its title</title><link>https://news.example.org/story/" + QByteArray::number(n) +
               "</link><description>" + EscapedDescription(n) +
               "</description><dc:date>2026-12-15T06:00:00Z</dc:date></item>\n";
    return xml + "</rdf:RDF>\n";
}

QByteArray Atom(int items)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">"
        "<title>Bench news</title><id>https://news.example.org/</id><updated>2026-12-15T07:00:00Z"
        "</updated>\n";
    for (int n = 1; n <= items; ++n)
        xml += "<entry><title>Item " + QByteArray::number(n) +
               " &amp; its title</title><link href=\"https://"
               "news.example.org/story/" +
               QByteArray::number(n) + "\"/><id>https://news.example.org/story/" + QByteArray::number(n) +
               "</id><updated>2026-12-15T06:00:00Z</updated><content type=\"html\">" + EscapedDescription(n) +
               "</content></entry>\n";
    return xml + "</feed>\n";
}

double FastestSeconds(const std::function<void()>& work)
{
    double fastest = std::numeric_limits<double>::max();
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
    }
    return fastest;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_feeds <folder> <items>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int items = std::max(1, atoi(argv[2]));
    AppInit::LoadResStrings();

    FeedPageLook look;
    look.toggleImages = true;
    look.windowNumber = 4711;
    look.pictureBase = QStringLiteral("vantrel://misc/");
    look.cleaning = {true, false, true};

    const std::pair<const char*, QByteArray> documents[] = {
        {"rss", Rss(items)}, {"rdf", Rdf(items)}, {"atom", Atom(items)}};
    for (const auto& [name, bytes] : documents) {
        QFile file(folder + '/' + QLatin1String(name) + QStringLiteral(".xml"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    // Each document is read and its page built once before anything is measured: the program's
    // heap is warm when it reads a feed, a fresh process's is not, and the first document
    // measured would pay for that.
    for (const auto& document : documents) {
        XmlDocument warmUp;
        warmUp.load(folder + '/' + QLatin1String(document.first) + QStringLiteral(".xml"));
        FeedPageBuilder::BuildPage(FeedReader::Read(warmUp, QString()), look);
    }

    for (const auto& [name, bytes] : documents) {
        const QString path = folder + '/' + QLatin1String(name) + QStringLiteral(".xml");

        FeedContent feed;
        const double read = FastestSeconds([&] {
            XmlDocument document;
            document.load(path);
            feed = FeedReader::Read(document, QStringLiteral("https://news.example.org/feed.xml"));
        });
        if (feed.items.size() != items)
            return 1;
        const double clean = FastestSeconds([&] {
            int n = 0;
            for (const FeedItem& item : feed.items)
                FeedItemCleaning::SanitizeFeedHtml(
                    item.description, QStringLiteral("frm4711_") + QString::number(++n), look.cleaning);
        });
        qsizetype pageSize = 0;
        const double build =
            FastestSeconds([&] { pageSize = FeedPageBuilder::BuildPage(feed, look).size(); });
        std::printf("%s %s %d %.6f %.6f %.6f %lld\n", name, qPrintable(path), items, read, clean, build,
                    static_cast<long long>(pageSize));
    }
    return 0;
}
