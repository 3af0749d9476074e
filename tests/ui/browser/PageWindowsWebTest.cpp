#include "../MainWindowHarness.h"
#include "AppFixture.h"
#include "LocalPageServer.h"
#include "ScriptedDialogs.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QByteArray pageWithScript(const char* script)
{
    return QByteArray("<html><head><title>t</title></head><body>page<script>") + script +
           "</script></body></html>";
}

} // namespace

class PageWindowsWebTest : public AppFixture, protected MainWindowHarness
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AppInit::State().sProductName = "Vantrel";
        frmBrowser::bRefuseNextPopup = false;
        ASSERT_TRUE(server.listen());
        server.setPage("/plain", pageWithScript(""));
        server.setPage("/opener", pageWithScript("window.open('/child', '_blank');"));
        server.setPage("/child", pageWithScript(""));
        server.setPage("/opensizer", pageWithScript("window.open('/sizer', '_blank');"));
        server.setPage("/sizer",
                       pageWithScript("setTimeout(function() { window.resizeTo(420, 330); }, 500);"));
        server.setPage("/opencloser", pageWithScript("window.open('/closer', '_blank');"));
        server.setPage("/closer", pageWithScript("setTimeout(function() { window.close(); }, 100);"));
        LoadSettings();
        ShowMainWindow(QSize(900, 700));
    }

    frmBrowser* open(const QString& path)
    {
        form->HistoryUrl = server.url(path);
        form->NewBrowser();
        form->HistoryUrl.clear();
        return form->Browser.Item(form->Browser.Count());
    }

    bool requested(const QString& path) const { return server.requests().contains(path); }

    ScriptedDialogs dialogs;
    LocalPageServer server;
};

TEST_F(PageWindowsWebTest, APageOpensACountedWindowOnlyWhileThePolicyAllows)
{
    form->bPopup = true;
    open("/opener");
    ASSERT_TRUE(waitFor([&] { return form->Browser.Count() == 2 && requested("/child"); }));
    EXPECT_EQ(form->nPopupCount, 1);
    EXPECT_TRUE(form->Browser.Item(2)->bIsPopup);
    EXPECT_FALSE(form->Browser.Item(1)->bIsPopup);

    form->bPopup = false;
    open("/opener");
    ASSERT_TRUE(waitFor([&] { return server.requests().count("/opener") == 2; }));
    settle();
    EXPECT_EQ(form->Browser.Count(), 3);
    EXPECT_EQ(form->nPopupCount, 1);
    EXPECT_EQ(server.requests().count("/child"), 1);
}

TEST_F(PageWindowsWebTest, AtTheWindowLimitThePageGetsTheLimitMessageAndNoWindow)
{
    form->bPopup = true;
    form->MaxBrowser = 2;
    open("/plain");
    open("/opener");
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    settle();
    EXPECT_EQ(form->Browser.Count(), 2);
    EXPECT_EQ(form->nPopupCount, 0);
    EXPECT_FALSE(requested("/child"));
    EXPECT_TRUE(dialogs.shown().first().text.contains("250"));
}

TEST_F(PageWindowsWebTest, APageResizesItsWindowOnlyWhenAllowedAndNeverBeyondTheClientArea)
{
    const QSize area = form->Workspace()->mdiArea()->viewport()->size();
    for (bool mayResize : {false, true}) {
        form->bPopupResize = mayResize;
        open("/opensizer");
        ASSERT_TRUE(waitFor([&] { return form->Browser.Count() == (mayResize ? 4 : 2); }));
        frmBrowser* sized = form->Browser.Item(form->Browser.Count());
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
    open("/opencloser");
    ASSERT_TRUE(waitFor([&] { return requested("/closer"); }));
    EXPECT_TRUE(waitFor([&] { return form->Browser.Count() == 1 && form->nPopupCount == 0; }));
    EXPECT_EQ(form->Workspace()->count(), 1);
}

TEST_F(PageWindowsWebTest, AOneSecondRefreshReloadsTheActivePageUntilStopped)
{
    frmBrowser* window = open("/plain");
    ASSERT_TRUE(waitFor([&] { return requested("/plain"); }));
    window->iSekunden = 1;
    window->SetRefresh();
    ASSERT_TRUE(waitFor([&] { return server.requests().count("/plain") >= 3; }, 10000));
    window->StopAll();
    EXPECT_EQ(window->iSekunden, 0);
    EXPECT_FALSE(window->timRefresh.isActive());
}
