#pragma once

class BarToggles;
class BrowserRegistry;
class Prefer;
class Services;
class TabStripPlacement;
class ThemeManager;
class ToolPaneDocking;
class WindowMenuState;

// What the main window itself does with new settings, beside its parts.
class SettingsReceiver
{
public:
    virtual ~SettingsReceiver() = default;

    // Takes the bar views, the page-window policy and the tab position from the settings.
    virtual void TakeSettings(const Prefer& prefer) = 0;
    // Takes the mail accounts from the settings; bSt runs the poll timer.
    virtual void InitForPOP3(bool bSt) = 0;
};

// The settings command: the settings dialog, modal with outside input locked, and on OK the
// new settings carried over to the main window and every open browser window in a fixed
// order. Cancel changes nothing.
class SettingsCommand
{
public:
    SettingsCommand(SettingsReceiver& receiver, const BrowserRegistry& registry, ThemeManager& themes,
                    BarToggles& toggles, TabStripPlacement& tabStrip, ToolPaneDocking& docking,
                    WindowMenuState& menuStates, const Services& services, Prefer* prefer);

    void ShowSettings();

private:
    void ApplySettings();
    void UpdateBrowserTooltips();

    SettingsReceiver& m_receiver;
    const BrowserRegistry& m_registry;
    ThemeManager& m_themes;
    BarToggles& m_toggles;
    TabStripPlacement& m_tabStrip;
    ToolPaneDocking& m_docking;
    WindowMenuState& m_menuStates;
    const Services& m_services;
    Prefer* m_prefer;
};
