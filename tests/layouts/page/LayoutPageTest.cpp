/*
 * Drives the layout page inside a real main window, against an archive on disk. A test writes an
 * archive with LayoutBook, opens the page, selects nodes and runs tool commands, then compares the
 * tree, the command states, the messages and the files. The archive has to be written before the
 * page is shown or its tree loaded again, because the page reads it at that moment. What was saved
 * is checked through a fresh LayoutBook, so the page's own memory cannot hide a missing write.
 */
#include "layouts/page/LayoutPage.h"

#include "../../ui/mainwindow/MainWindowFixture.h"
#include "BoundByPermissions.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "TextAssertions.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "layouts/LayoutBook.h"
#include "layouts/page/frmWLProperty.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WrappedText.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QTextDocument>
#include <QtMath>

using namespace ToolCommand;

namespace {

// Position and size are in twips, 15 to the pixel at 96 dpi: y 300 is 20 pixels, the width 6000 is
// 400 and the height 4500 is 300. The number is the part of the node key after the @ sign.
FensterInfo archivedWindow(qint16 nr, const QString& url, const QString& titel, float x = 0)
{
    FensterInfo window;
    window.Nr = nr;
    window.URL = url;
    window.Titel = titel;
    window.x = x;
    window.y = 300;
    window.Breite = 6000;
    window.Hoehe = 4500;
    window.ToolbarVisible = true;
    return window;
}

// Nodes are found by key and not by row, since sorting, adding and deleting move the rows. A
// layout's key is "@12", that of its third window "12@3"; detail lines are reached as children of
// a window.
class LayoutPageTest : public MainWindowFixture
{
protected:
    // Holds the index WLBook.vtp and one window file for each layout, named after its number, such
    // as WL12.vtw.
    QString folder() const { return AppInit::State().sWltFolder; }

    // Writes the archive: each layout with its number and windows, in this order.
    void writeArchive(const QList<std::pair<qint32, QList<FensterInfo>>>& layouts, const QStringList& names)
    {
        LayoutBook book(folder());
        for (qsizetype i = 0; i < layouts.size(); ++i) {
            LayoutItem layout(folder());
            layout.colFensterInfo = layouts[i].second;
            layout.IsEdit = true;
            // A new layout gets the number after SequenzMax, so 11 is set to obtain 12. That lets
            // the numbers stand in any order in the archive.
            book.SequenzMax = layouts[i].first - 1;
            // With 0 as the last argument the layouts stay in the order of the list. The names are
            // taken by the same index, so there must be at least one for each layout.
            book.AddLayout(layout, names[i], "About " + names[i], 0);
        }
        book.SaveAllLayouts();
    }

    // The archive of the cases: layout 12 "Work" with a page, a caption-less feed window and a
    // feed window, layout 4 "alpha" and layout 7 "Beta" with one window each.
    void writeStandardArchive()
    {
        // The archive's order differs from the order by number and by name, so a tree sorted by
        // mistake is noticed. The small first letter of "alpha" tells sorting with regard to case
        // from sorting without.
        writeArchive({{12,
                       {archivedWindow(1, "http://127.0.0.1:8080/z.html", "zeta", 1500),
                        archivedWindow(2, "http://127.0.0.1:8080/plain.html", "<FEED />"),
                        archivedWindow(3, "http://127.0.0.1:8080/feed.xml", "<FEED />Daily news")}},
                      {4, {archivedWindow(1, "http://127.0.0.1:8080/a.html", "A")}},
                      {7, {archivedWindow(1, "http://127.0.0.1:8080/b.html", "B")}}},
                     {"Work", "alpha", "Beta"});
    }

    void showPage()
    {
        makeForm(QSize(1200, 800));
        form->Docking().ShowLayoutTool();
        // Leaves only this method when it fails, not the test that called it.
        ASSERT_NE(page(), nullptr);
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    // Null when the page at this place is of another type, which is what showPage asserts against.
    LayoutPage* page() const { return dynamic_cast<LayoutPage*>(panel()->Page(1)); }
    QStandardItemModel& model() const { return page()->Tree().Model(); }
    void run(int command) { panel()->CommandTBars_Execute(command); }
    QAction* control(int id) const { return panel()->CommandTBars().FindControl(id); }
    QString statusText() const { return form->MainBars->StatusPanes->FindPane(0)->text(); }

    QStandardItem* node(const QString& key) const
    {
        // Searches depth first and returns the first match, or null when no node has the key. It
        // is a std::function because a lambda held in auto could not name itself for the
        // recursion.
        std::function<QStandardItem*(QStandardItem*)> find = [&](QStandardItem* parent) -> QStandardItem* {
            for (int row = 0; row < parent->rowCount(); ++row) {
                QStandardItem* child = parent->child(row);
                if (LayoutTree::KeyOf(child) == key)
                    return child;
                if (QStandardItem* found = find(child))
                    return found;
            }
            return nullptr;
        };
        return find(model().invisibleRootItem());
    }
    QStringList texts(const QStandardItem* parent) const
    {
        QStringList list;
        // Without a parent the top level is listed, that is the layouts.
        const QStandardItem* level = parent ? parent : model().invisibleRootItem();
        for (int row = 0; row < level->rowCount(); ++row)
            list << level->child(row)->text();
        return list;
    }
    QStringList archiveNames() const
    {
        // Reads the files anew, so the names are those saved and not those the page has in memory.
        LayoutBook book(folder());
        book.LoadAllLayouts();
        QStringList names;
        for (const LayoutItem& layout : book.colLayout)
            names << layout.LayoutName;
        return names;
    }

    // Runs a command that opens the property dialog and answers the dialog with answer.
    void withPropertyDialog(int command, const std::function<void(frmWLProperty&)>& answer)
    {
        // The answer has to be in place before the command runs, because the command returns only
        // after the dialog has closed. The flag turns a dialog that never appeared into a failure,
        // as the checks inside the answer would then be skipped without a word.
        bool shown = false;
        answerWhenShown<frmWLProperty>(form.get(), [&](frmWLProperty& dialog) {
            shown = true;
            answer(dialog);
            // An answer may leave the dialog open, for example after a refused OK. It is cancelled
            // here so that the command can return.
            if (dialog.isVisible())
                dialog.reject();
        });
        run(command);
        EXPECT_TRUE(shown);
    }
};

TEST_F(LayoutPageTest, TheArchiveShowsAsLayoutsWindowsAndDetailLines)
{
    writeStandardArchive();
    showPage();
    EXPECT_EQ(texts(nullptr), (QStringList{"Work", "alpha", "Beta"}));
    QStandardItem* work = node("@12");
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(page()->SelectedNode(), work) << "the first layout is selected";
    // The feed mark is removed from the text only when a title follows it; a title that is nothing
    // but the mark is shown as it is.
    EXPECT_EQ(texts(work), (QStringList{"zeta", "<FEED />", "Daily news"}));
    ASSERT_NE(node("12@3"), nullptr);
    EXPECT_EQ(node("12@3")->text(), "Daily news");
    // The pixel values below hold at this resolution only: 1440 / 96 gives 15 twips to the pixel,
    // so x 1500 becomes 100.
    ASSERT_EQ(page()->TreeView2->logicalDpiX(), 96);
    EXPECT_EQ(texts(node("12@1")),
              (QStringList{"URL: http://127.0.0.1:8080/z.html", "Address Bar: No", "Toolbar: Yes",
                           "X-Position: 100", "Y-Position: 20", "Width: 400", "Height: 300"}));
    EXPECT_EQ(LayoutTree::KindOf(node("12@1")->child(0)), LayoutTree::NodeKind::Info);
}

TEST_F(LayoutPageTest, AWindowNodeOpensAsFeedPageOrLayoutAsTheArchiveSays)
{
    writeStandardArchive();
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    // From here the recorder takes the calls that load a layout, so the test can compare the call
    // and its file name.
    wiring.services().Use(recorder.layouts);
    showPage();

    page()->Select(node("12@3"));
    run(OpenLayout);
    ASSERT_EQ(form->Registry().Windows().size(), 1);
    // The title "<FEED />Daily news" has text after the mark, so the address goes to the feed view
    // and not to the page's starting address.
    EXPECT_EQ(form->Registry().Windows()[0]->sXmlFeedUrl, "http://127.0.0.1:8080/feed.xml");

    page()->Select(node("12@2"));
    run(OpenLayoutEntry);
    ASSERT_EQ(form->Registry().Windows().size(), 2);
    EXPECT_TRUE(form->Registry().Windows()[1]->sXmlFeedUrl.isEmpty()) << "exactly the marker is no feed";
    EXPECT_EQ(form->Registry().Windows()[1]->StartingAddress, "http://127.0.0.1:8080/plain.html");

    page()->Select(node("@7"));
    // The Save key on a layout node opens that layout. The file name is formed from the number in
    // the key, so @7 leads to WL7.vtw.
    page()->KeyAction(ToolKey::Save);
    EXPECT_EQ(recorder.callsStartingWith("ArchivAnordnungLaden"),
              QStringList{"ArchivAnordnungLaden WL7.vtw"});

    page()->Select(node("12@1")->child(0));
    run(OpenLayout);
    // Still the two windows from the steps above, so neither the layout nor the detail line has
    // added one.
    EXPECT_EQ(form->Registry().Windows().size(), 2) << "a detail line opens nothing";
}

// One window opened alone meets the check a whole layout's windows meet, and says why in the
// status bar and a message.
TEST_F(LayoutPageTest, AWindowThatWouldRunScriptIsNotOpenedAloneEither)
{
    const QString script = "Not opened: the address could run a script: ";
    // The second text of each pair is the whole message. Tabs and line feeds in the address become
    // blanks and outer blanks go, so the message stays on one line: "jav\tascript:alert(2)" is
    // told as "jav ascript:alert(2)". Upper case, a scheme split by such characters and one or
    // more view-source prefixes are all refused like the plain form.
    const std::pair<QString, QString> cases[] = {
        {"javascript:document.title='PWNED-ARCH'", script + "javascript:document.title='PWNED-ARCH'"},
        {"JAVASCRIPT:alert(1)", script + "JAVASCRIPT:alert(1)"},
        {"jav\tascript:alert(2)", script + "jav ascript:alert(2)"},
        {"java\nscript:alert(3)", script + "java script:alert(3)"},
        {"vbscript:msgbox", script + "vbscript:msgbox"},
        {"view-source:javascript:alert(4)", script + "view-source:javascript:alert(4)"},
        {" View-Source:\tview-source: JAVA\nscript:alert(5)",
         script + "View-Source: view-source: JAVA script:alert(5)"},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
         "Not opened: the address names a shell item: ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
    };
    QList<FensterInfo> windows;
    // Windows are numbered from 1, so the case at index i has the key "3@" followed by i + 1.
    for (const auto& [url, reason] : cases)
        windows.append(archivedWindow(qint16(windows.size() + 1), url, "W"));
    writeArchive({{3, windows}}, {"Hostile"});
    showPage();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(cases[i].first.toStdString());
        page()->Select(node("3@" + QString::number(i + 1)));
        run(OpenLayout);
        // Nothing is opened in any round, so the list has to be empty after each one and not
        // merely unchanged.
        EXPECT_TRUE(form->Registry().Windows().isEmpty());
        EXPECT_EQ(statusText(), cases[i].second);
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown().last().title, "Message");
        EXPECT_EQ(dialogs.shown().last().text, cases[i].second);
        // The same text goes to three places: status bar, message and log. The log is searched and
        // not compared, since it may hold other lines.
        EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains(cases[i].second.toUtf8()));
    }
}

TEST_F(LayoutPageTest, TheCommandsFollowTheSelection)
{
    writeStandardArchive();
    showPage();
    struct Case
    {
        const char* name;
        QString key;    // "" for nothing selected
        int detailLine; // below the window node of key, or -1
        bool add, remove, properties, openEntry, openEntryShown, openButton;
        QString caption; // of the Open entry, when shown
        QString status;
    };
    // Adding is possible whatever is selected. Deleting and properties need a layout itself,
    // opening needs a layout or a window, and the Open entry is hidden, not just disabled, where
    // there is nothing to open.
    const QList<Case> cases = {
        {"layout", "@12", -1, true, true, true, true, true, true, "Open Layout", ""},
        {"window", "12@1", -1, true, false, false, true, true, true, "Open Window",
         "http://127.0.0.1:8080/z.html"},
        {"detail line", "12@1", 0, true, false, false, false, false, false, "", ""},
        {"nothing", "", -1, true, false, false, false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A known text before each case shows whether the selection wrote to the status bar: a
        // layout empties it, while no selection leaves it alone.
        form->SetStatusbarText("before");
        QStandardItem* selected = c.key.isEmpty() ? nullptr : node(c.key);
        if (selected && c.detailLine >= 0)
            selected = selected->child(c.detailLine);
        page()->Select(selected);
        // Called directly, so the states are those for the selection just made, whether or not the
        // page has updated them by itself.
        page()->UpdateLayoutCommands();
        EXPECT_EQ(control(NewLayout)->isEnabled(), c.add);
        EXPECT_EQ(control(DeleteLayout)->isEnabled(), c.remove);
        EXPECT_EQ(control(LayoutProperties)->isEnabled(), c.properties);
        EXPECT_EQ(control(OpenLayoutEntry)->isEnabled(), c.openEntry);
        EXPECT_EQ(control(OpenLayoutEntry)->isVisible(), c.openEntryShown);
        EXPECT_EQ(control(OpenLayout)->isEnabled(), c.openButton);
        // While the entry is hidden its caption has no meaning, so it is compared only for layouts
        // and windows. The button has no such text, so its tool tip carries the same words.
        if (c.openEntryShown) {
            EXPECT_EQ(control(OpenLayoutEntry)->text(), c.caption);
            EXPECT_EQ(control(OpenLayout)->toolTip(), c.caption);
        }
        // Nothing selected leaves the status bar as it was.
        EXPECT_EQ(statusText(), c.key.isEmpty() ? QString("before") : c.status);
    }
}

TEST_F(LayoutPageTest, SortingOrdersTheViewOnlyAndKeepsNewNodesInOrder)
{
    writeStandardArchive();
    showPage();
    // What is sorted depends on the selected node: a window sorts its layout's windows, a layout
    // sorts the top level, and a detail line sorts nothing.
    page()->Select(node("12@2")->child(3));
    run(SortLayouts);
    EXPECT_EQ(texts(nullptr), (QStringList{"Work", "alpha", "Beta"})) << "a detail line sorts nothing";
    EXPECT_EQ(texts(node("@12")), (QStringList{"zeta", "<FEED />", "Daily news"}));

    page()->Select(node("12@1"));
    run(SortLayouts);
    // The order follows the shown text, so the bare mark comes first for its leading sign and
    // "zeta" moves from first to last.
    EXPECT_EQ(texts(node("@12")), (QStringList{"<FEED />", "Daily news", "zeta"}));
    EXPECT_EQ(texts(nullptr), (QStringList{"Work", "alpha", "Beta"})) << "only that layout's windows";

    page()->Select(node("@7"));
    run(SortLayouts);
    // Case is ignored: by character code "Beta" and "Work" would both come before "alpha".
    EXPECT_EQ(texts(nullptr), (QStringList{"alpha", "Beta", "Work"}));
    EXPECT_EQ(page()->SelectedNode(), node("@7"));

    // Opening and deleting still find the selected layout's record.
    wiring.services().Use(recorder.layouts);
    // Sorted, layout 7 stands second in the tree but is still third in the archive. Opening and
    // deleting must therefore go by the key; going by the row would hit "alpha".
    run(OpenLayout);
    EXPECT_EQ(recorder.callsStartingWith("ArchivAnordnungLaden"),
              QStringList{"ArchivAnordnungLaden WL7.vtw"});
    // Set before the command, because the question is asked while the command runs.
    dialogs.answerMessages(QMessageBox::Ok);
    run(DeleteLayout);
    // The archive keeps its own order, Work before alpha, while the tree below stays sorted.
    EXPECT_EQ(archiveNames(), (QStringList{"Work", "alpha"}));
    EXPECT_EQ(texts(nullptr), (QStringList{"alpha", "Work"}));

    // A layout added later takes its place in the sorted level; the next load shows the archive.
    page()->Select(nullptr);
    withPropertyDialog(NewLayout, [](frmWLProperty& dialog) {
        dialog.Text1->setText("Middle");
        dialog.OkSteps();
    });
    EXPECT_EQ(texts(nullptr), (QStringList{"alpha", "Middle", "Work"}));
    // Closing and showing the tool reads the archive again. The sorting was never saved, so
    // "Middle" now stands last, where it was added.
    form->Docking().CloseDockingPane();
    form->Docking().ShowLayoutTool();
    EXPECT_EQ(texts(nullptr), (QStringList{"Work", "alpha", "Middle"}));
}

TEST_F(LayoutPageTest, AddingCapturesTheOpenWindowsAfterTheSelectedLayout)
{
    writeStandardArchive();
    // The form is made here without the page, because the browser windows must be open before a
    // layout is captured from them.
    makeForm(QSize(1200, 800));
    frmBrowser* page1 = open("http://127.0.0.1:8080/one.html");
    fakeControl(page1).locationUrl = "http://127.0.0.1:8080/one.html";
    frmBrowser* minimised = open("http://127.0.0.1:8080/two.html");
    fakeControl(minimised).locationUrl = "http://127.0.0.1:8080/two.html";
    QMdiSubWindow* frame = BrowserRegistry::SubWindowOf(minimised);
    // Position and size are set before minimising, so the window has a normal rectangle that
    // differs from its minimised one. The archive must hold the normal one.
    frame->setGeometry(30, 40, 300, 200);
    frame->showMinimized();
    form->Docking().ShowLayoutTool();

    page()->Select(node("@12"));
    withPropertyDialog(NewLayout, [](frmWLProperty& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Layout - [Append]");
        dialog.Text1->setText("Evening");
        dialog.Text2->setPlainText("Two pages");
        dialog.OkSteps();
    });
    EXPECT_EQ(texts(nullptr), (QStringList{"Work", "Evening", "alpha", "Beta"}));
    EXPECT_EQ(archiveNames(), (QStringList{"Work", "Evening", "alpha", "Beta"}));
    // The number is one above the highest in use, 12, although the layout stands second. Place and
    // number are independent of each other.
    QStandardItem* added = node("@13");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(page()->SelectedNode(), added);
    EXPECT_TRUE(page()->TreeView2->isExpanded(added->index()));

    LayoutBook book(folder());
    book.LoadAllLayouts();
    // Guards the access to index 1 below; the new layout is second because it was added after the
    // selected first one.
    ASSERT_TRUE(holdsEntries(book.colLayout, 2, "layout read"));
    const LayoutItem& stored = book.colLayout[1];
    EXPECT_EQ(stored.Info, "Two pages");
    ASSERT_EQ(stored.colFensterInfo.size(), 2);
    const FensterInfo& second = stored.colFensterInfo[1];
    EXPECT_EQ(second.URL, "http://127.0.0.1:8080/two.html");
    // 1 stands for minimised. The lines below check that x is still 30 pixels and the width 300,
    // converted to twips at the window's own resolution.
    EXPECT_EQ(second.WindowState, 1);
    EXPECT_EQ(second.x, PixelsToTwips(30, minimised));
    EXPECT_EQ(second.Breite, PixelsToTwips(300, minimised));
    // Capturing must not restore the window to learn its normal size.
    EXPECT_TRUE(frame->isMinimized());

    // Without a selection there is no layout to insert after, so the new one goes to the end.
    page()->Select(nullptr);
    withPropertyDialog(NewLayout, [](frmWLProperty& dialog) {
        dialog.Text1->setText("Last");
        dialog.OkSteps();
    });
    ASSERT_TRUE(holdsEntries(archiveNames(), 1, "layout of the archive"));
    EXPECT_EQ(archiveNames().last(), "Last");
}

TEST_F(LayoutPageTest, TheDialogAsksForANameAndAboutAUsedOne)
{
    writeStandardArchive();
    showPage();
    page()->Select(nullptr); // new layouts go last
    const qsizetype layouts = archiveNames().size();

    withPropertyDialog(NewLayout, [&](frmWLProperty& dialog) {
        // The name is still empty. OK reports that and keeps the dialog open, so the same dialog
        // can be tried again below.
        dialog.OkSteps();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown().last().text, "Field is required.");
        EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Critical);

        dialog.Text1->setText("Work");
        // No goes back to the dialog with the name still in it. The helper then cancels the
        // dialog, so the archive has as many layouts as before.
        dialogs.answerMessages(QMessageBox::No);
        dialog.OkSteps();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialogs.shown().last().text, "The name already exsist, do you want to continue ?");
        EXPECT_EQ(dialog.Text1->text(), "Work");
    });
    EXPECT_EQ(archiveNames().size(), layouts);

    withPropertyDialog(NewLayout, [](frmWLProperty& dialog) {
        // Only an empty name is refused. Three blanks pass the check and are trimmed when the
        // archive is read.
        dialog.Text1->setText("   ");
        dialog.Ok->setFocus();
        // Return on a focused OK button could count once for the button and once for the dialog;
        // the count below would then rise by two.
        QTest::keyClick(dialog.Ok, Qt::Key_Return);
    });
    EXPECT_EQ(archiveNames().size(), layouts + 1) << "Enter on OK adds exactly one layout";
    ASSERT_TRUE(holdsEntries(archiveNames(), 1, "layout of the archive"));
    EXPECT_EQ(archiveNames().last(), "") << "a name of blanks is a name, read back trimmed";

    withPropertyDialog(NewLayout, [](frmWLProperty& dialog) {
        // Names are compared with regard to case, so "WORK" is not taken for the existing "Work".
        // Here Return is pressed in the name field and not on the button.
        dialog.Text1->setText("WORK");
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
    });
    EXPECT_EQ(archiveNames().size(), layouts + 2) << "another case is another name";
}

// The name is held to what the index stores, counted in the bytes it is written as: a long name
// in other scripts stops where its field does, so what the dialog shows at OK is what the archive
// keeps. A paste into the name is cut from its end, and the description is held the same way.
TEST_F(LayoutPageTest, TheDialogTakesNoMoreThanTheIndexStores)
{
    writeStandardArchive();
    showPage();
    page()->Select(nullptr);
    const QString zhe(120, QChar(0x0416));
    // In UTF-8 the 120 Cyrillic letters take 240 bytes, the blank 1 and the three Japanese
    // characters 9, which makes 250. The next sign needs 3 more and no longer fits. The loop below
    // steps over a surrogate pair as one, so that the emoji is typed whole.
    const QString typed = zhe + QString::fromUtf8(" 日本語☺😀");
    withPropertyDialog(NewLayout, [&](frmWLProperty& dialog) {
        // Typed one character at a time.
        for (qsizetype i = 0; i < typed.size(); i += typed[i].isHighSurrogate() ? 2 : 1)
            dialog.Text1->insert(typed.mid(i, typed[i].isHighSurrogate() ? 2 : 1));
        EXPECT_EQ(dialog.Text1->text(), zhe + QString::fromUtf8(" 日本語"));
        dialog.Text2->insertPlainText(QString(360, QChar(0x65E5)));
        // At 3 bytes each, 340 characters make 1020 bytes. Here the bytes end the text before the
        // count of 360 characters does.
        EXPECT_EQ(dialog.Text2->toPlainText(), QString(340, QChar(0x65E5)));
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    // The archive must return the very text the dialog showed, which proves that saving cut
    // nothing further.
    LayoutBook book(folder());
    book.LoadAllLayouts();
    ASSERT_TRUE(holdsEntries(book.colLayout, 1, "layout read"));
    EXPECT_EQ(book.colLayout.last().LayoutName, zhe + QString::fromUtf8(" 日本語"));
    EXPECT_EQ(book.colLayout.last().Info, QString(340, QChar(0x65E5)));

    withPropertyDialog(NewLayout, [&](frmWLProperty& dialog) {
        dialog.Text1->setText("ab");
        dialog.Text1->setCursorPosition(1);
        // Pasted between "a" and "b". The existing text is kept and the paste gives way: 125
        // letters of 2 bytes and the two single ones make 252 bytes. The cursor ends behind the
        // paste, at 1 + 125 = 126.
        dialog.Text1->insert(QString(200, QChar(0x0416)));
        EXPECT_EQ(dialog.Text1->text(), "a" + QString(125, QChar(0x0416)) + "b");
        EXPECT_EQ(dialog.Text1->cursorPosition(), 126);
        // For plain letters the number of characters is the bound, since 128 of them are far from
        // filling the bytes.
        dialog.Text1->setText(QString(200, 'e'));
        EXPECT_EQ(dialog.Text1->text(), QString(128, 'e')) << "the code page's names keep 128 characters";
    });
}

// Both lengths count the characters the user sees: an emoji, a flag or a letter with its marks is
// one, however many UTF-16 units it takes, and is kept or refused whole; the index's bytes still
// bound what is kept.
TEST_F(LayoutPageTest, TheDialogCountsCharactersAsTheUserSeesThem)
{
    writeStandardArchive();
    showPage();
    page()->Select(nullptr);
    // Each of the three is one character to the user but several UTF-16 units: the emoji 2, the
    // flag 4, the letter with its accent 2. Counting with QString::size would therefore give too
    // much.
    const QString emoji = QString::fromUtf8("😀");
    const QString flag = QString::fromUtf8("🇩🇪");
    const QString marked = QString::fromUtf8("e\u0301");
    const auto times = [](const QString& text, int count) { return text.repeated(count); };
    struct Case
    {
        const char* name;
        QString pasted;
        QString kept;
    };
    // Two bounds meet here. 255 emoji of 4 bytes make 1020 bytes, so the bytes stop the first
    // case. The others stop at 360 characters: 300 + 60, 359 + 1 and 358 + 2, each time with a
    // last character that is kept whole.
    const Case descriptions[] = {
        {"emoji, bound by the field's bytes", times(emoji, 300), times(emoji, 255)},
        {"letters and emoji, 360 characters", QString(300, 'x') + times(emoji, 61),
         QString(300, 'x') + times(emoji, 60)},
        {"flags never split", QString(359, 'x') + flag + flag, QString(359, 'x') + flag},
        {"marks stay with their letter", QString(358, 'x') + times(marked, 3),
         QString(358, 'x') + times(marked, 2)},
    };
    forEachRow(descriptions, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        withPropertyDialog(NewLayout, [&](frmWLProperty& dialog) {
            dialog.Text1->setText(c.name);
            dialog.Text2->insertPlainText(c.pasted);
            EXPECT_EQ(dialog.Text2->toPlainText(), c.kept);
            QTest::keyClick(dialog.Text1, Qt::Key_Return);
        });
        LayoutBook book(folder());
        book.LoadAllLayouts();
        // A layout just added is the selected one, so the next goes after it. The newest is
        // therefore last in every round, though the selection was cleared only once.
        ASSERT_TRUE(holdsEntries(book.colLayout, 1, "layout read"));
        EXPECT_EQ(book.colLayout.last().LayoutName, c.name);
        EXPECT_EQ(book.colLayout.last().Info, c.kept);
    });
    withPropertyDialog(NewLayout, [&](frmWLProperty& dialog) {
        // The name ends at 128 characters: 100 + 28 emoji here and 126 + 2 accented letters below.
        // Both are well within the bytes allowed.
        dialog.Text1->setText(QString(100, 'x') + times(emoji, 30));
        EXPECT_EQ(dialog.Text1->text(), QString(100, 'x') + times(emoji, 28)) << "128 characters";
        dialog.Text1->setText(QString(126, 'x') + times(marked, 3));
        EXPECT_EQ(dialog.Text1->text(), QString(126, 'x') + times(marked, 2));
    });
}

TEST_F(LayoutPageTest, EditingRenamesAndEscLeavesTheArchiveAsItWas)
{
    // The blanks around the name are trimmed when the archive is read, so tree and dialog show
    // "Padded". The layout has no windows, which is allowed.
    writeArchive({{3, {}}}, {"  Padded  "});
    showPage();
    const QByteArray index = readAll(QDir(folder()).filePath("WLBook.vtp"));
    page()->Select(node("@3"));
    withPropertyDialog(LayoutProperties, [](frmWLProperty& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Layout - [Properties]");
        EXPECT_EQ(dialog.Text1->text(), "Padded");
        dialog.Text1->setText("Changed");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Compared byte by byte: Esc must not even write the index again, which would already change
    // the padded name.
    EXPECT_EQ(readAll(QDir(folder()).filePath("WLBook.vtp")), index);
    EXPECT_EQ(node("@3")->text(), "Padded");

    withPropertyDialog(LayoutProperties, [](frmWLProperty& dialog) {
        dialog.Text1->setText("Renamed");
        dialog.Text2->setPlainText("New words");
        dialog.OkSteps();
    });
    // Found under the same key, since renaming keeps the number.
    EXPECT_EQ(node("@3")->text(), "Renamed");
    EXPECT_EQ(archiveNames(), QStringList{"Renamed"});
}

TEST_F(LayoutPageTest, DeletingTheLastLayoutEmptiesTheTreeAndDisablesOpening)
{
    writeArchive({{5, {archivedWindow(1, "http://127.0.0.1:8080/a.html", "A")}}}, {"Only"});
    showPage();
    page()->Select(node("@5"));
    page()->UpdateLayoutCommands();
    // Opening has to be enabled beforehand, or the last check would pass without the deletion
    // having changed anything.
    ASSERT_TRUE(control(OpenLayout)->isEnabled());

    // The question is answered with Cancel first, and the layout must still be in the archive
    // afterwards.
    dialogs.answerMessages(QMessageBox::Cancel);
    run(DeleteLayout);
    EXPECT_EQ(archiveNames(), QStringList{"Only"});
    EXPECT_EQ(dialogs.shown().last().text, "Delete Layout, do you want to continue ?");

    dialogs.answerMessages(QMessageBox::Ok);
    run(DeleteLayout);
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_TRUE(archiveNames().isEmpty());
    // Deleting removes the window file along with the index entry. A file left behind would look
    // like a layout the index has lost.
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("WL5.vtw")));
    // The test does not update the commands itself here, so the deletion has to do it.
    EXPECT_FALSE(control(OpenLayout)->isEnabled());
}

TEST_F(LayoutPageTest, AKeyOfNoLayoutLeadsNowhere)
{
    writeStandardArchive();
    showPage();
    // Places are counted from 1 in the archive's order, which leaves 0 to mean that no layout has
    // this key. Callers must test for 0 before using the result as a place.
    EXPECT_EQ(page()->GetLayoutIdx("@7"), 3);
    EXPECT_EQ(page()->GetLayoutIdx("@99"), 0);
}

// What the archive lost or could not read is said above the tree: the damaged index with Repair
// Archive, and each layout left out because its window file is damaged. Nothing can be changed
// until the repair, which lists the lost layout again and keeps the damaged index.
TEST_F(LayoutPageTest, TheNoticeTellsTheDamageAndRepairMendsTheArchive)
{
    writeStandardArchive();
    const QString index = QDir(folder()).filePath("WLBook.vtp");
    // Two whole records and the first 50 bytes of the third remain. Work and alpha can be read,
    // and the broken rest shows that something is missing.
    const QByteArray cutIndex = readAll(index).left(2 * LayoutBook::kRecordSize + 50); // Beta's record is cut
    writeFile(index, cutIndex);
    const QString alphaFile = QDir(folder()).filePath("WL4.vtw");
    // Both kinds of damage are made before the page is shown, since the page finds them while
    // loading.
    writeFile(alphaFile, readAll(alphaFile).left(100));
    showPage();

    // Beta is missing because of the index, alpha because of its window file, so each has its own
    // sentence in the notice.
    EXPECT_EQ(texts(nullptr), QStringList{"Work"});
    const QString notice = page()->Notice()->text();
    EXPECT_TRUE(notice.contains("The file \"" + index + "\" is damaged")) << notice.toStdString();
    EXPECT_TRUE(notice.contains("The layout \"alpha\" is left out: its window file \"" + alphaFile +
                                "\" is damaged."))
        << notice.toStdString();
    EXPECT_FALSE(page()->Notice()->parentWidget()->isHidden());
    EXPECT_FALSE(page()->RepairButton()->isHidden());
    page()->Select(node("@12"));
    page()->UpdateLayoutCommands();
    EXPECT_FALSE(control(NewLayout)->isEnabled());
    EXPECT_FALSE(control(DeleteLayout)->isEnabled());
    EXPECT_FALSE(control(LayoutProperties)->isEnabled());
    EXPECT_TRUE(control(OpenLayout)->isEnabled()) << "what was read still opens";

    page()->RepairButton()->click();
    // The name "Beta" was in the lost record. Repair finds WL7.vtw without an entry and makes a
    // name from its number; the windows come from the file itself.
    EXPECT_EQ(texts(nullptr), (QStringList{"Work", "Recovered layout 7"}));
    EXPECT_EQ(texts(node("@7")), QStringList{"B"});
    EXPECT_EQ(readAll(index + ".damaged"), cutIndex);
    const QString repaired = page()->Notice()->text();
    EXPECT_TRUE(repaired.startsWith("The layout archive was repaired. The damaged index was kept as \"" +
                                    index + ".damaged\"."))
        << repaired.toStdString();
    // Repair mends the index, not a window file, so alpha is still left out of the tree. Its entry
    // stays in the index, as the names at the end show, and changes are allowed again.
    EXPECT_TRUE(repaired.contains("\"alpha\" is left out"));
    EXPECT_TRUE(page()->RepairButton()->isHidden());
    page()->UpdateLayoutCommands();
    EXPECT_TRUE(control(NewLayout)->isEnabled());
    EXPECT_EQ(archiveNames(), (QStringList{"Work", "alpha", "Recovered layout 7"}));
}

// A link the user made at the index's or a window file's place stays a link, and the notice
// names the link and where it leads: a damaged file behind it, which Repair leaves for the user
// to mend, a file out of reach (a folder away, or closed to the user), and why, or a device,
// said from the first look, not called damaged.
TEST_F(LayoutPageTest, TheNoticeNamesTheFileALinkLeadsTo)
{
    // Lies beside the archive folder, not inside it, so the targets of the links are not
    // themselves files of the archive.
    const QString drive = QDir::cleanPath(folder() + "/../Drive");
    const QString index = QDir(folder()).filePath("WLBook.vtp");
    const QString alphaFile = QDir(folder()).filePath("WL4.vtw");
    // Says what the link leads to: a file cut short, a path whose folder does not exist, a whole
    // file in a folder without access, or a device.
    enum class Behind
    {
        Damaged,
        Away,
        Closed,
        Device,
    };
    // Each row gives the path that becomes a link, its target and the full sentence expected in
    // the notice. Index and window file have different wording, because a lost index concerns
    // every layout and a window file only its own.
    const struct
    {
        const char* what;
        QString link;
        Behind behind;
        QString target;
        QString told;
    } cases[] = {
        {"the index, damaged", index, Behind::Damaged, drive + "/WLBook.vtp",
         "The file \"" + index + "\" (a link to \"" + drive +
             "/WLBook.vtp\") is damaged: layouts it held "
             "may be missing."},
        {"the index, in a folder that is away", index, Behind::Away, drive + "/Away/WLBook.vtp",
         "The file \"" + index + "\" cannot be reached: it is a link to \"" + drive +
             "/Away/WLBook.vtp\", which is not there. No layout is added, changed or deleted while it cannot "
             "be reached."},
        {"the index, in a folder closed to the user", index, Behind::Closed, drive + "/Closed/WLBook.vtp",
         "The file \"" + index + "\" cannot be reached: it is a link to \"" + drive +
             "/Closed/WLBook.vtp\", which cannot be opened: Permission denied. No layout is added, changed "
             "or "
             "deleted while it cannot be reached."},
        {"a window file, damaged", alphaFile, Behind::Damaged, drive + "/WL4.vtw",
         "The layout \"alpha\" is left out: its window file \"" + alphaFile + "\" (a link to \"" + drive +
             "/WL4.vtw\") is damaged."},
        {"the index, a link to a device", index, Behind::Device, "/dev/zero",
         "The file \"" + index +
             "\" (a link to \"/dev/zero\") is a device, not a file: layouts it held "
             "may be missing."},
        {"a window file, a link to a device", alphaFile, Behind::Device, "/dev/zero",
         "The layout \"alpha\" is left out: its window file \"" + alphaFile +
             "\" (a link to \"/dev/zero\") is a device, not a file."},
        {"a window file, in a folder that is away", alphaFile, Behind::Away, drive + "/Away/WL4.vtw",
         "The layout \"alpha\" is left out. The file \"" + alphaFile +
             "\" cannot be reached: it is a "
             "link to \"" +
             drive + "/Away/WL4.vtw\", which is not there."},
    };
    // The page is shown once; the rows change the files below it and load the tree again.
    showPage();
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.what);
        // Both folders are emptied first, so that no link, target or copy of an earlier row
        // remains.
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(QDir(drive).removeRecursively());
        writeStandardArchive();
        const QByteArray whole = readAll(c.link);
        // The index has three records, so half its length and 10 bytes more ends within the second
        // one. A cut on a record's end would look like a shorter but whole index.
        const QByteArray behind = c.behind == Behind::Damaged ? whole.left(whole.size() / 2 + 10) : whole;
        // Without this condition the missing folder would be created for the "away" row, and the
        // other row would write to the device.
        if (c.behind != Behind::Away && c.behind != Behind::Device)
            writeFile(c.target, behind);
        // QFile::link does not replace an existing file, so the real one has to go first.
        ASSERT_TRUE(QFile::remove(c.link));
        ASSERT_TRUE(QFile::link(c.target, c.link));
        {
            // The inner block ends the closing of the folder before the target is read below and
            // before the next row removes the folders.
            const ClosedFolder closed(drive + "/Closed");
            runBoundByPermissions(home.path(), [&] {
                page()->LoadLayoutTree();
                EXPECT_TRUE(holdsText(page()->Notice()->text(), c.told));
                // Only a damaged index is put to repair. It is refused, because mending would mean
                // writing to the file behind the link.
                if (c.link == index && c.behind == Behind::Damaged) {
                    page()->RepairButton()->click();
                    EXPECT_TRUE(page()->Notice()->text().contains(
                        "The archive could not be repaired: The file \"" + index + "\" (a link to \"" +
                        c.target + "\") is damaged; the file it links to is left as it is."))
                        << page()->Notice()->text().toStdString();
                }
            });
        }
        // The link must still be a link with the same target, neither replaced by a file nor
        // pointed elsewhere.
        EXPECT_EQ(QFileInfo(c.link).symLinkTarget(), c.target);
        if (c.behind != Behind::Away && c.behind != Behind::Device) {
            EXPECT_EQ(readAll(c.target), behind) << "the file behind the link is the user's to mend";
        }
        // Looking for an unreachable file must not create its folder. Nor may a copy of the index
        // appear, since no repair took place.
        EXPECT_FALSE(QFileInfo::exists(drive + "/Away"));
        EXPECT_FALSE(QFileInfo::exists(index + ".damaged"));
    });
}

// A record lost on a record's end hides a layout numbered below the highest: the notice names
// its window file and Repair lists it again.
TEST_F(LayoutPageTest, AWindowFileTheIndexLostBelowTheHighestIsOfferedForRepair)
{
    writeStandardArchive();
    const QString index = QDir(folder()).filePath("WLBook.vtp");
    // Cut exactly between two records, so the index itself looks whole. Only WL7.vtw, which has no
    // entry, gives the loss away; as 7 is below the highest number 12, comparing with that number
    // alone would not find it.
    writeFile(index, readAll(index).left(2 * LayoutBook::kRecordSize)); // Beta, number 7, is lost
    showPage();

    EXPECT_EQ(texts(nullptr), (QStringList{"Work", "alpha"}));
    EXPECT_TRUE(page()->Notice()->text().contains("(WL7.vtw)")) << page()->Notice()->text().toStdString();
    EXPECT_FALSE(page()->RepairButton()->isHidden());
    page()->UpdateLayoutCommands();
    // Adding waits for the repair here too, although each record that is left can be read.
    EXPECT_FALSE(control(NewLayout)->isEnabled());

    page()->RepairButton()->click();
    EXPECT_EQ(texts(nullptr), (QStringList{"Work", "alpha", "Recovered layout 7"}));
    EXPECT_EQ(texts(node("@7")), QStringList{"B"});
    EXPECT_TRUE(page()->Notice()->text().startsWith("The layout archive was repaired."));
}

// The notice names a layout whose name fills its field with no blank to break at: it breaks the
// name anywhere, growing downwards, and the panel keeps its width beside the windows.
TEST_F(LayoutPageTest, ANoticeNamingAVeryLongNameWrapsWithinThePanelsWidth)
{
    // Longer than the 128 characters the dialog accepts, so it is written straight through the
    // archive.
    const QString longName(255, u'W');
    writeArchive({{4, {archivedWindow(1, "http://127.0.0.1:8080/a.html", "A")}},
                  {7, {archivedWindow(1, "http://127.0.0.1:8080/b.html", "B")}}},
                 {longName, "Beta"});
    showPage();
    // The layout of the widgets has to come to rest before widths are measured, here and again
    // after the notice appears.
    settle();
    const QWidget* pane = form->Docking().ToolPane();
    const int paneWidth = pane->width();
    const int treeWidth = page()->TreeView2->width();
    // The comparison needs a narrow panel to start with, one that a long unbroken line could push
    // wider.
    ASSERT_LT(paneWidth, form->width() / 2);

    const QString windowFile = QDir(folder()).filePath("WL4.vtw");
    // The damage is done only after measuring, so the same panel is compared without and with the
    // notice.
    writeFile(windowFile, readAll(windowFile).left(100));
    page()->LoadLayoutTree();
    settle();
    ASSERT_TRUE(page()->Notice()->text().contains(longName));
    ASSERT_TRUE(page()->Notice()->isVisible());
    EXPECT_EQ(pane->width(), paneWidth);
    EXPECT_EQ(page()->TreeView2->width(), treeWidth);
    EXPECT_LE(page()->Notice()->width(), treeWidth);
    // The ideal width is that of the longest line after wrapping, rounded up to whole pixels. A
    // name that was not broken would make it wider than the visible part.
    EXPECT_LE(qCeil(page()->Notice()->document()->idealWidth()), page()->Notice()->viewport()->width())
        << "no line runs past the notice's edge";
    // At least three lines of height show that the notice grew downwards and did not just cut or
    // scroll the text.
    EXPECT_GE(page()->Notice()->height(), 3 * page()->Notice()->fontMetrics().lineSpacing())
        << "the name goes on over the lines below";
}

// An archive read whole says nothing.
TEST_F(LayoutPageTest, AWholeArchiveShowsNoNotice)
{
    writeStandardArchive();
    showPage();
    // The widget around the notice is hidden, not only the text, so no empty strip remains above
    // the tree.
    EXPECT_TRUE(page()->Notice()->parentWidget()->isHidden());
    EXPECT_EQ(page()->Notice()->text(), QString());
}

} // namespace
