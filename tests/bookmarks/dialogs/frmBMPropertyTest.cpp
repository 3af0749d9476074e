/*
 * Drives the bookmark properties dialog through its modal event loop and checks what it shows,
 * refuses and hands back. A test builds a hand-over for new or edit mode; show() then queues an
 * action for the moment the dialog appears and blocks until that action has closed it. The outcome
 * is read in two places: the recording host, which collects the added and updated records, and the
 * hand-over, whose title and address texts OK empties. An action therefore has to end by closing
 * the dialog, or show() would not return.
 */
#include "bookmarks/dialogs/frmBMProperty.h"
#include "AppFixture.h"
#include "RecordingPropertiesHost.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The line breaks are bare line feeds and the MapIndex differs from the 0 of a new bookmark, so a
// test can see the former converted and the latter carried through.
Bookmark storedFeed()
{
    Bookmark stored;
    stored.Titel = QStringLiteral("News");
    stored.URL = QStringLiteral("http://feed.test/rss");
    stored.Info = QStringLiteral("one\ntwo\nthree");
    stored.IsFeed = true;
    stored.Adresszeile = true;
    stored.MapIndex = 7;
    return stored;
}

} // namespace

// The dialog opened directly, as its openers will, and answered from its own event loop.
class frmBMPropertyTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Starts with external input accepted, so the false seen while the dialog is up and the
        // true after it can be put down to the dialog.
        AppInit::LockExternalInput(false);
    }

    void TearDown() override { settle(); }

    // Opens the dialog modally and runs the action once it shows; true when it opened.
    bool show(BookmarkPropertiesHandover& handover, std::function<void(frmBMProperty&)> action)
    {
        // Lives as long as this call, so when Show refuses to open the dialog, the waiting action
        // is not left with a context.
        QObject context;
        // Queued before Show, because Show does not return until the dialog has been closed.
        answerWhenShown<frmBMProperty>(&context, [action](frmBMProperty& dialog) {
            EXPECT_FALSE(AppInit::State().bAcceptInput);
            action(dialog);
        });
        return frmBMProperty::Show(nullptr, handover, host);
    }

    // Edit mode on the bookmark the opener read; the panel's title is left in the hand-over to
    // show whether OK emptied it.
    BookmarkPropertiesHandover editBookmark(std::optional<Bookmark> selected)
    {
        BookmarkPropertiesHandover handover;
        handover.selectedBookmark = std::move(selected);
        handover.BkTitel = QStringLiteral("kept");
        return handover;
    }

    // The texts stay empty here; a test that wants prefilled fields also sets bNewBkmFrom, BkTitel
    // and BkUrl.
    BookmarkPropertiesHandover newBookmark()
    {
        BookmarkPropertiesHandover handover;
        handover.bNewBkm = true;
        return handover;
    }

    ScriptedDialogs dialogs;
    RecordingPropertiesHost host;
};

TEST_F(frmBMPropertyTest, AMissingFieldIsNamedAndFocusedAndNothingIsHandedBack)
{
    BookmarkPropertiesHandover handover = newBookmark();
    // Set after the last check of the action. A failed ASSERT_EQ in there leaves the lambda but
    // not the test, so without the flag skipped checks would go unnoticed.
    bool checked = false;
    EXPECT_TRUE(show(handover, [&](frmBMProperty& dialog) {
        // OK with an empty title.
        dialog.Ok()->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Message"));
        EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Field is required."));
        // QWidget::focusWidget() gives the dialog's own focus child, so the check does not depend
        // on the window being the active one.
        EXPECT_EQ(dialog.focusWidget(), dialog.Text1());

        // Enter in the title with an empty address.
        QTest::keyClicks(dialog.Text1(), QStringLiteral("Title"));
        // Cleared explicitly, so the check does not rest on what the address field starts with in
        // new mode.
        dialog.Text2()->clear();
        QTest::keyClick(dialog.Text1(), Qt::Key_Return);
        EXPECT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialog.focusWidget(), dialog.Text2());
        EXPECT_TRUE(dialog.isVisible());
        checked = true;
        dialog.Cancel()->click();
    }));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(host.added.isEmpty());
    EXPECT_TRUE(host.updated.isEmpty());
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

TEST_F(frmBMPropertyTest, OkInNewModeHandsOneRecordToTheArchiveAndEmptiesTheHandedTexts)
{
    BookmarkPropertiesHandover handover = newBookmark();
    handover.bNewBkmFrom = true;
    handover.BkTitel = QStringLiteral("Page");
    handover.BkUrl = QStringLiteral("http://page.test/");
    handover.BkAddInto = true;
    // The first flag, true, goes with the ticked Check1 below and the second, false, with the
    // unticked Check2.
    handover.activeWindow = ActiveWindowBars{true, false};

    EXPECT_TRUE(show(handover, [](frmBMProperty& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bookmark - [Add]"));
        EXPECT_EQ(dialog.Text1()->text(), QStringLiteral("Page"));
        EXPECT_TRUE(dialog.Check1()->isChecked());
        EXPECT_FALSE(dialog.Check2()->isChecked());
        // Enter in the description starts a new line.
        QTest::keyClicks(dialog.Text3(), QStringLiteral("first"));
        QTest::keyClick(dialog.Text3(), Qt::Key_Return);
        QTest::keyClicks(dialog.Text3(), QStringLiteral("second"));
        EXPECT_TRUE(dialog.isVisible());
        // The hand-over left this box off, so the Toolbar flag in the record can come from the
        // click alone.
        dialog.Check2()->click();
        QTest::keyClick(dialog.Ok(), Qt::Key_Return);
    }));

    ASSERT_EQ(host.added.size(), 1);
    const RecordingPropertiesHost::Added& added = host.added[0];
    EXPECT_TRUE(added.bInto);
    EXPECT_FALSE(added.bNoSave);
    EXPECT_EQ(added.record.Titel, QStringLiteral("Page"));
    EXPECT_EQ(added.record.URL, QStringLiteral("http://page.test/"));
    // The text box keeps its break as a block boundary; in the record it becomes CR LF.
    EXPECT_EQ(added.record.Info, QStringLiteral("first\r\nsecond"));
    EXPECT_FALSE(added.record.IsFeed);
    EXPECT_TRUE(added.record.Adresszeile);
    EXPECT_TRUE(added.record.Toolbar);
    EXPECT_EQ(added.record.MapIndex, 0);
    EXPECT_TRUE(host.updated.isEmpty());
    EXPECT_EQ(handover.BkTitel, QString());
    EXPECT_EQ(handover.BkUrl, QString());
    // OK empties the two texts but leaves the mode as it was.
    EXPECT_TRUE(handover.bNewBkm);
}

TEST_F(frmBMPropertyTest, TheUsersFeedClickAndLeavingTheAddressApplyTheRulesToTheBoxes)
{
    BookmarkPropertiesHandover handover = newBookmark();
    EXPECT_TRUE(show(handover, [](frmBMProperty& dialog) {
        dialog.Check3()->click();
        EXPECT_FALSE(dialog.Check1()->isEnabled());
        EXPECT_FALSE(dialog.Check1()->isChecked());
        dialog.Check3()->click();
        EXPECT_TRUE(dialog.Check1()->isEnabled());
        EXPECT_TRUE(dialog.Check2()->isChecked());

        dialog.Text2()->setText(QStringLiteral("http://media.test/song.MP3"));
        // setText() does not move the focus, so the event that applies the rule for media
        // addresses is sent by hand. sendEvent() delivers it before returning and does not take
        // ownership, so a local event will do.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(dialog.Text2(), &leave);
        EXPECT_FALSE(dialog.Check1()->isEnabled());
        EXPECT_FALSE(dialog.Check2()->isChecked());
        // Check1 is disabled by now, and Esc still has to close the dialog.
        QTest::keyClick(dialog.Check1(), Qt::Key_Escape);
    }));
    EXPECT_TRUE(host.added.isEmpty());
}

TEST_F(frmBMPropertyTest, EditModeShowsBareLineFeedsAsLinesAndHandsBackCrLfWithItsMapIndex)
{
    BookmarkPropertiesHandover handover = editBookmark(storedFeed());

    EXPECT_TRUE(show(handover, [](frmBMProperty& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bookmark - [Properties]"));
        EXPECT_EQ(dialog.Text1()->text(), QStringLiteral("News"));
        EXPECT_EQ(dialog.Text3()->blockCount(), 3);
        EXPECT_TRUE(dialog.Check3()->isChecked());
        // A stored feed keeps its tick although the box is disabled, whereas a click on Check3 by
        // the user takes the tick away.
        EXPECT_TRUE(dialog.Check1()->isChecked());
        EXPECT_FALSE(dialog.Check1()->isEnabled());
        dialog.Ok()->click();
    }));

    ASSERT_EQ(host.updated.size(), 1);
    EXPECT_EQ(host.updated[0].MapIndex, 7);
    EXPECT_EQ(host.updated[0].Titel, QStringLiteral("News"));
    EXPECT_EQ(host.updated[0].Info, QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_TRUE(host.updated[0].IsFeed);
    EXPECT_TRUE(host.added.isEmpty());
    EXPECT_EQ(handover.BkTitel, QString());
}

TEST_F(frmBMPropertyTest, EscInTheDescriptionClosesWithoutWriting)
{
    BookmarkPropertiesHandover handover = editBookmark(storedFeed());

    EXPECT_TRUE(show(handover, [](frmBMProperty& dialog) {
        QTest::keyClicks(dialog.Text3(), QStringLiteral("changed"));
        QTest::keyClick(dialog.Text3(), Qt::Key_Escape);
    }));
    EXPECT_TRUE(host.updated.isEmpty());
    // The title is still there, so the path that OK takes did not run.
    EXPECT_EQ(handover.BkTitel, QStringLiteral("kept"));
}

TEST_F(frmBMPropertyTest, AnItemThatYieldsNoBookmarkDoesNotOpenTheDialogAndIsLogged)
{
    BookmarkPropertiesHandover handover = editBookmark(std::nullopt);
    // The action is not expected to run; its reject() merely keeps the test from hanging if the
    // dialog did open.
    EXPECT_FALSE(show(handover, [](frmBMProperty& dialog) { dialog.reject(); }));
    EXPECT_TRUE(host.updated.isEmpty());
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_EQ(readAll(AppInit::ErrorLogPath()).count("[frmBMProperty.Form_Load()]"), 1);
}
