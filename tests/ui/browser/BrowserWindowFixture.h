#pragma once

#include "../FakeControl.h"
#include "../RecordingServices.h"
#include "../SettingsHarness.h"
#include "AppFixture.h"
#include "RecordingBrowserHost.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "wiring/ProgramWiring.h"

#include <memory>

// A shown browser window on a fake control, with the test's settings stores and session files
// behind a recording main window and recording services in the program's wiring.
class BrowserWindowFixture : public AppFixture, protected SettingsHarness
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        LoadSettings();
        host.prefer = prefer.get();
        host.preferExt = preferExt.get();
        host.sessions = &sessions;
        recorder.install(wiring.services());
        window = std::make_unique<frmBrowser>(&host, wiring.services());
        window->show();
    }

    FakeWebBrowserControl& control() const { return fakeControl(window.get()); }

    ProgramWiring wiring;
    RecordingServices recorder;
    RecordingBrowserHost host;
    std::unique_ptr<frmBrowser> window;
};
