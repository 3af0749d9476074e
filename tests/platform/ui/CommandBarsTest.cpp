/*
 * Checks the menus, buttons, status panes and themes of the main window as a user meets them, with
 * real clicks, key presses and pixels. Controls are actions made by CommandBars and known by a
 * numeric id; choosing one in a menu, a box, a split button or by a key ends in the execute signal
 * with that id, which the tests record and compare as a list. Opening a menu sends
 * initCommandsPopup first, so its content can still be filled in. Themes are set on the
 * application and not on one window, so a theme applied by one test is still there for the next.
 */
#include "platform/ui/CommandBars.h"
#include "Recorded.h"
#include "TableRows.h"
#include "WaitFor.h"
#include "platform/ui/CommandBarStyle.h"
#include "platform/ui/ImageManager.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/VisualThemes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <ranges>

namespace {

// A folder of pictures holding a red square as icon id 104, and none for 105.
struct RedIconFolder
{
    // gtest's ASSERT macros cannot be used in a constructor, so the result of saving goes into a
    // field and the tests assert on it. The file name is the icon id the picture is found by.
    RedIconFolder()
    {
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        saved = red.save(folder.filePath("104.png"));
    }
    QTemporaryDir folder;
    bool saved = false;
};

// A menu's bars drawing their icons from the red picture's folder.
struct RedIconBars
{
    RedIconBars()
    {
        bars.addBar(&menu);
        bars.setImageManager(&images);
    }
    // Has to stand before images, whose initialiser already asks it for the folder's path.
    RedIconFolder pictures;
    ImageManager images{pictures.folder.path()};
    QMenu menu;
    CommandBars bars;
};

// The id is the first argument of execute, so the list holds the chosen ids in the order they were
// raised. Comparing whole lists also catches a choice that ran twice.
QList<int> executedIds(const QSignalSpy& spy)
{
    QList<int> ids;
    for (const QList<QVariant>& call : spy)
        ids << call.at(0).toInt();
    return ids;
}

// A main window whose menu widget is a command-bar row, as the program builds it.
struct RowWindow
{
    // setMenuWidget hands the row to the window, which deletes it. The bars are declared after the
    // window and so are destroyed before it, while the row they were given still exists.
    RowWindow()
    {
        window.setMenuWidget(row);
        bars.addBar(row);
        window.resize(900, 300);
    }

    // Shortcuts and keyboard focus work only in an active window, so the tests that press keys
    // depend on this wait. Showing the window alone would not be enough.
    void show()
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, waitLimit()));
    }

    QMainWindow window;
    MenuBarRow* row = new MenuBarRow;
    CommandBars bars;
};

// Counts the mouse presses a widget gets.
struct PressCount : QObject
{
    // Returning false lets the event go on to the widget, so counting the presses does not change
    // what they do.
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::MouseButtonPress ? 1 : 0;
        return false;
    }
    int count = 0;
};

// The item's place is known only once the menu has been laid out, so the menu should be open. The
// click goes straight to the menu, wherever the real pointer is.
void clickItem(QMenu* menu, QAction* item)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

} // namespace

TEST(CommandBars, LookupFindsTheFirstControlAndPopupCopiesApart)
{
    QMenuBar bar;
    CommandBars bars;
    bars.addBar(&bar);
    QMenu* view = bars.addSubMenu(&bar, 1200, "View");
    QMenu* positions = bars.addSubMenu(view, 1208, "Tab Position");
    QAction* deep = bars.addControl(positions, 1203, "Top", true);
    // A context popup is an ordinary submenu of the bar whose own entry is hidden. Its controls
    // may repeat ids of the visible menus, as 1203 does here.
    QMenu* popup = bars.addSubMenu(&bar, 2500, QString());
    popup->menuAction()->setVisible(false);
    QAction* inPopup = bars.addControl(popup, 1203, "Top", true);

    EXPECT_EQ(bars.FindControl(1203), deep);
    // With false as second argument the search stays with the controls directly on the bar. 1203
    // sits two menus down and is not found, while 1200 is found in the next line.
    EXPECT_FALSE(bars.FindControl(1203, false)); // top level only
    EXPECT_EQ(bars.FindControl(1200, false), view->menuAction());
    EXPECT_EQ(bars.popup(2500), popup);
    EXPECT_EQ(CommandBars::FindControlIn(bars.popup(2500), 1203), inPopup);
    EXPECT_EQ(bars.FindControl(1208), positions->menuAction());
    EXPECT_FALSE(bars.FindControl(9999));
    EXPECT_FALSE(bars.popup(1));
    EXPECT_EQ(CommandBars::typeOf(view->menuAction()), CommandBars::Popup);
    EXPECT_EQ(CommandBars::typeOf(deep), CommandBars::Button);

    // Two separate actions share the id 1203, one in the menu and one in popup 2500. Setting a
    // mark through FindControl would reach the first alone; this call reaches both.
    bars.setCheckedEverywhere(1203, true, {2500});
    EXPECT_TRUE(deep->isChecked());
    EXPECT_TRUE(inPopup->isChecked());
}

TEST(CommandBars, ChoosingAControlRaisesItsIdAndLeavesTheCheckMarkToTheHandler)
{
    QMenu menu;
    CommandBars bars;
    bars.addBar(&menu);
    QAction* check = bars.addControl(&menu, 2001, "on/off", true);
    QAction* plain = bars.addControl(&menu, 1001, "New");
    RecordedSignals executed(&bars, &CommandBars::execute);
    QList<bool> seenByHandler;
    // Qt flips a checkable action before it reports the trigger. The handler must nevertheless see
    // the old mark: false the first time, which it turns to true, then true, which it turns back.
    // If Qt's flip were left in place, the handler's inversion would cancel it.
    QObject::connect(&bars, &CommandBars::execute, &bars, [&](int id) {
        if (id == 2001) {
            seenByHandler << check->isChecked();
            check->setChecked(!check->isChecked()); // what a handler that inverts the mark does
        }
    });

    check->trigger();
    plain->trigger();
    check->trigger();
    EXPECT_EQ(executedIds(executed), QList<int>({2001, 1001, 2001}));
    EXPECT_EQ(seenByHandler, QList<bool>({false, true}));
    EXPECT_FALSE(check->isChecked());
}

TEST(CommandBars, PropertiesTravelWithTheControl)
{
    RedIconBars w;
    ASSERT_TRUE(w.pictures.saved);
    EXPECT_TRUE(w.images.contains(104));
    EXPECT_FALSE(w.images.contains(105));

    CommandBars& bars = w.bars;
    QMenu& menu = w.menu;
    QAction* home = bars.addControl(&menu, 1001, "Home");
    bars.setIconId(home, 104);
    QAction* none = bars.addControl(&menu, 1003, "Blank");
    // Setting an id without a picture is allowed. The id is kept and the icon stays null, so a bar
    // can be built before its pictures are complete.
    bars.setIconId(none, 105);
    CommandBars::setDisplayStyle(home, CommandBars::DisplayIconAndCaption);
    CommandBars::setStaysOpen(home, true);

    EXPECT_EQ(CommandBars::iconIdOf(home), 104);
    EXPECT_FALSE(home->icon().isNull());
    EXPECT_TRUE(none->icon().isNull()); // an id without a picture shows none
    EXPECT_EQ(CommandBars::displayStyleOf(home), CommandBars::DisplayIconAndCaption);
    EXPECT_TRUE(CommandBars::staysOpen(home));
    EXPECT_FALSE(CommandBars::staysOpen(none));

    // Faded icons draw a disabled picture in its own colour, washed out; otherwise grey.
    const auto disabledPixel = [&] {
        // The icon is fetched from the action anew each time, because changing the fading replaces
        // the icons of controls that already have one. The pixel lies in the middle of the 16 by
        // 16 square, clear of edges.
        return home->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage().pixelColor(8, 8);
    };
    bars.setFadedIcons(true);
    const QColor faded = disabledPixel();
    EXPECT_GT(faded.red(), faded.green());
    EXPECT_LT(faded.alpha(), 255);
    bars.setFadedIcons(false);
    const QColor grey = disabledPixel();
    // Grey means red and green are nearly equal. The margin of 30 leaves room for a slight tint
    // from the style, while pure red would be 255 apart.
    EXPECT_NEAR(grey.red(), grey.green(), 30);
}

TEST(CommandBars, ControlsOfOneIdShareOneIconUntilAnotherPictureComes)
{
    RedIconBars w;
    ASSERT_TRUE(w.pictures.saved);
    CommandBars& bars = w.bars;
    QMenu& menu = w.menu;
    QAction* one = bars.addControl(&menu, 1001, "One");
    QAction* two = bars.addControl(&menu, 1002, "Two");
    for (bool faded : {false, true}) {
        bars.setFadedIcons(faded);
        bars.setIconId(one, 104);
        bars.setIconId(two, 104);
        // Equal cache keys mean that both actions hold the same icon data and not two equal
        // pictures. The test goes through both settings, since plain and faded icons are drawn
        // differently and each has to be shared.
        EXPECT_EQ(one->icon().cacheKey(), two->icon().cacheKey()) << faded;
    }

    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    // The new picture changes nothing until an id is set again: "one" asks again and turns blue,
    // "two" still holds the red icon. A shared icon must therefore be replaced and not altered, or
    // both would turn blue.
    w.images.AddIcon(104, blue);
    bars.setIconId(one, 104);
    EXPECT_EQ(one->icon().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(two->icon().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST(CommandBars, AnIconsPictureIsReadWhenItIsFirstDrawn)
{
    // Bars and menus are built with all their icons at start-up; a menu's show only when it opens.
    RedIconBars w;
    ASSERT_TRUE(w.pictures.saved);
    QAction* home = w.bars.addControl(&w.menu, 1001, "Home");
    w.bars.setIconId(home, 104);
    // This question must be answered without reading the picture. If it drew the icon, the red
    // square would be remembered and the check for green below would fail.
    EXPECT_FALSE(home->icon().isNull());

    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    // Overwrites the red file between setting the icon and its first drawing. Green in the result
    // proves that the file was read at the drawing.
    ASSERT_TRUE(green.save(w.pictures.folder.filePath("104.png")));
    EXPECT_EQ(home->icon().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::green));
}

TEST(CommandBars, ASeparatorStandsBeforeItsControlAndShowsWithIt)
{
    QMenu menu;
    CommandBars bars;
    bars.addBar(&menu);
    bars.addControl(&menu, 1, "One");
    QAction* two = bars.addControl(&menu, 2, "Two");
    CommandBars::setBeginGroup(two, true);

    ASSERT_EQ(menu.actions().size(), 3);
    // The line is an action of its own, put in front of its control: One, line, Two. Code that
    // counts or indexes menu.actions() has to allow for it; CommandBars::Controls leaves it out.
    QAction* line = menu.actions().at(1);
    EXPECT_TRUE(line->isSeparator());
    EXPECT_EQ(CommandBars::Controls(&menu).size(), 2); // lines are not controls
    EXPECT_TRUE(line->isVisible());
    two->setVisible(false);
    EXPECT_FALSE(line->isVisible());
    two->setVisible(true);
    EXPECT_TRUE(line->isVisible());
    CommandBars::setBeginGroup(two, false);
    // Ending the group hides the line and does not delete it: the pointer taken above is still
    // used here.
    EXPECT_FALSE(line->isVisible());
    EXPECT_FALSE(CommandBars::beginGroup(two));
}

TEST(CommandBars, ItemsThatStayOpenRunWithoutClosingTheirMenu)
{
    RowWindow w;
    QMenu* menu = w.bars.addSubMenu(w.row, 1200, "View");
    QAction* stays = w.bars.addControl(menu, 2001, "on/off", true);
    CommandBars::setStaysOpen(stays, true);
    QAction* closes = w.bars.addControl(menu, 1203, "Top", true);
    RecordedSignals executed(&w.bars, &CommandBars::execute);
    w.show();

    menu->popup(w.window.mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, waitLimit()));
    clickItem(menu, stays);
    EXPECT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down);
    // Puts the selection on the item whatever the Down key has selected, so that Return is certain
    // to choose it.
    menu->setActiveAction(stays);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(menu->isVisible());
    clickItem(menu, closes);
    EXPECT_FALSE(menu->isVisible());
    // The item that stays open ran twice, once by mouse and once by Return, and the ordinary one
    // ran once. Staying open must neither swallow a choice nor run it twice.
    EXPECT_EQ(executedIds(executed), QList<int>({2001, 2001, 1203}));
}

// A menu still open after an in-place choice is easily taken for a closed one: the next click
// elsewhere closes it and still reaches the box clicked, once (the search box must not lose the
// click, and the text typed next must not go to another box).
TEST(CommandBars, AClickOutsideAMenuKeptOpenReachesWhatWasClicked)
{
    RowWindow w;
    auto* box = new QLineEdit;
    auto* other = new QLineEdit;
    auto* boxes = new QWidget;
    auto* layout = new QVBoxLayout(boxes);
    layout->addWidget(other);
    layout->addWidget(box);
    w.window.setCentralWidget(boxes);
    QMenu* menu = w.bars.addSubMenu(w.row, 1200, "View");
    QAction* stays = w.bars.addControl(menu, 1203, "Tab align top", true);
    CommandBars::setStaysOpen(stays, true);
    w.show();
    // The focus starts in the other box, so finding it in "box" later can only come from the click
    // and not from where the focus happened to be.
    other->setFocus();
    PressCount presses;
    box->installEventFilter(&presses);

    menu->popup(w.window.mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, waitLimit()));
    clickItem(menu, stays);
    ASSERT_TRUE(menu->isVisible());
    // An open menu grabs the mouse, so a click elsewhere arrives at the menu with a position
    // outside its rectangle. The test sends the click the same way, which is why the box's centre
    // is converted to the menu's coordinates.
    const QPoint onBox = menu->mapFromGlobal(box->mapToGlobal(box->rect().center()));
    ASSERT_FALSE(menu->rect().contains(onBox));
    QTest::mouseClick(menu, Qt::LeftButton, {}, onBox);
    EXPECT_TRUE(waitFor([&] { return !menu->isVisible() && box->hasFocus(); }));
    // Waits on after the focus has moved, so that a press delivered a second time would still be
    // counted. One press is right; two would act like a double click and could select the text.
    settle();
    EXPECT_EQ(presses.count, 1);
}

TEST(CommandBars, TheRowShowsMenusThenButtonsThenRightAlignedMenus)
{
    RowWindow w;
    w.bars.addSubMenu(w.row, 1000, "File");
    QAction* button = w.bars.addControl(w.row, 1695, "New");
    QMenu* help = w.bars.addSubMenu(w.row, 1700, "&?");
    CommandBars::setRightAligned(help->menuAction());
    QAction* split = w.bars.addSplitButton(w.row, 1801, "Bookmarks");
    w.show();

    EXPECT_EQ(w.row->menus()->actions().size(), 1);
    // The row sorts its controls into three parts by kind. The split button was added last, after
    // the right-aligned menu, yet it stands with the buttons; setRightAligned moved the help menu
    // after it had been added.
    EXPECT_EQ(w.row->buttons()->actions(), QList<QAction*>({button, split}));
    EXPECT_EQ(w.row->rightMenus()->actions(), QList<QAction*>({help->menuAction()}));
    EXPECT_EQ(w.row->containerOf(help->menuAction()), w.row->rightMenus());
    // One bar for the search: every control in the order it was added.
    QList<int> ids;
    for (QAction* control : CommandBars::Controls(w.row))
        ids << CommandBars::idOf(control);
    // Looking up a control does not depend on where it is drawn: the order is that of adding, so
    // 1700 comes before 1801 although it is shown at the far right.
    EXPECT_EQ(ids, QList<int>({1000, 1695, 1700, 1801}));
    EXPECT_GT(w.row->rightMenus()->x(), w.row->buttons()->geometry().right());
    EXPECT_EQ(CommandBars::typeOf(split), CommandBars::SplitButtonPopup);
}

TEST(CommandBars, SplitButtonRunsItsIdAndItsListOpensTowardsTheLeft)
{
    RowWindow w;
    QAction* split = w.bars.addSplitButton(w.row, 1811, "Start selection...");
    CommandBars::setDropDownLeft(split);
    // The list gets an id of its own, which initCommandsPopup passes as its second argument. Here
    // it equals the button's id, so a handler can tell which list is about to open.
    CommandBars::setBarId(split->menu(), 1811);
    // Long names make the list wider than the button. Only then do left and right alignment differ
    // enough for the position check to mean something.
    for (int i = 0; i < 3; ++i)
        w.bars.addControl(split->menu(), 40102 + i, "A rather long search engine name " + QString::number(i));
    RecordedSignals executed(&w.bars, &CommandBars::execute);
    RecordedSignals opening(&w.bars, &CommandBars::initCommandsPopup);
    w.show();

    auto* button = qobject_cast<QToolButton*>(w.row->buttons()->widgetForAction(split));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    button->click();
    EXPECT_EQ(executedIds(executed), QList<int>({1811}));

    // showMenu does not return until the menu is closed, so the checks have to be queued before it
    // is called. They also close the menu; without that the test would hang.
    QTimer::singleShot(0, split->menu(), [&] {
        const int buttonRight = button->mapToGlobal(QPoint(button->width(), 0)).x();
        // QRect::right() is the last column inside the rectangle, one less than left plus width.
        // The added 1 makes it comparable with the button's outer edge.
        EXPECT_EQ(split->menu()->geometry().right() + 1, buttonRight);
        split->menu()->close();
    });
    button->showMenu();
    ASSERT_EQ(opening.size(), 1);
    EXPECT_EQ(opening.first().at(1).toInt(), 1811);
}

TEST(CommandBars, ComboBoxRunsItsIdOnEnterAndOnAChoice)
{
    RowWindow w;
    QComboBox* combo = w.bars.addComboBox(w.row, 40000, "Search", 160, "Search");
    combo->addItems({"earlier", "terms"});
    RecordedSignals executed(&w.bars, &CommandBars::execute);
    w.show();

    EXPECT_EQ(combo->width(), 160);
    EXPECT_EQ(combo->lineEdit()->placeholderText(), "Search");
    EXPECT_EQ(CommandBars::typeOf(w.bars.FindControl(40000)), CommandBars::ComboBox);
    combo->setEditText("typed words");
    QTest::keyClick(combo, Qt::Key_Return);
    // The id may be raised from the event loop and not from inside the key press, so pending
    // events are handled before the next step.
    QCoreApplication::processEvents();
    EXPECT_EQ(combo->count(), 2); // typed text is not added to the list
    combo->setEditText("terms");  // a text of the list: the field and the list both answer
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    Q_EMIT combo->activated(0);
    QCoreApplication::processEvents();
    // Three choices, three ids: typed words, a text that is also in the list, and a pick from the
    // list. The second is the delicate one, since the field and the list both report the same
    // Return and it must still count once.
    EXPECT_EQ(executedIds(executed), QList<int>({40000, 40000, 40000}));
}

TEST(CommandBars, KeyBindingsRunTheirIdOnceAndRespectADisabledControl)
{
    // Each row is modifier, virtual key and the expected sequence. Modifiers can be combined with
    // "|", and a key without a name gives an empty sequence, which binds nothing.
    const std::tuple<int, int, QKeySequence> keys[] = {
        {0, 123, QKeySequence(Qt::Key_F12)},
        {CommandBars::kControl, 78, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {CommandBars::kControl, 123, QKeySequence(Qt::CTRL | Qt::Key_F12)},
        {CommandBars::kShift | CommandBars::kAlt, '5', QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_5)},
        {0, 112, QKeySequence(Qt::Key_F1)},
        {0, 0x2E, QKeySequence()}, // a key the bindings do not name
    };
    for (const auto& [modifier, virtualKey, expected] : keys)
        EXPECT_EQ(CommandBars::keySequenceOf(modifier, virtualKey), expected) << virtualKey;

    RowWindow w;
    QMenu* file = w.bars.addSubMenu(w.row, 1000, "File");
    QAction* home = w.bars.addControl(file, 1001, "Home");
    QAction* close = w.bars.addControl(file, 1518, "Close");
    w.bars.addKeyBinding(0, 123, 1001);
    w.bars.addKeyBinding(8, 78, 1001);
    w.bars.addKeyBinding(8, 123, 1518);
    // Two shortcuts on the same key make Qt report an ambiguous one and run neither. A repeated
    // binding must therefore not create a second shortcut.
    w.bars.addKeyBinding(0, 123, 1001); // the same binding again
    QAction* copy = w.bars.addControl(file, 1001, "Home again");
    RecordedSignals executed(&w.bars, &CommandBars::execute);
    w.show();

    QTest::keyClick(&w.window, Qt::Key_F12);
    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&w.window, Qt::Key_F12, Qt::ControlModifier);
    // Disabling the control has to silence its key as well. The same key press is sent before and
    // after, and 1518 appears once in the list.
    close->setEnabled(false);
    QTest::keyClick(&w.window, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(executedIds(executed), QList<int>({1001, 1001, 1518}));
    // The menus show a binding beside every copy of its id.
    EXPECT_EQ(home->shortcut(), QKeySequence(Qt::Key_F12));
    // This copy was made after the bindings and home before them. Both show the key, although
    // pressing it ran the id once for the two of them.
    EXPECT_EQ(copy->shortcut(), home->shortcut());
    EXPECT_EQ(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
}

// The bindings are kept by key; whatever order that gives them, an id bound to several keys
// shows the first of them, on its control and on every copy made later.
TEST(CommandBars, AnIdBoundToSeveralKeysAlwaysShowsTheFirst)
{
    using Key = std::pair<int, int>;
    // Each set of keys appears in both directions, so an implementation that shows the smallest or
    // the largest key passes one row and fails its mirror. Eight keys make it unlikely that a
    // container's own order matches by chance.
    const QList<Key> bindings[] = {
        {{0, 123}, {CommandBars::kControl, 78}},
        {{CommandBars::kControl, 78}, {0, 123}},
        {{0, 116}, {0, 117}, {0, 118}, {0, 119}, {0, 120}, {0, 121}, {0, 122}, {0, 123}},
        {{0, 123}, {0, 122}, {0, 121}, {0, 120}, {0, 119}, {0, 118}, {0, 117}, {0, 116}},
    };
    for (const QList<Key>& keys : bindings) {
        RowWindow w;
        QMenu* file = w.bars.addSubMenu(w.row, 1000, "File");
        QAction* item = w.bars.addControl(file, 1001, "New");
        for (const auto& [modifier, virtualKey] : keys)
            w.bars.addKeyBinding(modifier, virtualKey, 1001);
        // Made after the bindings, while "item" was made before them. The two take their key at
        // different moments, one when a key is bound and one when the control is added, and both
        // have to arrive at the same one.
        QAction* copy = w.bars.addControl(file, 1001, "New again");
        const QKeySequence first = CommandBars::keySequenceOf(keys.first().first, keys.first().second);
        EXPECT_EQ(item->shortcut(), first) << first.toString().toStdString();
        EXPECT_EQ(copy->shortcut(), first) << first.toString().toStdString();
    }
}

TEST(CommandBars, TheWindowListFillsItsPlaceWithUpToNineWindows)
{
    QMdiArea area;
    area.resize(600, 400);
    QMenu bar;
    CommandBars bars;
    bars.addBar(&bar);
    QMenu* window = bars.addSubMenu(&bar, 1500, "Window");
    CommandBars::setBarId(window, 1500);
    bars.addControl(window, 1521, "Close all");
    // This control only marks where the windows go. It is hidden once the area is set, and the
    // entries are inserted at its position each time the menu opens.
    QAction* place = bars.addControl(window, CommandBars::kWindowListId, "WINDOW LIST");
    bars.addControl(window, 1522, "More Windows...");
    bars.setWindowListArea(&area);
    EXPECT_FALSE(place->isVisible());
    QList<QMdiSubWindow*> windows;
    for (int i = 1; i <= 11; ++i) {
        QMdiSubWindow* sub = area.addSubWindow(new QLabel);
        // The second title has an ampersand, which a menu would take for the mark of an access
        // key. The entry therefore has to double it: "&2 Tom && Jerry".
        sub->setWindowTitle(i == 2 ? QStringLiteral("Tom & Jerry") : QString("Page " + QString::number(i)));
        windows << sub;
    }
    area.show();
    area.setActiveSubWindow(windows.at(1));
    RecordedSignals opening(&bars, &CommandBars::initCommandsPopup);

    const auto listed = [&] {
        QStringList texts;
        for (QAction* action : window->actions()) {
            // Window entries are recognised by what they are not: neither controls with an id nor
            // lines. A star marks the checked one, which is the active window.
            if (!CommandBars::Controls(window).contains(action) && !action->isSeparator())
                texts << action->text() + (action->isChecked() ? "*" : "");
        }
        return texts;
    };
    // Sent by hand so that the list is built without opening the menu on screen. Closing and
    // renaming windows takes effect at the next such signal, not before.
    Q_EMIT window->aboutToShow();
    EXPECT_EQ(listed(), QStringList({"&1 Page 1", "&2 Tom && Jerry*", "&3 Page 3", "&4 Page 4", "&5 Page 5",
                                     "&6 Page 6", "&7 Page 7", "&8 Page 8", "&9 Page 9"}));
    ASSERT_TRUE(holdsEntries(window->actions(), 4, "entry of the window menu"));
    EXPECT_EQ(window->actions().at(1)->text(), "&1 Page 1"); // at the place, after Close all
    ASSERT_EQ(opening.size(), 1);
    EXPECT_EQ(opening.first().at(1).toInt(), 1500);

    // Entry 0 is Close all, so the windows begin at 1 and entry 3 is the third window, which has
    // index 2 in the list.
    window->actions().at(3)->trigger();
    EXPECT_EQ(area.activeSubWindow(), windows.at(2));
    windows.at(0)->close();
    Q_EMIT window->aboutToShow();
    // Carries out the deletions that Qt puts off until its event loop runs, which it does not do
    // here. What is listed afterwards cannot include anything waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(listed().size(), 9);
    // Ten windows are left and nine are listed. The numbers are given anew on each opening, so the
    // second window has moved up to 1, and it has lost its star because the third is active now.
    EXPECT_EQ(entryAt(listed(), 0, "window listed"), "&1 Tom && Jerry");

    // A title of thousands of characters is cut short: the menu stays narrower than a screen.
    windows.at(2)->setWindowTitle(QString(4096, 'T'));
    Q_EMIT window->aboutToShow();
    const QString cut = entryAt(listed(), 1, "window listed");
    EXPECT_TRUE(cut.startsWith("&2 TTT") && cut.endsWith(QString(QChar(0x2026)) + "*")) << cut.toStdString();
    // The exact limit is left open: the entry also holds the number, the ellipsis and the star, so
    // the check only demands a length of the same order as kWindowItemChars.
    EXPECT_LT(cut.size(), CommandBars::kWindowItemChars * 2);
}

TEST(CommandBars, ContextPopupsOpenAtThePoint)
{
    RowWindow w;
    QMenu* popup = w.bars.addSubMenu(w.row, 2500, QString());
    popup->menuAction()->setVisible(false);
    w.bars.addControl(popup, 1001, "New");
    w.show();
    const QPoint at = w.window.mapToGlobal(QPoint(200, 150));
    w.bars.ShowContextPopup(2500, at);
    // The popup opens although its entry on the bar is hidden: hiding takes it out of the row
    // without disabling the menu behind it. The position is in screen coordinates, and the menu
    // stays at the point as long as there is room for it.
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->pos(), at);
    popup->close();
    w.bars.ShowContextPopup(4711, at); // no such popup: nothing happens
}

TEST(StatusBarPanes, PanesStandInTheirOrderAndTheMessagePaneFallsBackToItsIdleText)
{
    QMainWindow window;
    StatusBarPanes panes(window.statusBar());
    for (int id : {0, 3000, 59137, 59138, 59139})
        panes.AddPane(id);
    panes.SetIdleText("Ready");
    window.resize(800, 300);
    window.show();

    EXPECT_EQ(panes.paneIds(), QList<int>({0, 3000, 59137, 59138, 59139}));
    // Starts below zero so that the first pane may stand at 0. Each pane then has to lie strictly
    // to the right of the one before, which also fails if two panes overlap at the same position.
    int lastX = -1;
    for (int id : panes.paneIds()) {
        EXPECT_GT(panes.FindPane(id)->x(), lastX) << id;
        lastX = panes.FindPane(id)->x();
    }
    EXPECT_EQ(panes.FindPane(0)->text(), "Ready");
    panes.SetPaneText(0, "Loading");
    EXPECT_EQ(panes.FindPane(0)->text(), "Loading");
    // Clearing the text does not leave the pane blank but brings the idle text back, so a caller
    // that is finished need not know what stood there before.
    panes.SetPaneText(0, QString());
    EXPECT_EQ(panes.FindPane(0)->text(), "Ready");
    EXPECT_FALSE(panes.FindPane(42));
    EXPECT_NE(panes.FindPane(3000)->layout(), nullptr); // it can hold a progress bar
}

// An entry that cannot be used (Window > Close Popup Windows... with no popup open) reads as
// such in every theme: its text is drawn lighter than an enabled entry's.
TEST(VisualThemes, DisabledMenuEntriesAreDrawnAsDisabledInEveryTheme)
{
    // Gives the grey value of the darkest pixel, which in a menu entry is its text as long as the
    // background is lighter. 0 is black and 255 white, so a higher result means paler text.
    // QRect's right and bottom lie inside it, hence "<=".
    const auto darkestIn = [](const QImage& image, const QRect& rect) {
        int darkest = 255;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                darkest = qMin(darkest, qGray(image.pixel(x, y)));
        }
        return darkest;
    };
    forEachRow(std::views::iota(0, VisualThemes::kCount), [&](int theme) {
        SCOPED_TRACE(theme);
        ASSERT_TRUE(VisualThemes::apply(theme));
        QMenu menu;
        QAction* usable = menu.addAction("Close Popup Windows...");
        QAction* unusable = menu.addAction("Close Popup Windows...");
        unusable->setEnabled(false);
        // The menu is never shown, so its size has to be settled by hand before its items have
        // usable rectangles and grab() can draw it.
        menu.adjustSize();
        const QImage drawn = menu.grab().toImage();
        const int enabledText = darkestIn(drawn, menu.actionGeometry(usable));
        const int disabledText = darkestIn(drawn, menu.actionGeometry(unusable));
        // Both entries have the same text, so any difference comes from the disabled state. 40
        // grey steps are demanded because a smaller difference could pass here and still be
        // invisible to the eye.
        EXPECT_GT(disabledText, enabledText + 40)
            << "enabled " << enabledText << ", disabled " << disabledText;
        const QPalette palette = VisualThemes::paletteOf(theme);
        for (const QPalette::ColorRole text : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            EXPECT_NE(palette.color(QPalette::Disabled, text), palette.color(QPalette::Active, text)) << text;
    });
}

// A theme applied before the event loop runs (as a start does) reaches the windows made before
// it, and a window made before the theme draws its caption as one made after it does.
TEST(VisualThemes, WindowsMadeBeforeAThemeTakeItCaptionsToo)
{
    constexpr int kOffice2007 = 5;
    // Starts from another theme on purpose, so that the windows are built with its colours and
    // have something to change.
    ASSERT_TRUE(VisualThemes::apply(0));
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    QMdiSubWindow* before = area->addSubWindow(new QWidget);
    ASSERT_TRUE(VisualThemes::apply(kOffice2007));
    const QPalette chosen = VisualThemes::paletteOf(kOffice2007);
    EXPECT_EQ(main.palette().color(QPalette::Window), chosen.color(QPalette::Window));
    EXPECT_EQ(before->palette().color(QPalette::Window), chosen.color(QPalette::Window));

    // The toolkit hands the caption's drawing the colours the window last kept for it, which
    // may be an older theme's: the caption is drawn in the window's own colours all the same.
    QStyleOptionTitleBar caption;
    caption.initFrom(before);
    caption.rect = QRect(0, 0, 300, 24);
    caption.state |= QStyle::State_Active;
    caption.titleBarState = Qt::WindowActive;
    caption.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint;
    caption.subControls = QStyle::SC_TitleBarLabel;
    const auto drawn = [&](const QPalette& handed) {
        // Draws the caption into an image with the palette it is handed, passing the real window
        // along as the widget. That widget is the style's one way to find the window's own colours
        // when the handed ones are out of date.
        QImage image(caption.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QStyleOptionTitleBar option(caption);
        option.palette = handed;
        // Has to follow the assignment of the palette, which brings its own colour group along and
        // would undo the setting.
        option.palette.setCurrentColorGroup(QPalette::Active);
        QPainter painter(&image);
        QApplication::style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, before);
        return image;
    };
    // The same caption drawn twice, once with the colours of theme 0 and once with those of the
    // theme in force. Equal pixels at half height show that the handed palette made no difference.
    const QImage stale = drawn(VisualThemes::paletteOf(0));
    const QImage fresh = drawn(chosen);
    for (const int x : {60, 150, 240})
        EXPECT_EQ(QColor(stale.pixel(x, 12)), QColor(fresh.pixel(x, 12))) << x;
}

TEST(VisualThemes, EachThemeHasItsLookAndBarsKeepTheirIconSize)
{
    forEachRow(std::views::iota(0, VisualThemes::kCount), [&](int theme) {
        ASSERT_TRUE(VisualThemes::apply(theme)) << theme;
        EXPECT_NE(qobject_cast<CommandBarStyle*>(QApplication::style()), nullptr);
        EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
                  VisualThemes::paletteOf(theme).color(QPalette::Highlight));
    });
    EXPECT_EQ(VisualThemes::paletteOf(6).color(QPalette::Highlight), QColor(118, 153, 199));
    EXPECT_EQ(VisualThemes::styleNameOf(0), "fusion");
    EXPECT_NE(VisualThemes::paletteOf(0).color(QPalette::Window),
              VisualThemes::paletteOf(2).color(QPalette::Window));

    // Both numbers lie outside the range of themes. apply has to refuse them before it changes
    // anything, so the palette from the last good theme must still be in place.
    const QPalette before = QApplication::palette();
    EXPECT_FALSE(VisualThemes::apply(8));
    EXPECT_FALSE(VisualThemes::apply(-1));
    EXPECT_EQ(QApplication::palette(), before);

    QMenu menu;
    // The size belongs to this one menu and is found by the style when it is asked with the menu
    // as its widget. The second menu shows that the setting does not spread to others.
    CommandBars::setBarIconSize(&menu, 19);
    QMenu plain;
    EXPECT_EQ(QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu), 19);
    EXPECT_NE(QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &plain), 19);
}

TEST(CommandBarStyle, CaptionsStayReadableOnEveryThemesHighlight)
{
    for (int theme = 0; theme < VisualThemes::kCount; ++theme) {
        const QColor highlight = VisualThemes::paletteOf(theme).color(QPalette::Highlight);
        const QColor caption = CommandBarStyle::CaptionHighlight(highlight);
        // This is the contrast ratio of the web accessibility guidelines with white as the lighter
        // colour: white has luminance 1, so the upper part is 1 + 0.05. To reach 4.5, the
        // caption's luminance may be at most 1.05 / 4.5 - 0.05, about 0.183.
        const double contrast = 1.05 / (CommandBarStyle::RelativeLuminance(caption) + 0.05);
        // A highlight above that luminance has to be darkened and may only lose brightness, not
        // change colour. The hue may differ by 3 degrees, because rounding to whole colour values
        // shifts it slightly.
        EXPECT_GE(contrast, 4.5) << "theme " << theme;
        // A highlight that was dark enough is kept as the theme has it.
        if (1.05 / (CommandBarStyle::RelativeLuminance(highlight) + 0.05) >= 4.5)
            EXPECT_EQ(caption, highlight.toRgb()) << "theme " << theme;
        else
            EXPECT_NEAR(caption.hsvHue(), highlight.toRgb().hsvHue(), 3) << "theme " << theme;
    }
}
