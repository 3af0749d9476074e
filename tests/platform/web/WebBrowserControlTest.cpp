#include "platform/web/WebBrowserControl.h"
#include "LocalPageServer.h"
#include "MarkupProbe.h"
#include "Recorded.h"
#include "ScriptedDialogs.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "WorkingFolder.h"
#include "platform/ui/WindowTitle.h"
#include "platform/web/WebProfileFactory.h"

#include <QAbstractButton>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

std::string lines(const QStringList& list)
{
    return list.join('\n').toStdString();
}

// Every event of a control that has an address or a state, one line each, in order.
QStringList* recordEvents(AbstractWebBrowserControl& control)
{
    auto* log = new QStringList;
    QObject::connect(&control, &QObject::destroyed, [log] { delete log; });
    using C = AbstractWebBrowserControl;
    QObject::connect(&control, &C::BeforeNavigate2, [log](const QString& url, bool main, bool typed, bool&) {
        log->append(QStringLiteral("BeforeNavigate2 %1%2%3")
                        .arg(url, main ? QString() : QStringLiteral(" frame"),
                             typed ? QStringLiteral(" typed") : QString()));
    });
    QObject::connect(&control, &C::NavigateComplete2,
                     [log](const QString& url) { log->append(QStringLiteral("NavigateComplete2 ") + url); });
    QObject::connect(&control, &C::DocumentComplete,
                     [log](const QString& url) { log->append(QStringLiteral("DocumentComplete ") + url); });
    QObject::connect(&control, &C::CommandStateChange, [log](int command, bool enable) {
        log->append(QStringLiteral("CommandStateChange %1 %2").arg(command).arg(enable));
    });
    QObject::connect(&control, &C::SetSecureLockIcon,
                     [log](int mode) { log->append(QStringLiteral("SetSecureLockIcon %1").arg(mode)); });
    QObject::connect(&control, &C::WindowSetWidth,
                     [log](int width) { log->append(QStringLiteral("WindowSetWidth %1").arg(width)); });
    QObject::connect(&control, &C::WindowSetHeight,
                     [log](int height) { log->append(QStringLiteral("WindowSetHeight %1").arg(height)); });
    return log;
}

// Waits until the spy has seen count emissions in all.
bool waitForCount(QSignalSpy& spy, int count)
{
    while (spy.count() < count) {
        if (!spy.wait(waitLimit()))
            return false;
    }
    return true;
}

// Navigates the control and waits for its next DocumentComplete, which must be the address's; a
// failure says what the control completed or showed instead.
::testing::AssertionResult load(WebBrowserControl& control, const QString& url)
{
    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);
    control.Navigate(url);
    if (!waitForCount(complete, 1)) {
        return ::testing::AssertionFailure()
               << "no page completed after the control was sent to \"" << url.toStdString()
               << "\"; it shows \"" << control.LocationURL().toStdString() << '"';
    }
    const QString completed = complete.first().at(0).toString();
    if (completed != url) {
        return ::testing::AssertionFailure() << "the control was sent to \"" << url.toStdString()
                                             << "\" and completed \"" << completed.toStdString() << '"';
    }
    return ::testing::AssertionSuccess();
}

QVariant runScript(WebBrowserControl& control, const QString& script)
{
    // The answer is shared with the callback, which the engine may call after the limit, when
    // this call has returned.
    const auto answer = std::make_shared<std::optional<QVariant>>();
    control.page()->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, waitLimit())) << script.toStdString();
    return answer->value_or(QVariant());
}

class WebBrowserControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        control.resize(800, 600);
        control.show();
    }

    TempHome home;
    LocalPageServer server;
    QWebEngineProfile* profile = WebProfileFactory::sharedProfile(home.path() + QStringLiteral("/web"));
    WebBrowserControl control{profile};
    QStringList* events = recordEvents(control);
};

TEST_F(WebBrowserControlTest, LoadingAPageReportsItFromRequestToCompletion)
{
    server.setPage("/first.html",
                   LocalPageServer::titledPage("First Page", "<iframe src='/framed.html'></iframe>"));
    server.setPage("/framed.html", LocalPageServer::titledPage("Framed", "Framed"));
    const QString url = server.url("/first.html");
    RecordedSignals titles(&control, &AbstractWebBrowserControl::TitleChange);
    RecordedSignals progress(&control, &AbstractWebBrowserControl::ProgressChange);
    RecordedSignals downloads(&control, &AbstractWebBrowserControl::DownloadComplete);

    ASSERT_TRUE(load(control, url));

    EXPECT_EQ(*events,
              (QStringList{"BeforeNavigate2 " + url + " typed",
                           "BeforeNavigate2 " + server.url("/framed.html") + " frame", "SetSecureLockIcon 0",
                           "NavigateComplete2 " + url, "DocumentComplete " + url}))
        << lines(*events);
    EXPECT_EQ(downloads.count(), 1);
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last().at(0).toString(), "First Page");
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), (QVariantList{-1, 100}));
    EXPECT_EQ(control.LocationURL(), url);
    EXPECT_EQ(control.LocationName(), "First Page");
    EXPECT_FALSE(control.Busy());
}

TEST_F(WebBrowserControlTest, ACancelledNavigationNeverLoadsAndItsReplacementDoes)
{
    server.setPage("/first.html", LocalPageServer::titledPage("First", "First"));
    server.setPage("/instead.html", LocalPageServer::titledPage("Instead", "Instead"));
    const QString blocked = server.url("/blocked.html");
    const QString instead = server.url("/instead.html");
    ASSERT_TRUE(load(control, server.url("/first.html")));
    events->clear();
    // As a window's navigation filter does: cancel, and navigate elsewhere from the handler.
    QObject::connect(&control, &AbstractWebBrowserControl::BeforeNavigate2,
                     [&](const QString& url, bool, bool, bool& cancel) {
                         if (url != blocked)
                             return;
                         cancel = true;
                         control.Navigate(instead);
                     });

    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);

    runScript(control, "location.href = '/blocked.html'"); // as a link the user follows
    ASSERT_TRUE(waitForCount(complete, 1));

    EXPECT_EQ(events->filter("Complete"),
              (QStringList{"NavigateComplete2 " + instead, "DocumentComplete " + instead}))
        << lines(*events);
    EXPECT_EQ(events->filter("BeforeNavigate2"),
              (QStringList{"BeforeNavigate2 " + blocked, "BeforeNavigate2 " + instead + " typed"}));
    EXPECT_FALSE(server.requests().contains("/blocked.html"));
    EXPECT_EQ(control.LocationURL(), instead);
    EXPECT_FALSE(control.Busy());
}

TEST_F(WebBrowserControlTest, BackAndForwardFollowTheHistoryAndReportWhatIsPossible)
{
    server.setPage("/one.html", LocalPageServer::titledPage("One", "One"));
    server.setPage("/two.html", LocalPageServer::titledPage("Two", "Two"));
    const QString one = server.url("/one.html");
    const QString two = server.url("/two.html");
    ASSERT_TRUE(load(control, one));
    EXPECT_TRUE(events->filter("CommandStateChange").isEmpty()) << lines(*events);
    ASSERT_TRUE(load(control, two));
    EXPECT_EQ(events->filter("CommandStateChange"), QStringList{"CommandStateChange 2 1"});
    events->clear();

    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);
    control.GoBack();
    ASSERT_TRUE(waitForCount(complete, 1));
    EXPECT_EQ(control.LocationURL(), one);
    EXPECT_EQ(events->filter("BeforeNavigate2"), QStringList{"BeforeNavigate2 " + one}); // not typed
    EXPECT_EQ(events->filter("CommandStateChange"),
              (QStringList{"CommandStateChange 2 0", "CommandStateChange 1 1"}))
        << lines(*events);
    events->clear();

    control.GoBack(); // there is no earlier page: nothing happens
    control.GoForward();
    ASSERT_TRUE(waitForCount(complete, 2));
    EXPECT_EQ(control.LocationURL(), two);
    EXPECT_EQ(events->filter("BeforeNavigate2"), QStringList{"BeforeNavigate2 " + two});
    EXPECT_EQ(events->filter("CommandStateChange"),
              (QStringList{"CommandStateChange 2 1", "CommandStateChange 1 0"}))
        << lines(*events);
}

TEST_F(WebBrowserControlTest, APageGetsANewWindowOnlyWhenAControlIsHandedOverAndMayCloseAndSizeIt)
{
    server.setPage("/opener.html", LocalPageServer::titledPage("Opener", "Opener"));
    server.setPage("/popup.html", LocalPageServer::titledPage("Popup", "Popup"));
    const QString popupUrl = server.url("/popup.html");
    ASSERT_TRUE(load(control, server.url("/opener.html")));
    const QString open = "window.open('%1', 'pop', 'width=320,height=240'); true";
    bool refuse = true;
    std::unique_ptr<WebBrowserControl> popup;
    QStringList* popupEvents = nullptr;
    QObject::connect(&control, &AbstractWebBrowserControl::NewWindow2,
                     [&](AbstractWebBrowserControl*& ppDisp, bool& cancel) {
                         if (refuse) {
                             cancel = true;
                             return;
                         }
                         popup = std::make_unique<WebBrowserControl>(profile);
                         popupEvents = recordEvents(*popup);
                         ppDisp = popup.get();
                     });

    runScript(control, open.arg("/refused.html"));
    refuse = false;
    runScript(control, open.arg("/popup.html"));
    ASSERT_NE(popup, nullptr);
    RecordedSignals complete(popup.get(), &AbstractWebBrowserControl::DocumentComplete);
    ASSERT_TRUE(waitForCount(complete, 1));

    EXPECT_FALSE(server.requests().contains("/refused.html"));
    EXPECT_EQ(*popupEvents, (QStringList{"WindowSetWidth 320", "WindowSetHeight 240",
                                         "BeforeNavigate2 " + popupUrl, "SetSecureLockIcon 0",
                                         "NavigateComplete2 " + popupUrl, "DocumentComplete " + popupUrl}))
        << lines(*popupEvents);
    EXPECT_EQ(popup->LocationURL(), popupUrl);

    // Moving the window is no size request; resizing it is.
    popup->resize(500, 400);
    popup->show();
    popupEvents->clear();
    RecordedSignals height(popup.get(), &AbstractWebBrowserControl::WindowSetHeight);
    runScript(*popup, "window.moveTo(10, 10); window.resizeTo(400, 300)");
    ASSERT_TRUE(waitForCount(height, 1));
    EXPECT_EQ(*popupEvents, (QStringList{"WindowSetWidth 400", "WindowSetHeight 300"}))
        << lines(*popupEvents);

    // A window that a script opened may be closed by its page.
    RecordedSignals closing(popup.get(), &AbstractWebBrowserControl::WindowClosing);
    runScript(*popup, "window.close()");
    EXPECT_TRUE(waitForCount(closing, 1));
}

TEST_F(WebBrowserControlTest, HoveringALinkReportsItsAddressAndLeavingItClearsIt)
{
    server.setPage("/link.html", "<html><body style='margin:0'><a href='/target.html' style='display:block;"
                                 "width:200px;height:200px'>target</a></body></html>");
    ASSERT_TRUE(load(control, server.url("/link.html")));
    RecordedSignals status(&control, &AbstractWebBrowserControl::StatusTextChange);
    QWidget* input = control.view()->focusProxy();
    ASSERT_NE(input, nullptr);

    QTest::mouseMove(input, QPoint(100, 100));
    ASSERT_TRUE(waitForCount(status, 1));
    EXPECT_EQ(status.last().at(0).toString(), server.url("/target.html"));
    QTest::mouseMove(input, QPoint(500, 400));
    ASSERT_TRUE(waitForCount(status, 2));
    EXPECT_EQ(status.last().at(0).toString(), QString());
}

TEST_F(WebBrowserControlTest, ASilentControlStillShowsThePageDialogs)
{
    server.setPage(
        "/dialogs.html",
        "<html><body><script>document.title = 'confirm ' + confirm('sure?');</script></body></html>");
    control.setSilent(true);
    QString asked;
    QString title;
    int width = 0;
    answerWhenShown<QMessageBox>(&control, [&](QMessageBox& box) {
        asked = box.text();
        title = box.windowTitle();
        width = box.width();
        box.button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(load(control, server.url("/dialogs.html")));
    EXPECT_EQ(asked, "sure?");
    EXPECT_EQ(control.LocationName(), "confirm true");
    // Titled by the site, and wide enough for the window manager to show the title whole.
    EXPECT_EQ(title, "JavaScript - " + QUrl(server.url("/")).toString(QUrl::RemovePath));
    EXPECT_GE(width, WindowTitle::WholeTitleWidth(title));
}

// A video or a sound opened directly shows in the engine's own document around its player,
// whose load the engine ends as stopped: it completes as any page does, so the window's busy
// state ends with it. A load the program stops does not complete.
TEST_F(WebBrowserControlTest, AMediaFileOpenedDirectlyCompletesItsLoad)
{
    server.setFile("/clip.webm", readAll(":/media-clips/clip-320x240.webm"), "video/webm");
    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);
    ASSERT_TRUE(load(control, server.url("/clip.webm")));
    EXPECT_FALSE(control.Busy());
    EXPECT_EQ(control.LocationURL(), server.url("/clip.webm"));

    server.setPage("/slow", LocalPageServer::titledPage("Slow"));
    server.holdAnswers("/slow");
    RecordedSignals ended(&control, &AbstractWebBrowserControl::DownloadComplete);
    complete.clear();
    control.Navigate(server.url("/slow"));
    ASSERT_TRUE(waitFor([&] { return control.Busy(); }));
    control.Stop();
    ASSERT_TRUE(waitForCount(ended, 1));
    settle();
    EXPECT_EQ(complete.count(), 0);
}

// The page's prompt sizes itself to its layout, over a least width set on it: its title, the
// site, must still show whole, and the answer goes back to the page.
TEST_F(WebBrowserControlTest, ThePagesPromptIsAsWideAsItsTitle)
{
    server.setPage(
        "/prompt.html",
        "<html><body><script>document.title = 'name ' + prompt('Name?', 'x');</script></body></html>");
    QString title;
    int width = 0;
    answerWhenShown<QInputDialog>(&control, [&](QInputDialog& dialog) {
        title = dialog.windowTitle();
        width = dialog.width();
        dialog.setTextValue("Ann");
        dialog.accept();
    });
    ASSERT_TRUE(load(control, server.url("/prompt.html")));
    EXPECT_EQ(control.LocationName(), "name Ann");
    EXPECT_EQ(title, "JavaScript - " + QUrl(server.url("/")).toString(QUrl::RemovePath));
    EXPECT_GE(width, WindowTitle::WholeTitleWidth(title));
}

// The prompt shows the page's words as written: markup there names no picture that is read.
TEST_F(WebBrowserControlTest, ThePagesPromptShowsItsWordsAsWritten)
{
    const MarkupProbe probe;
    const QString words = probe.markup(QStringLiteral("Name? "));
    server.setPage("/prompt.html",
                   "<html><body><script>prompt(" +
                       QJsonDocument(QJsonArray{words}).toJson(QJsonDocument::Compact).mid(1).chopped(1) +
                       ", 'x');</script></body></html>");
    QString shown;
    answerWhenShown<QInputDialog>(&control, [&](QInputDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            label->grab();
            shown += MarkupProbe::shownCharacters(*label);
        }
        dialog.reject();
    });
    ASSERT_TRUE(load(control, server.url("/prompt.html")));
    EXPECT_EQ(shown, words);
    EXPECT_FALSE(probe.pipeOpened()) << "the named pipe the page's words name was opened";
}

// Printing and saving say whether the file was written; a path below a plain file cannot be
// written even by the superuser.
TEST_F(WebBrowserControlTest, PrintingAndSavingReportWhetherTheFileWasWritten)
{
    server.setPage("/page.html", LocalPageServer::titledPage("Saved Page", "Worth keeping"));
    ASSERT_TRUE(load(control, server.url("/page.html")));
    const QString blocker = home.path() + QStringLiteral("/blocker");
    QFile(blocker).open(QIODevice::WriteOnly);

    struct Target
    {
        QString file;
        bool written;
    };
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    forEachRow({Target{home.path() + "/page.pdf", true}, Target{blocker + "/page.pdf", false}},
               [&](const Target& pdf) {
                   RecordedSignals printed(&control, &AbstractWebBrowserControl::PrintFinished);
                   printer.setOutputFileName(pdf.file);
                   control.Print(&printer);
                   ASSERT_TRUE(waitForCount(printed, 1)) << pdf.file.toStdString();
                   EXPECT_EQ(printed.first().at(0).toBool(), pdf.written) << pdf.file.toStdString();
                   EXPECT_EQ(QFile::exists(pdf.file), pdf.written) << pdf.file.toStdString();
               });

    forEachRow({Target{home.path() + "/page.mhtml", true}, Target{blocker + "/page.mhtml", false}},
               [&](const Target& archive) {
                   RecordedSignals saved(&control, &AbstractWebBrowserControl::SaveFinished);
                   control.SaveAs(archive.file, AbstractWebBrowserControl::SaveSingleFile);
                   ASSERT_TRUE(waitForCount(saved, 1)) << archive.file.toStdString();
                   EXPECT_EQ(saved.first(), (QVariantList{archive.file, archive.written}));
                   QFile written(archive.file);
                   EXPECT_EQ(written.open(QIODevice::ReadOnly) && written.readAll().contains("Worth keeping"),
                             archive.written)
                       << archive.file.toStdString();
               });
}

} // namespace

// A fresh control's first load that another navigation replaces, at once, while the server has
// not answered yet, or after the engine ended it by itself: the control ends on the page asked
// for last, never on a blank page, and nobody is told the server sent nothing. Each page is
// asked for once.
TEST_F(WebBrowserControlTest, AFirstLoadAnotherNavigationReplacesEndsOnThatPage)
{
    server.setPage("/a.html", LocalPageServer::titledPage("A", "A"));
    server.setPage("/b.html", LocalPageServer::titledPage("B", "B"));
    enum class Replaced
    {
        AtOnce,
        WhileTheServerIsSlow,
        AfterTheEngineStoppedIt,
    };
    forEachRow(
        {Replaced::AtOnce, Replaced::WhileTheServerIsSlow, Replaced::AfterTheEngineStoppedIt},
        [&](const Replaced when) {
            const std::string what = "case " + std::to_string(int(when));
            server.setDelay("/a.html", when == Replaced::AtOnce ? 0 : 2000);
            WebBrowserControl fresh{profile};
            fresh.resize(400, 300);
            fresh.show();
            fresh.StartEngine();
            RecordedSignals givenUp(&fresh, &AbstractWebBrowserControl::LoadGivenUp);
            RecordedSignals complete(&fresh, &AbstractWebBrowserControl::DocumentComplete);
            const qsizetype requestsBefore = server.requests().size();

            fresh.Navigate(server.url("/a.html"));
            if (when != Replaced::AtOnce) {
                ASSERT_TRUE(waitFor([&] { return server.requests().size() > requestsBefore; })) << what;
            }
            if (when == Replaced::AfterTheEngineStoppedIt) {
                // The engine's own end of the load, not the program's Stop. The next page is asked
                // for as soon as the control has heard of that end (it is connected to the page
                // first), before its verdict on it.
                bool asked = false;
                QObject::connect(fresh.page(), &QWebEnginePage::loadingChanged, &fresh,
                                 [&](const QWebEngineLoadingInfo& info) {
                                     if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus &&
                                         !asked) {
                                         asked = true;
                                         fresh.Navigate(server.url("/b.html"));
                                     }
                                 });
                fresh.page()->triggerAction(QWebEnginePage::Stop);
                ASSERT_TRUE(waitFor([&] { return asked; })) << what;
            } else {
                fresh.Navigate(server.url("/b.html"));
            }

            ASSERT_TRUE(waitFor([&] {
                return !complete.isEmpty() && complete.last().at(0).toString() == server.url("/b.html");
            })) << what;
            // The verdict on a stopped first load waits for the page to answer a script: one more
            // round trip lets any verdict come.
            runScript(fresh, "0");
            EXPECT_EQ(givenUp.count(), 0) << what;
            EXPECT_EQ(fresh.LocationURL(), server.url("/b.html")) << what;
            EXPECT_EQ(fresh.LocationName(), "B") << what;
            EXPECT_FALSE(fresh.showsNoPageOfItsOwn()) << what;
            const QStringList asked = server.requests().mid(requestsBefore);
            EXPECT_LE(asked.count("/a.html"), 1) << what << " " << lines(asked);
            EXPECT_EQ(asked.count("/b.html"), 1) << what << " " << lines(asked);
        });
}

// An address that names neither a file nor a web address as a typed one is read loads nothing,
// whatever the home and working folders hold: the control says so from the event loop, then a
// control that has shown nothing is left blank with that load's events and one that shows a page
// keeps it. A navigation asked for before it said so takes its place.
TEST_F(WebBrowserControlTest, AnAddressThatNamesNothingLoadsNothingAndSaysSo)
{
    for (const char* name : {"x.html", "started/x.html"})
        writeFile(home.path() + '/' + name, LocalPageServer::titledPage("A file"));
    const WorkingFolder started(home.path() + "/started");
    ASSERT_TRUE(started.entered());
    server.setPage("/page.html", LocalPageServer::titledPage("Page", "Page"));
    RecordedSignals nothing(&control, &AbstractWebBrowserControl::AddressNamesNothing);
    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);

    control.Navigate("~/x.html");
    EXPECT_TRUE(nothing.isEmpty());
    ASSERT_TRUE(waitForCount(nothing, 1))
        << "expected \"~/x.html\" told as naming nothing, saw the control at "
        << control.LocationURL().toStdString();
    EXPECT_EQ(nothing.first().at(0).toString(), "~/x.html");
    ASSERT_TRUE(waitFor([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(complete.last().at(0).toString(), "about:blank");
    EXPECT_TRUE(control.showsNoPageOfItsOwn());

    ASSERT_TRUE(load(control, server.url("/page.html")));
    RecordedSignals navigated(&control, &AbstractWebBrowserControl::NavigateComplete2);
    complete.clear();
    control.Navigate("./x.html");
    ASSERT_TRUE(waitForCount(navigated, 1));
    EXPECT_EQ(nothing.count(), 2);
    EXPECT_EQ(nothing.last().at(0).toString(), "./x.html");
    EXPECT_EQ(navigated.first().at(0).toString(), server.url("/page.html"));
    EXPECT_EQ(complete.count(), 0);
    EXPECT_EQ(control.LocationURL(), server.url("/page.html"));

    control.Navigate("~/y.html");
    ASSERT_TRUE(load(control, server.url("/page.html")));
    runScript(control, "0");
    EXPECT_EQ(nothing.count(), 2);
}

// The engine gives up a server's redirect to a local file's source without asking: a control
// that has shown nothing is left on one blank page and says the load was given up, the address
// asked for asked once; a control that shows a page keeps it.
TEST_F(WebBrowserControlTest, ARedirectTheEngineDropsBlanksOnlyAFirstLoad)
{
    server.setRedirect("/to-source", "view-source:file:///etc/hostname");
    server.setPage("/page.html", LocalPageServer::titledPage("Page", "Page"));
    const QString sendsOn = server.url("/to-source");
    RecordedSignals givenUp(&control, &AbstractWebBrowserControl::LoadGivenUp);
    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);
    int loadsStarted = 0;
    QObject::connect(control.page(), &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& info) {
        loadsStarted += info.status() == QWebEngineLoadingInfo::LoadStartedStatus ? 1 : 0;
    });

    control.Navigate(sendsOn);
    ASSERT_TRUE(waitForCount(givenUp, 1));
    EXPECT_EQ(givenUp.first().at(0).toString(), sendsOn);
    ASSERT_TRUE(waitFor([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(complete.last().at(0).toString(), "about:blank");
    EXPECT_EQ(control.LocationURL(), "about:blank");
    EXPECT_TRUE(control.showsNoPageOfItsOwn());
    // The blank page's own load brings no further verdict nor load.
    runScript(control, "0");
    EXPECT_EQ(givenUp.count(), 1);
    EXPECT_EQ(loadsStarted, 2); // the address sent on and the blank page in its place
    EXPECT_EQ(server.requests().count("/to-source"), 1);

    ASSERT_TRUE(load(control, server.url("/page.html")));
    RecordedSignals navigated(&control, &AbstractWebBrowserControl::NavigateComplete2);
    complete.clear();
    control.Navigate(sendsOn);
    ASSERT_TRUE(waitForCount(navigated, 1));
    runScript(control, "0");
    EXPECT_EQ(navigated.first().at(0).toString(), server.url("/page.html"));
    EXPECT_EQ(givenUp.count(), 1);
    EXPECT_EQ(complete.count(), 0);
    EXPECT_EQ(control.LocationURL(), server.url("/page.html"));
    EXPECT_EQ(control.LocationName(), "Page");
}

// The engine may report a first load's end as stopped and go on with the load at once, before the
// control hears of the stop: that is no load given up, and the control puts no blank page in
// its place, which would stop the load once more. The engine's going on is played by a receiver
// told of the stop before the control, which asks for the page again (up to a limit): the page
// shows, asked for twice, and nobody is told the server sent nothing.
TEST_F(WebBrowserControlTest, AFirstLoadTheEngineGoesOnWithAfterItsStopShowsItsPageOnce)
{
    server.setPage("/page.html", LocalPageServer::titledPage("Page", "Page"));
    server.setDelay("/page.html", 300);
    const QString url = server.url("/page.html");
    WebBrowserControl fresh{profile};
    fresh.resize(400, 300);
    fresh.StartEngine();
    int goneOn = 0;
    // Connected to the page before the control is: the engine's own going on comes first.
    QObject::connect(fresh.page(), &QWebEnginePage::loadingChanged,
                     [&, page = fresh.page()](const QWebEngineLoadingInfo& info) {
                         if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus &&
                             info.url() == QUrl(url) && ++goneOn <= 20)
                             page->load(QUrl(url));
                     });
    RecordedSignals givenUp(&fresh, &AbstractWebBrowserControl::LoadGivenUp);
    RecordedSignals complete(&fresh, &AbstractWebBrowserControl::DocumentComplete);
    fresh.show();

    fresh.Navigate(url);
    ASSERT_TRUE(waitFor([&] { return server.requests().contains("/page.html"); }));
    fresh.page()->triggerAction(QWebEnginePage::Stop);
    ASSERT_TRUE(waitFor([&] { return fresh.LocationName() == "Page" && !fresh.Busy(); }))
        << lines(server.requests());
    runScript(fresh, "0");

    EXPECT_EQ(server.requests().count("/page.html"), 2) << lines(server.requests());
    EXPECT_EQ(goneOn, 1);
    EXPECT_EQ(givenUp.count(), 0);
    EXPECT_EQ(fresh.LocationURL(), url);
    ASSERT_FALSE(complete.isEmpty());
    EXPECT_EQ(complete.last().at(0).toString(), url);
}

// A page whose script asks again and again for what shows nothing (an address no web page
// reaches, or one whose server sends no content), each of which the engine keeps memory for, is
// stopped: the control says so with the page's address and leaves the window blank, the page's
// scripts gone with it, its load over.
TEST_F(WebBrowserControlTest, APageThatKeepsAskingForWhatShowsNothingIsStoppedAndLeftBlank)
{
    server.setStatus("/nothing", "204 No Content");
    const struct
    {
        const char* kind;
        QString target; // a script's expression for the address of try n
    } loops[] = {
        {"refused", "'vantrel://x/' + n"},
        {"no content", "'" + server.url("/nothing") + "?' + n"},
    };
    forEachRow(loops, [&](const auto& loop) {
        SCOPED_TRACE(loop.kind);
        server.setPage("/loop.html", LocalPageServer::titledPage(
                                         "Loop", "<script>var n = 0; setInterval(function() { "
                                                 "location.href = " +
                                                     loop.target.toUtf8() + "; ++n; }, 20);</script>"));
        const QString url = server.url("/loop.html");
        RecordedSignals stopped(&control, &AbstractWebBrowserControl::PageStopped);
        ASSERT_TRUE(load(control, url));
        ASSERT_TRUE(waitForCount(stopped, 1));
        EXPECT_EQ(stopped.first().at(0).toString(), url);
        ASSERT_TRUE(waitFor([&] { return control.LocationURL() == "about:blank" && !control.Busy(); }));
        // Scripts run again on the blank page, where the page's are gone.
        EXPECT_TRUE(waitFor([&] { return runScript(control, "typeof n").toString() == "undefined"; }));
        EXPECT_EQ(stopped.count(), 1);
        const int asked = server.requests().count("/nothing");
        runScript(control, "0");
        EXPECT_EQ(server.requests().count("/nothing"), asked);
    });
}

// A page that asks for a few such addresses, as a page may now and then, goes on as it was.
TEST_F(WebBrowserControlTest, APageAskingForAFewAddressesThatShowNothingIsNotStopped)
{
    server.setStatus("/nothing", "204 No Content");
    server.setPage("/few.html",
                   LocalPageServer::titledPage(
                       "Few", "<script>var n = 0; var timer = setInterval(function() { "
                              "location.href = (n % 2 ? 'vantrel://x/' : '/nothing?') + n; "
                              "if (++n == 20) { clearInterval(timer); document.title = 'Done'; } }, 20);"
                              "</script>"));
    RecordedSignals stopped(&control, &AbstractWebBrowserControl::PageStopped);
    ASSERT_TRUE(load(control, server.url("/few.html")));
    ASSERT_TRUE(waitFor([&] { return control.LocationName() == "Done"; }));
    ASSERT_TRUE(waitFor([&] { return !control.Busy(); }));
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_EQ(control.LocationURL(), server.url("/few.html"));
    EXPECT_EQ(runScript(control, "n").toInt(), 20);
}

// The engine would send a form's data again on a reload without a word: the control asks first.
// Without a Yes (No, or the box closed by the system's request to end the program) nothing is
// sent and the answer stays; with one it is sent again. A page reached without sending data, and
// the answer shown again by Back, which the engine shows from its copy, are another matter: the
// first reloads unasked, a reload of the second asks.
TEST_F(WebBrowserControlTest, ReloadingTheAnswerToAFormAsksBeforeSendingItsDataAgain)
{
    ScriptedDialogs dialogs(QMessageBox::No);
    server.setPage("/form.html",
                   LocalPageServer::titledPage("Form", "<form method='post' action='/answer.html'>"
                                                       "<input name='a' value='1'></form>"));
    server.setPage("/answer.html", LocalPageServer::titledPage("Answer"));
    server.setPage("/other.html", LocalPageServer::titledPage("Other"));
    const QString answer = server.url("/answer.html");
    ASSERT_TRUE(load(control, server.url("/form.html")));
    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);
    runScript(control, "document.forms[0].submit(); 0");
    ASSERT_TRUE(waitForCount(complete, 1));
    ASSERT_EQ(control.LocationURL(), answer);
    ASSERT_EQ(server.requestsWith("POST", "/answer.html"), 1);

    forEachRow({QMessageBox::No, QMessageBox::NoButton}, [&](const QMessageBox::StandardButton refusal) {
        dialogs.answerMessages(refusal);
        const qsizetype asked = dialogs.shown().size();
        RecordedSignals ended(&control, &AbstractWebBrowserControl::DownloadComplete);
        RecordedSignals stays(&control, &AbstractWebBrowserControl::NavigateComplete2);
        control.Refresh(refusal == QMessageBox::No);
        ASSERT_TRUE(waitForCount(ended, 1));
        ASSERT_EQ(dialogs.shown().size(), asked + 1);
        const ScriptedDialogs::Shown& question = dialogs.shown().last();
        EXPECT_TRUE(question.text.contains("Send the data again?")) << question.text.toStdString();
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(question.defaultButton, QMessageBox::No);
        ASSERT_EQ(stays.count(), 1);
        EXPECT_EQ(stays.first().at(0).toString(), answer);
        runScript(control, "0");
        EXPECT_EQ(server.requestsWith("POST", "/answer.html"), 1);
        EXPECT_EQ(complete.count(), 1);
        EXPECT_EQ(control.LocationName(), "Answer");
    });

    dialogs.answerMessages(QMessageBox::Yes);
    control.Refresh(false);
    ASSERT_TRUE(waitForCount(complete, 2));
    EXPECT_EQ(server.requestsWith("POST", "/answer.html"), 2);

    const qsizetype asked = dialogs.shown().size();
    ASSERT_TRUE(load(control, server.url("/other.html")));
    complete.clear();
    control.Refresh(false);
    ASSERT_TRUE(waitForCount(complete, 1));
    EXPECT_EQ(server.requestsWith("GET", "/other.html"), 2);
    EXPECT_EQ(dialogs.shown().size(), asked);

    complete.clear();
    control.GoBack();
    ASSERT_TRUE(waitForCount(complete, 1));
    ASSERT_EQ(control.LocationURL(), answer);
    EXPECT_EQ(server.requestsWith("POST", "/answer.html"), 2);
    dialogs.answerMessages(QMessageBox::No);
    RecordedSignals ended(&control, &AbstractWebBrowserControl::DownloadComplete);
    control.Refresh(false);
    ASSERT_TRUE(waitForCount(ended, 1));
    EXPECT_EQ(dialogs.shown().size(), asked + 1);
    runScript(control, "0");
    EXPECT_EQ(server.requestsWith("POST", "/answer.html"), 2);
}
