#include "WebBrowserPage.h"

#include "WebBrowserControl.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/WindowTitle.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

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
{}

WebBrowserControl* WebBrowserPage::controlOf(QWebEnginePage* page)
{
    auto* ours = qobject_cast<WebBrowserPage*>(page);
    return ours ? ours->m_control : nullptr;
}

bool WebBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return m_control->acceptNavigation(url, type, isMainFrame);
}

QWebEnginePage* WebBrowserPage::createWindow(WebWindowType type)
{
    return m_control->pageForNewWindow(type);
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
