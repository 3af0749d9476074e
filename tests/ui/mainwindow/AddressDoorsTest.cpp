#include "MainWindowFixture.h"
#include "QuickFolderArchive.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/page/BookmarkPage.h"
#include "layouts/page/LinkLibraryPage.h"
#include "platform/ui/StatusBarPanes.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainWindowDrops.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/mainwindow/WindowOpenQueue.h"
#include "ui/pagetools/LinkTour.h"
#include "ui/services/MediaWindows.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/frmTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QStandardItem>
#include <algorithm>
#include <functional>

namespace {

using namespace QuickFolderArchive;

// Every way the user opens an address in a window of the program.
enum class Door
{
    HandOver,         // the command line and a later start: the window-open queue
    Drop,             // text dropped on the main window
    BookmarkPage,     // a bookmark opened on the tool panel's bookmark page
    BookmarkFolder,   // every bookmark of a folder opened at once
    QuickFolder,      // the quick folder's menu on the menu bar
    AsRecorded,       // the history page and the layout page: an address as it was recorded
    LinkLibrary,      // an entry of the link library
    FeedWindow,       // a feed's own window (a feed bookmark, the feeds menu)
    MediaWindow,      // a media window (a media bookmark, the media library)
    FolderTour,       // "Visit all in one Window..." on a bookmark folder
    Home,             // a window's Home button, the home page set to the address
    Search,           // a window's Search button, the search page set to the address
    SetAsHomePage,    // "Set as Home Page..." on a bookmark: the address is to become the home page
    DroppedShortcut,  // an Internet shortcut file dropped on the main window
    ShortcutInWindow, // a window sent to an Internet shortcut file follows it
    Playlist,         // an entry of a playlist a media window plays
};

const char* nameOf(Door door)
{
    switch (door) {
    case Door::HandOver:
        return "HandOver";
    case Door::Drop:
        return "Drop";
    case Door::BookmarkPage:
        return "BookmarkPage";
    case Door::BookmarkFolder:
        return "BookmarkFolder";
    case Door::QuickFolder:
        return "QuickFolder";
    case Door::AsRecorded:
        return "AsRecorded";
    case Door::LinkLibrary:
        return "LinkLibrary";
    case Door::FeedWindow:
        return "FeedWindow";
    case Door::MediaWindow:
        return "MediaWindow";
    case Door::FolderTour:
        return "FolderTour";
    case Door::Home:
        return "Home";
    case Door::Search:
        return "Search";
    case Door::SetAsHomePage:
        return "SetAsHomePage";
    case Door::DroppedShortcut:
        return "DroppedShortcut";
    case Door::ShortcutInWindow:
        return "ShortcutInWindow";
    case Door::Playlist:
        return "Playlist";
    }
    return "";
}

void PrintTo(Door door, std::ostream* os)
{
    *os << nameOf(door);
}

struct Address
{
    const char* name;
    QString text;
    bool opens;
};

const Address kAddresses[] = {
    {"Script", "javascript:alert(document.title)", false},
    {"PercentSpelledScript", "java%73cript:alert(1)", false},
    {"Good", "http://127.0.0.1:1/good", true},
};

// The bookmark the folder tour shows after the one under test.
const QString kAfterInTheTour = "http://127.0.0.1:1/after";

class AddressDoorsTest : public MainWindowFixture, public ::testing::WithParamInterface<std::tuple<Door, int>>
{
protected:
    frmTools* panel() const { return form->Docking().Tools(); }
    BookmarkPage* bookmarkPage() const { return dynamic_cast<BookmarkPage*>(panel()->Page(0)); }
    LinkLibraryPage* libraryPage() const { return dynamic_cast<LinkLibraryPage*>(panel()->Page(4)); }
    QString statusText() const
    {
        return form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->text();
    }

    // Opens the address by the door as the user does, from a program just started.
    void openBy(Door door, const QString& address)
    {
        switch (door) {
        case Door::HandOver:
            makeForm();
            form->OpenQueue().AddWndUrl(address);
            form->OpenQueue().StartWndOpenTimer();
            ASSERT_TRUE(waitFor([&] { return form->OpenQueue().WndUrlColl().Count() == 0; }));
            return;
        case Door::Drop: {
            makeForm();
            QMimeData data;
            data.setText(address);
            form->Drops().OLEDragDrop(&data);
            return;
        }
        case Door::FolderTour:
            write(folder(1, "Imported",
                         item("Bookmarklet", address.toUtf8()) + item("After", kAfterInTheTour.toUtf8())));
            makeForm();
            form->Docking().ShowBookmarkTool();
            ASSERT_NE(bookmarkPage(), nullptr);
            bookmarkPage()->Tree().Select(bookmarkPage()->Tree().Nodes(QStringLiteral("k1")));
            bookmarkPage()->VisitFolderInOneWindow();
            windowsOfTheDoor = 1; // the tour's own
            return;
        case Door::Home:
        case Door::Search: {
            makeForm();
            frmBrowser* window = open("http://127.0.0.1:1/page");
            windowsOfTheDoor = 1;
            if (door == Door::Home) {
                prefer->setHomeUrl(address);
                window->CommandBars_Execute(BrowserCommand::Home);
            } else {
                prefer->setSearchEngine(address);
                window->CommandBars_Execute(BrowserCommand::Search);
            }
            return;
        }
        case Door::SetAsHomePage:
            write(folder(1, "Imported", item("Bookmarklet", address.toUtf8())));
            makeForm();
            form->Docking().ShowBookmarkTool();
            ASSERT_NE(bookmarkPage(), nullptr);
            bookmarkPage()->Tree().Select(bookmarkPage()->Tree().Nodes(QStringLiteral("k2")));
            bookmarkPage()->SetBookmarkAsHomePage();
            return;
        case Door::DroppedShortcut: {
            const QString shortcut = QDir(home.path()).filePath("Bookmarklet.url");
            writeFile(shortcut, "[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
            makeForm();
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(shortcut)});
            form->Drops().OLEDragDrop(&data);
            return;
        }
        case Door::ShortcutInWindow: {
            const QString shortcut = QDir(home.path()).filePath("Bookmarklet.url");
            writeFile(shortcut, "[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
            makeForm();
            frmBrowser* window = open("http://127.0.0.1:1/page");
            windowsOfTheDoor = 1;
            // As the engine reports the window's navigation to the file: the window follows it.
            EXPECT_TRUE(fakeControl(window).raiseBeforeNavigate2(QUrl::fromLocalFile(shortcut).toString()))
                << "the navigation to the shortcut file itself went on";
            return;
        }
        case Door::Playlist: {
            const QString playlist = QDir(home.path()).filePath("list.m3u");
            writeFile(playlist, address.toUtf8() + "\n");
            makeForm();
            form->services().media().OpenWMPWindow(playlist);
            windowsOfTheDoor = 1; // the playlist's own
            return;
        }
        case Door::BookmarkPage:
        case Door::BookmarkFolder: {
            // As a desktop browser's export brings it in: a bookmark like any other.
            write(folder(1, "Imported", item("Bookmarklet", address.toUtf8())));
            makeForm();
            form->Docking().ShowBookmarkTool();
            ASSERT_NE(bookmarkPage(), nullptr);
            BookmarkTree& tree = bookmarkPage()->Tree();
            const QModelIndex imported = tree.Nodes(QStringLiteral("k1"));
            ASSERT_TRUE(imported.isValid());
            if (door == Door::BookmarkFolder) {
                tree.Select(imported);
                bookmarkPage()->OpenAll();
            } else {
                tree.Select(tree.Nodes(QStringLiteral("k2")));
                bookmarkPage()->OpenBookmark();
            }
            return;
        }
        case Door::QuickFolder:
            write(folder(1, "Quick", item("Bookmarklet", address.toUtf8()), " quick=\"set\""));
            preferExt->setQuickUrlFolder("1");
            makeForm();
            form->MDICommandBars_Execute(MainCommand::QuickFolderChooser + 1);
            return;
        case Door::AsRecorded:
            makeForm();
            form->OpenAsRecorded(address, false, true, true);
            return;
        case Door::LinkLibrary: {
            const QString library = QDir(home.path()).filePath("library.xml");
            writeFile(library, "<library><item><title>Bookmarklet</title><link>" + address.toUtf8() +
                                   "</link></item></library>");
            prefer->setBiblioFile(library);
            prefer->setOpenInNewWin(-1);
            makeForm();
            form->Docking().ShowLibraryTool();
            ASSERT_TRUE(
                waitFor([&] { return libraryPage() && libraryPage()->Tree().Model().rowCount() == 1; }));
            libraryPage()->Select(libraryPage()->Tree().Model().item(0));
            libraryPage()->TreeView3_DblClick();
            return;
        }
        case Door::FeedWindow:
            makeForm();
            form->OpenXmlFeedBkm(address);
            return;
        case Door::MediaWindow:
            makeForm();
            form->services().media().OpenWMPWindow(address);
            return;
        }
    }

    // Whether a window shows the address, as a page, a feed or media, or was sent to it.
    bool windowOn(const QString& address) const
    {
        for (const frmBrowser* window : form->Registry().Windows()) {
            if (window->StartingAddress == address || window->sXmlFeedUrl == address ||
                window->sVideoUrl == address || fakeControl(window).calls.contains("Navigate " + address))
                return true;
        }
        return false;
    }

    // Whether the door took the user to the address: a window on it, it is the home page, or
    // the playlist's page plays it.
    bool reached(Door door, const QString& address) const
    {
        if (door == Door::SetAsHomePage)
            return prefer->HomeUrl() == address;
        if (door == Door::Playlist) {
            const BrowserCollection& windows = form->Registry().Browser;
            const frmBrowser* window = windows.Count() > 0 ? windows.Item(1) : nullptr;
            return window && readAll(window->MediaPageFile()).contains(address.toUtf8());
        }
        return windowOn(address);
    }

    // The windows the door keeps open whatever the address (the tour's, the one its button is on).
    int windowsOfTheDoor = 0;
};

// Whichever way the user opens it, an address that is a script itself, however its scheme is
// spelled, opens no window and is told the one way: in the status bar, in a box and in the log.
// Any other address opens.
TEST_P(AddressDoorsTest, AScriptAddressIsRefusedAndToldByEveryDoor)
{
    const auto [door, addressIndex] = GetParam();
    const Address& address = kAddresses[addressIndex];
    openBy(door, address.text);
    if (HasFatalFailure())
        return;
    if (address.opens) {
        EXPECT_TRUE(waitFor([&] { return reached(door, address.text); })) << "the address was not reached";
        for (const ScriptedDialogs::Shown& box : dialogs.shown())
            EXPECT_FALSE(box.text.startsWith("Not opened")) << box.text.toStdString();
        return;
    }
    const QString reason = "Not opened: the address could run a script: " + address.text;
    QStringList boxes;
    // The door's end: the refusal told, or, where it is missing, a window opened or another
    // refusal told.
    waitFor([&] {
        boxes.clear();
        for (const ScriptedDialogs::Shown& box : dialogs.shown())
            boxes << box.text;
        return boxes.contains(reason) || form->Registry().Browser.Count() > windowsOfTheDoor ||
               std::any_of(boxes.begin(), boxes.end(),
                           [](const QString& text) { return text.startsWith("Not opened"); });
    });
    EXPECT_TRUE(boxes.contains(reason)) << "expected a box saying " << ::testing::PrintToString(reason)
                                        << ", saw " << ::testing::PrintToString(boxes);
    EXPECT_FALSE(reached(door, address.text)) << "the address was reached";
    EXPECT_EQ(form->Registry().Browser.Count(), windowsOfTheDoor) << "a window was opened";
    EXPECT_EQ(statusText(), reason);
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains(reason.toUtf8())) << "not logged";
    // A tour leaves the address out and goes on at once, long before a step that never loads
    // would let it.
    if (door == Door::FolderTour) {
        EXPECT_TRUE(waitFor([&] { return windowOn(kAfterInTheTour); }, LinkTour::kStepWaitMs / 3))
            << "the tour did not go on to the next bookmark";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Doors, AddressDoorsTest,
    ::testing::Combine(::testing::Values(Door::HandOver, Door::Drop, Door::BookmarkPage, Door::BookmarkFolder,
                                         Door::QuickFolder, Door::AsRecorded, Door::LinkLibrary,
                                         Door::FeedWindow, Door::MediaWindow, Door::FolderTour, Door::Home,
                                         Door::Search, Door::SetAsHomePage, Door::DroppedShortcut,
                                         Door::ShortcutInWindow, Door::Playlist),
                       ::testing::Range(0, int(std::size(kAddresses)))),
    [](const ::testing::TestParamInfo<std::tuple<Door, int>>& info) {
        return std::string(nameOf(std::get<0>(info.param))) + kAddresses[std::get<1>(info.param)].name;
    });

// A home page written in quotes is judged as a window is sent to it, without them, at every door
// that opens it: a new window on it and a window's Home button refuse a script alike.
class QuotedHomePageTest : public MainWindowFixture
{
};

TEST_F(QuotedHomePageTest, AHomePageInQuotesIsJudgedWithoutThem)
{
    makeForm();
    frmBrowser* window = open("http://127.0.0.1:1/page");
    prefer->setHomeUrl("\"javascript:alert(1)\"");
    const QString reason = "Not opened: the address could run a script: javascript:alert(1)";
    const struct
    {
        const char* door;
        std::function<void()> open;
    } doors[] = {
        {"a new window", [&] { form->NewBrowser(QString()); }},
        {"the Home button", [&] { window->CommandBars_Execute(BrowserCommand::Home); }},
    };
    forEachRow(doors, [&](const auto& door) {
        const qsizetype shownBefore = dialogs.shown().size();
        door.open();
        ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() > shownBefore; }))
            << door.door << ": the user was not told";
        EXPECT_EQ(dialogs.shown().last().text, reason) << door.door;
        EXPECT_EQ(form->Registry().Browser.Count(), 1) << door.door << ": a window was opened";
        EXPECT_FALSE(fakeControl(window).calls.contains("Navigate javascript:alert(1)")) << door.door;
    });
}

// What the status bar says of an event that is over (something not opened) stays only until the
// next load of a window starts, however it was said: the next page is not what it speaks of.
class NotOpenedTextsTest : public MainWindowFixture
{
};

TEST_F(NotOpenedTextsTest, ATextOfSomethingNotOpenedLeavesWhenTheNextLoadStarts)
{
    makeForm();
    frmBrowser* window = open("http://127.0.0.1:1/page");
    const auto statusText = [this] {
        return form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->text();
    };
    const QString tooLong =
        "Not opened: a later start handed over a text of 70000 bytes; at most 65536 bytes "
        "of one address or file name are taken.";
    const struct
    {
        const char* event;
        std::function<void()> happen;
        QString told;
    } cases[] = {
        {"a script address handed over",
         [&] {
             form->OpenQueue().AddWndUrl("javascript:alert(1)");
             form->OpenQueue().StartWndOpenTimer();
             waitFor([&] { return form->OpenQueue().WndUrlColl().Count() == 0; });
         },
         "Not opened: the address could run a script: javascript:alert(1)"},
        {"a hand-over too long", [&] { form->TellNotOpened(tooLong, "IWndMessageHandler()"); }, tooLong},
        {"an address a file holds", [&] { form->MayOpenAddressFromFile("data:text/html,x", "test"); },
         "Not opened: the address could run a script: data:text/html,x"},
        {"a page's window while a command of its window ran",
         [&] {
             frmBrowser::bRefuseNextPopup = true;
             EXPECT_TRUE(fakeControl(window).raiseNewWindow2());
         },
         "Not opened: a window the page asked for while a command of its window was under way"},
        {"a page's window while pages open none",
         [&] {
             form->MDICommandBars_Execute(MainCommand::PagesOpenNoWindows);
             form->SetStatusbarText("elsewhere");
             EXPECT_TRUE(fakeControl(window).raiseNewWindow2());
         },
         "HTML Documents open Windows disabled"},
    };
    for (const auto& c : cases) {
        c.happen();
        EXPECT_EQ(statusText(), c.told) << c.event;
        open("about:blank"); // the user goes on: a window's load starts
        EXPECT_EQ(statusText(), QString()) << c.event << ": the text stayed after the next load started";
    }
}

} // namespace
