#pragma once

#include <QString>

class frmBrowser;

// What a browser window asks of the main window that holds it. The main window implements
// it; the browser window knows nothing else of the main window.
class BrowserHost
{
public:
    virtual ~BrowserHost() = default;

    // The page's title changed: it becomes the window text its tab shows.
    virtual void SetItemText(frmBrowser* window, const QString& text) = 0;
    // The window's caption was set: as SetItemText, and the main caption is put back.
    virtual void SetChildCaption(frmBrowser* window, const QString& text) = 0;
    // Both bars of a window were shown or hidden: the main window's check mark follows.
    virtual void SetBothBarsCheck(bool checked) = 0;
    // The main window's side of a window's unload: counting, registry, deferred updates.
    // counted is false for a window that was never counted (its creation failed).
    virtual void BrowserUnloaded(frmBrowser* window, bool counted) = 0;
};
