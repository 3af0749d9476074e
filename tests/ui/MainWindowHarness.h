#pragma once

#include "RecordingServices.h"
#include "SettingsHarness.h"
#include "ui/mainwindow/MDIForm1.h"
#include "wiring/ProgramWiring.h"

#include <QSize>
#include <memory>

// The settings stores, the session files and a shown main window for a test, wired as the
// program wires it. A test that needs other answers from the services installs the recorder
// (recorder.install(wiring.services())), before or after the window is shown.
struct MainWindowHarness : SettingsHarness
{
    void ShowMainWindow(QSize size = QSize(1000, 700))
    {
        form = std::make_unique<MDIForm1>(prefer.get(), preferExt.get(), wiring.services());
        form->SetSessionManager(&sessions);
        form->setWindowState(Qt::WindowNoState);
        form->resize(size);
        form->show();
    }

    // Declared before the window, which calls them until it is gone.
    ProgramWiring wiring;
    RecordingServices recorder;
    std::unique_ptr<MDIForm1> form;
};
