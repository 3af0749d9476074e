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
    seams.IsWMPUrl = [](const QString& url) { return url.endsWith(".mp3", Qt::CaseInsensitive); };
    seams.PauseMediaPlaying = [this](bool stop) { media << (stop ? "stop all" : "pause"); };
    seams.OpenWMPWindowWithOptions = [this](const QString& url, bool bNoAutoPlay, bool bNoToolb) {
        media << QStringLiteral("open %1 %2 %3")
                     .arg(url, bNoAutoPlay ? "wait" : "play", bNoToolb ? "nobars" : "bars");
        form->HistoryUrl = QStringLiteral("about:blank");
        if (frmBrowser* window = form->CreateBrowser(QStringLiteral("MDI"), bNoToolb)) {
            window->bIsVideoWindow = true;
            window->sVideoUrl = url;
            window->Navigate(QString());
        }
        form->HistoryUrl.clear();
    };
    seams.IsPlayerWindow = [](const frmBrowser* window) { return window->bIsVideoWindow; };
    seams.StopPlayer = [this](frmBrowser* window) { media << "stop player " + window->sVideoUrl; };
    makeForm();
}

QList<frmBrowser*> WindowsFixture::windows() const
{
    QList<frmBrowser*> list;
    for (int i = 1; i <= form->Browser.Count(); ++i)
        list << form->Browser.Item(i);
    return list;
}

bool WindowsFixture::dropOnFrame(const QMimeData& data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    return drop.isAccepted();
}

bool WindowsFixture::adressbarShown(const frmBrowser* window)
{
    return window->CMDAdressbar->isVisibleTo(window);
}

bool WindowsFixture::toolbarShown(const frmBrowser* window)
{
    return window->CMDToolbar->isVisibleTo(window);
}
