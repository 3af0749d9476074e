/*
 * Runs bookmark searches in a main window over a small archive and follows what they do to the hit
 * list, the panel's height and the tree's selection. SetUp writes the archive, makes the form and
 * opens the search pane, in that order; the tests then type into the box and press Enter. Hits are
 * read back by the ids in the list's fourth column, which the tree knows as "k" plus the number.
 * Later steps of a test often build on the rows and selection left by earlier ones.
 */
#include "bookmarks/page/BookmarkSearchPanel.h"
#include "../../ui/mainwindow/MainWindowFixture.h"
#include "../../ui/mainwindow/QuickFolderArchive.h"
#include "app/UiText.h"
#include "bookmarks/dialogs/frmBMProperty.h"
#include "bookmarks/page/BookmarkPage.h"
#include "bookmarks/page/BookmarkTreeView.h"
#include "platform/ui/ReportList.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelLayout.h"
#include "ui/toolpanel/frmTools.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace QuickFolderArchive;

namespace {

// Ids follow the document order, as the load numbers them.
const QByteArray kNewsArchive = folder(1, "News papers",
                                       item("Daily NEWS", "http://daily.test/") +                 // 1-2
                                           item("Weather", "http://news.test/w")) +               // 3
                                folder(4, "Other", item("news at other", "http://other.test/")) + // 4-5
                                item("Root news", "http://root.test/");                           // 6

// Sends the move straight to the widget and returns once it is handled, without moving the real
// pointer. A move has no button of its own; the buttons held during it go in the other argument,
// and with the left one this acts as a drag.
void moveOver(QWidget* widget, int y, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, y), widget->mapToGlobal(QPointF(5, y)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class BookmarkSearchPanelTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        recorder.install(wiring.services());
        // Must come before makeForm(), so that the bookmark tree has these nodes to load.
        write(kNewsArchive);
        makeForm();
        form->Docking().ShowBookmarkTool();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use page()
        // without asking for null.
        ASSERT_NE(page(), nullptr);
        toggleSearch();
        ASSERT_TRUE(pane()->IsShown());
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    BookmarkPage* page() const { return dynamic_cast<BookmarkPage*>(panel()->Page(0)); }
    BookmarkTree& tree() const { return page()->Tree(); }
    SearchSplitPane* pane() const { return panel()->BookmarkSearchPane; }
    ReportList* hits() const { return pane()->Hits(); }
    QCheckBox* option(const char* name) const { return pane()->findChild<QCheckBox*>(name); }
    // Gives an invalid index once the node has left the tree, which the check after the folder's
    // deletion relies on.
    QModelIndex node(int id) const { return tree().Nodes(QStringLiteral("k%1").arg(id)); }
    void toggleSearch() { panel()->CommandTBars_Execute(ToolCommand::BookmarkSearch); }

    // Types the text into the search box and presses Enter.
    void search(const QString& text)
    {
        pane()->SearchText()->setText(text);
        QTest::keyClick(pane()->SearchText(), Qt::Key_Return);
    }
    QStringList hitIds() const
    {
        QStringList ids;
        for (int row = 0; row < hits()->RecordCount(); ++row)
            ids << hits()->Value(row, 3);
        return ids;
    }
    // The open label editor of the tree; none while no label is renamed.
    QLineEdit* labelEditor() const
    {
        // A closed editor can stay a child of the tree until Qt deletes it later, so only a
        // visible one counts.
        for (QLineEdit* editor : page()->TreeView1->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    bool renaming() const { return labelEditor() != nullptr; }
    void doubleClickHit(int row)
    {
        // visualRect() is in viewport coordinates, so the click has to go to the viewport, not to
        // the list itself.
        QTest::mouseDClick(hits()->viewport(), Qt::LeftButton, {},
                           hits()->visualRect(hits()->IndexOfRecord(row)).center());
    }
};

TEST_F(BookmarkSearchPanelTest, TitlesAreSearchedFirstAndEnterSearchesWithoutTypingIntoTheBox)
{
    EXPECT_TRUE(option("Check4")->isChecked());
    for (const char* name : {"Check1", "Check2", "Check3"})
        EXPECT_FALSE(option(name)->isChecked()) << name;
    EXPECT_EQ(pane()->SearchText()->text(), "");
    EXPECT_TRUE(pane()->SearchText()->hasFocus());

    search("news");
    EXPECT_EQ(pane()->SearchText()->text(), "news");
    // The root's bookmark comes before those in folders. Folder 1 matches by name and bookmark 3
    // by address, but neither is a hit while only Check4 is set. Check1 then adds the folders, and
    // 1 appears just before its own bookmark 2.
    EXPECT_EQ(hitIds(), (QStringList{"6", "2", "5"}));
    EXPECT_EQ(hits()->Value(0, 0), "Root news");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Each cell shows its text as its tip too.
    EXPECT_EQ(hits()->IndexOfRecord(1, 1).data(Qt::ToolTipRole).toString(), "http://daily.test/");

    option("Check1")->setChecked(true);
    search("NEWS");
    EXPECT_EQ(hitIds(), (QStringList{"6", "1", "2", "5"}));
}

TEST_F(BookmarkSearchPanelTest, WithoutAnOptionTheSearchWarnsCollapsesAndSelectsTheRoot)
{
    search("news");
    ASSERT_TRUE(pane()->IsExpanded());
    // Moves the selection off the root, so that the later check sees the refused search bring it
    // back there.
    tree().Select(node(3));
    option("Check4")->setChecked(false);
    search("news");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "No search option selected !");
    EXPECT_EQ(dialogs.shown()[0].title, "Message");
    EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Information);
    EXPECT_FALSE(pane()->IsExpanded());
    EXPECT_EQ(pane()->PanelHeight(), ToolPanelLayout::nSearchPanelHeight);
    EXPECT_EQ(tree().SelectedItem(), tree().Root());

    // An empty text empties the list, without a word.
    option("Check4")->setChecked(true);
    // Fills the list again, since otherwise emptying it would prove nothing.
    search("news");
    ASSERT_GT(hits()->RecordCount(), 0);
    search("");
    EXPECT_EQ(hits()->RecordCount(), 0);
    EXPECT_FALSE(pane()->Sizer()->isVisible());
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(BookmarkSearchPanelTest, HitsExpandThePanelWhichKeepsTheHeightTheUserGaveIt)
{
    search("news");
    EXPECT_TRUE(pane()->Sizer()->isVisible());
    EXPECT_EQ(pane()->PanelHeight(), ToolPanelLayout::nSearchPanelMinHeight);
    EXPECT_EQ(hits()->focusPolicy(), Qt::StrongFocus);
    // One move with the left button held is enough to drag the splitter; the height it leaves is
    // the one the next search must keep.
    moveOver(pane()->Sizer(), 8, Qt::LeftButton);
    const double dragged = pane()->PanelHeight();
    ASSERT_GT(dragged, ToolPanelLayout::nSearchPanelMinHeight);
    search("weather");
    EXPECT_EQ(pane()->PanelHeight(), dragged);
    EXPECT_EQ(hitIds(), (QStringList{"3"}));

    // Hidden and shown again, the rows stay and bring the splitter back.
    toggleSearch();
    EXPECT_FALSE(pane()->IsShown());
    EXPECT_EQ(page()->TreeView1->geometry(), pane()->rect());
    toggleSearch();
    EXPECT_TRUE(pane()->Sizer()->isVisible());
    EXPECT_EQ(hitIds(), (QStringList{"3"}));

    // Nothing found collapses the panel and selects the root.
    search("nowhere");
    EXPECT_FALSE(pane()->Sizer()->isVisible());
    EXPECT_EQ(pane()->PanelHeight(), ToolPanelLayout::nSearchPanelHeight);
    EXPECT_EQ(hits()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(tree().SelectedItem(), tree().Root());
}

TEST_F(BookmarkSearchPanelTest, HitsLeadToTheirNodesPropertiesAndRenames)
{
    option("Check1")->setChecked(true);
    search("news");
    ASSERT_EQ(hitIds(), (QStringList{"6", "1", "2", "5"}));

    // Moving through the hits moves the tree's selection and opens each hit's folder.
    for (const auto& [row, id] : {std::pair{2, 2}, std::pair{3, 5}, std::pair{1, 1}}) {
        // The row is an index into the hits asserted above: row 2 is bookmark 2, row 3 is bookmark
        // 5 and row 1 is folder 1.
        hits()->setCurrentIndex(hits()->IndexOfRecord(row));
        EXPECT_EQ(tree().SelectedItem(), node(id)) << row;
        EXPECT_TRUE(page()->TreeView1->isExpanded(node(id).parent())) << row;
    }

    // A bookmark's row opens its properties, a folder's row starts renaming the folder.
    bool propertiesShown = false;
    // Set up before the double click, because the dialog has to open and close within it: the flag
    // is checked right afterwards.
    answerWhenShown<frmBMProperty>(form.get(), [&](frmBMProperty& dialog) {
        propertiesShown = true;
        dialog.reject();
    });
    doubleClickHit(2);
    EXPECT_TRUE(propertiesShown);
    doubleClickHit(1);
    // The editor may open only after the click has returned, so the test waits for it.
    EXPECT_TRUE(waitFor([&] { return renaming(); }));
    QTest::keyClick(labelEditor(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !renaming(); }));

    // After the hit's folder went, its rows lead nowhere.
    dialogs.answerMessages(QMessageBox::Ok);
    tree().Select(node(1));
    panel()->CommandTBars_Execute(ToolCommand::DeleteFolder);
    ASSERT_FALSE(node(1).isValid());
    // Moves the selection to a node that still exists, so that a jump caused by the dead row would
    // be seen.
    tree().Select(node(5));
    const qsizetype boxes = dialogs.shown().size();
    hits()->setCurrentIndex(hits()->IndexOfRecord(2));
    doubleClickHit(2);
    // Lets pending work run first, so that a delayed rename or selection does not slip past the
    // checks.
    settle();
    EXPECT_EQ(tree().SelectedItem(), node(5));
    EXPECT_EQ(dialogs.shown().size(), boxes);
    EXPECT_FALSE(renaming());
}

TEST_F(BookmarkSearchPanelTest, ADropSetsTheSearchTextWithoutSearching)
{
    QLineEdit* box = pane()->SearchText();
    const auto drop = [box](QMimeData& data) {
        // A drop reaches the widget the drag entered.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    };
    // Text already in the box shows that a drop replaces it and does not add to it.
    box->setText("typed");
    QMimeData text;
    text.setText("dropped words");
    drop(text);
    EXPECT_EQ(box->text(), "dropped words");

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/first file.txt"), QUrl::fromLocalFile("/tmp/second.txt")});
    drop(files);
    // Two files are dropped and only the first is taken, as a plain path with its blank and not as
    // a URL.
    EXPECT_EQ(box->text(), "/tmp/first file.txt");
    EXPECT_EQ(hits()->RecordCount(), 0);
}
