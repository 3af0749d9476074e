#include "ui/plug/ToolPanelHost.h"

#include "app/AddressChecks.h"
#include "app/UiText.h"
#include "platform/ui/Dialogs.h"

void ToolPanelHost::OpenAsRecorded(const QString& url, bool feed, bool adressbar, bool toolbar)
{
    if (feed) {
        OpenXmlFeedBkm(url);
    } else if (IsWMPUrl(url, false, false, nullptr)) {
        PauseMediaPlaying(false);
        OpenWMPWindow(url, false, true);
    } else {
        VisitUrl(url, adressbar, toolbar);
    }
}

bool ToolPanelHost::MayOpenFromPage(const QString& url, const QString& tag, QWidget* page, bool readFromWeb)
{
    if (MayOpenAddressFromFile(url, tag, readFromWeb))
        return true;
    // The status bar alone would be lost at once: a double click's release shows the link there.
    ShowMessage(page, QMessageBox::Information, AppInit::UIText(1113),
                AppInit::RefusedAddressReason(url, readFromWeb));
    return false;
}
