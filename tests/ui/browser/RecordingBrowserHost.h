#pragma once

#include "app/AppError.h"
#include "ui/browser/BrowserHost.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QStringList>

// The main window as a loading browser window sees it: it answers from public fields and
// records each report as one line ("status <text>", "progress <suite|common> <value>/<max>",
// "pane shown", "pane hidden", "anim icon <id>", "anim tip <text>", "anim shown",
// "anim hidden", "check page navigation", "main <id> <0|1>", "return focus to tool panel"). The main window's
// commands a window runs go to `commands` by name ("OpenFile", "CloseAllBrowser 1", "OpenXmlFeedBkm <url>",
// "WebSave", ...); the command named by failCommand throws an AppError instead.
class RecordingBrowserHost : public BrowserHost
{
public:
    void OpenFile() override { command("OpenFile"); }
    void CloneActive() override { command("CloneActive"); }
    void ClosePopups() override { command("ClosePopups"); }
    void CloseOtherBrowsers(frmBrowser&) override { command("CloseOtherBrowsers"); }
    void CloseAllBrowser(bool ask) override { command(ask ? "CloseAllBrowser 1" : "CloseAllBrowser 0"); }
    void OpenXmlFeedBkm(const QString& url) override { command("OpenXmlFeedBkm " + url); }
    void BrowserSearch() override { command("BrowserSearch"); }
    void StartMail() override { command("StartMail"); }
    void WebSave(frmBrowser&) override { command("WebSave"); }
    void WebPrint(frmBrowser&) override { command("WebPrint"); }
    void PrintPageSetup(frmBrowser&) override { command("PrintPageSetup"); }
    void WebPrintPreview(frmBrowser&) override { command("WebPrintPreview"); }
    void LinkMailto(frmBrowser&) override { command("LinkMailto"); }
    void CheckSilentMode() override { command("CheckSilentMode"); }
    void UpdateMenuFenster() override { command("UpdateMenuFenster"); }
    void mn_Ansicht_Click() override { command("mn_Ansicht_Click"); }
    void mn_Textsize_Click() override { command("mn_Textsize_Click"); }
    void mn_Zoom_Click() override { command("mn_Zoom_Click"); }

    void SetItemText(frmBrowser*, const QString& text) override { titles << text; }
    void SetChildCaption(frmBrowser*, const QString& text) override { captions << text; }
    void SetBothBarsCheck(bool) override {}
    void BrowserUnloaded(frmBrowser*, bool counted) override { unloads << counted; }
    bool IsActiveBrowser(const frmBrowser*) const override { return active; }
    Prefer* Settings() const override { return prefer; }
    PreferExt* ExtSettings() const override { return preferExt; }
    CSessionManager* SessionManager() const override { return sessions; }
    bool MayOpenForUser(const QString&, const QString&) override { return true; }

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
    void ReturnFocusToToolPanel() override { log << "return focus to tool panel"; }
    void ToggleBothToolb() override { log << "toggle both bars"; }
    void SetAnimButtonIcon(int iconId) override { log << QString("anim icon %1").arg(iconId); }
    void SetAnimButtonToolTip(const QString& toolTip) override { log << "anim tip " + toolTip; }
    void SetAnimButtonVisible(bool visible) override { log << (visible ? "anim shown" : "anim hidden"); }
    void SetMainControlEnabled(int id, bool enabled) override
    {
        log << QString("main %1 %2").arg(id).arg(enabled);
    }
    bool PagesMayTargetWindows() const override { return pagesFindWindows; }
    int BrowserCount() const override { return count; }
    QSize ClientAreaSize() const override { return clientArea; }

    void command(const QString& name)
    {
        if (name == failCommand)
            throw AppError(failDescription, failNumber);
        commands << name;
    }

    QStringList commands;
    // A command that fails, with its error's description and number.
    QString failCommand;
    QString failDescription;
    int failNumber = 0;
    QStringList titles;
    QStringList captions;
    QStringList log;
    QList<bool> unloads;
    bool active = true;
    bool exiting = false;
    bool resetProgress = false;
    int theme = 0;
    int count = 1;
    bool pagesFindWindows = false;
    QSize clientArea; // empty: no limit
    Prefer* prefer = nullptr;
    PreferExt* preferExt = nullptr;
    CSessionManager* sessions = nullptr;
};
