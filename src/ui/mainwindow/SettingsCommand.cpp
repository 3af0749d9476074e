/*
 * Runs the settings dialog and, once it is confirmed, hands the new values to the parts of the
 * main window. ShowSettings does the whole job inside one logged step: it locks outside input
 * around the dialog, calls ApplySettings, then reloads the search engines if their file changed
 * and moves the tool pane. The new values are read from m_prefer after the dialog has returned.
 */
#include "ui/mainwindow/SettingsCommand.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/PlainText.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/ThemeManager.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/mainwindow/WindowMenuState.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QToolBar>

SettingsCommand::SettingsCommand(SettingsReceiver& receiver, const BrowserRegistry& registry,
                                 ThemeManager& themes, BarToggles& toggles, TabStripPlacement& tabStrip,
                                 ToolPaneDocking& docking, WindowMenuState& menuStates,
                                 const Services& services, Prefer* prefer)
    : m_receiver(receiver), m_registry(registry), m_themes(themes), m_toggles(toggles), m_tabStrip(tabStrip),
      m_docking(docking), m_menuStates(menuStates), m_services(services), m_prefer(prefer)
{}

void SettingsCommand::ShowSettings()
{
    AppInit::RunLogged(QStringLiteral("ShowSettings()"), [&] {
        // Remembered before the dialog can change the settings: the comparison below reloads the
        // engines only when a different file is named.
        const QString engineFile = m_prefer ? m_prefer->SearchEngineFile() : QString();

        AppInit::LockExternalInput(true);
        bool confirmed = false;
        // The lock must also go when the dialog throws, or outside input would stay locked; the
        // exception then travels on to RunLogged.
        try {
            confirmed = m_services.dialogs().ShowSettingsDialog();
        } catch (...) {
            AppInit::LockExternalInput(false);
            throw;
        }
        AppInit::LockExternalInput(false);
        if (!confirmed || !m_prefer)
            return;

        ApplySettings();
        if (m_prefer->SearchEngineFile() != engineFile)
            m_services.search().ReloadSearchEngines();
        // An open tool pane docks again at the side the settings name.
        m_docking.MoveToSettingsSide();
    });
}

// Needs m_prefer to be set, as does UpdateBrowserTooltips; ShowSettings returns before this call
// when it is null.
void SettingsCommand::ApplySettings()
{
    const Prefer& prefer = *m_prefer;
    m_themes.UpdateVisualStyle(prefer.VisualStyle());
    m_receiver.InitForPOP3(prefer.AnyMailCheckEnabled());
    m_receiver.TakeSettings(prefer);
    m_tabStrip.SetTabPosition(prefer.TabAlign());
    m_toggles.SetStatusBarVisible(m_toggles.StatusBarCurr);
    // The switch is stored as well as applied, because ShowWhenSwitchedOn reads bTabVisible later.
    // Here the setting alone decides, without the test for open windows.
    m_tabStrip.bTabVisible = prefer.TabStrip() != 0;
    m_tabStrip.SetTabVisible(m_tabStrip.bTabVisible);
    UpdateBrowserTooltips();
    m_menuStates.UpdateMenuFenster();
}

void SettingsCommand::UpdateBrowserTooltips()
{
    const Prefer& prefer = *m_prefer;
    // The registry counts windows from 1. A window without a toolbar has no buttons to update and
    // is passed over.
    for (int position = 1; position <= m_registry.Browser.Count(); ++position) {
        const frmBrowser* window = m_registry.Browser.Item(position);
        if (!window || !window->CMDToolbar)
            continue;
        if (QAction* home = CommandBars::FindControlIn(window->CMDToolbar, BrowserCommand::Home))
            home->setToolTip(PlainText::ToolTip(prefer.HomeUrl()));
        if (QAction* search = CommandBars::FindControlIn(window->CMDToolbar, BrowserCommand::Search))
            search->setToolTip(PlainText::ToolTip(prefer.SearchEngine()));
    }
}
