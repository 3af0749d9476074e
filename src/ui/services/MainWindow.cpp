#include "ui/services/MainWindow.h"

#include "app/AddressChecks.h"
#include "app/ErrorLog.h"

bool MainWindow::MayOpenAddressFromFile(const QString& url, const QString& tag, bool readFromWeb)
{
    const QString reason = AppInit::RefusedAddressReason(url, readFromWeb);
    if (reason.isEmpty())
        return true;
    AppInit::LogError(reason, 0, tag);
    SetStatusbarText(reason, 0);
    return false;
}
