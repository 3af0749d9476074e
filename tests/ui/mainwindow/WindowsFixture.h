#pragma once

#include "AppFixture.h"
#include "ScriptedDialogs.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "ui/mainwindow/MDIForm1.h"

#include <QStringList>
#include <memory>

class FakeWebBrowserControl;
class QMimeData;
class frmBrowser;

// A shown main window whose browser windows hold fake web controls, with a recorder behind
// the media seams: media addresses are those ending in .mp3, a media window is a real
// window marked as such, and every media call is written to `media` in order.
class WindowsFixture : public AppFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a window on the address (the home page when empty), as the registry does.
    frmBrowser* open(const QString& url = QString());
    static FakeWebBrowserControl* control(const frmBrowser* window);
    // The address the window's control was last sent to, "" when none.
    static QString navigatedTo(const frmBrowser* window);
    QList<frmBrowser*> windows() const;
    // Whether the window shows its address bar and toolbar.
    static bool adressbarShown(const frmBrowser* window);
    static bool toolbarShown(const frmBrowser* window);
    // Drags the data onto the main window's frame and drops it there, as the toolkit delivers
    // a drop; whether the window took it.
    bool dropOnFrame(const QMimeData& data);

    ScriptedDialogs dialogs;
    std::unique_ptr<Prefer> prefer;
    std::unique_ptr<PreferExt> preferExt;
    std::unique_ptr<MDIForm1> form;
    // "pause", "stop all", "open <url> play|wait bars|nobars", "stop player <url>".
    QStringList media;
};
