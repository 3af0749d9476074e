/*
 * Opens the settings dialog, the security report, the update check and the about box for the main
 * window. Each request goes through the main window link, which hands a MainWindow to a lambda
 * that builds the dialog. Three dialogs run modally as locals, while the about box is modeless and
 * allocated with new. Web addresses from the update check and the about box come back through
 * visitUrl.
 */
#include "ui/dialogs/SettingsAndInfoDialogs.h"

#include "app/Probes.h"
#include "platform/ui/ModalDialog.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmEinstell.h"
#include "ui/dialogs/frmSecSettings.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"

bool SettingsAndInfoDialogs::ShowSettingsDialog()
{
    return m_mainWindow.Ask(QStringLiteral("ShowSettings()"), false, [](MainWindow& window) {
        // The dialog needs both stores; if either is null, nothing opens and the answer is false.
        if (!window.Settings() || !window.ExtSettings())
            return false;
        frmEinstell dialog(window);
        ModalDialog::RunModal(dialog);
        return dialog.Form().Confirmed();
    });
}

void SettingsAndInfoDialogs::ShowSecurityReport()
{
    m_mainWindow.Do(QStringLiteral("ShowSecurityReport()"), [](MainWindow& window) {
        frmSecSettings report(window.DialogOwner());
        ModalDialog::RunModal(report);
    });
}

void SettingsAndInfoDialogs::ShowVersionCheck()
{
    m_mainWindow.Do(QStringLiteral("ShowVersionCheck()"), [this](MainWindow& window) {
        frmVersionCheck check(m_updateDocumentUrl, window.DialogOwner(),
                              [this](const QString& address) { visitUrl(address); });
        ModalDialog::RunModal(check);
    });
}

void SettingsAndInfoDialogs::ShowAbout()
{
    m_mainWindow.Do(QStringLiteral("ShowAbout()"), [this](MainWindow& window) {
        QWidget* owner = window.DialogOwner();
        // show() returns at once, so a local box would be destroyed as the lambda ends. The
        // callback captures this, so this object must outlive the box.
        auto* box =
            new frmAbout(AppInit::IsWinVistaOrLater() ? frmAbout::Look::Plain : frmAbout::Look::Classic,
                         owner, [this](const QString& address) { visitUrl(address); });
        if (owner) {
            const QRect main = owner->frameGeometry();
            // A box 300 wide over a window 800 wide at left 100 goes to 100 + 400 - 150 = 350.
            box->move(main.left() + main.width() / 2 - box->width() / 2,
                      main.top() + main.height() / 2 - box->height() / 2);
        }
        box->show();
        box->activateWindow();
    });
}

void SettingsAndInfoDialogs::visitUrl(const QString& address)
{
    m_mainWindow.Do(QStringLiteral("VisitUrl()"),
                    [&](MainWindow& window) { window.VisitUrl(address, true, true); });
}
