/*
 * Checks the dialog that asks for the channel data of an RSS export, together with the rules
 * behind it: what counts as an address, and which field is reported when several are wrong. The
 * rules are tested as plain functions. The dialog is shown without blocking over the fixture's
 * hand-over, from which it takes the title and file name and into which OK writes the fields, the
 * confirmation and the choice of what to open. Calling open() again replaces the dialog with a
 * fresh one over the same hand-over, so values left there by an earlier round carry over.
 */
#include "bookmarks/exchange/frmRSSHeader.h"
#include "AppFixture.h"
#include "ScriptedDialogs.h"
#include "TableRows.h"
#include "WaitFor.h"
#include "app/UiText.h"
#include "bookmarks/exchange/RssChannelFields.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using AppInit::UIText;
using namespace RssChannelFields;

TEST(RssChannelFields, ChannelAddresses)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"http://", false},     // the scheme alone
        {"http://x", true},     // one character more
        {"HTTP://x", true},     // any letter case
        {"hTtPs://host", true}, //
        {"https://", false},    //
        {"https:/x", false},    // no scheme
        {" http://x", false},   // a blank in front
        {"http://   ", false},  // blanks after the scheme do not count
        {"http:// x ", true},   //
        {"mailto:a@b", true},   //
        {"mailto:", false},     //
        {"news://n", true},     //
        {"ftp://f", true},      //
        {"ftp://", false},      //
        {"gopher://g", false},  //
        {"", false},            //
        {"www.example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsChannelUrl(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(RssChannelFields, TheFirstInvalidFieldInTheDialogsOrder)
{
    // The members are title, link, whether there is an image, then the image's address, title and
    // link.
    const ChannelFields valid{"Title", "http://x", false, "", "", ""};
    struct Case
    {
        const char* what;
        ChannelFields fields;
        std::optional<ChannelField> invalid;
    };
    // Several rows hold more than one bad field, so that they test the order and not just the
    // rule. In "image address" the image's title is empty and its link is incomplete too, yet the
    // address is reported. A title need not hold more than a blank, unlike an address.
    const Case cases[] = {
        {"all valid", valid, std::nullopt},
        {"a blank is a title", {" ", "http://x", false, "", "", ""}, std::nullopt},
        {"title before link", {"", "http://", false, "", "", ""}, ChannelField::Title},
        {"link", {"T", "http://", false, "", "", ""}, ChannelField::Link},
        {"image fields unchecked without the image",
         {"T", "http://x", false, "bad", "", "bad"},
         std::nullopt},
        {"image address", {"T", "http://x", true, "http://", "", "http://"}, ChannelField::ImageUrl},
        {"image title before image link",
         {"T", "http://x", true, "http://i", "", "http://"},
         ChannelField::ImageTitle},
        {"image link", {"T", "http://x", true, "http://i", "I", "x"}, ChannelField::ImageLink},
        {"image complete", {"T", "http://x", true, "http://i", "I", "ftp://l"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstInvalidChannelField(c.fields), c.invalid) << c.what;
}

// The dialog over a hand-over as an export fills it; shown, so that it has a focus.
class frmRSSHeaderTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        handover.rssTitle = QStringLiteral("Folder");
        handover.rssFilename = QStringLiteral("/tmp/feed.xml");
        // Deliberately not the start value: the dialog opens on Option1, which hands back 1,
        // whatever the hand-over says here.
        handover.rssnOpen = 2;
        open();
    }

    void open()
    {
        // The new dialog is built before the assignment destroys the old one.
        dialog = std::make_unique<frmRSSHeader>(handover, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), waitLimit()));
    }
    static void type(QLineEdit* field, const QString& text) { field->setText(text); }
    void pressEnterIn(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

    // Declared before the dialog and therefore destroyed after it, because the dialog writes its
    // results in here.
    RssChannelHandover handover;
    std::unique_ptr<frmRSSHeader> dialog;
    ScriptedDialogs dialogs;
};

TEST_F(frmRSSHeaderTest, StartsFromTheHandOverAndTheStartValues)
{
    EXPECT_EQ(dialog->windowTitle(), UIText(1069));
    EXPECT_EQ(dialog->Text1->text(), "Folder");
    EXPECT_EQ(dialog->Text7->text(), "/tmp/feed.xml");
    EXPECT_TRUE(dialog->Text7->isReadOnly());
    EXPECT_EQ(dialog->Text3->text(), "http://");
    EXPECT_EQ(dialog->Text4->text(), "http://");
    EXPECT_EQ(dialog->Text5->text(), "");
    EXPECT_EQ(dialog->Text6->text(), "http://");
    EXPECT_EQ(dialog->Label1->text(), "<title>");
    // The channel's title and the image's title have the same label, so a message alone cannot
    // tell which of them is meant.
    EXPECT_EQ(dialog->Label6->text(), "<title>");
    EXPECT_EQ(dialog->Check2->text(), "<image>");
    EXPECT_EQ(dialog->Option1->text(), UIText(1067));
    EXPECT_EQ(dialog->Text1->maxLength(), 128);
    EXPECT_EQ(dialog->Text6->maxLength(), 128);
    EXPECT_FALSE(dialog->Check2->isChecked());
    EXPECT_FALSE(dialog->Text4->isEnabled());
    EXPECT_TRUE(dialog->Check1->isChecked());
    EXPECT_TRUE(dialog->Option1->isChecked());
    EXPECT_TRUE(dialog->Option1->isEnabled());
}

TEST_F(frmRSSHeaderTest, TheBoxesEnableTheirFields)
{
    dialog->Check2->setChecked(true);
    for (QLineEdit* field : {dialog->Text4, dialog->Text5, dialog->Text6})
        EXPECT_TRUE(field->isEnabled());
    dialog->Check1->setChecked(false);
    EXPECT_FALSE(dialog->Option1->isEnabled());
    EXPECT_FALSE(dialog->Option2->isEnabled());
}

TEST_F(frmRSSHeaderTest, AnInvalidFieldIsNamedAndKeepsTheDialogOpenWithTheFocus)
{
    // A row names the label expected in the message and the field expected to get the focus. Both
    // are needed, as two fields are labelled <title>.
    struct Case
    {
        const char* what;
        std::function<void(frmRSSHeader&)> fill;
        const char* label;
        std::function<QWidget*(frmRSSHeader&)> field;
    };
    const Case cases[] = {
        {"link left at its start", [](frmRSSHeader&) {}, "<link>", [](frmRSSHeader& d) { return d.Text3; }},
        {"empty title",
         [](frmRSSHeader& d) {
             d.Text1->clear();
             d.Text3->setText("http://x");
         },
         "<title>", [](frmRSSHeader& d) { return d.Text1; }},
        {"image title, named like the channel's",
         [](frmRSSHeader& d) {
             d.Text3->setText("http://x");
             d.Check2->setChecked(true);
             d.Text4->setText("http://img");
             d.Text6->setText("bad");
         },
         "<title>", [](frmRSSHeader& d) { return d.Text5; }},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        // The dialog of the row before is still open with its bad input, so this row starts from a
        // new one.
        open();
        c.fill(*dialog);
        // The record of shown boxes grows from row to row, so the new box is counted from here.
        const qsizetype before = dialogs.shown().size();
        dialog->Ok->click();
        ASSERT_EQ(dialogs.shown().size(), before + 1);
        const ScriptedDialogs::Shown& message = dialogs.shown().last();
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_EQ(message.title, UIText(1113));
        EXPECT_EQ(message.text, UIText(1070) + c.label + UIText(1071));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), c.field(*dialog));
        EXPECT_FALSE(handover.rssbCreate);
    });
    // The loop builds its expected text from the same UI texts as the dialog, so one message is
    // also compared word for word.
    EXPECT_EQ(dialogs.shown().first().text, "Input Field \"<link>\" is invalid or empty.");
}

TEST_F(frmRSSHeaderTest, OkHandsTheFieldsOverAsTyped)
{
    // The blanks around the title, the capitals of the scheme and the line feed in the description
    // must arrive unchanged: nothing is trimmed or converted.
    type(dialog->Text1, " Title ");
    type(dialog->Text3, "HTTP://x");
    dialog->Text2->setPlainText("About\nit");
    dialog->Check2->setChecked(true);
    type(dialog->Text4, "http://img");
    type(dialog->Text5, "Picture");
    type(dialog->Text6, "https://site");
    dialog->Option2->setChecked(true);
    dialog->Ok->click();

    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(handover.rssbCreate);
    EXPECT_EQ(handover.rssTitle, " Title ");
    EXPECT_EQ(handover.rssLink, "HTTP://x");
    EXPECT_EQ(handover.rssDescr, "About\nit");
    EXPECT_EQ(handover.rssImgUrl, "http://img");
    EXPECT_EQ(handover.rssImgTitle, "Picture");
    EXPECT_EQ(handover.rssImgLink, "https://site");
    EXPECT_EQ(handover.rssnOpen, 2);
}

TEST_F(frmRSSHeaderTest, WithoutTheImageItsFieldsComeBackEmptyAndWithoutOpeningNothingOpens)
{
    type(dialog->Text3, "http://x");
    // This is no valid address, but with Check2 off the image fields are neither checked nor
    // handed over. setText() works although the field is disabled.
    type(dialog->Text4, "not checked");
    type(dialog->Text5, "whatever");
    dialog->Check1->setChecked(false);
    dialog->Ok->click();

    EXPECT_TRUE(handover.rssbCreate);
    EXPECT_EQ(handover.rssImgUrl, "");
    EXPECT_EQ(handover.rssImgTitle, "");
    EXPECT_EQ(handover.rssImgLink, "");
    // The hand-over came in with 2, so the 0 shows that OK overwrote it because Check1 is off.
    EXPECT_EQ(handover.rssnOpen, 0);
}

TEST_F(frmRSSHeaderTest, EnterInAnyFieldConfirms)
{
    // Text2 is the multi-line description, where Enter would normally start a new line.
    const std::function<QWidget*(frmRSSHeader&)> fields[] = {
        [](frmRSSHeader& d) { return d.Text1; }, [](frmRSSHeader& d) { return d.Text2; },
        [](frmRSSHeader& d) { return d.Text3; }, [](frmRSSHeader& d) { return d.Text6; },
        [](frmRSSHeader& d) { return d.Ok; }};
    for (const auto& field : fields) {
        open();
        type(dialog->Text3, "http://x");
        // The image fields are switched on and filled in correctly, so that Text6 is enabled and
        // the check has nothing to refuse.
        dialog->Check2->setChecked(true);
        type(dialog->Text4, "http://i");
        type(dialog->Text5, "I");
        type(dialog->Text6, "http://l");
        QWidget* target = field(*dialog);
        target->setFocus();
        pressEnterIn(target);
        EXPECT_TRUE(handover.rssbCreate) << target->objectName().toStdString();
        EXPECT_FALSE(dialog->isVisible());
        // Option1 was left ticked, which stands for 1.
        EXPECT_EQ(handover.rssnOpen, 1);
        // Not even the description takes a line break from it.
        EXPECT_EQ(handover.rssDescr, "");
    }
}

TEST_F(frmRSSHeaderTest, EscCancelAndTheCloseBoxConfirmNothingEvenAfterAConfirmedExport)
{
    const std::function<void(frmRSSHeader&)> closings[] = {
        [](frmRSSHeader& d) { QTest::keyClick(d.Text1, Qt::Key_Escape); },
        [](frmRSSHeader& d) { QTest::keyClick(d.Text2, Qt::Key_Escape); },
        [](frmRSSHeader& d) { d.Cancel->click(); },
        [](frmRSSHeader& d) { d.close(); },
    };
    for (const auto& close : closings) {
        // As a confirmed export leaves it; if the value survived a cancelled dialog, the caller
        // would take that for a new confirmation.
        handover.rssbCreate = true;
        open();
        // With a valid link OK would have accepted the fields, so it is the way of closing that
        // keeps the export from being confirmed.
        type(dialog->Text3, "http://x");
        close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(handover.rssbCreate);
    }
}

TEST_F(frmRSSHeaderTest, TheDescriptionTakesNoMoreThanItsLimit)
{
    dialog->Text2->setFocus();
    // Two characters below the limit, with four typed at the start: b and c fill it up, d and e
    // are dropped. Typing in front also shows that the surplus keys are refused and that the end
    // of the existing text is not cut to make room.
    dialog->Text2->setPlainText(QString(frmRSSHeader::kDescriptionLimit - 2, 'a'));
    dialog->Text2->moveCursor(QTextCursor::Start);
    QTest::keyClicks(dialog->Text2, "bcde");
    EXPECT_EQ(dialog->Text2->toPlainText(), "bc" + QString(frmRSSHeader::kDescriptionLimit - 2, 'a'));
}
