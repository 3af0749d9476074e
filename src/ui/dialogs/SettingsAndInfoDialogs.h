#pragma once

#include "ui/services/InfoDialogs.h"

class MainWindowLink;

// The InfoDialogs service: the settings dialog frmEinstell, owned by the main window and working
// on its settings; the security report and the about box, owned by the main window. The update
// check is not built yet: it does nothing, so the service keeps the stand-in mark.
class SettingsAndInfoDialogs : public InfoDialogs, public NullService
{
public:
    explicit SettingsAndInfoDialogs(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    bool ShowSettingsDialog() override;
    void ShowSecurityReport() override;
    void ShowVersionCheck() override {}
    // Modeless, centred on the main window.
    void ShowAbout() override;

private:
    // Opens the address in a new browser window with both bars.
    void visitUrl(const QString& address);

    MainWindowLink& m_mainWindow;
};
