#pragma once

#include "AppFixture.h"
#include "LocalPageServer.h"
#include "MainWindowHarness.h"
#include "ScriptedDialogs.h"
#include "WaitFor.h"
#include "WindowsInWords.h"
#include "app/AppState.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <QElapsedTimer>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

#include <source_location>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// A shown main window on the real web engine, with a page server on 127.0.0.1. A test may add
// its pages after SetUp, as nothing asks for one before a window opens; settings the main
// window reads when it is made go in AdjustSettings.
class WebMainWindowFixture : public AppFixture, protected MainWindowHarness
{
protected:
    explicit WebMainWindowFixture(QSize mainWindowSize = QSize(1000, 700)) : m_mainWindowSize(mainWindowSize)
    {}

    void SetUp() override
    {
        AppFixture::SetUp();
        AppInit::State().sProductName = "Vantrel";
        ASSERT_TRUE(server.listen());
        LoadSettings();
        AdjustSettings();
        ShowMainWindow(m_mainWindowSize);
    }

    virtual void AdjustSettings() {}

    // Opens a new browser window on the address and returns it.
    frmBrowser* open(const QString& url)
    {
        form->NewBrowser(url);
        return form->Registry().Browser.Item(form->Registry().Browser.Count());
    }

    // A window that has loaded the server's page at the path; none, after a failure that says what
    // the window showed, when it did not.
    frmBrowser* openLoaded(const QString& path, std::source_location where = std::source_location::current())
    {
        frmBrowser* window = open(server.url(path));
        const ::testing::AssertionResult done = loaded(window, server.url(path), where);
        if (!done)
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << done.message();
        return done ? window : nullptr;
    }

    // Runs a script in the window's page, as the page itself would.
    static void runInPage(frmBrowser* window, const QString& script)
    {
        PageSnapshotRunner::run(window->brwWebBrowser, script);
    }

    // A value of the window's page, read in the program's own script world. A page that has not
    // answered within the limit is a failure at the caller's line that says so, and the value
    // is invalid: it never reads as a page that answered nothing.
    static QVariant pageValue(frmBrowser* window, const QString& script,
                              std::source_location where = std::source_location::current())
    {
        QVariant result;
        bool answered = false;
        // The answer reaches this call only: one that comes after the limit (a busy page still
        // laying out a large document) is dropped, not written into a call that has returned.
        QObject call;
        PageSnapshotRunner::query(window->brwWebBrowser, script, &call, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        QElapsedTimer clock;
        clock.start();
        if (!waitFor([&] { return answered; }, kWaitMs, where))
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                << "The window \"" << window->sFormCaption.toStdString() << "\" at "
                << window->LocationURL().toStdString() << " had not answered after " << clock.elapsed() / 1000
                << " s: " << script.toStdString();
        return result;
    }

    // Clicks the element the selector finds (the index-th of them) as the user would, with the
    // mouse on the page.
    static void clickInPage(frmBrowser* window, const QString& selector, int index = 0)
    {
        // The engine drops a click that comes before the page's first frame is drawn: a loaded
        // page may not have one yet. Two frames asked for now have both been drawn once the flag
        // is up.
        pageValue(window, "window.vantrelDrawn = false; requestAnimationFrame(function() {"
                          " requestAnimationFrame(function() { window.vantrelDrawn = true; }); }); 0");
        ASSERT_TRUE(waitFor([&] { return pageValue(window, "window.vantrelDrawn === true").toBool(); }))
            << "the page draws no frame";
        const QVariantList centre =
            pageValue(window, "var r = document.querySelectorAll('" + selector + "')[" +
                                  QString::number(index) +
                                  "].getBoundingClientRect(); [r.left + r.width / 2, r.top + r.height / 2]")
                .toList();
        ASSERT_EQ(centre.size(), 2) << selector.toStdString();
        QWidget* surface = window->brwWebBrowser;
        for (QWidget* child : window->brwWebBrowser->findChildren<QWidget*>()) {
            if (child->isVisible() && child->focusPolicy() != Qt::NoFocus)
                surface = child;
        }
        const QPoint at(qRound(centre[0].toDouble()), qRound(centre[1].toDouble()));
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
    }

    // The window's page at url has loaded and its load-finished work is done. A test clears
    // bPageDone before it starts the next load in the same window: the address changes before
    // that load has even started.
    static ::testing::AssertionResult loaded(const frmBrowser* window, const QString& url,
                                             std::source_location where = std::source_location::current())
    {
        return loadedWhen(
            window, url,
            [window, &url] {
                return window->LocationURL() == url && window->bPageDone && !window->timTimer.isActive() &&
                       window->sFormCaption != QLatin1String("Opening page...");
            },
            where);
    }

    // Waits until the window shows url and the condition holds; a failure says which window it
    // was and what it showed when the wait gave up, where a bare "false" would leave the reader
    // to guess whether the page never came, came elsewhere or is still loading.
    static ::testing::AssertionResult loadedWhen(const frmBrowser* window, const QString& url,
                                                 const std::function<bool()>& condition,
                                                 std::source_location where = std::source_location::current())
    {
        if (!window)
            return ::testing::AssertionFailure()
                   << "no window was open to load \"" << url.toStdString() << '"';
        QElapsedTimer waited;
        waited.start();
        if (waitFor(condition, kWaitMs, where))
            return ::testing::AssertionSuccess();
        QStringList still;
        if (!window->bPageDone)
            still << "its page not done";
        if (window->timTimer.isActive())
            still << "its page-load poll still running";
        return ::testing::AssertionFailure()
               << windowInWords(window).toStdString() << " had not loaded \"" << url.toStdString()
               << "\" after " << waited.elapsed() / 1000 << " s: it showed \""
               << window->LocationURL().toStdString() << "\" captioned \""
               << window->sFormCaption.toStdString() << '"'
               << (still.isEmpty() ? std::string() : ", " + still.join(", ").toStdString());
    }

    ScriptedDialogs dialogs;
    LocalPageServer server;

private:
    QSize m_mainWindowSize;
};
