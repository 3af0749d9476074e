#pragma once

#include "ui/services/InfoDialogs.h"

class MainWindowLink;

// The InfoDialogs service: the settings dialog frmEinstell, owned by the main window and working
// on its settings. The security report, the update check and the about box are not built yet:
// they do nothing, so the service keeps the stand-in mark.
class SettingsAndInfoDialogs : public InfoDialogs, public NullService
{
public:
    explicit SettingsAndInfoDialogs(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    bool ShowSettingsDialog() override;
    void ShowSecurityReport() override {}
    void ShowVersionCheck() override {}
    void ShowAbout() override {}

private:
    MainWindowLink& m_mainWindow;
};
