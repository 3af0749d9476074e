#pragma once

#include "../mainwindow/MainWindowFixture.h"
#include "platform/web/FakeDownloadControl.h"
#include "platform/web/PageSnapshot.h"

#include <QCoreApplication>

// A main window over fake controls, wired as the program wires it, whose windows finish loads
// with the snapshot a test gives them.
class PageFeedsFixture : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeForm();
    }

    // An HTML page at the address whose head holds these links ({rel, type, href as written, title}).
    static PageSnapshot htmlPage(const QString& url, const QList<PageSnapshot::HeadLink>& headLinks = {})
    {
        PageSnapshot page;
        page.valid = true;
        page.contentType = "text/html";
        page.url = url;
        page.pathname = QUrl(url).path();
        page.headLinks = headLinks;
        return page;
    }

    static PageSnapshot::HeadLink feed(const QString& href, const QString& title)
    {
        return {QString(), "application/rss+xml", QString(), title, href};
    }

    static PageSnapshot::HeadLink icon(const QString& href)
    {
        return {"icon", QString(), QString(), QString(), href};
    }

    // The window's control reports the end of a load of the page.
    static void finishLoad(frmBrowser* window, const PageSnapshot& page)
    {
        FakeWebBrowserControl& control = fakeControl(window);
        window->InitTimer();
        control.busy = false;
        control.locationUrl = page.url;
        Q_EMIT control.NavigateComplete2(page.url);
        Q_EMIT control.DownloadComplete();
        Q_EMIT control.DocumentComplete(page.url);
        // The fake's own snapshot answer is a queued call; the test's page then takes its place.
        QCoreApplication::sendPostedEvents();
        window->Snapshot = page;
        window->timTimer_Timer();
    }

    // A window that finished loading the page.
    frmBrowser* openPage(const PageSnapshot& page)
    {
        frmBrowser* window = open(page.url);
        finishLoad(window, page);
        return window;
    }

    // The window's icon download; none before it fetched anything.
    static FakeDownloadControl* iconDownload(const frmBrowser* window)
    {
        const auto& made = fakeControl(window).downloads;
        return made.isEmpty() ? nullptr : made.last().data();
    }
};
