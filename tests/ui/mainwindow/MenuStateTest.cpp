#include "MainWindowFixture.h"
#include "app/UiText.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/mainwindow/PopupMenuState.h"
#include "ui/mainwindow/TextSizeZoom.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include <functional>
#include <map>

namespace {

struct Expect
{
    std::map<int, bool> enabled;
    std::map<int, bool> checked;
    std::map<int, bool> visible;
};

} // namespace

class MenuStateTest : public MainWindowFixture
{
protected:
    frmBrowser* openNormal()
    {
        frmBrowser* window = open();
        window->parentWidget()->showNormal();
        return window;
    }

    // Both the menu's control and its copy in the main-area popup carry the state.
    void expectEverywhere(const Expect& expect, const std::string& label)
    {
        for (QAction* (MenuStateTest::*where)(int) const : {&MenuStateTest::find, &MenuStateTest::inPopup}) {
            const std::string place = label + (where == &MenuStateTest::find ? " menu " : " popup ");
            for (const auto& [id, value] : expect.enabled) {
                QAction* item = (this->*where)(id);
                ASSERT_TRUE(item) << place << id;
                EXPECT_EQ(item->isEnabled(), value) << place << "enabled " << id;
            }
            for (const auto& [id, value] : expect.checked)
                EXPECT_EQ((this->*where)(id)->isChecked(), value) << place << "checked " << id;
            for (const auto& [id, value] : expect.visible)
                EXPECT_EQ((this->*where)(id)->isVisible(), value) << place << "visible " << id;
        }
    }

    static bool ownSilentMark(frmBrowser* window)
    {
        return window->WindowBars()->FindControl(159)->isChecked();
    }
};

TEST_F(MenuStateTest, TheWindowMenuAndTheAreaPopupFollowTheWindowsAndThePopupPolicy)
{
    const std::map<int, bool> windowCommandsOff = {{1004, false}, {1501, false}, {1502, false}, {1503, false},
                                                   {1504, false}, {1505, false}, {1506, false}, {1507, false},
                                                   {1513, false}, {1518, false}, {1519, false}, {1520, false},
                                                   {1521, false}};
    const struct
    {
        const char* name;
        std::function<void()> setUp;
        Expect expect;
    } cases[] = {
        {"none",
         [] {},
         {windowCommandsOff, {{1508, true}, {1509, false}, {1510, false}, {1511, true}, {1512, true}}, {}}},
        {"one",
         [this] {
             openNormal();
             // The tool panel left its history mark behind: the window commands still apply.
             form->bIsOpenHistory = true;
             preferExt->setDisableScriptErrorMsg(0);
         },
         {{{1004, true},
           {1501, true},
           {1502, true},
           {1503, true},
           {1504, true},
           {1505, true},
           {1506, true},
           {1507, true},
           {1513, true},
           {1518, true},
           {1519, false},
           {1520, false},
           {1521, true}},
          {{1514, true}, {1515, true}, {1516, true}, {159, false}},
          {{1516, true}, {159, true}}}},
        {"several with a page's window",
         [this] {
             openNormal();
             openNormal();
             form->nPopupCount = 1;
         },
         {{{1004, true}, {1519, true}, {1520, true}}, {}, {}}},
        {"maximised",
         [this] { open()->parentWidget()->showMaximized(); },
         {{{1004, false}, {1006, true}, {1010, true}, {1501, true}}, {}, {}}},
        {"mixed bars",
         [this] { form->ToggleToolbar(openNormal()); },
         {{}, {{1514, true}, {1515, false}}, {{1516, false}}}},
        {"both bars hidden",
         [this] {
             frmBrowser* window = openNormal();
             form->ToggleToolbar(window);
             form->ToggleAddressBar(window);
         },
         {{}, {{1514, false}, {1515, false}, {1516, false}}, {{1516, true}}}},
        {"popup policy off",
         [this] {
             openNormal();
             form->bPopup = false;
             form->bPopupBackgrnd = true;
             form->bPopupResize = false;
             form->bPopupReferenz = true;
         },
         {{{1510, false}, {1511, false}, {1512, false}},
          {{1508, false}, {1509, true}, {1510, true}, {1511, false}, {1512, true}},
          {}}},
    };
    for (const auto& c : cases) {
        makeForm();
        c.setUp();
        form->UpdateMenuFenster();
        expectEverywhere(c.expect, c.name);
        form.reset();
        settle();
    }
}

TEST_F(MenuStateTest, ScriptErrorModeIsPerWindowAndTheMenuShowsTheActiveOnesMark)
{
    makeForm();
    form->CheckSilentMode(); // no window: nothing to switch
    frmBrowser* first = openNormal();
    frmBrowser* second = openNormal();

    form->CheckSilentMode();
    EXPECT_TRUE(ownSilentMark(second));
    EXPECT_TRUE(fakeControl(second).silent);
    EXPECT_FALSE(ownSilentMark(first));
    form->UpdateMenuFenster();
    EXPECT_TRUE(find(159)->isChecked());
    EXPECT_TRUE(inPopup(159)->isChecked());
    EXPECT_TRUE(second->RegisteredAsBrowser());

    form->CheckSilentMode();
    EXPECT_FALSE(ownSilentMark(second));
    EXPECT_FALSE(fakeControl(second).silent);

    // The setting hides the entry; the mark still follows the active window.
    form->CheckSilentMode();
    preferExt->setDisableScriptErrorMsg(1);
    form->bPopupReferenz = false;
    form->Workspace()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    form->UpdateMenuFenster();
    EXPECT_FALSE(find(159)->isVisible());
    EXPECT_FALSE(inPopup(159)->isVisible());
    EXPECT_FALSE(find(159)->isChecked());
    EXPECT_FALSE(first->RegisteredAsBrowser());
}

TEST_F(MenuStateTest, FileAndActionsMenusNeedAnActiveWindow)
{
    makeForm();
    QMenu* file = form->MDICommandBars()->popup(1000);
    QMenu* actions = form->MDICommandBars()->popup(1400);
    ASSERT_TRUE(file && actions);
    find(1005)->setEnabled(false);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(file, 1000);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(actions, 1400);
    for (int id : {1004, 1006, 1007, 1008, 1009, 1010})
        EXPECT_FALSE(find(id)->isEnabled()) << id;
    EXPECT_TRUE(find(1005)->isEnabled());
    for (int id = 1401; id <= 1406; ++id)
        EXPECT_FALSE(menuBarButton(id)->isEnabled()) << id;

    openNormal();
    find(1005)->setEnabled(false);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(file, 1000);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(actions, 1400);
    for (int id : {1004, 1006, 1007, 1008, 1009, 1010})
        EXPECT_TRUE(find(id)->isEnabled()) << id;
    EXPECT_FALSE(find(1005)->isEnabled()) << "left as it was";
    for (int id = 1401; id <= 1406; ++id)
        EXPECT_TRUE(menuBarButton(id)->isEnabled()) << id;
}

TEST_F(MenuStateTest, GeneratedStructureAndPictureListPagesAreNotCloned)
{
    makeForm();
    frmBrowser* window = openNormal();
    const struct
    {
        const char* url;
        QString title;
        bool cloneable;
    } cases[] = {
        {"http:///", AppInit::UIText(1140), false},           {"HTTP:///", AppInit::UIText(1134), false},
        {"http:///", AppInit::UIText(1134).toUpper(), true},  {"http:///", QStringLiteral("Other"), true},
        {"http://example.org/", AppInit::UIText(1140), true},
    };
    for (const auto& c : cases) {
        fakeControl(window).locationUrl = c.url;
        window->Snapshot.title = c.title;
        EXPECT_EQ(form->IsCloneable(window), c.cloneable) << c.url << " " << c.title.toStdString();
    }
    fakeControl(window).locationUrl = "http:///";
    window->Snapshot.title = AppInit::UIText(1134);
    form->UpdateActionsMenu();
    EXPECT_FALSE(menuBarButton(1401)->isEnabled());
    EXPECT_TRUE(menuBarButton(1402)->isEnabled());
}

TEST_F(MenuStateTest, TheViewMenuFollowsTheKindOfDocument)
{
    recorder.install(wiring.services());
    const auto feedMenus = [this] {
        QList<int> counts;
        for (const QString& call : recorder.callsStartingWith("CreateMainFeedsMenu "))
            counts << call.section(' ', 1).toInt();
        return counts;
    };
    makeForm();
    QMenu* view = form->MDICommandBars()->popup(1200);
    ASSERT_TRUE(view);
    const auto viewStates = [&] {
        QList<bool> states;
        for (int id : {1211, 1212, 1213, 1230, 1240})
            states.append(find(id)->isEnabled());
        states.append(find(1261)->isVisible());
        return states;
    };
    Q_EMIT form->MDICommandBars()->initCommandsPopup(view, 1200);
    EXPECT_EQ(viewStates(), (QList<bool>{false, false, false, false, false, false})) << "no window";

    frmBrowser* window = openNormal();
    QAction* ownFeeds = CommandBars::FindControlIn(window->CMDAnim, 4000);
    ASSERT_TRUE(ownFeeds);
    const struct
    {
        const char* name;
        const char* contentType;
        const char* mimeClass;
        int feedCount;
        bool busy;
        bool player;
        QList<bool> states; // 1211 1212 1213 1230 1240 enabled, 1261 shown
    } cases[] = {
        {"html", "text/html", "HTML Document", 0, false, false, {true, true, true, true, true, false}},
        {"html with feeds",
         "text/html",
         "HTML Document",
         2,
         false,
         false,
         {true, true, true, true, true, true}},
        {"media page",
         "text/html",
         "HTML Document",
         0,
         false,
         true,
         {false, false, false, false, false, false}},
        {"pdf",
         "application/pdf",
         "Adobe Acrobat Document",
         0,
         false,
         false,
         {true, false, false, false, false, false}},
        {"image", "image/png", "PNG Image", 0, false, false, {true, true, true, false, true, false}},
        {"loading", "text/html", "HTML Document", 2, true, false, {true, true, true, true, true, false}},
        {"xml", "text/xml", "XML Document", 2, false, false, {true, true, true, true, true, false}},
    };
    for (const auto& c : cases) {
        recorder.feedCount = c.feedCount;
        recorder.calls.clear();
        window->Snapshot.valid = true;
        window->Snapshot.contentType = c.contentType;
        window->sMimeType = c.mimeClass;
        fakeControl(window).busy = c.busy;
        fakeControl(window).locationUrl =
            c.player ? QUrl::fromLocalFile(window->MediaPageFile()).toString() : QStringLiteral("http://x/");
        ASSERT_EQ(window->IsPlayerWindow(), c.player) << c.name;
        Q_EMIT form->MDICommandBars()->initCommandsPopup(view, 1200);
        EXPECT_EQ(viewStates(), c.states) << c.name;
        const bool feedsRead = !c.busy && QString(c.mimeClass) != "XML Document";
        EXPECT_EQ(feedMenus(), feedsRead && c.feedCount ? QList<int>{c.feedCount} : QList<int>{}) << c.name;
        if (feedsRead) {
            EXPECT_EQ(ownFeeds->isEnabled(), c.feedCount > 0) << c.name;
        }
    }
}

TEST_F(MenuStateTest, AnEmptySearchEngineListIsReportedEachTimeItsPopupOpens)
{
    prefer->setSearchEngineFile("engines.xml");
    recorder.install(wiring.services());
    makeForm();
    QMenu engines;
    Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, 1811);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, 1811);
    EXPECT_EQ(recorder.callsStartingWith("FillSearchProviderMenu").size(), 2);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().first().icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.shown().first().title, AppInit::UIText(1113));
    EXPECT_EQ(dialogs.shown().first().text,
              AppInit::UIText(1509) + " 'engines.xml' " + AppInit::UIText(1510));

    form->MDICommandBars()->addControl(&engines, 10001, "Engine");
    Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, 1811);
    // A popup that no state belongs to changes nothing.
    Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, 1700);
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST(TextSizeZoomLevels, MediumIsTheEnginesOwnSizeAndEveryLevelIsLarger)
{
    EXPECT_EQ(TextSizeZoom::FontSizeOf(2), 16);
    for (int level = 1; level <= 4; ++level)
        EXPECT_LT(TextSizeZoom::FontSizeOf(level - 1), TextSizeZoom::FontSizeOf(level)) << level;
}

TEST_F(MenuStateTest, TextSizeStepsOneLevelAtATimeAndMarksTheWindowsOwnSize)
{
    makeForm();
    // The font sizes the window's page was given, as levels.
    const auto sent = [](const frmBrowser* window) {
        QList<int> levels;
        for (const QString& call : fakeControl(window).calls)
            for (int level = 0; level <= 4; ++level)
                if (call == "DefaultFontSize " + QString::number(TextSizeZoom::FontSizeOf(level)))
                    levels.append(level);
        return levels;
    };
    const auto marked = [&] {
        QList<int> ids;
        for (int id = 1231; id <= 1235; ++id)
            if (find(id)->isChecked())
                ids.append(id);
        return ids;
    };
    // What the dispatcher runs for a text-size command.
    const auto choose = [&](int level) {
        form->SetTextSize(level);
        form->mn_Textsize_Click();
    };
    frmBrowser* first = openNormal();
    // Before the first page has finished: no level, which counts as the smallest.
    form->mn_Textsize_Click();
    EXPECT_EQ(marked(), QList<int>{1235});
    choose(0);
    EXPECT_TRUE(sent(first).isEmpty());

    first->nTextSize = 2;
    choose(4);
    EXPECT_EQ(sent(first), (QList<int>{3, 4}));
    EXPECT_EQ(marked(), QList<int>{1231});
    fakeControl(first).calls.clear();
    choose(4);
    EXPECT_TRUE(sent(first).isEmpty());
    EXPECT_EQ(marked(), QList<int>{1231});
    choose(0);
    EXPECT_EQ(sent(first), (QList<int>{3, 2, 1, 0}));

    frmBrowser* second = openNormal();
    second->nTextSize = 3;
    QMenu* textSize = form->MDICommandBars()->popup(1230);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(textSize, 1230);
    EXPECT_EQ(marked(), QList<int>{1232});
    form->Workspace()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    Q_EMIT form->MDICommandBars()->initCommandsPopup(textSize, 1230);
    EXPECT_EQ(marked(), QList<int>{1235});
}

TEST_F(MenuStateTest, ZoomMarksFollowTheActiveWindow)
{
    makeForm();
    const auto marked = [&] {
        QList<int> ids;
        for (int id = 1241; id <= 1251; ++id)
            if (find(id)->isChecked())
                ids.append(id);
        return ids;
    };
    form->SetZoom(150); // no window: nothing to zoom
    frmBrowser* window = openNormal();
    QMenu* zoom = form->MDICommandBars()->popup(1240);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(zoom, 1240);
    EXPECT_EQ(marked(), QList<int>{1241});
    window->nZoom = 350;
    Q_EMIT form->MDICommandBars()->initCommandsPopup(zoom, 1240);
    EXPECT_EQ(marked(), QList<int>{1250});
    window->nZoom = 90;
    form->mn_Zoom_Click();
    EXPECT_TRUE(marked().isEmpty());
}
