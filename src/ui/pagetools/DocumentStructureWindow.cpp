#include "ui/pagetools/DocumentStructureWindow.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "pagetools/DocumentStructure.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/web/PageScript.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/pagetools/GeneratedPageWindow.h"
#include "ui/services/MainWindow.h"

#include <QAction>
#include <QFutureWatcher>
#include <QPointer>
#include <QToolBar>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kShowHtmlStructTag = QStringLiteral("frmBrowser_ShowHtmlStruct()");
// The number of the failure a frame of another origin is.
constexpr int kStructPermissionDenied = 70;

// What the build away from the user-interface thread gives back.
struct BuiltStructure
{
    QString html;
    QString url;
    // Why no page could be built; the page is then empty.
    QString failure;
};

BuiltStructure buildStructure(const QString& url, const QString& listing,
                              const std::shared_ptr<std::atomic<qint16>>& counter)
{
    const StructTree tree = DocumentStructure::ReadTree(url, listing);
    if (tree.elements.empty())
        return {QString(), url, QStringLiteral("The document has no elements to list")};
    return {DocumentStructure::CreateHtmlStruct(tree, *counter), url, QString()};
}

// The structure window is no page to clone.
void disableCloning(frmBrowser& window)
{
    if (QAction* clone = CommandBars::FindControlIn(window.CMDToolbar, BrowserCommand::CloneWindow))
        clone->setEnabled(false);
}

void writeStructurePage(frmBrowser& window, const QString& html, const QString& url, const QString& caption)
{
    window.WriteGeneratedPage(html);
    window.bIsDocStruct = true;
    window.sDocStructUrl = url;
    window.EndTimer2();
    window.SetFormCaption(caption);
    disableCloning(window);
}

} // namespace

void DocumentStructureWindow::ShowDocumentStructure(MainWindow& mainWindow)
{
    QPointer<QWidget> owner(mainWindow.DialogOwner());
    frmBrowser* window = GeneratedPageWindow::Open(
        mainWindow,
        PageScript::text(QStringLiteral("page-structure"),
                         {{"attributes", DocumentStructure::AttributeNames()}}),
        [this, owner](frmBrowser& target, const QVariant& answer) { ShowHtmlStruct(target, answer, owner); });
    if (!window)
        return;
    disableCloning(*window);
    window->InitTimer2();
}

void DocumentStructureWindow::ShowHtmlStruct(frmBrowser& window, const QVariant& answer,
                                             QWidget* messageOwner)
{
    const QVariantMap page = answer.toMap();
    const bool frame = page.value("frame").toBool();
    const QString src = page.value("src").toString();
    const QString top = page.value("top").toString();
    const QString topBase = page.value("base").toString();
    const QString topOrigin = page.value("origin").toString();
    const QString url = page.value("url", top).toString();
    const QPointer<QWidget> owner(messageOwner);
    // The build failed before it reached an element: the frame's page when a frame had the focus,
    // else the failure is shown and the page stays empty.
    const auto showFailedBuild = [&window, frame, src, top, topBase, topOrigin, url,
                                  owner](const QString& description) {
        if (frame) {
            writeStructurePage(window, DocumentStructure::FrameFallbackPage(src, top, topBase, topOrigin),
                               url, DocumentStructure::FrameFallbackTitle());
            return;
        }
        {
            const AppInit::ExternalInputLock lock;
            ShowMessage(owner, QMessageBox::Warning, AppInit::UIText(1114),
                        description + " [0] - CreateHtmlStruct()");
        }
        writeStructurePage(window, QString(), url, QString());
    };

    AppInit::RunLogged(
        kShowHtmlStructTag,
        [&] {
            if (page.value("denied").toBool())
                throw AppError(QStringLiteral("Permission denied"), kStructPermissionDenied);
            if (!page.contains("top"))
                throw AppError(QStringLiteral("The page could not be read"), 0);
            if (page.contains("error")) {
                showFailedBuild(page.value("error").toString());
                return;
            }
            auto* build = new QFutureWatcher<BuiltStructure>(&window);
            // A child of the window: when the window goes first, so does the page.
            QObject::connect(build, &QFutureWatcherBase::finished, &window,
                             [&window, build, showFailedBuild] {
                                 build->deleteLater();
                                 const BuiltStructure built = build->result();
                                 AppInit::RunLogged(
                                     kShowHtmlStructTag,
                                     [&] {
                                         if (!built.failure.isEmpty())
                                             showFailedBuild(built.failure);
                                         else
                                             writeStructurePage(window, built.html, built.url,
                                                                DocumentStructure::PageTitle());
                                     },
                                     {}, [&window] { window.StopAll(); });
                             });
            build->setFuture(QtConcurrent::run(buildStructure, url, page.value("elements").toString(),
                                               m_nHtmlNodeCounter));
        },
        {}, [&window] { window.StopAll(); });
}
