#pragma once

#include "TestFiles.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>

// What the feeds' and site icons' tests read of the windows, with the fake controls and the real
// engine alike.
namespace WindowProbes {

// Each entry of a News Feeds popup as "id caption", after checking that a separator line stands
// before it and that it shows the feed picture with its caption.
inline QStringList feedEntries(const QMenu* popup)
{
    QStringList found;
    const QList<QAction*> actions = popup->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (actions[i]->isSeparator())
            continue;
        EXPECT_TRUE(i > 0 && actions[i - 1]->isSeparator() && actions[i - 1]->isVisible())
            << actions[i]->text().toStdString();
        EXPECT_TRUE(CommandBars::beginGroup(actions[i]));
        EXPECT_EQ(CommandBars::iconIdOf(actions[i]), 426);
        EXPECT_EQ(CommandBars::displayStyleOf(actions[i]), CommandBars::DisplayIconAndCaption);
        found << QString::number(CommandBars::idOf(actions[i])) + ' ' + actions[i]->text();
    }
    return found;
}

// Whether the window shows an icon of its own; its sub-window's caption must agree.
inline bool hasOwnIcon(const frmBrowser* window)
{
    const bool own = window->testAttribute(Qt::WA_SetWindowIcon);
    // The caption of the window's frame shows the site's icon, or the program's without one.
    EXPECT_EQ(window->Frame()->windowIcon().cacheKey(),
              own ? window->windowIcon().cacheKey() : QApplication::windowIcon().cacheKey());
    return own;
}

// The colour in the middle of the window's tab icon; invalid without one.
inline QColor tabColour(const MDIForm1& form, const frmBrowser* window)
{
    const TabWorkspace* tabs = form.Workspace();
    const QIcon icon =
        tabs->tabBar()->tabIcon(tabs->indexOf(qobject_cast<const QMdiSubWindow*>(window->Frame())));
    return icon.isNull() ? QColor() : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

// The text of the window's tab.
inline QString tabText(const MDIForm1& form, const frmBrowser* window)
{
    const TabWorkspace* tabs = form.Workspace();
    return tabs->tabBar()->tabText(tabs->indexOf(qobject_cast<const QMdiSubWindow*>(window->Frame())));
}

inline void activate(const MDIForm1& form, frmBrowser* window)
{
    form.Workspace()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->Frame()));
}

} // namespace WindowProbes
