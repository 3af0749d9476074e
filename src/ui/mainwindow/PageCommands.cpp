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
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QUrl>

#include <utility>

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

// How a print of a page ended.
enum class PrintEnd
{
    Printed,
    Failed,
    PageGone, // the page's window or control went before the engine told the print's end
};

// The engine prints asynchronously; a printer handed back to a dialog must be finished first. The
// page may go meanwhile, even by its own script as it is printed: the end of its window or its
// control ends the wait too, as nothing may tell the print's end any more.
PrintEnd printAndWait(frmBrowser* window, AbstractWebBrowserControl* page, QPrinter* printer)
{
    QEventLoop loop;
    PrintEnd end = PrintEnd::PageGone;
    QObject::connect(page, &AbstractWebBrowserControl::PrintFinished, &loop, [&](bool success) {
        end = success ? PrintEnd::Printed : PrintEnd::Failed;
        loop.quit();
    });
    // The window ends before its control, which is kept while the engine owes it answers, and a
    // page busy printing may answer nothing.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
    page->Print(printer);
    loop.exec();
    return end;
}

void reportFailure(QWidget* window, const QString& text)
{
    ShowMessage(window, QMessageBox::Warning, AppInit::UIText(1113), text);
}

// Said over the main window, which outlives the page's window.
const QString kPrintPageGone = QStringLiteral("The page closed its window before it was printed.");
const QString kPreviewPageGone =
    QStringLiteral("The page closed its window before it was previewed; the preview is closed.");

QString printFailureText(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("The page could not be printed to \"%1\".")
            .arg(QDir::toNativeSeparators(printer.outputFileName()));
    return QStringLiteral("The page could not be printed.");
}

// The preview of a page's print. It paints on a printer of its own with the session's page
// setup: the shared printer keeps the file of the last print to a file, and a page printed there
// is written to that file rather than painted in the preview. A page setup made in the preview
// holds for the prints after it.
//
// It belongs to the main window, not to the page's: the page may close its window while the
// preview waits for its print, inside the preview's own painting, which must return into a
// preview that is still there. It goes once nothing paints on its printer: neither its own
// painting nor the engine, which may go on printing the page of a window that closed as long as
// the page's control lives.
class PagePreview : public QObject
{
public:
    static void open(frmBrowser* window, AbstractWebBrowserControl* page)
    {
        auto* preview = new QPrintPreviewDialog(window->window());
        preview->printer()->setPageLayout(sharedPrinter().pageLayout());
        preview->setObjectName(QStringLiteral("PrintPreview"));
        new PagePreview(preview, window, page);
        preview->open();
    }

private:
    PagePreview(QPrintPreviewDialog* preview, frmBrowser* window, AbstractWebBrowserControl* page)
        : QObject(preview), m_preview(preview), m_window(window), m_page(page)
    {
        connect(preview, &QDialog::finished, this, [this] {
            sharedPrinter().setPageLayout(m_preview->printer()->pageLayout());
            m_closed = true;
            goWhenFree();
        });
        connect(window, &QObject::destroyed, this, [this] {
            if (!m_painting)
                endForGonePage();
        });
        connect(preview, &QPrintPreviewDialog::paintRequested, this, &PagePreview::paint);
        // The engine lets go of the printer when it tells the print's end, or with the control.
        connect(page, &AbstractWebBrowserControl::PrintFinished, this, [this] {
            m_enginePrints = false;
            goWhenFree();
        });
        connect(page, &QObject::destroyed, this, [this] {
            m_enginePrints = false;
            goWhenFree();
        });
    }

    void paint(QPrinter* printer)
    {
        if (!m_window || !m_page) {
            endForGonePage();
            return;
        }
        m_painting = true;
        m_enginePrints = true;
        printAndWait(m_window, m_page, printer);
        m_painting = false;
        if (!m_window)
            endForGonePage();
        else
            goWhenFree(); // closed by the user while it painted
    }

    // The page's window went: the preview closes, once the painting that waited for the page has
    // returned, and says so, from the event loop; nothing is left to paint.
    void endForGonePage()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (std::exchange(m_told, true))
                    return;
                QWidget* over = m_preview->parentWidget();
                // The engine may still print the page on the preview's printer, no longer
                // previewing: what it paints then goes nowhere rather than to a printer.
                if (m_enginePrints && !m_preview->printer()->paintingActive()) {
                    m_preview->printer()->setOutputFormat(QPrinter::PdfFormat);
                    m_preview->printer()->setOutputFileName(QString());
                }
                m_preview->close();
                reportFailure(over, kPreviewPageGone);
            },
            Qt::QueuedConnection);
    }

    // A closed preview goes once nothing paints on its printer.
    void goWhenFree()
    {
        if (m_closed && !m_painting && !m_enginePrints)
            m_preview->deleteLater();
    }

    QPrintPreviewDialog* m_preview; // the parent
    QPointer<frmBrowser> m_window;
    QPointer<AbstractWebBrowserControl> m_page;
    bool m_painting = false;     // its painting waits for the page's print
    bool m_enginePrints = false; // the engine holds its printer
    bool m_closed = false;       // by the user, or as its page went
    bool m_told = false;
};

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
        // The print box runs a loop of its own, in which the page may close its window.
        const QPointer<frmBrowser> printed = window;
        const QPointer<AbstractWebBrowserControl> control = page;
        const QPointer<QWidget> mainWindow = window->window();
        if (!Dialogs::current().print(window, &sharedPrinter()))
            return;
        if (!printed || !control) {
            reportFailure(mainWindow, kPrintPageGone);
            return;
        }
        const PrintEnd end = printAndWait(printed, control, &sharedPrinter());
        if (!printed && end != PrintEnd::Printed)
            reportFailure(mainWindow, kPrintPageGone);
        else if (printed && end != PrintEnd::Printed)
            reportFailure(printed, printFailureText(sharedPrinter()));
    });
}

void PageCommands::PrintPreviewActive(frmBrowser* window) const
{
    AppInit::RunLogged(QStringLiteral("PrintPreviewActive()"), [&] {
        if (AbstractWebBrowserControl* page = pageOf(window))
            PagePreview::open(window, page);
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
