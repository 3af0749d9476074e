// The deep-nesting benchmark's feed half (scripts/bench-deep-nesting), not a test. It writes
// feeds of 270 items whose descriptions nest thousands of elements deep, or nest a few hundred
// with a crowd of tags at the bottom, and a flat feed of the same size, then prints for each the
// time of what the window does with a fetched feed before the engine shows it: reading the
// document and building the page, descriptions cleaned. Each time is the fastest of five runs.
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
#include <limits>

namespace {

constexpr int kItems = 270;
constexpr int kRuns = 5;

QByteArray Escaped(const QByteArray& html)
{
    return QString::fromUtf8(html).toHtmlEscaped().toUtf8();
}

// An RSS 2.0 feed whose every item carries the description, escaped as feeds carry HTML.
QByteArray Feed(const QByteArray& description)
{
    const QByteArray escaped = Escaped(description);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel><title>Deep "
                     "news</title><link>https://news.example.org/</link>\n";
    for (int n = 1; n <= kItems; ++n)
        xml += "<item><title>Item " + QByteArray::number(n) +
               "</title><link>https://news.example.org/story/" + QByteArray::number(n) +
               "</link><description>" + escaped + "</description></item>\n";
    return xml + "</channel></rss>\n";
}

// Flat markup as large in the feed as the given description: bold words side by side.
QByteArray FlatAsLarge(const QByteArray& description)
{
    const QByteArray word = "<b>word</b> ";
    return word.repeated(std::max<qsizetype>(1, Escaped(description).size() / Escaped(word).size()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_deep_feeds <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    AppInit::LoadResStrings();
    FeedPageLook look;
    look.toggleImages = true;
    look.windowNumber = 4711;
    look.pictureBase = QStringLiteral("vantrel://misc/");

    const QByteArray deep = QByteArray("<b>").repeated(4000) + "story";
    const QByteArray crowded = QByteArray("<div>").repeated(FeedItemCleaning::kDeepestMarkup - 1) +
                               QByteArray("<p>x").repeated(3800);
    const std::pair<const char*, QByteArray> documents[] = {
        {"flat-as-deep", Feed(FlatAsLarge(deep))},
        {"deep-4000", Feed(deep)},
        {"flat-as-crowded", Feed(FlatAsLarge(crowded))},
        {"crowded-255", Feed(crowded)},
    };
    for (const auto& [name, bytes] : documents) {
        const QString path = folder + '/' + QLatin1String(name) + QStringLiteral(".xml");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
        file.close();
        double fastest = std::numeric_limits<double>::max();
        qsizetype pageSize = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            XmlDocument document;
            document.load(path);
            const FeedContent feed = FeedReader::Read(document, QStringLiteral("https://news.example.org/"));
            pageSize = FeedPageBuilder::BuildPage(feed, look).size();
            fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
            if (feed.items.size() != kItems)
                return 1;
        }
        std::printf("%s %lld %.1f page of %lld characters\n", name, static_cast<long long>(bytes.size()),
                    fastest, static_cast<long long>(pageSize));
    }
    return 0;
}
