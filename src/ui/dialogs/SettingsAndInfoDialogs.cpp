#include "ui/dialogs/SettingsAndInfoDialogs.h"

#include "ui/dialogs/frmEinstell.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"

bool SettingsAndInfoDialogs::ShowSettingsDialog()
{
    return m_mainWindow.Ask(QStringLiteral("ShowSettings()"), false, [](MainWindow& window) {
        if (!window.Settings() || !window.ExtSettings())
            return false;
        frmEinstell dialog(window);
        dialog.exec();
        return dialog.Form().Confirmed();
    });
}
