/*
 * Drives the tool panel's commands, popups and keys through a real main window and checks what
 * reaches the pages. Recording pages take the place of the subsystem pages and append one line per
 * call to a shared log, noting the add-into flag, focus, input lock and check mark at that moment.
 * Tests install page makers first, then build the form, show a tool, clear the log, act and
 * compare the log with exact strings. A few tests use the wiring's own pages and a recorder of
 * service calls instead, to follow message boxes, the archive file and the lifetime of the panel.
 */
#include "../mainwindow/MainWindowFixture.h"
#include "../mainwindow/QuickFolderArchive.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/page/BookmarkPage.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelState.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/ToolPanelPages.h"
#include "ui/toolpanel/frmTools.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLayout>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>

using namespace ToolCommand;

namespace {

// What the recording pages saw, in order.
struct CommandLog
{
    // One string per call. It is never emptied by the pages, so a test clears it just before the
    // action it wants to judge.
    QStringList calls;
};

// A page standing in for a subsystem's: one tree; it takes every command and key and writes
// down what the panel had set when it came.
class RecordingPage : public ToolPage
{
public:
    // The log is held by reference and shared by the pages of a test, which is what keeps calls to
    // different pages in one order.
    RecordingPage(int tab, const ToolPageSite& site, CommandLog& log) : m_tab(tab), m_site(site), m_log(log)
    {}

    // Has to run before Execute, PreparePopup or Trees is of use, since the tree they work with
    // does not exist until then.
    void Load() override
    {
        m_tree = new QTreeView;
        m_tree->setModel(&m_model);
        // Adding the tree to the container's layout gives it its parent, so the container and not
        // this page owns it.
        m_site.container->layout()->addWidget(m_tree);
    }
    void Show() override {}
    // Builds the whole record before logging it. The suffixes have a fixed order (focused, locked,
    // checked) because tests compare complete strings, such as "0: Execute 322 into=0 focused
    // checked".
    bool Execute(int id) override
    {
        // The tab number comes first, so a command that lands on the wrong page fails the
        // comparison. The add-into flag prints as 0 or 1.
        QString call =
            QStringLiteral("%1: Execute %2 into=%3").arg(m_tab).arg(id).arg(m_site.state.BkAddInto);
        if (m_tree->hasFocus())
            call += QStringLiteral(" focused");
        // Marks a command that arrives while outside input is refused; the flag has to be read
        // here, as it is on again once the command returns.
        if (!AppInit::State().bAcceptInput)
            call += QStringLiteral(" locked");
        // An id may have no control on the bars, hence the null check. The mark is read as the
        // page sees it, so " checked" shows that the panel toggled it before passing the command
        // on.
        const QAction* control = m_site.panel.CommandTBars().FindControl(id);
        if (control && control->isChecked())
            call += QStringLiteral(" checked");
        m_log.calls << call;
        return true;
    }
    void PreparePopup(int barId) override
    {
        // Focus is part of the record, which shows whether the panel moved it to the tree before
        // or only after asking for the preparation.
        m_log.calls << QStringLiteral("%1: PreparePopup %2%3")
                           .arg(m_tab)
                           .arg(barId)
                           .arg(m_tree->hasFocus() ? QStringLiteral(" focused") : QString());
    }
    void ChooseSearchGroup(const QString& group) override
    {
        // The quotes keep an empty group visible in the log: it reads "3: Group ''".
        m_log.calls << QStringLiteral("%1: Group '%2'").arg(m_tab).arg(group);
    }
    bool KeyAction(ToolKey key) override
    {
        // Keys are logged by their enum number, so the expected strings in the key tests depend on
        // the order of ToolKey.
        m_log.calls << QStringLiteral("%1: Key %2").arg(m_tab).arg(static_cast<int>(key));
        return true;
    }
    // Before Load this is a list holding one null pointer, not an empty list.
    QList<QTreeView*> Trees() const override { return {m_tree}; }

private:
    int m_tab;
    ToolPageSite m_site;
    CommandLog& m_log;
    QStandardItemModel m_model;
    QTreeView* m_tree = nullptr;
};

// Ties a tab number and the log to the pages it makes, because the site handed to MakePage is not
// used here to learn the tab.
class RecordingPages : public ToolPageMaker
{
public:
    RecordingPages(int tab, CommandLog& log) : m_tab(tab), m_log(log) {}
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override
    {
        // Each call gives a fresh page that writes to the same log, so records go on in one place
        // when the panel is closed and opened again.
        return std::make_unique<RecordingPage>(m_tab, site, m_log);
    }

private:
    int m_tab;
    CommandLog& m_log;
};

// Makes the empty page a tab has before its subsystem gives one.
class EmptyPages : public ToolPageMaker
{
public:
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite&) override
    {
        return std::make_unique<EmptyToolPage>();
    }
};

} // namespace

// Adds recording pages and shortcuts to the panel on top of the main window fixture. The form does
// not exist until a test calls makeForm, so the panel helpers are of use only after that and after
// a tool has been shown.
class ToolPanelCommandsTest : public MainWindowFixture
{
protected:
    // Call it before makeForm, as the tests do, so that the makers are in place when the panel
    // asks for its pages.
    void installPages(const QList<int>& tabs)
    {
        for (int tab : tabs) {
            // Each maker is allocated on its own, so its address stays the same when the vector
            // grows and the earlier makers remain valid where they were installed.
            m_makers.push_back(std::make_unique<RecordingPages>(tab, log));
            wiring.services().toolPages().Install(tab, *m_makers.back());
        }
    }

    // Asks the docking each time instead of keeping a pointer, because closing the pane deletes
    // the panel and a later tool command brings a new one.
    frmTools* panel() const { return form->Docking().Tools(); }
    QAction* control(int id) const { return panel()->CommandTBars().FindControl(id); }
    // A command as the panel's bars raise it.
    void execute(int id) const { Q_EMIT panel()->CommandTBars().execute(id); }

    // The panel has the keyboard focus, itself or one of its controls.
    bool panelFocused() const
    {
        // No widget at all may have the focus, for instance while the window is inactive; that
        // counts as not focused.
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == panel() || panel()->isAncestorOf(focus));
    }

    CommandLog log;
    EmptyPages emptyPages;

private:
    std::vector<std::unique_ptr<RecordingPages>> m_makers;
};

// Sends each command with the add-into flag off and then on, and checks the receiving page, the
// flag it sees, the input lock and the timer.
TEST_F(ToolPanelCommandsTest, EachCommandReachesItsPageWithWhereNewEntriesGoAndTheTimer)
{
    installPages({0, 1, 2, 3, 4, 5});
    makeForm();
    form->Docking().ShowBookmarkTool();
    // Lies outside the flag's values 0 and 1, so it cannot be taken for a real expectation.
    constexpr int kSame = -1;
    const struct
    {
        int id;
        int tab;
        int addInto; // the value the page sees; kSame: as before the command
        bool timer;
    } cases[] = {
        {ReloadArchive, 0, kSame, false},
        {SortArchive, 0, kSame, false},
        {ExportArchiveText, 0, kSame, true},
        {ExportArchiveHtml, 0, kSame, true},
        {ExportArchiveXml, 0, kSame, true},
        {ExportArchiveRss, 0, kSame, true},
        {ExportArchiveNetscape, 0, kSame, true},
        {ExportArchiveBookmFile, 0, kSame, true},
        {ImportNetscapeFile, 0, kSame, true},
        {ImportBookmFile, 0, kSame, true},
        {SortFolder, 0, kSame, false},
        {ToggleQuickFolder, 0, kSame, false},
        {AppendFolder, 0, 0, false},
        {AddFolder, 0, 1, false},
        {DeleteFolder, 0, kSame, false},
        {RenameFolder, 0, kSame, false},
        {ExportFolderText, 0, kSame, true},
        {ExportFolderHtml, 0, kSame, true},
        {ExportFolderXml, 0, kSame, true},
        {ExportFolderRss, 0, kSame, true},
        {ExportFolderWpl, 0, kSame, true},
        {ExportFolderNetscape, 0, kSame, true},
        {ExportFolderBookmFile, 0, kSame, true},
        {ImportBookmFileToFolder, 0, kSame, true},
        {SortBookmarkParent, 0, kSame, false},
        {OpenAll, 0, kSame, false},
        {VisitAllInOneWindow, 0, kSame, false},
        {OpenBookmark, 0, kSame, false},
        {SetAsHomePage, 0, kSame, false},
        {AppendFromFrontWindow, 0, 0, false},
        {AddFromFrontWindow, 0, 1, false},
        {AppendFromAllWindows, 0, 0, false},
        {AddFromAllWindows, 0, 1, false},
        {AppendLinksOfDocument, 0, 0, false},
        {AddLinksOfDocument, 0, 1, false},
        {AppendBookmark, 0, 0, true},
        {AddBookmark, 0, 1, true},
        {DeleteBookmark, 0, kSame, false},
        {BookmarkProperties, 0, kSame, true},
        {OpenLayoutEntry, 1, kSame, false},
        {NewLayout, 1, kSame, true},
        {DeleteLayout, 1, kSame, false},
        {LayoutProperties, 1, kSame, true},
        {RefreshHistory, 2, kSame, false},
        {LoadHistorySelection, 2, kSame, false},
        {DeleteHistory, 2, kSame, false},
        {SearchSelected, 3, kSame, false},
        {EditLibrary, 4, kSame, true},
        {LoadMediaLibrary, 5, kSame, false},
        {AddMediaFolder, 5, kSame, false},
        {AddMediaFile, 5, kSame, false},
        {PlayMedia, 5, kSame, false},
        {OpenInMediaPlayer, 5, kSame, false},
        {ExportPlaylist, 5, kSame, false},
    };
    // Both starting values are needed to tell "sets it" from "leaves it". From false, AppendFolder
    // logs into=0 either way; only from true does into=0 prove that the command cleared the flag.
    for (bool before : {false, true}) {
        for (const auto& c : cases) {
            // The history page is in front for every case, so a command for another tab must find
            // its page by id and not by what is shown.
            form->Docking().ShowHistoryTool();
            // Stopped before each case; otherwise a timer started by the previous command would
            // still be active in the check below.
            panel()->runTimer.stop();
            form->Docking().State().BkAddInto = before;
            log.calls.clear();
            execute(c.id);
            // For AddFolder, addInto is 1, so both passes expect into=1; for SortFolder it is
            // kSame, so the passes expect into=0 and then into=1.
            const int into = c.addInto == kSame ? before : c.addInto;
            // Only the link library's dialog keeps outside input out while it is open.
            const QString locked = c.id == EditLibrary ? QStringLiteral(" locked") : QString();
            // Comparing the whole list also proves that exactly one page got the command, once,
            // and that the tree was neither focused nor its control checked.
            EXPECT_EQ(
                log.calls,
                QStringList{
                    QStringLiteral("%1: Execute %2 into=%3%4").arg(c.tab).arg(c.id).arg(into).arg(locked)})
                << c.id;
            // Matters most for EditLibrary, which turns input off for its dialog: it has to be
            // back on when the command returns.
            EXPECT_TRUE(AppInit::State().bAcceptInput) << c.id;
            EXPECT_EQ(panel()->runTimer.isActive(), c.timer) << c.id;
        }
    }
}

// The rows run in order and depend on it: each search appears twice in a row, and the second run
// must find the mark left by the first and take it away.
TEST_F(ToolPanelCommandsTest, TreeCommandsFocusTheTreeAndTheTwoSearchesInvertTheirMark)
{
    installPages({0, 1, 2, 3, 4, 5});
    makeForm();
    form->Docking().ShowBookmarkTool();
    const struct
    {
        int id;
        const char* seen;
    } cases[] = {
        {SortBookmarks, "0: Execute 321 into=0 focused"},
        {BookmarkSearch, "0: Execute 322 into=0 focused checked"},
        {BookmarkSearch, "0: Execute 322 into=0 focused"},
        {OpenLayout, "1: Execute 323 into=0 focused"},
        {EditLayouts, "1: Execute 324 into=0 focused"},
        {SortLayouts, "1: Execute 325 into=0 focused"},
        {MediaSearch, "5: Execute 340 into=0 checked"},
        {MediaSearch, "5: Execute 340 into=0"},
    };
    for (const auto& c : cases) {
        // MediaSearch is tested first because its id, 340, is also above OpenLayout, 323, and
        // would otherwise open the layout page. Ids 323 to 325 then go to the layout page, and 321
        // and 322 to the bookmark page.
        form->MDICommandBars_Execute(c.id == MediaSearch  ? MainCommand::MediaLibraryTool
                                     : c.id >= OpenLayout ? MainCommand::LayoutTool
                                                          : MainCommand::BookmarkTool);
        // Takes the focus off the tree, so " focused" can only come from the command itself. The
        // media search rows expect no such suffix.
        panel()->TabControl1->setFocus();
        log.calls.clear();
        execute(c.id);
        EXPECT_EQ(log.calls, QStringList{c.seen}) << c.id;
    }
}

// Fills the group menu by hand and checks that choosing an entry tells the search page and moves
// the single check mark, while an id past the last group changes nothing.
TEST_F(ToolPanelCommandsTest, TheGroupEntriesMoveTheMarkWithinTheGroupsListed)
{
    installPages({0, 1, 2, 3, 4, 5});
    makeForm();
    form->ShowSearchTool();
    // The engine groups as the web search page lists them.
    QMenu* groups = panel()->CommandTBars().popup(GroupPopup);
    const QStringList names = {"< All >", "Music", "News", "Shops"};
    QList<QAction*> entries;
    for (int n = 0; n < names.size(); ++n) {
        // Ids run upward from FirstSearchGroup without gaps, so an entry's offset is also its
        // index in the list: News is +2 and entries[2].
        entries << panel()->CommandTBars().addControl(groups, FirstSearchGroup + n, names[n], true);
        entries.last()->setData(names[n]);
    }
    entries[0]->setChecked(true);
    // The remembered entry has to agree with the one checked above, since the panel keeps the mark
    // in both places.
    panel()->oCheckedGroup = entries[0];
    // Counts the named groups without "< All >". With 3, offsets 0 to 3 are valid and +4 is
    // ignored, which the third case checks.
    panel()->nSearchGroupCount = 3;

    const struct
    {
        int id;
        // The "< All >" entry is expected as an empty group name, although its own data holds the
        // caption.
        const char* seen; // "" when the entry is ignored
        int marked;       // the entry with the mark afterwards
    } cases[] = {
        {FirstSearchGroup + 2, "3: Group 'News'", 2},
        {FirstSearchGroup + 3, "3: Group 'Shops'", 3},
        {FirstSearchGroup + 4, "", 3},
        {FirstSearchGroup, "3: Group ''", 0},
        {FirstSearchGroup + 1, "3: Group 'Music'", 1},
    };
    for (const auto& c : cases) {
        log.calls.clear();
        execute(c.id);
        // A first character of zero means an empty string, which stands for an empty log and not
        // for a list with one empty entry.
        EXPECT_EQ(log.calls, *c.seen ? QStringList{c.seen} : QStringList()) << c.id;
        // Compared by place among the entries: the pointers would print as addresses.
        EXPECT_EQ(entries.indexOf(panel()->oCheckedGroup), c.marked) << c.id;
        for (int n = 0; n < entries.size(); ++n)
            EXPECT_EQ(entries[n]->isChecked(), n == c.marked) << c.id << ' ' << n;
    }
}

// Sends ids that are popups, spacers, unknown numbers or commands of pages that are not there, and
// expects no page call, no change of the add-into flag and no timer.
TEST_F(ToolPanelCommandsTest, OtherIdsAndCommandsOfPagesNotInstalledDoNothing)
{
    installPages({1, 2});
    // The link library and the media library without their pages, whichever the wiring has.
    for (int tab : {4, 5})
        wiring.services().toolPages().Install(tab, emptyPages);
    makeForm();
    form->Docking().ShowHistoryTool();
    // Set to true so that an ignored id which still cleared the flag would be noticed.
    form->Docking().State().BkAddInto = true;
    for (int id :
         std::initializer_list<int>{SearchText, ArchivePopup, EditPopup, FolderPopup, GroupPopup, Spacer, 0,
                                    200, 350, 59999, FirstSearchGroup, EditLibrary, MediaSearch}) {
        log.calls.clear();
        execute(id);
        EXPECT_TRUE(log.calls.isEmpty()) << id;
        EXPECT_TRUE(form->Docking().State().BkAddInto) << id;
        EXPECT_FALSE(panel()->runTimer.isActive()) << id;
    }
    // The library program is not there: nothing starts.
    execute(EditMediaLibrary);
    EXPECT_TRUE(log.calls.isEmpty());
}

// Opens each popup by its signal alone. The folder popup must focus the tree before the page
// prepares it, while the bookmark popup is prepared without moving the focus.
TEST_F(ToolPanelCommandsTest, OpeningABookmarkPopupPreparesItAndFocusesTheTreeWhereItShould)
{
    installPages({0, 1, 2, 3, 4, 5});
    makeForm();
    form->Docking().ShowBookmarkTool();
    const struct
    {
        int barId;
        QStringList seen;
        bool treeFocused;
    } cases[] = {
        {FolderPopup, {"0: PreparePopup 217 focused"}, true},
        {BookmarkPopup, {"0: PreparePopup 218"}, false},
        {ArchivePopup, {}, true},
        {EditPopup, {}, true},
        {0, {}, false},
    };
    for (const auto& c : cases) {
        panel()->TabControl1->setFocus();
        log.calls.clear();
        QMenu popup;
        // The menu is a bare one made for this case, so it needs its bar id set before the signal
        // names it.
        CommandBars::setBarId(&popup, c.barId);
        Q_EMIT panel()->CommandTBars().initCommandsPopup(&popup, c.barId);
        EXPECT_EQ(log.calls, c.seen) << c.barId;
        // The archive and edit popups log nothing, so their focus change can be seen only on the
        // tree itself.
        EXPECT_EQ(panel()->Page(0)->Trees().value(0)->hasFocus(), c.treeFocused) << c.barId;
    }
}

// Runs the question once with Cancel and once with Ok, and checks that only Ok clears the stored
// history, both combo boxes and the command's enabled state.
TEST_F(ToolPanelCommandsTest, ResetListAsksThenEmptiesBothSearchListsAndFocusesThePanel)
{
    recorder.install(wiring.services());
    recorder.searchTerms = 2;
    makeForm();
    // Cancel comes first, so the recorded clear calls count 0 and then 1 although nothing resets
    // the recorder between the rows.
    forEachRow({QMessageBox::Cancel, QMessageBox::Ok}, [&](QMessageBox::StandardButton answer) {
        form->ShowSearchTool();
        // The main window's combo box outlives the pane closed at the end of a row, so it is
        // emptied to give each row the same two entries.
        form->MainBars->mnCombo->clear();
        form->MainBars->mnCombo->addItems({"alpha", "beta"});
        panel()->txtSearchText->addItems({"alpha", "beta"});
        ASSERT_TRUE(control(ResetSearchList)->isEnabled());
        // Starts with the focus outside the panel, so the check at the end proves that the command
        // brought it there.
        form->MainBars->mnCombo->setFocus();
        // The answer must be ready beforehand, because the question is asked and answered inside
        // execute.
        dialogs.answerMessages(answer);
        const int boxesBefore = dialogs.shown().size();
        execute(ResetSearchList);
        // Stops the row here if no box came up, since the next checks read the last one.
        ASSERT_EQ(dialogs.shown().size(), boxesBefore + 1);
        EXPECT_EQ(dialogs.shown().last().title, "Message");
        EXPECT_EQ(dialogs.shown().last().text, "Clear Search History ?");
        EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Question);
        const bool cleared = answer == QMessageBox::Ok;
        EXPECT_EQ(recorder.callsStartingWith("ClearSearchHistory").size(), cleared ? 1 : 0);
        EXPECT_EQ(panel()->txtSearchText->count(), cleared ? 0 : 2);
        EXPECT_EQ(form->MainBars->mnCombo->count(), cleared ? 0 : 2);
        EXPECT_EQ(control(ResetSearchList)->isEnabled(), !cleared);
        EXPECT_TRUE(form->Docking().ToolPane()->isVisible());
        EXPECT_TRUE(waitFor([&] { return panelFocused(); }));
        form->Docking().CloseDockingPane();
    });
}

TEST_F(ToolPanelCommandsTest, AFavoritesImportThatBringsNothingSaysSoAndLeavesTheArchiveAlone)
{
    const QByteArray archive =
        "<?xml version='1.0'?>\n<vtx><folder idinfo=\"1\"><title>Kept</title></folder></vtx>\n";
    // Written before the form is made, so the panel opens on this archive and the later comparison
    // has known bytes.
    writeFile(AppInit::State().sBookmarkFile, archive);
    recorder.install(wiring.services());
    installPages({0});
    makeForm();
    form->Docking().ShowBookmarkTool();
    for (QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        dialogs.answerMessages(answer);
        log.calls.clear();
        const int boxesBefore = dialogs.shown().size();
        form->MainBars->mnCombo->setFocus();
        execute(ImportFavorites);
        const bool ok = answer == QMessageBox::Ok;
        QStringList texts;
        // The list of shown boxes keeps growing, so only those added since this row began are
        // collected: one after Cancel, two after Ok.
        for (int n = boxesBefore; n < dialogs.shown().size(); ++n)
            texts << dialogs.shown()[n].text;
        EXPECT_EQ(texts,
                  ok ? QStringList({"Do you want to import your Microsoft Internet Explorer Favorites ?",
                                    "Bookmarks import failure !\n\nrecorded"})
                     : QStringList{"Do you want to import your Microsoft Internet Explorer Favorites ?"});
        EXPECT_EQ(dialogs.shown()[boxesBefore].title, "Microsoft Internet Explorer Favorites Import");
        EXPECT_EQ(recorder.callsStartingWith("ImportFavorites").size(), ok ? 1 : 0);
        // The tree is not reloaded over an archive that did not change.
        EXPECT_TRUE(log.calls.isEmpty());
        // Compares the bytes, so even a rewrite with the same content but another layout would
        // fail.
        EXPECT_EQ(readAll(AppInit::State().sBookmarkFile), archive);
        EXPECT_TRUE(waitFor([&] { return panelFocused(); }));
    }
}

TEST_F(ToolPanelCommandsTest, APaneCloseQueuedBeforeACommandWithAQuestionRunsOnlyAfterIt)
{
    // Each of these commands asks, then hands the focus back to the panel. A close of the pane
    // already queued deletes the panel and its pages: it must wait until the command is done.
    struct Case
    {
        const char* name;
        int id;
        // Brings up the page the command needs and any selection it acts on; run anew for each
        // case because the case before closed the pane.
        std::function<void()> open;
        // Tells from outside the panel that the command did its work, so it can be asked whether
        // or not the panel still exists.
        std::function<bool()> done;
    };
    QuickFolderArchive::write(
        QuickFolderArchive::folder(1, "F", QuickFolderArchive::item("x", "http://x.test/")));
    recorder.install(wiring.services());
    // No recording pages are installed here: the delete case needs the real bookmark page and its
    // tree.
    makeForm();
    const Case cases[] = {
        {"reset the search lists", ResetSearchList, [&] { form->ShowSearchTool(); },
         [&] { return recorder.callsStartingWith("ClearSearchHistory").size() == 1; }},
        {"import the Favorites", ImportFavorites, [&] { form->Docking().ShowBookmarkTool(); },
         [&] { return recorder.callsStartingWith("ImportFavorites").size() == 1; }},
        {"delete a bookmark on the bookmark page", DeleteBookmark,
         [&] {
             form->Docking().ShowBookmarkTool();
             // The cast is to a reference, so a page of another type throws here and cannot lead
             // to a null tree.
             BookmarkTree& tree = dynamic_cast<BookmarkPage&>(*panel()->Page(0)).Tree();
             tree.Select(tree.Nodes(QStringLiteral("k2")));
         },
         [] { return !readAll(AppInit::State().sBookmarkFile).contains("http://x.test/"); }},
    };
    dialogs.answerMessages(QMessageBox::Ok);
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        c.open();
        // Turns null by itself when the panel is deleted, which lets the test notice the deletion
        // without touching a dead object.
        QPointer<frmTools> shown = panel();
        ASSERT_TRUE(shown);
        QDockWidget* pane = form->Docking().ToolPane();
        // Queued, so the close waits for the next event loop that runs. If the command runs one
        // for its question, the close could arrive in the middle of it, which is the situation
        // under test.
        QMetaObject::invokeMethod(
            pane, [pane] { pane->close(); }, Qt::QueuedConnection);
        execute(c.id);
        EXPECT_TRUE(shown) << "the pane closed inside the command";
        EXPECT_TRUE(c.done());
        // Once the command has returned, the waiting close must still take effect; it may be put
        // off but not lost.
        EXPECT_TRUE(waitFor([&] { return shown.isNull(); }));
        EXPECT_FALSE(form->Docking().IsToolsFormLoaded());
    });
}

class ToolPanelKeysTest : public ToolPanelCommandsTest
{
protected:
    // Opens the page of a main-window tool command and puts the focus into its tree.
    QTreeView* focusPage(int toolCommand, int tab)
    {
        // The order counts: the page has to be shown before its tree can take the focus, and a
        // widget reports focus only while its window is active, hence the wait before setFocus.
        form->MDICommandBars_Execute(toolCommand);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
        // An empty list would give null here, so the page must have at least one tree, as the
        // recording pages do.
        QTreeView* tree = panel()->Page(tab)->Trees().value(0);
        tree->setFocus();
        EXPECT_TRUE(waitFor([&] { return tree->hasFocus(); }));
        return tree;
    }
};

// Letters count only with Ctrl and no other modifier, whereas F5 reaches the page plain, with
// Shift or with Ctrl. Ctrl+B stands for a combination the page is not given.
TEST_F(ToolPanelKeysTest, ThePageShownGetsItsKeysOnlyWithCtrlAloneAndTheFocusedControlStillSeesThem)
{
    installPages({0, 1, 2, 3, 4, 5});
    makeForm();
    QTreeView* tree = focusPage(MainCommand::HistoryTool, 2);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList seen;
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier, {"2: Key 0"}},
        {Qt::Key_S, Qt::ControlModifier, {"2: Key 1"}},
        {Qt::Key_O, Qt::ControlModifier, {"2: Key 2"}},
        {Qt::Key_F5, Qt::NoModifier, {"2: Key 3"}},
        {Qt::Key_F5, Qt::ShiftModifier, {"2: Key 3"}},
        {Qt::Key_F5, Qt::ControlModifier, {"2: Key 3"}},
        {Qt::Key_Menu, Qt::NoModifier, {"2: Key 4"}},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, {}},
        {Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, {}},
        {Qt::Key_S, Qt::NoModifier, {}},
        {Qt::Key_B, Qt::ControlModifier, {}},
    };
    for (const auto& c : cases) {
        log.calls.clear();
        QTest::keyClick(tree, c.key, c.modifiers);
        EXPECT_EQ(log.calls, c.seen) << c.key << ' ' << c.modifiers;
    }
}

TEST_F(ToolPanelKeysTest, F5AndShiftF5RefreshThePanelsPageAndNoBrowserWindow)
{
    installPages({0, 1, 2, 3, 4, 5});
    makeForm();
    // Opened before the panel page is focused, so there is a browser window that a wrongly routed
    // F5 could refresh.
    frmBrowser* window = open("http://127.0.0.1:1/page.html");
    QTreeView* tree = focusPage(MainCommand::HistoryTool, 2);
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        log.calls.clear();
        // Cleared per key, so a refresh from loading the window or from the previous key is not
        // counted.
        fakeControl(window).calls.clear();
        QTest::keyClick(tree, Qt::Key_F5, modifiers);
        EXPECT_EQ(log.calls, QStringList{"2: Key 3"}) << modifiers;
        EXPECT_TRUE(fakeControl(window).calls.filter("Refresh").isEmpty()) << modifiers;
    }
    // Outside the panel F5 is the main window's again.
    form->activateWindow();
    window->setFocus();
    // Without this the key below might still go to the panel and the test would say nothing about
    // the main window.
    ASSERT_TRUE(waitFor([&] { return !panelFocused(); }));
    log.calls.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_FALSE(fakeControl(window).calls.filter("Refresh").isEmpty());
}

TEST_F(ToolPanelKeysTest, CtrlFTogglesTheBookmarkSearchFromAnyPageAndF11ActsOnce)
{
    installPages({0, 1, 2, 3, 4, 5});
    makeForm();
    QTreeView* tree = focusPage(MainCommand::HistoryTool, 2);
    // The same key twice: the first press sets the mark, the second removes it. Unlike the command
    // given on the bookmark page, no " focused" is expected, as the key is pressed on the history
    // page.
    for (const char* seen : {"0: Execute 322 into=0 checked", "0: Execute 322 into=0"}) {
        log.calls.clear();
        QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(log.calls, QStringList{seen});
    }
    EXPECT_FALSE(control(BookmarkSearch)->isChecked());

    log.calls.clear();
    QTest::keyClick(tree, Qt::Key_F11);
    // Checked after a single press because a key handled by both the panel and the main window
    // would toggle twice and leave full screen off.
    EXPECT_TRUE(find(MainCommand::FullScreen)->isChecked());
    EXPECT_TRUE(log.calls.isEmpty());
    // Sent to whatever has the focus now, which need not be the tree after the switch to full
    // screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_FALSE(find(MainCommand::FullScreen)->isChecked());
}

TEST_F(ToolPanelKeysTest, EscClosesThePaneFromEveryPage)
{
    installPages({0, 1, 2, 3, 4, 5});
    makeForm();
    const struct
    {
        int command;
        int tab;
    } pages[] = {{MainCommand::BookmarkTool, 0}, {MainCommand::LayoutTool, 1},
                 {MainCommand::HistoryTool, 2},  {MainCommand::SearchTool, 3},
                 {MainCommand::LibraryTool, 4},  {MainCommand::MediaLibraryTool, 5}};
    // Each round ends with the pane gone, so focusPage has to open a new panel and the tree
    // pointer from the previous round must not be reused.
    for (const auto& page : pages) {
        QTreeView* tree = focusPage(page.command, page.tab);
        QTest::keyClick(tree, Qt::Key_Escape);
        // Waits for both the panel and its dock to go, as the pane need not be gone by the time
        // the key press returns.
        EXPECT_TRUE(waitFor([&] {
            return !form->Docking().IsToolsFormLoaded() && !form->Docking().ToolPane();
        })) << page.tab;
    }
}
