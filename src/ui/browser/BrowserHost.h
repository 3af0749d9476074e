#pragma once

#include <QString>

class CSessionManager;
class Prefer;
class PreferExt;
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
    // Whether this window is the main window's active child.
    virtual bool IsActiveBrowser(const frmBrowser* window) const = 0;

    // The settings and the session files; any of them may be missing (late in the exit, or
    // in a test), and the window then does without.
    virtual Prefer* Settings() const = 0;
    virtual PreferExt* ExtSettings() const = 0;
    virtual CSessionManager* SessionManager() const = 0;
};
