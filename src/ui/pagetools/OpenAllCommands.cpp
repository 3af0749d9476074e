#include "ui/pagetools/OpenAllCommands.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "bookmarks/BookmarkCollection.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/UrlListHandover.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "pagetools/LinkCollection.h"
#include "pagetools/frmHinweis.h"
#include "platform/ui/VisualThemes.h"
#include "platform/web/PageScript.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"
#include "ui/services/MediaWindows.h"
#include "ui/services/Services.h"

#include <QPointer>
#include <QVariant>

namespace {

const QString kOpenAllAnchorsTag = QStringLiteral("OpenAllAnchors()");
// The checklist's mode and opener for open-all.
constexpr int kOpenAllChecklistMode = 2;
constexpr int kOpenedByMainWindow = 0;

// Whether the user lets count more windows open (the notice asks when there would be too
// many and the setting says so).
bool mayOpenWindows(MainWindow& mainWindow, int count)
{
    PreferExt* ext = mainWindow.ExtSettings();
    if (!ext || mainWindow.BrowserWindows().size() + count <= OpenAllCommands::kNoticeAbove)
        return true;
    return frmHinweis::ConfirmOpening(count, *ext, mainWindow.DialogOwner());
}

// The main window's hourglass while the windows open, whichever way the opening ends.
class OpeningWaitPointer
{
public:
    explicit OpeningWaitPointer(MainWindow& mainWindow) : m_mainWindow(mainWindow)
    {
        m_mainWindow.SetWaitPointer(true);
    }
    ~OpeningWaitPointer() { m_mainWindow.SetWaitPointer(false); }
    OpeningWaitPointer(const OpeningWaitPointer&) = delete;
    OpeningWaitPointer& operator=(const OpeningWaitPointer&) = delete;

private:
    MainWindow& m_mainWindow;
};

} // namespace

void OpenAllCommands::OpenAllAnchors(frmBrowser& window)
{
    QPointer<frmBrowser> source(&window);
    MainWindowLink& link = m_mainWindow;
    PageSnapshotRunner::query(
        window.brwWebBrowser,
        PageScript::text(QStringLiteral("page-links"), {{QStringLiteral("wholeDocument"), true}}), &window,
        [source, &link](const QVariant& answer) {
            if (!source)
                return;
            const QString pageAddress = source->LocationURL();
            link.Do(kOpenAllAnchorsTag, [&](MainWindow& w) {
                AppInit::RunLogged(kOpenAllAnchorsTag, [&] {
                    ChooseAndOpenLinks(w, LinkCollection::FromAnswer(answer), pageAddress);
                });
            });
        });
}

void OpenAllCommands::ChooseAndOpenLinks(MainWindow& mainWindow, const PageLinkAnswer& page,
                                         const QString& pageAddress)
{
    if (!page.valid || !page.error.isEmpty())
        throw AppError(page.error.isEmpty() ? QStringLiteral("The page could not be read") : page.error, 0);
    if (!page.html)
        return;
    BookmarkCollection UrlCollection;
    for (const LinkEntry& entry : LinkCollection::OpenAllEntries(page, pageAddress)) {
        Bookmark bookmark;
        bookmark.URL = entry.url;
        bookmark.Titel = entry.title;
        UrlCollection.Append(bookmark);
    }
    UrlListHandover handover;
    handover.nStarterWindow = kOpenedByMainWindow;
    handover.nUrlListCommand = kOpenAllChecklistMode;
    handover.nVisualStyle = VisualThemes::nVisualStyle();
    handover.UrlCollection = &UrlCollection;
    frmBookmList::Show(mainWindow.DialogOwner(), handover);

    mainWindow.SetExitLoop(false);
    const int count = UrlCollection.Count();
    if (count == 0 || !mayOpenWindows(mainWindow, count))
        return;
    MediaWindows& media = mainWindow.services().media();
    media.PauseMediaPlaying(false);
    for (int i = 1; i <= count; ++i) {
        if (mainWindow.ExitLoop())
            break;
        const QString& url = UrlCollection.Item(i).URL;
        if (media.IsWMPUrl(url))
            media.OpenWMPWindowWithOptions(url, i != 1, false);
        else
            mainWindow.NewBrowser(url);
    }
}

void OpenAllCommands::OpenAllBookmarks(MainWindow& mainWindow, CBookmarkArchiv& archive,
                                       const QString& folderTag)
{
    const pugi::xml_node folder = archive.GetXmlFolderNode(folderTag);
    int count = 0;
    for (pugi::xml_node item = folder.child("item"); item; item = item.next_sibling("item"))
        ++count;
    if (count == 0 || !mayOpenWindows(mainWindow, count))
        return;

    const OpeningWaitPointer hourglass(mainWindow);
    MediaWindows& media = mainWindow.services().media();
    media.PauseMediaPlaying(false);
    bool firstMedia = true;
    for (pugi::xml_node item = folder.child("item"); item; item = item.next_sibling("item")) {
        const std::optional<Bookmark> bookmark = CBookmarkArchiv::GetUrlFromXml(item);
        if (!bookmark)
            continue;
        // The window that opens at the limit is refused with the limit's message, once.
        const bool atLimit = mainWindow.BrowserWindows().size() >= mainWindow.MaxBrowser();
        const QString trimmed = bookmark->URL.trimmed();
        if (bookmark->IsFeed) {
            mainWindow.OpenXmlFeedBkm(trimmed);
        } else if (media.IsWMPUrl(trimmed)) {
            media.OpenWMPWindowWithOptions(trimmed, !firstMedia, true);
            firstMedia = false;
        } else {
            mainWindow.VisitUrl(bookmark->URL, bookmark->Adresszeile, bookmark->Toolbar);
        }
        if (atLimit)
            break;
    }
}
