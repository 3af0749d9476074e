/*
 * Checks that text from outside the program appears literally, with no markup interpreted and no
 * picture loaded. The test runs once per Place: showIn prepares the data, builds the form and
 * brings the text up there, then returns the label or the tooltip that shows it. The test body
 * turns a tooltip into a label, paints it, and compares its characters with the markup that went
 * in. MarkupProbe supplies that markup and reports whether the named pipe in it was opened.
 */
#include "MainWindowFixture.h"
#include "MarkupProbe.h"
#include "QuickFolderArchive.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/page/BookmarkPage.h"
#include "bookmarks/page/BookmarkTreeView.h"
#include "history/page/HistoryPage.h"
#include "layouts/LayoutBook.h"
#include "layouts/page/LayoutPage.h"
#include "layouts/page/LinkLibraryPage.h"
#include "platform/ui/ReportList.h"
#include "platform/ui/StatusBarPanes.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/mainwindow/WindowOpenQueue.h"
#include "ui/mainwindow/frmWindowList.h"
#include "ui/pagetools/HomePageSetting.h"
#include "ui/services/BrowsingHistory.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/frmTools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QStandardItem>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace QuickFolderArchive;

// Each place that shows an address, a title, a name or a message from outside the program.
enum class Place
{
    HandedOverScript,  // a later start's script address, refused in the status bar
    BookmarkHover,     // the bookmark page: the pointer over a bookmark
    HistorySelection,  // the history page: a row selected
    HistoryRowTip,     // the history page: a row's tooltip
    LayoutWindow,      // the layout page: a layout's window selected
    LinkLibraryHover,  // the link library: the pointer over an entry
    HomeButtonTip,     // a window's Home button after "Set as Home Page" on a page
    GoButtonTip,       // a window's Go button, naming the address it shows
    WindowListAddress, // the window list's status pane
};

// Gives each Place the name used for its test case. googletest needs such names to be unique,
// non-empty and made of letters, digits or underscores, so a new Place needs a case here.
const char* nameOf(Place place)
{
    switch (place) {
    case Place::HandedOverScript:
        return "HandedOverScript";
    case Place::BookmarkHover:
        return "BookmarkHover";
    case Place::HistorySelection:
        return "HistorySelection";
    case Place::HistoryRowTip:
        return "HistoryRowTip";
    case Place::LayoutWindow:
        return "LayoutWindow";
    case Place::LinkLibraryHover:
        return "LinkLibraryHover";
    case Place::HomeButtonTip:
        return "HomeButtonTip";
    case Place::GoButtonTip:
        return "GoButtonTip";
    case Place::WindowListAddress:
        return "WindowListAddress";
    }
    return "";
}

// Where the text shows: a label, or a tooltip over a widget.
struct Shown
{
    // Guarded pointers turn null when the widget is destroyed. A Shown with nothing set is how
    // showIn reports that it could not reach the place, and the test then fails on the null label.
    QPointer<QLabel> label;
    QString toolTip;
    QPointer<QWidget> toolTipOwner;
};

class OutsideTextTest : public MainWindowFixture, public ::testing::WithParamInterface<Place>
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        probe = std::make_unique<MarkupProbe>();
    }

    void TearDown() override
    {
        // The tooltip belongs to the application, not to the form, so it is hidden here to keep it
        // from being found by the next case.
        QToolTip::hideText();
        MainWindowFixture::TearDown();
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    QLabel* statusPane() const { return form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane); }

    // The label Qt shows a tooltip in.
    static QLabel* toolTipLabel()
    {
        // Qt keeps its tooltip in a top-level label that can be found by object name alone. Hidden
        // ones are passed over, since an earlier tip may not have been deleted yet.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
                return qobject_cast<QLabel*>(widget);
        }
        return nullptr;
    }

    // Puts the address into the place as the user meets it there.
    Shown showIn(Place place, const QString& address)
    {
        switch (place) {
        case Place::HandedOverScript:
            makeForm();
            form->OpenQueue().AddWndUrl(address);
            form->OpenQueue().StartWndOpenTimer();
            // The queue works from a timer, so the test waits until the address has been taken out
            // of it.
            waitFor([&] { return form->OpenQueue().WndUrlColl().Count() == 0; });
            return {statusPane(), {}, {}};
        case Place::BookmarkHover: {
            // Escaped for the file, so that reading it gives back the original markup. It is
            // written before makeForm, so the form finds it when it starts.
            write(folder(1, "Imported", item("Bookmark", address.toHtmlEscaped().toUtf8())));
            makeForm();
            form->Docking().ShowBookmarkTool();
            auto* page = dynamic_cast<BookmarkPage*>(panel()->Page(0));
            if (!page || page->Trees().isEmpty())
                return {};
            auto* view = qobject_cast<BookmarkTreeView*>(page->Trees().first());
            const QModelIndex bookmark = page->Tree().Nodes(QStringLiteral("k2"));
            if (!view || !bookmark.isValid())
                return {};
            // Emits the view's signal directly, which takes the place of moving the pointer over
            // the row.
            Q_EMIT view->pointerOver(bookmark);
            return {statusPane(), {}, {}};
        }
        case Place::HistorySelection:
        case Place::HistoryRowTip: {
            makeForm();
            // The visit is recorded before the history tool is shown, so that the page has it to
            // list.
            wiring.services().history().AddToHistory(address, "Visited", true, true, false);
            form->Docking().ShowHistoryTool();
            ReportList& list = *panel()->ReportControl1;
            // Looks the row up by its address in column 1 and does not assume a position. If no
            // row matches, an empty Shown comes back and the test fails.
            for (int record = 0; record < list.RecordCount(); ++record) {
                if (list.Value(record, 1) != address)
                    continue;
                const QModelIndex cell = list.IndexOfRecord(record, 1);
                // The tooltip is read from the model as the view would do it, and the viewport
                // serves as the widget to show it over.
                if (place == Place::HistoryRowTip)
                    return {{}, list.model()->data(cell, Qt::ToolTipRole).toString(), list.viewport()};
                list.setCurrentIndex(cell);
                return {statusPane(), {}, {}};
            }
            return {};
        }
        case Place::LayoutWindow: {
            const QString folder = AppInit::State().sWltFolder;
            LayoutBook book(folder);
            LayoutItem layout(folder);
            FensterInfo window;
            window.Nr = 1;
            window.URL = address;
            // The markup is both the address and the title, so it is there to be shown whichever
            // of the two the page uses.
            window.Titel = address;
            window.Breite = 6000;
            window.Hoehe = 4500;
            layout.colFensterInfo = {window};
            layout.IsEdit = true;
            book.SequenzMax = 11;
            book.AddLayout(layout, QStringLiteral("Work"), QStringLiteral("About work"), 0);
            // The book is saved to the layout folder before the form is built, since the page
            // works from what is stored there.
            book.SaveAllLayouts();
            makeForm();
            form->Docking().ShowLayoutTool();
            auto* page = dynamic_cast<LayoutPage*>(panel()->Page(1));
            if (!page)
                return {};
            // The first top-level node is the layout and its first child is the saved window,
            // which is what gets selected.
            QStandardItem* layoutNode = page->Tree().Model().item(0);
            if (!layoutNode || layoutNode->rowCount() == 0)
                return {};
            page->Select(layoutNode->child(0));
            page->UpdateLayoutCommands();
            return {statusPane(), {}, {}};
        }
        case Place::LinkLibraryHover: {
            const QString library = QDir(home.path()).filePath("library.xml");
            // The escaping keeps the XML well formed; parsed again, the link is the original
            // markup.
            writeFile(library, "<library><item><title>Entry</title><link>" +
                                   address.toHtmlEscaped().toUtf8() + "</link></item></library>");
            prefer->setBiblioFile(library);
            makeForm();
            form->Docking().ShowLibraryTool();
            auto* page = dynamic_cast<LinkLibraryPage*>(panel()->Page(4));
            // The library may be loaded after the tool is shown, so this waits for its single
            // entry. The null check inside makes a page of another type end in an empty Shown too.
            if (!waitFor([&] { return page && page->Tree().Model().rowCount() == 1; }))
                return {};
            page->TreeView3_MouseMove(page->Tree().Model().item(0)->index());
            return {statusPane(), {}, {}};
        }
        case Place::HomeButtonTip:
        case Place::GoButtonTip: {
            makeForm();
            frmBrowser* window = open(address);
            // The fake control does not navigate, so the address it reports and the text in the
            // address field are both set by hand.
            fakeControl(window).locationUrl = address;
            window->SetAdressText(address);
            if (place == Place::HomeButtonTip)
                HomePageSetting::SetHomepage(*window, *prefer);
            QAction* button = window->WindowBars()->FindControl(
                place == Place::HomeButtonTip ? BrowserCommand::Home : BrowserCommand::GoTo);
            if (!button)
                return {};
            // A toolbar returns a widget for an action it contains and null otherwise, so the
            // search ends with the button's own widget. The window stands in when no toolbar has
            // one.
            QWidget* owner = window;
            for (QToolBar* bar : window->findChildren<QToolBar*>()) {
                if (QWidget* widget = bar->widgetForAction(button))
                    owner = widget;
            }
            return {{}, button->toolTip(), owner};
        }
        case Place::WindowListAddress: {
            makeForm();
            frmBrowser* window = open(address);
            fakeControl(window).locationUrl = address;
            form->MDICommandBars_Execute(MainCommand::WindowList);
            frmWindowList* list = form->WindowList().Open();
            if (!list)
                return {};
            // Takes the first label found in the window list as its status pane.
            return {list->findChild<QLabel*>(), {}, {}};
        }
        }
        return {};
    }

    std::unique_ptr<MarkupProbe> probe;
};

// Text from a bookmark file, the history, a layout, a link library, a page or a later start is
// shown as written wherever it shows: its markup is not laid out, and no picture it names is read
// (the named pipe among them is never opened, which would hold the program).
TEST_P(OutsideTextTest, MarkupFromOutsideShowsAsWrittenAndLoadsNothing)
{
    const Place place = GetParam();
    // The status bar refuses script addresses, so that place needs a script prefix; the others get
    // an ordinary web address on the local machine.
    const QString markup =
        probe->markup(place == Place::HandedOverScript ? QStringLiteral("javascript:")
                                                       : QStringLiteral("http://127.0.0.1:1/"));
    Shown shown = showIn(place, markup);
    // A failed ASSERT inside a helper returns from that helper alone, so the test has to stop
    // itself here.
    if (HasFatalFailure())
        return;
    if (!shown.toolTip.isEmpty()) {
        ASSERT_FALSE(shown.toolTipOwner.isNull()) << "no widget for the tooltip";
        // Shown through QToolTip itself, so that Qt decides between plain and rich text as it does
        // for the user. The label found afterwards is checked like the others.
        QToolTip::showText(shown.toolTipOwner->mapToGlobal(QPoint(2, 2)), shown.toolTip, shown.toolTipOwner);
        shown.label = toolTipLabel();
    }
    ASSERT_FALSE(shown.label.isNull()) << "the place did not show the text";
    // Waits until the text is there; then laid out and painted as the screen does.
    waitFor(
        [&] { return MarkupProbe::shownCharacters(*shown.label).contains(markup) || probe->pipeOpened(); });
    // Rendering the label forces the layout and painting in which a picture named by the markup
    // would be read. The pipe is therefore checked after this and not before.
    shown.label->grab();
    settle();
    // Tests for containment because a place may put words of its own around the text.
    EXPECT_TRUE(MarkupProbe::shownCharacters(*shown.label).contains(markup))
        << "expected the text as written: " << markup.toStdString()
        << "\nshown: " << MarkupProbe::shownCharacters(*shown.label).toStdString();
    EXPECT_FALSE(probe->pipeOpened()) << "the named pipe the markup names was opened";
}

// The places are listed by hand, so a new Place is not tested until it is added here.
INSTANTIATE_TEST_SUITE_P(Table, OutsideTextTest,
                         ::testing::Values(Place::HandedOverScript, Place::BookmarkHover,
                                           Place::HistorySelection, Place::HistoryRowTip, Place::LayoutWindow,
                                           Place::LinkLibraryHover, Place::HomeButtonTip, Place::GoButtonTip,
                                           Place::WindowListAddress),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return std::string(nameOf(info.param));
                         });

} // namespace
