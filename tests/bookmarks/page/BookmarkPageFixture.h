/*
 * Gives page tests a form whose tool panel shows the bookmark page, and accessors that look the
 * panel, page and tree up afresh on each call. showPage() has to come first, because the accessors
 * go through the form it makes.
 */
#pragma once

#include "../../ui/mainwindow/MainWindowFixture.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/page/BookmarkPage.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/toolpanel/frmTools.h"

#include <QApplication>
#include <QStringList>

// The program's main window with its tool panel showing the bookmark page.
class BookmarkPageFixture : public MainWindowFixture
{
protected:
    void showPage()
    {
        makeForm();
        form->Docking().ShowBookmarkTool();
        ASSERT_NE(page(), nullptr);
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    // The cast gives null when page 0 is of another type; showPage() checks for that, and tree()
    // relies on it.
    BookmarkPage* page() const { return dynamic_cast<BookmarkPage*>(panel()->Page(0)); }
    BookmarkTree& tree() const { return page()->Tree(); }
    // The titles of the node's children as the tree lists them.
    QStringList childTitles(const QModelIndex& parent) const
    {
        QStringList titles;
        for (int row = 0; row < tree().Model().rowCount(parent); ++row)
            titles << tree().Text(tree().Model().index(row, 0, parent));
        return titles;
    }
    QStringList topTitles() const { return childTitles(tree().Root()); }
    bool panelFocused() const
    {
        QWidget* focus = QApplication::focusWidget();
        // Focus on a widget inside the panel counts too.
        return focus && (focus == panel() || panel()->isAncestorOf(focus));
    }
};
