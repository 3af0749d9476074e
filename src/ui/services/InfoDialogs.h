#pragma once

// The settings dialog and the information dialogs of the Help menu.
class InfoDialogs
{
public:
    virtual ~InfoDialogs() = default;

    // The settings dialog, shown modally; true when it was left with OK.
    virtual bool ShowSettingsDialog() = 0;
    virtual void ShowSecurityReport() = 0;
    virtual void ShowVersionCheck() = 0;
    virtual void ShowAbout() = 0;
};
