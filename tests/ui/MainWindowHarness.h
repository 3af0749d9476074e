#pragma once

#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "ui/mainwindow/MDIForm1.h"

#include <QSize>
#include <memory>

// The settings stores, the session files and a shown main window for a test, made after the
// test's HOME and folders are set: the stores take their file paths when they are made.
struct MainWindowHarness
{
    void LoadSettings()
    {
        prefer = std::make_unique<Prefer>();
        prefer->LoadPref();
        preferExt = std::make_unique<PreferExt>(*prefer);
        preferExt->LoadPrefExt();
        sessions.setSessionFolder(AppInit::State().sSessionFolder);
    }

    void ShowMainWindow(QSize size = QSize(1000, 700), const MainWindowSeams& seams = {})
    {
        form = std::make_unique<MDIForm1>(prefer.get(), preferExt.get(), seams);
        form->SetSessionManager(&sessions);
        form->setWindowState(Qt::WindowNoState);
        form->resize(size);
        form->show();
    }

    std::unique_ptr<Prefer> prefer;
    std::unique_ptr<PreferExt> preferExt;
    CSessionManager sessions;
    std::unique_ptr<MDIForm1> form;
};
