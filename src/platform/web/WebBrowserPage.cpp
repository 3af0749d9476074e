#include "WebBrowserPage.h"

#include "WebBrowserControl.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/WindowTitle.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>

#include <csetjmp>
#include <csignal>

namespace {

QString titleFor(const QUrl& securityOrigin)
{
    return QStringLiteral("JavaScript - ") + securityOrigin.toDisplayString(QUrl::RemovePath);
}

bool askPage(QWidget* parent, QMessageBox::Icon icon, const QUrl& securityOrigin, const QString& msg,
             QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, titleFor(securityOrigin), msg, buttons, parent);
    // What a page says is never read as markup.
    box.setTextFormat(Qt::PlainText);
    WindowTitle::KeepTitleWhole(box);
    return ModalDialog::RunModal(box) == QMessageBox::Ok;
}

} // namespace

WebBrowserPage::WebBrowserPage(QWebEngineProfile* profile, WebBrowserControl* control, QObject* parent)
    : QWebEnginePage(profile, parent), m_control(control)
{
    // The engine asks createWindow first (left to its default, which grants none) and then
    // hands over the request, which must be answered before this returns.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        if (QWebEnginePage* page = m_control->pageForNewWindow(request))
            request.openIn(page);
    });
}

namespace {

// The download asking where its page is, and the handling of SIGSEGV before it asked.
thread_local sigjmp_buf* t_askingForPage = nullptr;
struct sigaction s_faultBeforeAsking;

void PageWasGone(int signal, siginfo_t* info, void* context)
{
    if (t_askingForPage)
        siglongjmp(*t_askingForPage, 1);
    // Another thread's fault: back to whoever handled it before, which the fault, repeated on
    // return, then reaches.
    sigaction(SIGSEGV, &s_faultBeforeAsking, nullptr);
    (void)signal;
    (void)info;
    (void)context;
}

} // namespace

QWebEnginePage* WebBrowserPage::pageOf(QWebEngineDownloadRequest* download)
{
    Q_ASSERT(QThread::currentThread() == qApp->thread());
    // The engine hands over a download whose page has gone (a window closed while the server
    // still held the file's answer) with no page at all, and Qt WebEngine 6.4's page() reads
    // through that missing page without looking: a null read, its first instruction past the
    // request's own fields. No public call tells a download of no page, so the read is asked
    // with the fault taken back here; a later Qt that looks first answers nullptr itself.
    struct sigaction pageWasGone = {};
    pageWasGone.sa_sigaction = PageWasGone;
    pageWasGone.sa_flags = SA_SIGINFO;
    sigemptyset(&pageWasGone.sa_mask);
    sigjmp_buf asking;
    // Read again after a jump back: kept in memory, not in a register the jump restores.
    QWebEnginePage* volatile page = nullptr;
    sigaction(SIGSEGV, &pageWasGone, &s_faultBeforeAsking);
    if (sigsetjmp(asking, 1) == 0) {
        t_askingForPage = &asking;
        page = download->page();
    }
    t_askingForPage = nullptr;
    sigaction(SIGSEGV, &s_faultBeforeAsking, nullptr);
    return page;
}

WebBrowserControl* WebBrowserPage::controlOf(QWebEnginePage* page)
{
    auto* ours = qobject_cast<WebBrowserPage*>(page);
    return ours ? ours->m_control : nullptr;
}

bool WebBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return m_control->acceptNavigation(url, type, isMainFrame);
}

void WebBrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    askPage(m_control, QMessageBox::Information, securityOrigin, msg, QMessageBox::Ok);
}

bool WebBrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg)
{
    const bool yes =
        askPage(m_control, QMessageBox::Question, securityOrigin, msg, QMessageBox::Ok | QMessageBox::Cancel);
    if (!yes)
        m_control->pageRefusedToLeave();
    return yes;
}

bool WebBrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                      const QString& defaultValue, QString* result)
{
    QInputDialog dialog(m_control);
    dialog.setWindowTitle(titleFor(securityOrigin));
    // The page's words, made plain before they are set: a label lays markup out as it is given it.
    dialog.setLabelText(QString());
    if (auto* label = dialog.findChild<QLabel*>())
        PlainText::Label(label);
    dialog.setLabelText(msg);
    dialog.setTextValue(defaultValue);
    // The dialog makes its layout when its size is first asked; the layout then takes the row
    // that keeps the title whole.
    (void)dialog.sizeHint();
    WindowTitle::KeepTitleWhole(dialog);
    if (ModalDialog::RunModal(dialog) != QDialog::Accepted)
        return false;
    if (result)
        *result = dialog.textValue();
    return true;
}

void WebBrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                              int lineNumber, const QString& sourceID)
{
    if (!m_control->takeNameReport(message))
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}
