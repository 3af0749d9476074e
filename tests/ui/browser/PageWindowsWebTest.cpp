#include "../WebMainWindowFixture.h"
#include "WaitFor.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/AutoRefresh.h"
#include "ui/browser/frmBrowser.h"
#include "ui/browser/frmRefresh.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageWindowPolicy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

QByteArray pageWithScript(const char* script)
{
    return LocalPageServer::titledPage("t", QByteArray("page<script>") + script + "</script>");
}

} // namespace

class PageWindowsWebTest : public WebMainWindowFixture
{
protected:
    PageWindowsWebTest() : WebMainWindowFixture(QSize(900, 700)) {}

    void SetUp() override
    {
        frmBrowser::bRefuseNextPopup = false;
        WebMainWindowFixture::SetUp();
        server.setPage("/plain", pageWithScript(""));
        server.setPage("/opener", pageWithScript("window.open('/child', '_blank');"));
        server.setPage("/child", pageWithScript(""));
        server.setPage("/opensizer", pageWithScript("window.open('/sizer', '_blank');"));
        server.setPage("/sizer",
                       pageWithScript("setTimeout(function() { window.resizeTo(420, 330); }, 500);"));
        server.setPage("/opencloser", pageWithScript("window.open('/closer', '_blank');"));
        server.setPage("/closer", pageWithScript("setTimeout(function() { window.close(); }, 100);"));
    }

    bool requested(const QString& path) const { return server.requests().contains(path); }
};

TEST_F(PageWindowsWebTest, APageOpensACountedWindowOnlyWhileThePolicyAllows)
{
    form->PageWindows().current().mayOpenWindows = true;
    open(server.url("/opener"));
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 2 && requested("/child"); }));
    EXPECT_EQ(form->Registry().nPopupCount, 1);
    EXPECT_TRUE(form->Registry().Browser.Item(2)->bIsPopup);
    EXPECT_FALSE(form->Registry().Browser.Item(1)->bIsPopup);

    form->PageWindows().current().mayOpenWindows = false;
    open(server.url("/opener"));
    ASSERT_TRUE(waitFor([&] { return server.requests().count("/opener") == 2; }));
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 3);
    EXPECT_EQ(form->Registry().nPopupCount, 1);
    EXPECT_EQ(server.requests().count("/child"), 1);
}

TEST_F(PageWindowsWebTest, AtTheWindowLimitThePageGetsTheLimitMessageAndNoWindow)
{
    form->PageWindows().current().mayOpenWindows = true;
    form->Registry().MaxBrowser = 2;
    open(server.url("/plain"));
    open(server.url("/opener"));
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 2);
    EXPECT_EQ(form->Registry().nPopupCount, 0);
    EXPECT_FALSE(requested("/child"));
    EXPECT_TRUE(dialogs.shown().first().text.contains("250"));
}

TEST_F(PageWindowsWebTest, APageResizesItsWindowOnlyWhenAllowedAndNeverBeyondTheClientArea)
{
    const QSize area = form->Workspace()->mdiArea()->viewport()->size();
    for (bool mayResize : {false, true}) {
        form->PageWindows().current().mayResize = mayResize;
        open(server.url("/opensizer"));
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == (mayResize ? 4 : 2); }));
        frmBrowser* sized = form->Registry().Browser.Item(form->Registry().Browser.Count());
        QWidget* frame = sized->parentWidget();
        const QSize before = frame->size();
        ASSERT_TRUE(waitFor([&] { return sized->bResizePending; })) << mayResize;
        EXPECT_EQ(frame->size() != before, mayResize) << frame->width() << "x" << frame->height();
        EXPECT_LE(frame->width(), area.width());
        EXPECT_LE(frame->height(), area.height());
    }
}

TEST_F(PageWindowsWebTest, APageOpenedWindowThatClosesItselfClosesItsTab)
{
    open(server.url("/opencloser"));
    ASSERT_TRUE(waitFor([&] { return requested("/closer"); }));
    EXPECT_TRUE(
        waitFor([&] { return form->Registry().Browser.Count() == 1 && form->Registry().nPopupCount == 0; }));
    EXPECT_EQ(form->Workspace()->count(), 1);
}

TEST_F(PageWindowsWebTest, AOneSecondRefreshChosenInTheDialogReloadsTheActivePageUntilStopped)
{
    frmBrowser* window = open(server.url("/plain"));
    ASSERT_TRUE(waitFor([&] { return requested("/plain"); }));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frmRefresh*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Check1->setChecked(true);
        dialog->Combo2->setCurrentIndex(0);
        dialog->close();
    });
    form->MDICommandBars_Execute(MainCommand::RefreshInterval);
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 1);
    ASSERT_TRUE(waitFor([&] { return server.requests().count("/plain") >= 3; }));
    window->StopAll();
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 0);
    EXPECT_FALSE(window->AutomaticRefresh().Timer().isActive());
}

TEST_F(PageWindowsWebTest, ALinkToANamedWindowReachesItOnlyWhileWindowsAnswerToTheirNames)
{
    form->PageWindows().current().mayOpenWindows = true;
    for (bool answerTargets : {true, false}) {
        SCOPED_TRACE(answerTargets);
        form->PageWindows().current().answerTargets = answerTargets;
        const QString name = answerTargets ? "w9" : "w10";
        const QString target = "/target-" + name;
        const QString links = "/links-" + name;
        server.setPage(target, pageWithScript(""));
        server.setPage(
            links,
            LocalPageServer::titledPage(
                "links", ("<a id='named' href='" + target + "' target='" + name + "'>go</a>").toUtf8()));
        frmBrowser* linking = open(server.url(links));
        ASSERT_TRUE(loaded(linking, server.url(links)));
        const int before = form->Registry().Browser.Count();

        clickInPage(linking, "#named");
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 1; }));
        ASSERT_TRUE(loaded(form->Registry().Browser.Item(before + 1), server.url(target)));

        clickInPage(linking, "#named");
        if (answerTargets) {
            ASSERT_TRUE(waitFor([&] { return server.requests().count(target) == 2; }));
            settle();
            EXPECT_EQ(form->Registry().Browser.Count(), before + 1);
        } else {
            ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
            EXPECT_TRUE(loaded(form->Registry().Browser.Item(before + 2), server.url(target)));
        }
    }
}

// A window named while windows answered to no name (a link's target opened it) has its name
// back at its next activation once they answer again, so that the link reaches it.
TEST_F(PageWindowsWebTest, AWindowNamedWhileNamesWereOffAnswersToItOnceActivatedWithThemOn)
{
    form->PageWindows().current().mayOpenWindows = true;
    form->PageWindows().current().answerTargets = false;
    const QString target = "/target-w11";
    server.setPage(target, pageWithScript(""));
    server.setPage("/links-w11", LocalPageServer::titledPage(
                                     "links", "<a id='named' href='/target-w11' target='w11'>go</a>"));
    frmBrowser* linking = open(server.url("/links-w11"));
    ASSERT_TRUE(loaded(linking, server.url("/links-w11")));
    const int before = form->Registry().Browser.Count();
    clickInPage(linking, "#named");
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 1; }));
    frmBrowser* named = form->Registry().Browser.Item(before + 1);
    ASSERT_TRUE(loaded(named, server.url(target)));
    EXPECT_EQ(pageValue(named, "window.name").toString(), "");

    form->PageWindows().current().answerTargets = true;
    form->Registry().BringToFront(linking);
    form->Registry().BringToFront(named);
    ASSERT_TRUE(waitFor([&] { return pageValue(named, "window.name").toString() == "w11"; }));

    clickInPage(linking, "#named");
    ASSERT_TRUE(waitFor([&] { return server.requests().count(target) == 2; }));
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), before + 1);
}

TEST_F(PageWindowsWebTest, AWindowAPageOpensWithoutAToolbarShowsNoBars)
{
    form->PageWindows().current().mayOpenWindows = true;
    server.setPage(
        "/openbare",
        pageWithScript("window.open('/child', 'bare', 'toolbar=no,location=no,width=300,height=200');"));
    struct Case
    {
        const char* opener;
        bool barsShown;
    };
    for (const Case& c : {Case{"/opener", true}, Case{"/openbare", false}}) {
        SCOPED_TRACE(c.opener);
        const int before = form->Registry().Browser.Count();
        open(server.url(c.opener));
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
        frmBrowser* opened = form->Registry().Browser.Item(before + 2);
        ASSERT_TRUE(loaded(opened, server.url("/child")));
        for (const QToolBar* bar : {opened->CMDToolbar, opened->CMDAdressbar, opened->CMDAnim})
            EXPECT_EQ(bar->isVisibleTo(opened), c.barsShown) << bar->windowTitle().toStdString();
    }
}

TEST_F(PageWindowsWebTest, AWindowHoldsWhatItsOpenerWroteAndStaysWhenItIsResized)
{
    form->PageWindows().current().mayOpenWindows = true;
    server.setPage("/writer",
                   pageWithScript("var w = window.open('');"
                                  "w.document.write('<title>W</title>hello'); w.document.close();"));
    frmBrowser* opener = open(server.url("/writer"));
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 2; }));
    frmBrowser* written = form->Registry().Browser.Item(2);
    ASSERT_TRUE(waitFor([&] { return written->brwWebBrowser->LocationName() == QLatin1String("W"); }));
    EXPECT_EQ(pageValue(written, "document.body.textContent").toString(), "hello");
    // Shown anew at the opener's address, it is still the blank page it was written into: no
    // restore or reload of the window runs the opener again.
    EXPECT_EQ(written->brwWebBrowser->LocationURL(), "about:blank");

    // A resize of the view of a document its opener wrote ended the program in the engine.
    QWidget* frame = written->parentWidget();
    frame->showNormal();
    for (const QSize size : {QSize(420, 330), QSize(760, 540)}) {
        frame->resize(size);
        ASSERT_TRUE(waitFor([&] {
            return pageValue(written, "window.innerWidth").toInt() == written->brwWebBrowser->width();
        })) << size.width();
    }
    EXPECT_EQ(pageValue(written, "document.body.textContent").toString(), "hello");
    EXPECT_EQ(form->Registry().Browser.Count(), 2);
    EXPECT_TRUE(loaded(opener, server.url("/writer")));

    // Loaded again, it is the same blank page the opener wrote into, led on from the opener's
    // page: its scripts reach none of the program's files.
    bool refused = false;
    QObject::connect(written->brwWebBrowser, &AbstractWebBrowserControl::NavigationRefused, written,
                     [&refused] { refused = true; });
    pageValue(written, "window.beforeReload = 1");
    written->brwWebBrowser->Refresh(false);
    ASSERT_TRUE(waitFor([&] {
        return pageValue(written, "typeof window.beforeReload").toString() == "undefined" &&
               pageValue(written, "document.body ? document.body.textContent : ''").toString() == "hello";
    }));
    EXPECT_EQ(written->brwWebBrowser->LocationURL(), "about:blank");
    pageValue(written, "location.href = 'qrc:/vantrel/icons/100.png'");
    EXPECT_TRUE(waitFor([&] { return refused; }));
}
