#include "../WebMainWindowFixture.h"
#include "WaitFor.h"
#include "ui/browser/AddressBox.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The address box of a browser window in the real main window on the real engine, typed into as
// the keyboard does.
class AddressBoxWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        server.setPage("/", LocalPageServer::titledPage("Root"));
        server.setPage("/long.html", LocalPageServer::titledPage("Long"));
        server.setPage("/p20.html", LocalPageServer::titledPage("P20"));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    }

    int requests(const QString& path) const { return int(server.requests().count(path)); }
};

// After a visit to long.html the box remembers it; what is typed afterwards, even its start,
// is the address loaded.
TEST_F(AddressBoxWebTest, EnterLoadsExactlyTheTypedAddressNotARememberedOne)
{
    frmBrowser* window = open(server.url("/long.html"));
    ASSERT_TRUE(loaded(window, server.url("/long.html")));
    ASSERT_TRUE(window->AddressList().contains(server.url("/long.html")));
    struct Case
    {
        QString typed;
        QString path;
    };
    const QList<Case> cases = {{server.url("/"), "/"}, {server.url("/p20.html"), "/p20.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int longRequests = requests("/long.html");
        window->bPageDone = false;
        QTest::keyClick(window->txtAdresstext, Qt::Key_S, Qt::AltModifier);
        QTest::keyClicks(window->txtAdresstext, c.typed);
        EXPECT_EQ(window->txtAdresstext->currentText(), c.typed);
        QTest::keyClick(window->txtAdresstext, Qt::Key_Return);
        ASSERT_TRUE(loaded(window, c.typed)) << window->LocationURL().toStdString();
        EXPECT_EQ(requests(c.path), 1);
        EXPECT_EQ(requests("/long.html"), longRequests);
    }
}

// A new blank window puts the focus into its box: typing replaces "about:blank".
TEST_F(AddressBoxWebTest, TypingIntoANewBlankWindowReplacesItsAddress)
{
    form->MDICommandBars_Execute(MainCommand::NewBlankWindow);
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    frmBrowser* window = form->Registry().Browser.Item(1);
    // The blank page has arrived: the window has shown its address after the focus came.
    ASSERT_TRUE(waitFor([&] { return window->AddressList().contains("about:blank"); }));
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == window->txtAdresstext; }));
    EXPECT_EQ(window->txtAdresstext->lineEdit()->selectedText(), "about:blank");
    QTest::keyClicks(QApplication::focusWidget(), server.url("/p20.html"));
    EXPECT_EQ(window->txtAdresstext->currentText(), server.url("/p20.html"));
    window->bPageDone = false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(loaded(window, server.url("/p20.html")));
}
