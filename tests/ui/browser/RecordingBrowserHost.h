#pragma once

#include "ui/browser/BrowserHost.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QStringList>

// The main window as a loading browser window sees it: it answers from public fields and
// records each report as one line ("status <text>", "progress <suite|common> <value>/<max>",
// "pane shown", "pane hidden", "anim icon <id>", "anim tip <text>", "anim shown",
// "anim hidden", "check page navigation", "main <id> <0|1>").
class RecordingBrowserHost : public BrowserHost
{
public:
    void SetItemText(frmBrowser*, const QString& text) override { titles << text; }
    void SetChildCaption(frmBrowser*, const QString& text) override { captions << text; }
    void SetBothBarsCheck(bool) override {}
    void BrowserUnloaded(frmBrowser*, bool counted) override { unloads << counted; }
    bool IsActiveBrowser(const frmBrowser*) const override { return active; }
    Prefer* Settings() const override { return prefer; }
    PreferExt* ExtSettings() const override { return preferExt; }
    CSessionManager* SessionManager() const override { return sessions; }

    bool IsExiting() const override { return exiting; }
    bool ResetProgress() const override { return resetProgress; }
    int VisualTheme() const override { return theme; }
    void SetStatusbarText(const QString& text) override { log << "status " + text; }
    void SetProgressPaneVisible(bool visible) override { log << (visible ? "pane shown" : "pane hidden"); }
    void SetProgressBar(bool suiteBar, int max, int value) override
    {
        log << QString("progress %1 %2/%3").arg(suiteBar ? "suite" : "common").arg(value).arg(max);
    }
    void CheckPageNavigation() override { log << "check page navigation"; }
    void ToggleBothToolb() override { log << "toggle both bars"; }
    void SetAnimButtonIcon(int iconId) override { log << QString("anim icon %1").arg(iconId); }
    void SetAnimButtonToolTip(const QString& toolTip) override { log << "anim tip " + toolTip; }
    void SetAnimButtonVisible(bool visible) override { log << (visible ? "anim shown" : "anim hidden"); }
    void SetMainControlEnabled(int id, bool enabled) override
    {
        log << QString("main %1 %2").arg(id).arg(enabled);
    }
    int BrowserCount() const override { return count; }
    QSize ClientAreaSize() const override { return clientArea; }

    QStringList titles;
    QStringList captions;
    QStringList log;
    QList<bool> unloads;
    bool active = true;
    bool exiting = false;
    bool resetProgress = false;
    int theme = 0;
    int count = 1;
    QSize clientArea; // empty: no limit
    Prefer* prefer = nullptr;
    PreferExt* preferExt = nullptr;
    CSessionManager* sessions = nullptr;
};
