#include "../WebMainWindowFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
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
// is the address loaded. An address pasted whole, longer than a line edit holds by default, is
// loaded and kept in the window's session entry whole.
TEST_F(AddressBoxWebTest, EnterLoadsExactlyTheTypedAddressNotARememberedOne)
{
    frmBrowser* window = open(server.url("/long.html"));
    ASSERT_TRUE(loaded(window, server.url("/long.html")));
    ASSERT_TRUE(window->AddressList().contains(server.url("/long.html")));
    struct Case
    {
        QString typed;
        QString path;
        bool pasted = false;
    };
    const QList<Case> cases = {{server.url("/"), "/"},
                               {server.url("/p20.html"), "/p20.html"},
                               {server.url("/p20.html?q=") + QString(40000, u'a'), "/p20.html", true}};
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.typed.left(60).toStdString());
        const int longRequests = requests("/long.html");
        const int pathRequests = requests(c.path);
        window->bPageDone = false;
        QTest::keyClick(window->txtAdresstext, Qt::Key_S, Qt::AltModifier);
        if (c.pasted)
            window->txtAdresstext->lineEdit()->insert(c.typed);
        else
            QTest::keyClicks(window->txtAdresstext, c.typed);
        EXPECT_EQ(window->txtAdresstext->currentText().size(), c.typed.size());
        EXPECT_TRUE(window->txtAdresstext->currentText() == c.typed) << "the box holds what was typed";
        QTest::keyClick(window->txtAdresstext, Qt::Key_Return);
        ASSERT_TRUE(loaded(window, c.typed))
            << window->LocationURL().size()
            << " characters loaded: " << window->LocationURL().left(200).toStdString();
        EXPECT_EQ(requests(c.path), pathRequests + 1);
        EXPECT_EQ(requests("/long.html"), longRequests);
        const QByteArray entryLine = "URL=" + c.typed.toLatin1() + "\r\n";
        EXPECT_TRUE(readAll(window->SessionFilePath()).contains(entryLine))
            << "the window's session entry holds the whole address";
    });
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
