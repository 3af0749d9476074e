/*
 * Opens a recorded address by kind: the feed flag wins over the media test, and the bar flags
 * matter just for a plain visit.
 */
#include "ui/toolpanel/ToolPanelHost.h"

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
