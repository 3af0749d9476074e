#include "ui/pagetools/PictureListWindow.h"

#include "app/ErrorLog.h"
#include "pagetools/PictureList.h"
#include "platform/web/PageScript.h"
#include "ui/browser/frmBrowser.h"
#include "ui/pagetools/GeneratedPageWindow.h"
#include "ui/services/MainWindow.h"

#include <QVariant>

namespace {

const QString kCollectPicSrcTag = QStringLiteral("frmBrowser_CollectPicSrc()");
// The number of the failure a frame of another origin is.
constexpr int kPermissionDenied = 70;
// As many pictures as a page snapshot holds links.
constexpr int kMaxPictureUses = 5000;

void logPictureFailure(const QString& description, int number)
{
    const QChar position = number == kPermissionDenied ? '5' : '4';
    AppInit::LogError(description + " - Pos: " + position + ']', number, kCollectPicSrcTag);
}

} // namespace

void PictureListWindow::ShowPictureList(MainWindow& mainWindow)
{
    frmBrowser* list = GeneratedPageWindow::Open(
        mainWindow, PageScript::text(QStringLiteral("page-pictures"), {{"limit", kMaxPictureUses}}),
        CollectPicSrc);
    if (list)
        list->bIsPicList = true;
}

void PictureListWindow::CollectPicSrc(frmBrowser& window, const QVariant& answer)
{
    window.bIsPicList = true;
    const QVariantMap page = answer.toMap();
    if (page.value("denied").toBool()) {
        logPictureFailure(QStringLiteral("Permission denied"), kPermissionDenied);
        return;
    }
    if (page.contains("error") || !page.contains("address")) {
        logPictureFailure(page.value("error", QStringLiteral("The page could not be read")).toString(), 0);
        return;
    }

    PicturePage pictures{page.value("address").toString(),
                         page.value("html").toBool(),
                         page.value("protocol").toString(),
                         page.value("pathname").toString(),
                         {},
                         page.value("location").toString(),
                         page.value("base").toString(),
                         page.value("origin").toString(),
                         page.value("topOrigin").toString()};
    for (const QVariant& use : page.value("uses").toList()) {
        const QVariantList pair = use.toList();
        if (pair.size() == 2)
            pictures.uses.append({pair[0].toBool(), pair[1].toString()});
    }
    window.sPicListUrl = pictures.address;
    window.WriteGeneratedPage(PictureList::BuildPage(pictures));
    // A written page raises no title change: the window takes the list's title itself.
    window.SetFormCaption(PictureList::PageTitle());
}
