#include "../mainwindow/MainWindowFixture.h"
#include "../mainwindow/QuickFolderArchive.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "layouts/LayoutBook.h"
#include "platform/ui/CommandBars.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace {

// A tree of the panel whose right click opens a menu with a Delete, and what its page keeps in
// its file.
struct MenuTree
{
    const char* name;
    // Writes the page's file with the nodes "Alpha" and "Beta".
    std::function<void()> write;
    std::function<void(ToolPaneDocking&)> show;
    int tab;
    int popup;
    int remove;
    // The names the page's file holds, in order.
    std::function<QStringList()> stored;
    // Whether a right click over empty space opens the menu: only where the menu offers what
    // needs no node, and then with no node selected; elsewhere it opens none and selects nothing.
    bool menuOverEmptySpace;
};

QStringList bookmarkTitles()
{
    QStringList titles;
    const QString file = QString::fromUtf8(readAll(AppInit::State().sBookmarkFile));
    for (const QRegularExpressionMatch& title :
         QRegularExpression("<title>([^<]*)</title>").globalMatch(file))
        titles << title.captured(1);
    return titles;
}

void writeLayouts()
{
    LayoutBook book(AppInit::State().sWltFolder);
    for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
        LayoutItem layout(AppInit::State().sWltFolder);
        FensterInfo window;
        window.Nr = 1;
        window.URL = "http://127.0.0.1:8080/" + name.toLower() + ".html";
        window.Titel = name.toLower() + " page";
        layout.colFensterInfo = {window};
        layout.IsEdit = true;
        book.AddLayout(layout, name, "About " + name, 0);
    }
    book.SaveAllLayouts();
}

QStringList layoutNames()
{
    LayoutBook book(AppInit::State().sWltFolder);
    book.LoadAllLayouts();
    QStringList names;
    for (const LayoutItem& layout : book.colLayout)
        names << layout.LayoutName;
    return names;
}

class TreeMenuTest : public MainWindowFixture
{
protected:
    frmTools* panel() const { return form->Docking().Tools(); }
    QMenu* popup(int id) const { return panel()->CommandTBars().popup(id); }

    static QModelIndex node(const QTreeView* view, const QString& text)
    {
        const QAbstractItemModel* model = view->model();
        const QModelIndexList found =
            model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }
    static void click(QTreeView* view, Qt::MouseButton button, const QPoint& at)
    {
        QTest::mouseClick(view->viewport(), button, {}, at);
    }
    static QPoint centreOf(QTreeView* view, const QModelIndex& index)
    {
        view->scrollTo(index);
        return view->visualRect(index).center();
    }
};

} // namespace

// Left-click A, right-click B: B becomes the selected node before its menu opens, so the menu's
// Delete removes B, from the tree and from the page's file, and A stays. Over empty space no
// menu acts on A.
TEST_F(TreeMenuTest, ARightClickedNodeIsTheOneItsMenuActsOn)
{
    const MenuTree trees[] = {
        {"bookmarks",
         [] {
             QuickFolderArchive::write(QuickFolderArchive::item("Alpha", "http://alpha.test/") +
                                       QuickFolderArchive::item("Beta", "http://beta.test/"));
         },
         [](ToolPaneDocking& docking) { docking.ShowBookmarkTool(); }, 0, ToolCommand::BookmarkPopup,
         ToolCommand::DeleteBookmark, bookmarkTitles, false},
        {"layouts", writeLayouts, [](ToolPaneDocking& docking) { docking.ShowLayoutTool(); }, 1,
         ToolCommand::EditLayouts, ToolCommand::DeleteLayout, layoutNames, true},
    };
    for (const MenuTree& tree : trees)
        tree.write();
    makeForm(QSize(1200, 800));
    forEachRow(trees, [&](const MenuTree& tree) {
        SCOPED_TRACE(tree.name);
        tree.show(form->Docking());
        ASSERT_NE(panel(), nullptr);
        QTreeView* view = panel()->Page(tree.tab)->Trees().value(0);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitFor([&] { return view->isVisible() && node(view, "Beta").isValid(); }));
        QMenu* menu = popup(tree.popup);
        QAction* remove = CommandBars::FindControlIn(menu, tree.remove);
        ASSERT_NE(remove, nullptr);

        click(view, Qt::LeftButton, centreOf(view, node(view, "Alpha")));
        ASSERT_EQ(view->currentIndex().data().toString(), "Alpha");
        click(view, Qt::RightButton, centreOf(view, node(view, "Beta")));
        ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); })) << "the menu opens";
        EXPECT_EQ(view->currentIndex().data().toString(), "Beta")
            << "the node right-clicked is the selected one";
        ASSERT_EQ(view->selectionModel()->selectedIndexes().size(), 1);
        EXPECT_EQ(view->selectionModel()->selectedIndexes().first().data().toString(), "Beta");
        menu->close();
        dialogs.answerMessages(QMessageBox::Ok);
        remove->trigger();
        EXPECT_FALSE(node(view, "Beta").isValid()) << "the node right-clicked is deleted";
        EXPECT_TRUE(node(view, "Alpha").isValid()) << "the node chosen before stays";
        EXPECT_FALSE(tree.stored().contains("Beta"));
        EXPECT_TRUE(tree.stored().contains("Alpha"));

        // Over empty space, below every node.
        click(view, Qt::LeftButton, centreOf(view, node(view, "Alpha")));
        click(view, Qt::RightButton, QPoint(5, view->viewport()->height() - 3));
        ASSERT_FALSE(view->indexAt(QPoint(5, view->viewport()->height() - 3)).isValid());
        if (tree.menuOverEmptySpace) {
            ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); })) << "the menu opens";
            EXPECT_FALSE(view->selectionModel()->hasSelection());
            EXPECT_FALSE(remove->isEnabled());
            menu->close();
            remove->trigger();
            EXPECT_TRUE(tree.stored().contains("Alpha"));
        } else {
            settle();
            EXPECT_FALSE(menu->isVisible());
            EXPECT_EQ(view->currentIndex().data().toString(), "Alpha");
        }
    });
}
