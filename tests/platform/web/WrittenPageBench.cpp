// The written-page benchmark (scripts/bench-written-page), not a test. For ordinary pages of
// 0.5, 1, 2.5 and 5 MB (OrdinaryPage: paragraphs, links, text not only ASCII) it takes the time
// from handing a control the page until the control's document is that page and complete: once
// written through WritePage, and once the same bytes served on 127.0.0.1 and navigated to, the
// reference. Each figure is the fastest of a few runs, the two ways taking turns at going first;
// the ratio of the two is printed beside them, and the time of the WritePage call itself (the
// program's own part of the write).
#include "HeadlessDefaults.h"
#include "LocalPageServer.h"
#include "OrdinaryPage.h"
#include "WaitFor.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/WebControlFactory.h"
#include "platform/web/WebProfileFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRuns = 8;

// Whether the control comes to show the page of this title, its document complete, within the
// shared limit. The page is asked again as soon as it answered, so both ways are seen alike.
bool showsPage(AbstractWebBrowserControl& control, const QString& title)
{
    struct Probe
    {
        bool waiting = false;
        bool shown = false;
    };
    const auto probe = std::make_shared<Probe>();
    const QString script = "document.title === '" + title + "' && document.readyState === 'complete'";
    return waitFor([&] {
        if (!probe->waiting && !probe->shown) {
            probe->waiting = true;
            control.RunScript(script, [probe](const QVariant& answer) {
                probe->shown = answer.toBool();
                probe->waiting = false;
            });
        }
        return probe->shown;
    });
}

// Milliseconds from show() handing the control its page until it shows the page of this title;
// -1 if it never does.
template <typename Show>
double timeToShow(AbstractWebBrowserControl& control, const QString& title, Show show)
{
    QElapsedTimer clock;
    clock.start();
    show();
    if (!showsPage(control, title))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    setHeadlessDefaults();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebProfileFactory::registerSchemes();
    QApplication app(argc, argv);
    QTemporaryDir profile;
    LocalPageServer server;
    if (!profile.isValid() || !server.listen()) {
        std::fprintf(stderr, "no profile folder or no port on 127.0.0.1\n");
        return 1;
    }
    std::unique_ptr<AbstractWebBrowserControl> control{
        WebControlFactory::make(profile.path() + "/web", nullptr)};
    control->resize(1024, 768);
    control->show();

    int pages = 0;
    // The program's own part of the last write: the call to WritePage, which keeps the page's
    // bytes and starts its load.
    double writeCallMs = 0;
    // Each run gets a page of its own title and address, so the engine's cache answers none.
    const auto written = [&](qsizetype bytes) {
        const QString title = "written " + QString::number(++pages);
        const OrdinaryPage page = ordinaryPage(title, bytes, server.url("/linked"));
        return timeToShow(*control, title, [&] {
            QElapsedTimer call;
            call.start();
            control->WritePage(page.html, {});
            writeCallMs = call.nsecsElapsed() / 1e6;
        });
    };
    const auto served = [&](qsizetype bytes) {
        const QString title = "served " + QString::number(++pages);
        const QString path = "/page-" + QString::number(pages) + ".html";
        const OrdinaryPage page = ordinaryPage(title, bytes, server.url("/linked"));
        server.setPage(path, page.html.toUtf8());
        return timeToShow(*control, title, [&] { control->Navigate(server.url(path)); });
    };
    // The engine's start and first page are in neither figure.
    if (served(1000) < 0 || written(1000) < 0) {
        std::fprintf(stderr, "the engine showed no page\n");
        return 1;
    }

    std::printf("%-8s %10s %12s %12s %7s %14s\n", "page", "bytes", "written_ms", "served_ms", "ratio",
                "write_call_ms");
    for (const double megabytes : {0.5, 1.0, 2.5, 5.0}) {
        const auto bytes = static_cast<qsizetype>(megabytes * 1000 * 1000);
        double bestWritten = 0;
        double bestServed = 0;
        double bestCall = 0;
        for (int run = 0; run < kRuns; ++run) {
            // Each way goes first in every other run, so neither pays more often for the page
            // before it (its end, its memory given back).
            double writtenMs = 0;
            double servedMs = 0;
            if (run % 2 == 0) {
                writtenMs = written(bytes);
                servedMs = served(bytes);
            } else {
                servedMs = served(bytes);
                writtenMs = written(bytes);
            }
            if (writtenMs < 0 || servedMs < 0) {
                std::fprintf(stderr, "a page of %.1f MB did not show within the limit\n", megabytes);
                return 1;
            }
            bestWritten = run == 0 ? writtenMs : std::min(bestWritten, writtenMs);
            bestServed = run == 0 ? servedMs : std::min(bestServed, servedMs);
            bestCall = run == 0 ? writeCallMs : std::min(bestCall, writeCallMs);
        }
        std::printf("%-8s %10lld %12.1f %12.1f %6.2fx %14.1f\n",
                    (QString::number(megabytes) + " MB").toUtf8().constData(), static_cast<long long>(bytes),
                    bestWritten, bestServed, bestWritten / bestServed, bestCall);
        std::fflush(stdout);
    }
    return 0;
}
