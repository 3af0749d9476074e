#pragma once

#include "SettingsHarness.h"
#include "ui/mainwindow/MDIForm1.h"

#include <QSize>
#include <memory>

// The settings stores, the session files and a shown main window for a test.
struct MainWindowHarness : SettingsHarness
{
    void ShowMainWindow(QSize size = QSize(1000, 700), const MainWindowSeams& seams = {})
    {
        form = std::make_unique<MDIForm1>(prefer.get(), preferExt.get(), seams);
        form->SetSessionManager(&sessions);
        form->setWindowState(Qt::WindowNoState);
        form->resize(size);
        form->show();
    }

    std::unique_ptr<MDIForm1> form;
};
