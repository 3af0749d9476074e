#include "FakeWebBrowserControl.h"

FakeWebBrowserControl::FakeWebBrowserControl(QWidget* parent) : AbstractWebBrowserControl(parent) {}

void FakeWebBrowserControl::Navigate(const QString& url)
{
    calls.append(QStringLiteral("Navigate ") + url);
}

void FakeWebBrowserControl::GoBack()
{
    calls.append(QStringLiteral("GoBack"));
}

void FakeWebBrowserControl::GoForward()
{
    calls.append(QStringLiteral("GoForward"));
}

void FakeWebBrowserControl::Stop()
{
    calls.append(QStringLiteral("Stop"));
}

void FakeWebBrowserControl::Refresh(bool completely)
{
    calls.append(completely ? QStringLiteral("Refresh completely") : QStringLiteral("Refresh"));
}

bool FakeWebBrowserControl::raiseBeforeNavigate2(const QString& url, bool isMainFrame, bool isUserTyped)
{
    bool cancel = false;
    Q_EMIT BeforeNavigate2(url, isMainFrame, isUserTyped, cancel);
    return cancel;
}

bool FakeWebBrowserControl::raiseNewWindow2(AbstractWebBrowserControl** grantedTo)
{
    AbstractWebBrowserControl* granted = nullptr;
    bool cancel = false;
    Q_EMIT NewWindow2(granted, cancel);
    if (grantedTo)
        *grantedTo = granted;
    return cancel;
}
