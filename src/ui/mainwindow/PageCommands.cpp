#include "ui/mainwindow/PageCommands.h"

#include "app/ErrorLog.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QUrl>

namespace {

AbstractWebBrowserControl* pageOf(const frmBrowser* window)
{
    return PageCommands::HasDocument(window) ? window->brwWebBrowser : nullptr;
}

QString defaultChooser(QWidget* parent, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggestedName,
                                        QStringLiteral("Web Archive (*.mhtml);;HTML (*.html *.htm)"));
}

// One printer for the session, so that a page setup holds for the prints after it.
QPrinter& sharedPrinter()
{
    static QPrinter printer;
    return printer;
}

// The engine prints asynchronously; a printer handed back to a dialog must be finished first.
void printAndWait(AbstractWebBrowserControl* page, QPrinter* printer)
{
    QEventLoop loop;
    QObject::connect(page, &AbstractWebBrowserControl::PrintFinished, &loop, &QEventLoop::quit);
    page->Print(printer);
    loop.exec();
}

void logFailure(const std::exception& error, const char* tag)
{
    AppInit::LogError(QString::fromStdString(error.what()), 0, QString::fromLatin1(tag));
}

} // namespace

PageCommands::PageCommands(SaveFileChooser chooser)
    : m_chooser(chooser ? std::move(chooser) : SaveFileChooser(defaultChooser))
{}

bool PageCommands::HasDocument(const frmBrowser* window)
{
    return window && window->brwWebBrowser && !window->brwWebBrowser->LocationURL().isEmpty();
}

QString PageCommands::MailtoLink(const QString& title, const QString& url)
{
    const auto encode = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    return QStringLiteral("mailto:?subject=") + encode(title) + QStringLiteral("&body=") + encode(url);
}

void PageCommands::SaveWebPage(frmBrowser* window) const
{
    try {
        AbstractWebBrowserControl* page = pageOf(window);
        if (!page)
            return;
        QString name = page->LocationName().trimmed();
        name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
        const QString file =
            m_chooser(window, name.isEmpty() ? QStringLiteral("page.mhtml") : name + ".mhtml");
        if (file.isEmpty())
            return;
        const bool html = file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
                          file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
        page->SaveAs(file, html ? AbstractWebBrowserControl::SaveCompleteHtml
                                : AbstractWebBrowserControl::SaveSingleFile);
    } catch (const std::exception& error) {
        logFailure(error, "SaveWebPage()");
    }
}

void PageCommands::SendLinkByMail(frmBrowser* window) const
{
    try {
        if (!HasDocument(window))
            return;
        const AbstractWebBrowserControl* control = window->brwWebBrowser;
        window->brwWebBrowser->Navigate(MailtoLink(control->LocationName(), control->LocationURL()));
    } catch (const std::exception& error) {
        logFailure(error, "SendLinkByMail()");
    }
}

void PageCommands::PrintActive(frmBrowser* window) const
{
    try {
        AbstractWebBrowserControl* page = pageOf(window);
        if (!page)
            return;
        QPrintDialog dialog(&sharedPrinter(), window);
        if (dialog.exec() == QDialog::Accepted)
            printAndWait(page, &sharedPrinter());
    } catch (const std::exception& error) {
        logFailure(error, "PrintActive()");
    }
}

void PageCommands::PrintPreviewActive(frmBrowser* window) const
{
    try {
        AbstractWebBrowserControl* page = pageOf(window);
        if (!page)
            return;
        auto* preview = new QPrintPreviewDialog(&sharedPrinter(), window);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setObjectName(QStringLiteral("PrintPreview"));
        QObject::connect(preview, &QPrintPreviewDialog::paintRequested, page,
                         [page](QPrinter* printer) { printAndWait(page, printer); });
        preview->open();
    } catch (const std::exception& error) {
        logFailure(error, "PrintPreviewActive()");
    }
}

void PageCommands::PageSetupActive(frmBrowser* window) const
{
    try {
        if (!pageOf(window))
            return;
        QPageSetupDialog dialog(&sharedPrinter(), window);
        dialog.exec();
    } catch (const std::exception& error) {
        logFailure(error, "PageSetupActive()");
    }
}
