#pragma once

#include "../FakeControl.h"
#include "../MainWindowHarness.h"
#include "AppFixture.h"
#include "ScriptedDialogs.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/TabStripPlacement.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// A main window over fake web controls, in a test's own HOME, shown by makeForm(). The
// settings are made after the folders exist (their paths are taken when they are
// constructed); a test may change them, or install the recorder, before makeForm().
class MainWindowFixture : public AppFixture, protected MainWindowHarness
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AppInit::State().sProductName = "Vantrel";
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        LoadSettings();
    }

    void TearDown() override
    {
        form.reset();
        settle();
    }

    void makeForm(QSize size = QSize(1000, 700))
    {
        ShowMainWindow(size);
        form->TabStrip().nTabAlign = prefer->TabAlign();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), waitLimit()));
        AppInit::LockExternalInput(false);
    }

    // Opens a window on the address (the home page when empty), as the registry does.
    frmBrowser* open(const QString& url = QString())
    {
        form->mn_Browser_Click(url);
        return form->Registry().Browser.Item(form->Registry().Browser.Count());
    }

    // The address the window's control was last sent to, "" when none.
    static QString navigatedTo(const frmBrowser* window)
    {
        QString last;
        for (const QString& call : fakeControl(window).calls) {
            if (call.startsWith("Navigate "))
                last = call.mid(9);
        }
        return last;
    }

    QAction* find(int id) const { return form->MDICommandBars()->FindControl(id); }
    QAction* inPopup(int id) const
    {
        return CommandBars::FindControlIn(form->MDICommandBars()->popup(MainCommand::AreaPopup), id);
    }
    QAction* menuBarButton(int id) const { return CommandBars::FindControlIn(form->MainBars->MenuBar, id); }

    static bool shown(const frmBrowser* window, const QWidget* bar) { return bar->isVisibleTo(window); }

    // The ids the bars' execute signal carried, in order.
    static QList<int> executedIds(const QSignalSpy& spy)
    {
        QList<int> ids;
        for (const QList<QVariant>& call : spy)
            ids << call.at(0).toInt();
        return ids;
    }

    ScriptedDialogs dialogs;
};
