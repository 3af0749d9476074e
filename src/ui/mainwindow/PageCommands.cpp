#include "ui/mainwindow/PageCommands.h"

#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"

#include <QDir>
#include <QEventLoop>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QUrl>

namespace {

AbstractWebBrowserControl* pageOf(const frmBrowser* window)
{
    return PageCommands::HasDocument(window) ? window->brwWebBrowser : nullptr;
}

// One printer for the session, so that a page setup holds for the prints after it.
QPrinter& sharedPrinter()
{
    static QPrinter printer;
    return printer;
}

// The engine prints asynchronously; a printer handed back to a dialog must be finished first.
// True when the page was printed.
bool printAndWait(AbstractWebBrowserControl* page, QPrinter* printer)
{
    QEventLoop loop;
    bool printed = false;
    QObject::connect(page, &AbstractWebBrowserControl::PrintFinished, &loop, [&](bool success) {
        printed = success;
        loop.quit();
    });
    page->Print(printer);
    loop.exec();
    return printed;
}

void reportFailure(QWidget* window, const QString& text)
{
    ShowMessage(window, QMessageBox::Warning, AppInit::UIText(1113), text);
}

QString printFailureText(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("The page could not be printed to \"%1\".")
            .arg(QDir::toNativeSeparators(printer.outputFileName()));
    return QStringLiteral("The page could not be printed.");
}

} // namespace

bool PageCommands::HasDocument(const frmBrowser* window)
{
    return window && window->brwWebBrowser && !window->brwWebBrowser->LocationURL().isEmpty();
}

void PageCommands::SaveWebPage(frmBrowser* window) const
{
    AppInit::RunLogged(QStringLiteral("SaveWebPage()"), [&] {
        AbstractWebBrowserControl* page = pageOf(window);
        if (!page)
            return;
        QString name = page->LocationName().trimmed();
        name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
        const QString proposed =
            QDir(Dialogs::DownloadFolder())
                .filePath(name.isEmpty() ? QStringLiteral("page.mhtml") : name + ".mhtml");
        const QString file = ShowSaveFile(window, QString(), proposed,
                                          QStringLiteral("Web Archive|*.mhtml|HTML|*.html;*.htm"));
        if (file.isEmpty())
            return;
        const bool html = file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
                          file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
        // The engine saves in the background; only its report says whether the file was written.
        // The message waits for the event loop, outside the engine's report.
        auto watch = std::make_shared<QMetaObject::Connection>();
        *watch = QObject::connect(
            page, &AbstractWebBrowserControl::SaveFinished, window,
            [window, file, watch](const QString& saved, bool success) {
                if (saved != file)
                    return;
                QObject::disconnect(*watch);
                if (!success)
                    reportFailure(window, QStringLiteral("The page could not be saved as \"%1\".")
                                              .arg(QDir::toNativeSeparators(file)));
            },
            Qt::QueuedConnection);
        page->SaveAs(file, html ? AbstractWebBrowserControl::SaveCompleteHtml
                                : AbstractWebBrowserControl::SaveSingleFile);
    });
}

void PageCommands::PrintActive(frmBrowser* window) const
{
    AppInit::RunLogged(QStringLiteral("PrintActive()"), [&] {
        AbstractWebBrowserControl* page = pageOf(window);
        if (!page)
            return;
        if (Dialogs::current().print(window, &sharedPrinter()) && !printAndWait(page, &sharedPrinter()))
            reportFailure(window, printFailureText(sharedPrinter()));
    });
}

void PageCommands::PrintPreviewActive(frmBrowser* window) const
{
    AppInit::RunLogged(QStringLiteral("PrintPreviewActive()"), [&] {
        AbstractWebBrowserControl* page = pageOf(window);
        if (!page)
            return;
        // The preview paints on a printer of its own with the session's page setup: the shared
        // printer keeps the file of the last print to a file, and a page printed there is
        // written to that file rather than painted in the preview. A page setup made in the
        // preview holds for the prints after it.
        auto* preview = new QPrintPreviewDialog(window);
        preview->printer()->setPageLayout(sharedPrinter().pageLayout());
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setObjectName(QStringLiteral("PrintPreview"));
        QObject::connect(preview, &QDialog::finished, preview,
                         [preview] { sharedPrinter().setPageLayout(preview->printer()->pageLayout()); });
        QObject::connect(preview, &QPrintPreviewDialog::paintRequested, page,
                         [page](QPrinter* printer) { printAndWait(page, printer); });
        preview->open();
    });
}

void PageCommands::PageSetupActive(frmBrowser* window) const
{
    AppInit::RunLogged(QStringLiteral("PageSetupActive()"), [&] {
        if (!pageOf(window))
            return;
        QPageSetupDialog dialog(&sharedPrinter(), window);
        ModalDialog::RunModal(dialog);
    });
}

QString PageCommands::MailtoLink(const QString& url, bool html, const QString& title)
{
    const auto encoded = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    if (!html)
        return "mailto:?body=" + encoded(url);
    const QString subject = title.trimmed().isEmpty() ? QStringLiteral(" ") : title;
    return "mailto:?subject=" + encoded(subject) + "&body=" + encoded(url);
}
