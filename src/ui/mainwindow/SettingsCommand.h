#pragma once

class MDIForm1;

// The settings command: the settings dialog, modal with outside input locked, and on OK the
// new settings carried over to the main window and every open browser window in a fixed
// order. Cancel changes nothing.
class SettingsCommand
{
public:
    explicit SettingsCommand(MDIForm1& form);

    void ShowSettings();
    // Docks an open tool pane again at the side the settings name.
    void RedockToolPane();

private:
    void ApplySettings();
    void UpdateBrowserTooltips();

    MDIForm1& m_form;
};
