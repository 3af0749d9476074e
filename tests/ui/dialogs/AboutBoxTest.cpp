/*
 * Checks the about box's two text columns, its two looks, its links and the ways it closes. The
 * fixture gives each box a callback that records the web address, and hands the box back as a
 * QPointer, which turns null once the box has deleted itself. The tests wait for that null pointer
 * instead of testing it at once, because the deletion may come only after the call that caused it
 * has returned.
 */
#include "AppFixture.h"
#include "UrlReceiver.h"
#include "WaitFor.h"
#include "app/Probes.h"
#include "app/ProgramVersion.h"
#include "ui/dialogs/frmAbout.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(AboutBox, TheColumnsStandLineByLineAnEmptyValueAsAnEmptyLine)
{
    // The captions end in a line break after the last one, while the values below do not. Both
    // hold six lines, so the n-th caption belongs to the n-th value.
    EXPECT_EQ(frmAbout::CaptionsColumn(),
              "Revision: \r\nUpdate: \r\nIE Version:\r\nWMP Version:\r\nSystem: \r\nUser: \r\n");
    // The empty fourth value gives the two line breaks in a row after 108.0. Were it dropped, the
    // system name would move up beside the WMP caption.
    EXPECT_EQ(frmAbout::ValuesColumn({"1.0.0", "15.12.2026", "108.0", "", "Windows 7 + SP1", "ann"}),
              "1.0.0\r\n15.12.2026\r\n108.0\r\n\r\nWindows 7 + SP1\r\nann");
    const QStringList values = frmAbout::CollectValues();
    // A wrong count stops the test here, since the indexing below would run past the list.
    ASSERT_EQ(values.size(), 6);
    EXPECT_EQ(values[0], AppInit::OwnVersion().Text());
    // Only the shape is checked, as in 15.12.2026, so the test does not depend on the date itself.
    EXPECT_TRUE(QRegularExpression(R"(^\d\d\.\d\d\.\d{4}$)").match(values[1]).hasMatch())
        << values[1].toStdString();
}

class AboutBoxTest : public AppFixture
{
protected:
    QPointer<frmAbout> show(frmAbout::Look look)
    {
        // The box has no parent that would delete it, so a test has to see it close. The callback
        // writes into the fixture's list and must not outlive the fixture.
        QPointer<frmAbout> box = new frmAbout(look, nullptr, [this](const QString& url) { opened << url; });
        box->show();
        box->activateWindow();
        EXPECT_TRUE(waitFor([&] { return box->isVisible(); }));
        return box;
    }

    static void click(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2)); }

    QStringList opened;
};

TEST_F(AboutBoxTest, ThePlainLookIsTitledTheClassicOneHasItsHeaderAndOk)
{
    QPointer<frmAbout> plain = show(frmAbout::Look::Plain);
    EXPECT_EQ(plain->windowTitle(), "About Vantrel");
    EXPECT_FALSE(plain->Ok);
    EXPECT_EQ(plain->F0->text(), frmAbout::CaptionsColumn());
    EXPECT_EQ(plain->F1->text(), frmAbout::ValuesColumn(frmAbout::CollectValues()));
    EXPECT_EQ(plain->D0->text(), "https://vantrel.example.org/");
    EXPECT_EQ(plain->E0->text(), "info@vantrel.example.org");
    // The plain look has no OK button, so Esc is its way out by keyboard.
    QTest::keyClick(plain, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return plain.isNull(); }));

    QPointer<frmAbout> classic = show(frmAbout::Look::Classic);
    EXPECT_TRUE(classic->windowFlags() & Qt::FramelessWindowHint);
    ASSERT_NE(classic->Ok, nullptr);
    EXPECT_EQ(classic->findChild<QLabel*>("Label1")->text(), "Vantrel");
    classic->Ok->click();
    EXPECT_TRUE(waitFor([&] { return classic.isNull(); }));
}

// A long system name is shown whole: the box widens with its values' column, the classic
// look's header and OK with it.
TEST_F(AboutBoxTest, ALongValueWidensTheBoxInsteadOfBeingCut)
{
    // Shared state that the box reads for its values, so the name must be in place before a box is
    // built.
    AppInit::Platform().sOSName = "Debian GNU/Linux 12 (bookworm) on a workstation of the long name";
    for (const frmAbout::Look look : {frmAbout::Look::Plain, frmAbout::Look::Classic}) {
        QPointer<frmAbout> box = show(look);
        EXPECT_TRUE(box->F1->text().contains(AppInit::Platform().sOSName));
        EXPECT_GE(box->F1->width(), box->F1->sizeHint().width());
        // Takes the right end of the text into the box's coordinates. With the column starting at
        // 100 and a text 400 wide, the box must be at least 500 wide.
        EXPECT_LE(box->F1->mapTo(box.data(), QPoint(box->F1->sizeHint().width(), 0)).x(), box->width());
        if (box->Ok) {
            // QRect::right() is left plus width minus 1, so the 5 added below tolerates a small
            // gap: in a box 300 wide, right() must reach 295, and the last pixel column is 299.
            const QWidget* header = box->findChild<QWidget*>("Picture1");
            // The header still spans the box, with OK at its right end.
            EXPECT_GE(header->geometry().right() + 5, box->width());
            EXPECT_GT(box->Ok->geometry().left(), box->F1->mapTo(box.data(), QPoint(0, 0)).x());
            EXPECT_LE(box->Ok->geometry().right(), header->width());
        }
        box->close();
        EXPECT_TRUE(waitFor([&] { return box.isNull(); }));
    }
}

TEST_F(AboutBoxTest, TheLinksOpenThePageAndTheMailProgramAndTheTextsClose)
{
    UrlReceiver mail;
    QDesktopServices::setUrlHandler("mailto", &mail, "open");
    QPointer<frmAbout> box = show(frmAbout::Look::Plain);
    click(box->E0);
    EXPECT_EQ(mail.opened, QList<QUrl>{QUrl("mailto:info@vantrel.example.org")});
    // The mail link leaves the box open; the web link below closes it.
    EXPECT_FALSE(box.isNull());
    click(box->D0);
    EXPECT_EQ(opened, QStringList{"https://vantrel.example.org/"});
    EXPECT_TRUE(waitFor([&] { return box.isNull(); }));
    // The handler holds for the whole process, so it is taken off before the receiver goes out of
    // scope.
    QDesktopServices::unsetUrlHandler("mailto");

    for (const char* text : {"B0", "F0", "F1"}) {
        box = show(frmAbout::Look::Plain);
        click(box->findChild<QLabel*>(text));
        EXPECT_TRUE(waitFor([&] { return box.isNull(); })) << text;
    }
}

TEST_F(AboutBoxTest, AnotherWindowTakingTheFocusClosesTheBox)
{
    QPointer<frmAbout> box = show(frmAbout::Look::Plain);
    // The box must have been active first, or there would be no loss of focus for it to react to.
    ASSERT_TRUE(waitFor([&] { return box->isActiveWindow(); }));
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(waitFor([&] { return box.isNull(); }));
}

// Moving over a link colours it blue; it stays so until the mouse touches the other link or the
// text block.
TEST_F(AboutBoxTest, ALinkStaysBlueUntilTheOtherLinkOrTheTextBlockIsTouched)
{
    QPointer<frmAbout> box = show(frmAbout::Look::Plain);
    const auto blue = [&](QLabel* label) { return label->styleSheet().contains("#0000ff"); };
    const auto move = [&](QLabel* label) {
        QMouseEvent event(QEvent::MouseMove, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &event);
    };
    move(box->D0);
    EXPECT_TRUE(blue(box->D0));
    // Touching the values' column does not reset the link; moving to E0, and later to B0, does.
    move(box->F1);
    EXPECT_TRUE(blue(box->D0));
    move(box->E0);
    EXPECT_FALSE(blue(box->D0));
    EXPECT_TRUE(blue(box->E0));
    move(box->B0);
    EXPECT_FALSE(blue(box->E0));
    box->close();
}
