#include "../WebMainWindowFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/AutoRefresh.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QTabBar>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

// What pages and their servers ask of the user in browser windows of a real main window:
// log-ins, invalid certificates, device permissions, the page's own dialog boxes, and
// addresses that cannot be loaded.
class PageQuestionsWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        server.setPage("/one", LocalPageServer::titledPage("One"));
        server.setPage("/two", LocalPageServer::titledPage("Two"));
    }

    void TearDown() override { form.reset(); }

    // Clicks into the page until its script has seen the click and named itself "Touched":
    // until the engine has shown the page's first frame, a click does not reach the page.
    static bool touchPage(frmBrowser* window)
    {
        return waitFor([window] {
            if (QWidget* page = window->brwWebBrowser->childAt(20, 20))
                QTest::mouseClick(page, Qt::LeftButton, {},
                                  page->mapFrom(window->brwWebBrowser, QPoint(20, 20)));
            return window->brwWebBrowser->LocationName() == "Touched";
        });
    }

    // The window, its address box and its session entry all name this address and caption.
    static void expectShown(frmBrowser* window, const QString& url, const QString& caption)
    {
        EXPECT_EQ(window->LocationURL(), url);
        EXPECT_EQ(window->txtAdresstext->currentText(), url);
        EXPECT_EQ(window->sFormCaption, caption);
        EXPECT_TRUE(readAll(window->SessionFilePath())
                        .contains(("URL=" + url + "\r\nTitle=" + caption + "\r\n").toLatin1()))
            << readAll(window->SessionFilePath()).toStdString();
    }
};

TEST_F(PageQuestionsWebTest, APageBehindALogInLoadsAfterTheDialogAndShowsTheRefusalAfterCancel)
{
    server.requireLogIn("/private", "Staff only", "ann", "secret",
                        LocalPageServer::titledPage("Refused", "Who are you?"));
    server.setPage("/private", LocalPageServer::titledPage("Private"));
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));

    window->Navigate(server.url("/private"));
    ASSERT_TRUE(loaded(window, server.url("/private")));
    EXPECT_EQ(window->sFormCaption, "Refused");
    ASSERT_EQ(dialogs.logInAsked().size(), 1);
    EXPECT_TRUE(dialogs.logInAsked().first().contains("127.0.0.1"));
    EXPECT_TRUE(dialogs.logInAsked().first().contains("Staff only"));

    dialogs.answerLogIn("ann", "secret");
    window->Navigate(server.url("/two"));
    ASSERT_TRUE(loaded(window, server.url("/two")));
    window->Navigate(server.url("/private"));
    ASSERT_TRUE(loaded(window, server.url("/private")));
    EXPECT_EQ(window->sFormCaption, "Private");
    EXPECT_EQ(dialogs.logInAsked().size(), 2);
}

// A refused password is asked for again with the name proposed and the dialog saying that the
// last try failed; after a cancel, the next load asks as the first time.
TEST_F(PageQuestionsWebTest, AskedAgainAfterAWrongPasswordTheDialogSaysTheLastTryFailed)
{
    const QString lastTryFailed = "The user name or password of the last try was not accepted.";
    server.requireLogIn("/private", "Staff only", "ann", "secret",
                        LocalPageServer::titledPage("Refused", "Who are you?"));
    server.setPage("/private", LocalPageServer::titledPage("Private"));
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));

    dialogs.answerLogInsInTurn({{"ann", "wrong"}});
    window->Navigate(server.url("/private"));
    ASSERT_TRUE(loaded(window, server.url("/private")));
    EXPECT_EQ(window->sFormCaption, "Refused");
    ASSERT_EQ(dialogs.logInAsked().size(), 2);
    EXPECT_FALSE(dialogs.logInAsked().at(0).contains(lastTryFailed));
    EXPECT_TRUE(dialogs.logInAsked().at(1).contains("Staff only"));
    EXPECT_TRUE(dialogs.logInAsked().at(1).endsWith(lastTryFailed))
        << dialogs.logInAsked().at(1).toStdString();
    EXPECT_EQ(dialogs.logInProposed(), (QStringList{QString(), "ann"}));

    // Cancelled, the next load asks afresh; a wrong try, then the right one.
    dialogs.answerLogInsInTurn({{"ann", "wrong"}, {"ann", "secret"}});
    window->Navigate(server.url("/two"));
    ASSERT_TRUE(loaded(window, server.url("/two")));
    window->Navigate(server.url("/private"));
    ASSERT_TRUE(loaded(window, server.url("/private")));
    EXPECT_EQ(window->sFormCaption, "Private");
    ASSERT_EQ(dialogs.logInAsked().size(), 4);
    EXPECT_FALSE(dialogs.logInAsked().at(2).contains(lastTryFailed));
    EXPECT_TRUE(dialogs.logInAsked().at(3).contains(lastTryFailed));
}

TEST_F(PageQuestionsWebTest, AnInvalidCertificateIsNeverAcceptedWithoutTheUsersYes)
{
    LocalPageServer secure;
    ASSERT_TRUE(secure.listenSecure(home.path()));
    secure.setPage("/secure", LocalPageServer::titledPage("Secure"));
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));

    // The scripted answer is the default one: go back.
    window->Navigate(secure.url("/secure"));
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    const ScriptedDialogs::Shown& warning = dialogs.shown().first();
    EXPECT_EQ(warning.icon, QMessageBox::Warning);
    EXPECT_TRUE(warning.text.contains("127.0.0.1")) << warning.text.toStdString();
    EXPECT_EQ(warning.defaultButton, QMessageBox::No);
    ASSERT_TRUE(loaded(window, server.url("/one")));
    expectShown(window, server.url("/one"), "One");
    EXPECT_TRUE(secure.requests().isEmpty());

    dialogs.answerMessages(QMessageBox::Yes);
    window->Navigate(secure.url("/secure"));
    ASSERT_TRUE(loaded(window, secure.url("/secure")));
    EXPECT_EQ(window->sFormCaption, "Secure");
    EXPECT_FALSE(window->bSecure);
    EXPECT_TRUE(secure.requests().contains("/secure"));
}

// The test machine has no camera or microphone, so the engine refuses those before asking;
// the location and notifications are asked of the user the same way.
TEST_F(PageQuestionsWebTest, ADeviceIsRefusedUnlessTheUserSaysYesAndSilentlyUnderSilent)
{
    server.setPage("/ask", LocalPageServer::titledPage("Ask"));
    frmBrowser* window = open(server.url("/ask"));
    ASSERT_TRUE(loaded(window, server.url("/ask")));
    window->brwWebBrowser->setSilent(false);
    // The page asks, as its own script would, and names the answer in its title.
    const auto ask = [&](const QString& wish) {
        const QString request =
            wish == "location"
                ? "navigator.geolocation.getCurrentPosition(() => { document.title = 'location yes'; },"
                  " () => { document.title = 'location no'; });"
                : "Notification.requestPermission().then(p => { document.title = 'notifications ' +"
                  " (p == 'granted' ? 'yes' : 'no'); });";
        runInPage(window, "document.title = 'asking'; " + request);
        return waitFor([&] { return window->brwWebBrowser->LocationName().startsWith(wish); })
                   ? window->brwWebBrowser->LocationName()
                   : QString("no answer");
    };

    EXPECT_EQ(ask("location"), "location no");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().defaultButton, QMessageBox::No);
    EXPECT_TRUE(dialogs.shown().first().text.contains("location"))
        << dialogs.shown().first().text.toStdString();
    EXPECT_TRUE(dialogs.shown().first().text.contains("127.0.0.1"));

    // Asked once per site and feature: the answer stands for the run.
    dialogs.answerMessages(QMessageBox::Yes);
    EXPECT_EQ(ask("location"), "location no");
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(ask("notifications"), "notifications yes");
    EXPECT_EQ(dialogs.shown().size(), 2);

    // Another site under Silent is refused without a question.
    window->brwWebBrowser->setSilent(true);
    const QString otherSite = QString(server.url("/ask")).replace("127.0.0.1", "localhost");
    window->bPageDone = false;
    window->Navigate(otherSite);
    ASSERT_TRUE(loaded(window, otherSite));
    EXPECT_EQ(ask("location"), "location no");
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST_F(PageQuestionsWebTest, AnAddressThatCannotBeLoadedStaysInTheWindow)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/gone").arg(closed.serverPort());
    closed.close();
    server.setStatus("/missing", "404 Not Found");
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));

    forEachRow({refused, server.url("/missing")}, [&](const QString& url) {
        SCOPED_TRACE(url.toStdString());
        window->Navigate(url);
        ASSERT_TRUE(loaded(window, url));
        expectShown(window, url, url);
        EXPECT_TRUE(waitFor([&] { return form->Workspace()->tabBar()->tabText(0) == url; }))
            << form->Workspace()->tabBar()->tabText(0).toStdString();
    });
}

TEST_F(PageQuestionsWebTest, PageDialogsShowEvenWithScriptErrorsSilenced)
{
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    window->brwWebBrowser->setSilent(true);
    QString shownText;
    answerWhenShown<QMessageBox>(window, [&](QMessageBox& box) {
        shownText = box.text();
        box.accept();
    });
    runInPage(window, "alert('Hello from the page'); document.title = 'after';");
    ASSERT_TRUE(waitFor([&] { return window->brwWebBrowser->LocationName() == "after"; }));
    EXPECT_EQ(shownText, "Hello from the page");
}

TEST_F(PageQuestionsWebTest, APageThatAsksBeforeItIsLeftCanBeLeft)
{
    server.setPage("/stay", LocalPageServer::titledPage(
                                "Stay", "<script>window.onbeforeunload = function (e) {"
                                        " e.preventDefault(); e.returnValue = 'unsaved'; };"
                                        " document.onmousedown = function () { document.title = 'Touched'; };"
                                        "</script>"));
    frmBrowser* window = open(server.url("/stay"));
    ASSERT_TRUE(loaded(window, server.url("/stay")));
    window->brwWebBrowser->setSilent(true);
    // The engine asks only after the user has touched the page; a user who is asked leaves.
    ASSERT_TRUE(touchPage(window));
    bool asked = false;
    answerWhenShown<QMessageBox>(window, [&](QMessageBox& box) {
        asked = true;
        box.button(QMessageBox::Ok)->click();
    });

    window->txtAdresstext->setEditText(server.url("/two"));
    window->NavigateToAddressText();
    ASSERT_TRUE(loaded(window, server.url("/two")));
    expectShown(window, server.url("/two"), "Two");
    EXPECT_TRUE(asked);
}

// F5 on the page, the main window's reload of the active window and the window's Refresh button
// each ask before a form's data goes to the server again: No keeps the answer shown, sends
// nothing and ends the window's load; Yes sends it again.
TEST_F(PageQuestionsWebTest, EveryReloadOfAFormsAnswerAsksBeforeSendingTheDataAgain)
{
    server.setPage("/form", LocalPageServer::titledPage("Form", "<form method='post' action='/answer'>"
                                                                "<input name='a' value='1'></form>"));
    server.setPage("/answer", LocalPageServer::titledPage("Answer"));
    frmBrowser* window = open(server.url("/form"));
    ASSERT_TRUE(loaded(window, server.url("/form")));
    window->bPageDone = false;
    runInPage(window, "document.forms[0].submit()");
    ASSERT_TRUE(loaded(window, server.url("/answer")));
    ASSERT_EQ(server.requestsWith("POST", "/answer"), 1);

    const struct
    {
        const char* how;
        std::function<void()> reload;
    } reloads[] = {
        {"F5 on the page",
         [&] {
             QWidget* page = window->brwWebBrowser->focusWidget() ? window->brwWebBrowser->focusWidget()
                                                                  : window->brwWebBrowser;
             QTest::keyClick(page, Qt::Key_F5);
         }},
        {"the main window's reload", [&] { form->MDICommandBars_Execute(MainCommand::RefreshActive); }},
        {"the window's Refresh button", [&] { window->CommandBars_Execute(BrowserCommand::Refresh); }},
    };
    dialogs.answerMessages(QMessageBox::No);
    forEachRow(reloads, [&](const auto& reload) {
        SCOPED_TRACE(reload.how);
        const qsizetype asked = dialogs.shown().size();
        window->bPageDone = false;
        reload.reload();
        ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() == asked + 1; }));
        EXPECT_EQ(dialogs.shown().last().title, "Send Data Again");
        ASSERT_TRUE(loaded(window, server.url("/answer")));
        EXPECT_EQ(window->sFormCaption, "Answer");
        EXPECT_EQ(server.requestsWith("POST", "/answer"), 1);
    });

    dialogs.answerMessages(QMessageBox::Yes);
    window->bPageDone = false;
    window->CommandBars_Execute(BrowserCommand::Refresh);
    ASSERT_TRUE(waitFor([&] { return server.requestsWith("POST", "/answer") == 2; }));
    ASSERT_TRUE(loaded(window, server.url("/answer")));
}

// The page's own reload of a form's answer asks as the user's does. A No is the user's answer for
// the answer shown: neither the timed refresh nor the page asks it again, a refresh by hand does,
// and so does the timed refresh once another answer shows. Nothing is sent without a Yes.
TEST_F(PageQuestionsWebTest, ANoToSendingAFormAgainStandsUntilARefreshByHandOrAnotherPage)
{
    server.setPage("/form", LocalPageServer::titledPage("Form", "<form method='post' action='/answer'>"
                                                                "<input name='a' value='1'></form>"));
    server.setPage("/answer", LocalPageServer::titledPage("Answer"));
    frmBrowser* window = open(server.url("/form"));
    const auto sendForm = [&] {
        ASSERT_TRUE(loaded(window, server.url("/form")));
        window->bPageDone = false;
        runInPage(window, "document.forms[0].submit()");
        ASSERT_TRUE(loaded(window, server.url("/answer")));
    };
    sendForm();
    ASSERT_EQ(server.requestsWith("POST", "/answer"), 1);
    RecordedSignals stays(window->brwWebBrowser, &AbstractWebBrowserControl::NavigateComplete2);
    const auto pageReload = [&] { runInPage(window, "location.reload()"); };
    const auto timedRefresh = [&] { window->AutomaticRefresh().timRefresh_Timer(); };
    const auto byHand = [&] { window->CommandBars_Execute(BrowserCommand::Refresh); };

    const struct
    {
        const char* how;
        std::function<void()> reload;
        bool asks;
    } steps[] = {
        {"the page's own reload asks", pageReload, true},
        {"the timed refresh after a No", timedRefresh, false},
        {"the page's own reload after a No", pageReload, false},
        {"a refresh by hand after a No", byHand, true},
        {"the timed refresh still after that No", timedRefresh, false},
    };
    dialogs.answerMessages(QMessageBox::No);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.how);
        const qsizetype asked = dialogs.shown().size();
        stays.clear();
        step.reload();
        ASSERT_TRUE(waitFor([&] { return stays.count() > 0; }));
        EXPECT_EQ(dialogs.shown().size(), asked + (step.asks ? 1 : 0));
        if (step.asks) {
            EXPECT_EQ(dialogs.shown().last().title, "Send Data Again");
        }
        EXPECT_EQ(server.requestsWith("POST", "/answer"), 1);
        EXPECT_EQ(window->LocationURL(), server.url("/answer"));
        EXPECT_EQ(window->brwWebBrowser->LocationName(), "Answer");
    }

    // Another answer shows: the timed refresh asks again, and the page's own reload sends after
    // a Yes.
    window->bPageDone = false;
    window->Navigate(server.url("/form"));
    sendForm();
    ASSERT_EQ(server.requestsWith("POST", "/answer"), 2);
    dialogs.answerMessages(QMessageBox::Yes);
    forEachRow({std::function<void()>(timedRefresh), std::function<void()>(pageReload)},
               [&](const std::function<void()>& reload) {
                   const qsizetype asked = dialogs.shown().size();
                   const int posts = server.requestsWith("POST", "/answer");
                   reload();
                   ASSERT_TRUE(waitFor([&] { return server.requestsWith("POST", "/answer") == posts + 1; }));
                   EXPECT_EQ(dialogs.shown().size(), asked + 1);
                   ASSERT_TRUE(waitFor([&] { return !window->brwWebBrowser->Busy(); }));
               });
}
