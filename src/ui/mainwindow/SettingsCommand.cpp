#include "ui/mainwindow/SettingsCommand.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QToolBar>

SettingsCommand::SettingsCommand(MDIForm1& form) : m_form(form) {}

void SettingsCommand::ShowSettings()
{
    AppInit::RunLogged(QStringLiteral("ShowSettings()"), [&] {
        const Prefer* prefer = m_form.prefer();
        const QString engineFile = prefer ? prefer->SearchEngineFile() : QString();

        AppInit::LockExternalInput(true);
        bool confirmed = false;
        try {
            confirmed = m_form.services().dialogs().ShowSettingsDialog();
        } catch (...) {
            AppInit::LockExternalInput(false);
            throw;
        }
        AppInit::LockExternalInput(false);
        if (!confirmed || !prefer)
            return;

        ApplySettings();
        if (prefer->SearchEngineFile() != engineFile)
            m_form.services().search().ReloadSearchEngines();
        RedockToolPane();
    });
}

void SettingsCommand::ApplySettings()
{
    const Prefer& prefer = *m_form.prefer();
    m_form.UpdateVisualStyle(prefer.VisualStyle());
    m_form.InitForPOP3(prefer.AnyMailCheckEnabled());
    m_form.TakeSettings(prefer);
    m_form.TabStrip().SetTabPosition(prefer.TabAlign());
    m_form.SetStatusBarVisible(m_form.StatusBarCurr);
    m_form.TabStrip().bTabVisible = prefer.TabStrip() != 0;
    m_form.TabStrip().SetTabVisible(m_form.TabStrip().bTabVisible);
    UpdateBrowserTooltips();
    m_form.UpdateMenuFenster();
}

void SettingsCommand::UpdateBrowserTooltips()
{
    const Prefer& prefer = *m_form.prefer();
    for (int position = 1; position <= m_form.Registry().Browser.Count(); ++position) {
        const frmBrowser* window = m_form.Registry().Browser.Item(position);
        if (!window || !window->CMDToolbar)
            continue;
        if (QAction* home = CommandBars::FindControlIn(window->CMDToolbar, BrowserCommand::Home))
            home->setToolTip(prefer.HomeUrl());
        if (QAction* search = CommandBars::FindControlIn(window->CMDToolbar, BrowserCommand::Search))
            search->setToolTip(prefer.SearchEngine());
    }
}

void SettingsCommand::RedockToolPane()
{
    m_form.Docking().MoveToSettingsSide();
}
