#pragma once

#include "ui/dialogs/frmVersionCheck.h"
#include "ui/services/InfoDialogs.h"

class MainWindowLink;

// The InfoDialogs service: the settings dialog frmEinstell, owned by the main window and working
// on its settings; the security report, the update check and the about box, owned by the main
// window.
class SettingsAndInfoDialogs : public InfoDialogs
{
public:
    explicit SettingsAndInfoDialogs(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    bool ShowSettingsDialog() override;
    void ShowSecurityReport() override;
    // Modal; fetches the maker's update document.
    void ShowVersionCheck() override;
    // Where the update check finds the maker's document; tests point it at their own server.
    void SetUpdateDocumentUrl(const QString& address) { m_updateDocumentUrl = address; }
    // Modeless, centred on the main window.
    void ShowAbout() override;

private:
    // Opens the address in a new browser window with both bars.
    void visitUrl(const QString& address);

    MainWindowLink& m_mainWindow;
    QString m_updateDocumentUrl = QString::fromLatin1(frmVersionCheck::kUpdateDocumentUrl);
};
