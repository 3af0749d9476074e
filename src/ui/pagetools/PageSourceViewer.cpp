#include "ui/pagetools/PageSourceViewer.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "pagetools/PageSourceRules.h"
#include "platform/AbstractDownloadControl.h"
#include "platform/DesktopPrograms.h"
#include "platform/ui/Dialogs.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/PageScript.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/frmBrowser.h"
#include "ui/pagetools/PageSourceWindow.h"
#include "ui/services/MainWindow.h"

#include <QProcess>
#include <QVariant>

namespace {

// A page's source larger than this is not fetched.
constexpr qint64 kMaxSourceBytes = 64 * 1024 * 1024;

} // namespace

void PageSourceViewer::ShowHtmlCode(MainWindow& mainWindow)
{
    frmBrowser* window = mainWindow.ActiveBrowser();
    if (!window)
        return;
    m_owner = mainWindow.DialogOwner();
    QPointer<frmBrowser> source(window);
    PageSnapshotRunner::query(window->brwWebBrowser, PageScript::text(QStringLiteral("source-address")), this,
                              [this, source](const QVariant& answer) {
                                  if (source)
                                      FetchSource(*source, answer);
                              });
}

void PageSourceViewer::FetchSource(frmBrowser& window, const QVariant& answer)
{
    const QVariantMap page = answer.toMap();
    if (page.contains("error")) {
        ShowFailure(page.value("error").toString() + " [0] - mn_HTMLCode_Click()");
        return;
    }
    if (!page.value("html").toBool())
        return;
    const QString address = PageSourceRules::PageSourceAddress(
        window.brwWebBrowser->LocationURL(), page.value("frame").toBool(), page.value("src").toString(),
        page.value("base").toString(), page.value("origin").toString());
    if (address.isEmpty())
        return;
    if (!m_download) {
        // The main window's: its download ends with it.
        QObject* holder = m_owner ? static_cast<QObject*>(m_owner) : this;
        m_download =
            window.brwWebBrowser->NewDownloadControl(AppInit::State().sTmpFolder, kMaxSourceBytes, holder);
        connect(m_download, &AbstractDownloadControl::LoadComplete, this, &PageSourceViewer::SourceLoaded);
    }
    if (m_download->Busy() != 0)
        m_download->Cancel();
    m_address = address;
    m_window = &window;
    m_download->Start(address, 1, PageSourceRules::GetUrlName(address));
}

void PageSourceViewer::SourceLoaded()
{
    const QString path = m_download->FilePath();
    AppInit::AppendLine(path, AppInit::DownloadTempListPath());
    const QString command = m_desktop.TextViewer();
    QStringList arguments = QProcess::splitCommand(command);
    // The viewer gets the file as one argument: never a shell, never the program for web pages.
    if (arguments.isEmpty()) {
        // Over the window the page was in, unless that has closed since.
        PageSourceWindow::Show(path, m_address, m_owner, m_window);
        return;
    }
    const QString program = arguments.takeFirst();
    if (!m_desktop.StartDetached(program, arguments << path))
        ShowFailure(AppInit::UIText(1127) + command + AppInit::UIText(1128));
}

void PageSourceViewer::ShowFailure(const QString& text) const
{
    AppInit::LockExternalInput(true);
    ShowMessage(m_owner, QMessageBox::Warning, AppInit::UIText(1114), text);
    AppInit::LockExternalInput(false);
}
