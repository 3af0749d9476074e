#include "ui/services/MainWindow.h"

#include "app/AddressChecks.h"
#include "app/BrowserClassifiers.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/UiText.h"

bool MainWindow::MayOpenAddressFromFile(const QString& url, const QString& tag, bool readFromWeb)
{
    const QString reason = AppInit::RefusedAddressReason(url, readFromWeb);
    if (reason.isEmpty())
        return true;
    AppInit::LogError(reason, 0, tag);
    SetLoadEndText(reason);
    return false;
}

bool MainWindow::MayOpenForUser(const QString& url, const QString& tag)
{
    // Judged as the window is sent to it: a window takes the address, a start's or a setting's
    // alike, without the quotes that may enclose it.
    const QString navigated = BrowserClassifiers::TrimChars(url);
    if (!AppInit::IsScriptAddress(navigated))
        return true;
    TellNotOpened(AppInit::RefusedAddressReason(navigated, false), tag);
    return false;
}

void MainWindow::TellNotOpened(const QString& reason, const QString& tag)
{
    AppInit::LogError(reason, 0, tag);
    SetLoadEndText(reason);
    AppInit::TellNotice(DialogOwner(), QMessageBox::Information, AppInit::UIText(1113), reason);
}
