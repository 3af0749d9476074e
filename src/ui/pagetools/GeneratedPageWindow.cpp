#include "ui/pagetools/GeneratedPageWindow.h"

#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/MainWindow.h"

#include <QPointer>
#include <QVariant>

frmBrowser* GeneratedPageWindow::Open(MainWindow& mainWindow, const QString& script, Answered answered)
{
    frmBrowser* source = mainWindow.ActiveBrowser();
    if (!source)
        return nullptr;
    frmBrowser* window = mainWindow.CreateBarlessBrowser(QStringLiteral("about:blank"));
    if (!window)
        return nullptr;
    window->bWrittenPageWindow = true;
    window->Navigate(QString());
    QPointer<frmBrowser> target(window);
    PageSnapshotRunner::query(source->brwWebBrowser, script, window,
                              [target, answered = std::move(answered)](const QVariant& answer) {
                                  if (target)
                                      answered(*target, answer);
                              });
    return window;
}
