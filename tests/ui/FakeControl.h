#pragma once

#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"

// The control of a window made while frmBrowser's control factory makes fake controls.
inline FakeWebBrowserControl& fakeControl(const frmBrowser* window)
{
    return *static_cast<FakeWebBrowserControl*>(window->brwWebBrowser);
}
