#include "ui/browser/AddressBox.h"
#include "BrowserWindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The address box of one window on a fake control: what Enter goes to, and what the focus does
// to the address it finds there.
class AddressBoxTest : public BrowserWindowFixture
{
protected:
    void SetUp() override
    {
        BrowserWindowFixture::SetUp();
        QApplication::setActiveWindow(window.get());
    }

    AddressBox& box() const { return *window->txtAdresstext; }
    QLineEdit& field() const { return *box().lineEdit(); }

    // The window reaches the address, as a finished navigation reports it.
    void reach(const QString& url)
    {
        control().locationUrl = url;
        Q_EMIT control().NavigateComplete2(QString());
    }
    bool wholeAddressSelected() const
    {
        return !field().text().isEmpty() && field().selectedText() == field().text();
    }
};

// The list holds addresses the window reached; typing the start of one of them, or the same in
// another letter case, must not turn into it.
TEST_F(AddressBoxTest, EnterGoesToExactlyWhatWasTypedNeverToARememberedAddress)
{
    for (const char* url : {"http://127.0.0.1/long.html", "http://127.0.0.1/p2.html"})
        reach(url);
    EXPECT_FALSE(box().completer());
    for (const QString typed : {"http://127.0.0.1/", "http://127.0.0.1/l", "http://127.0.0.1/p20.html",
                                "HTTP://127.0.0.1/LONG.HTML"}) {
        SCOPED_TRACE(typed.toStdString());
        // Alt+S, then the keys as the keyboard delivers them: to the box, which passes them on.
        QTest::keyClick(&box(), Qt::Key_S, Qt::AltModifier);
        QTest::keyClicks(&box(), typed);
        EXPECT_EQ(box().currentText(), typed);
        control().calls.clear();
        QTest::keyClick(&box(), Qt::Key_Return);
        EXPECT_EQ(control().calls, QStringList({"Stop", "Navigate " + typed}));
        EXPECT_EQ(box().currentText(), typed);
    }
}

TEST_F(AddressBoxTest, AFocusByAKeyOrAsTheWindowsFirstSelectsTheWholeAddressAClickPlacesTheCursor)
{
    // A new window whose address is shown before its box first takes the focus, as the
    // workspace gives it: typing replaces the address.
    frmBrowser fresh(&host, wiring.services());
    QWidget elsewhere(&fresh);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.setFocus();
    fresh.show();
    QApplication::setActiveWindow(&fresh);
    ASSERT_TRUE(elsewhere.hasFocus());
    fresh.SetAdressText("about:blank");
    AddressBox& box = *fresh.txtAdresstext;
    QLineEdit& field = *box.lineEdit();
    const auto wholeSelected = [&] {
        return !field.text().isEmpty() && field.selectedText() == field.text();
    };
    box.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(wholeSelected());
    QTest::keyClicks(&box, "x");
    EXPECT_EQ(box.currentText(), "x");

    // Later focus by other means leaves the text as it is.
    elsewhere.setFocus();
    box.setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(field.hasSelectedText());

    // A click places the cursor where it falls.
    fresh.SetAdressText("http://127.0.0.1/page.html");
    elsewhere.setFocus();
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(2, field.height() / 2));
    ASSERT_TRUE(field.hasFocus());
    EXPECT_FALSE(field.hasSelectedText());
    EXPECT_EQ(field.cursorPosition(), 0);

    // Alt+S selects the whole address, also while the box has the focus already.
    QTest::keyClick(&box, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(wholeSelected());
    elsewhere.setFocus();
    QTest::keyClick(&elsewhere, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(field.hasFocus());
    EXPECT_TRUE(wholeSelected());

    // So does Tab.
    elsewhere.setFocus();
    box.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(wholeSelected());

    // The search submission's blank window puts the focus there the same way.
    elsewhere.setFocus();
    fresh.FocusAddressBox();
    EXPECT_TRUE(wholeSelected());
}

TEST_F(AddressBoxTest, AddressesShownWhileTheFocusIsThereKeepAWholeSelectionWhole)
{
    reach("about:blank");
    QTest::keyClick(&box(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(wholeAddressSelected());
    // The blank page arrives after the focus: typing must still replace it.
    reach("about:blank");
    EXPECT_TRUE(wholeAddressSelected());
    reach("http://127.0.0.1/next.html");
    EXPECT_TRUE(wholeAddressSelected());
    QTest::keyClicks(&box(), "typed");
    EXPECT_EQ(box().currentText(), "typed");

    // What the user has begun to type gets no selection from a new list.
    QTest::keyClick(&box(), Qt::Key_Backspace);
    window->UpdateComboBoxItem("http://127.0.0.1/third.html");
    EXPECT_EQ(box().currentText(), "type");
    EXPECT_FALSE(field().hasSelectedText());
    EXPECT_EQ(window->AddressList(),
              QStringList({"about:blank", "http://127.0.0.1/next.html", "http://127.0.0.1/third.html"}));
}
