/*
 * Prepares the main window for tests with fake web controls and a recorder in place of the media
 * services. SetUp installs the recorder and its answers first and makes the form last, so the form
 * starts with them in place. Media calls then come in as text, which is shortened into `media`,
 * while opening a media address creates a real browser window marked as a player.
 */
#include "WindowsFixture.h"

#include "WaitFor.h"
#include "app/AppState.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QToolBar>

void WindowsFixture::SetUp()
{
    MainWindowFixture::SetUp();
    recorder.install(wiring.services());
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3", Qt::CaseInsensitive); };
    recorder.onCall = [this](const QString& call) {
        const QStringList parts = call.split(' ');
        if (call == "PauseMediaPlaying 0")
            media << "pause";
        else if (call == "PauseMediaPlaying 1")
            media << "stop all";
        else if (parts.first() == "StopPlayer")
            media << "stop player " + call.mid(parts.first().size() + 1);
        else if (parts.first() == "OpenWMPWindowWithOptions" && parts.size() >= 4)
            media << QStringLiteral("open %1 %2 %3")
                         .arg(parts.mid(1, parts.size() - 3).join(' '),
                              parts.at(parts.size() - 2) == "1" ? "wait" : "play",
                              parts.last() == "1" ? "nobars" : "bars");
    };
    recorder.onOpenMedia = [this](const QString& url, bool, bool bNoToolb) {
        if (frmBrowser* window =
                form->CreateBrowser(QStringLiteral("MDI"), bNoToolb, QStringLiteral("about:blank"))) {
            // The marks are set before Navigate, so the navigation already finds a media window
            // with its address.
            window->bIsVideoWindow = true;
            window->sVideoUrl = url;
            window->Navigate(QString());
        }
    };
    recorder.isPlayer = [](const frmBrowser* window) { return window->bIsVideoWindow; };
    makeForm();
}

QList<frmBrowser*> WindowsFixture::windows() const
{
    QList<frmBrowser*> list;
    // The registry counts from 1, so the last index is Count() itself.
    for (int i = 1; i <= form->Registry().Browser.Count(); ++i)
        list << form->Registry().Browser.Item(i);
    return list;
}

bool WindowsFixture::dropOnFrame(const QMimeData& data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    // A refused drag never becomes a drop, just as in Qt's own delivery.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    return drop.isAccepted();
}

bool WindowsFixture::adressbarShown(const frmBrowser* window)
{
    // isVisibleTo tells whether the bar would show if the window did, so a window hidden behind
    // others still gives the right answer.
    return window->CMDAdressbar->isVisibleTo(window);
}

bool WindowsFixture::toolbarShown(const frmBrowser* window)
{
    return window->CMDToolbar->isVisibleTo(window);
}
