#pragma once

#include "AppFixture.h"
#include "ScriptedDialogs.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

// A shown main window over fake web controls, in a test's own HOME. The settings are made
// after the folders exist (their paths are taken when they are constructed); a test may
// change them before makeForm().
class MainWindowFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AppInit::State().sProductName = "Vantrel";
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        prefer = std::make_unique<Prefer>();
        preferExt = std::make_unique<PreferExt>(*prefer);
        prefer->LoadPref();
        preferExt->LoadPrefExt();
    }

    void TearDown() override
    {
        form.reset();
        settle();
    }

    void makeForm()
    {
        form = std::make_unique<MDIForm1>(prefer.get(), preferExt.get(), seams);
        form->setWindowState(Qt::WindowNoState);
        form->resize(1000, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        AppInit::LockExternalInput(false);
    }

    frmBrowser* open()
    {
        form->mn_Browser_Click();
        return form->Browser.Item(form->Browser.Count());
    }

    static FakeWebBrowserControl& control(frmBrowser* window)
    {
        return *static_cast<FakeWebBrowserControl*>(window->brwWebBrowser);
    }

    QAction* find(int id) const { return form->MDICommandBars()->FindControl(id); }
    QAction* inPopup(int id) const
    {
        return CommandBars::FindControlIn(form->MDICommandBars()->popup(MainCommand::AreaPopup), id);
    }
    QAction* menuBarButton(int id) const { return CommandBars::FindControlIn(form->MainBars->MenuBar, id); }

    static bool shown(const frmBrowser* window, const QWidget* bar) { return bar->isVisibleTo(window); }

    ScriptedDialogs dialogs;
    MainWindowSeams seams;
    std::unique_ptr<Prefer> prefer;
    std::unique_ptr<PreferExt> preferExt;
    std::unique_ptr<MDIForm1> form;
};
