/*
 * Loads the bookmark archive, finds the start folder in it and opens the folder's direct items one
 * by one as feed, media or page windows. FindStartFolder may save changed settings before
 * OpenItems begins. The folder node only points into the archive's document, so it is used while
 * the archive object in OpenStartFolder is alive. The loop ends early at the window limit or when
 * the program is to end.
 */
#include "startup/StartFolder.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "platform/XmlDocument.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace AppInit {

namespace {

const QString kTag = QStringLiteral("AppInit.OpenStartFolder()");

// The hourglass over the main window while the folder opens, on every way out.
class WaitCursor
{
public:
    explicit WaitCursor(QWidget& window) : m_window(window) { m_window.setCursor(Qt::WaitCursor); }
    ~WaitCursor() { m_window.unsetCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget& m_window;
};

// The start folder of the archive; the settings follow its mark.
pugi::xml_node FindStartFolder(CBookmarkArchiv& archive, Prefer& prefer)
{
    const auto found = archive.FollowMark(CBookmarkArchiv::FolderMark::Start, prefer.GroupFile());
    if (found.settingRepaired) {
        // The mark may have led to no folder at all; the stored path is then emptied along with
        // the change of the stored id.
        prefer.setGroup(found.folder ? CBookmarkArchiv::GetFolderPathName(found.folder) : QString());
        prefer.setGroupFile(found.setting);
        prefer.SavePref();
    }
    return found.folder;
}

void OpenItems(MDIForm1& form, const Prefer& prefer, const pugi::xml_node& folder)
{
    MediaWindows& media = form.services().media();
    const WaitCursor wait(form);
    bool feedOpened = false;
    bool mediaOpened = false;
    bool first = true;
    for (pugi::xml_node element = folder.child("item"); element && !AskedToEnd();
         element = element.next_sibling("item")) {
        const auto bookmark = CBookmarkArchiv::GetUrlFromXml(element);
        if (!bookmark) {
            // One broken entry keeps the others from nothing.
            LogError(QStringLiteral("A start folder entry without an address, title or id was skipped: ") +
                         XmlDocument::characters(element.child_value("title")),
                     0, kTag);
            continue;
        }
        // Noted before the item opens: window creation refuses it itself and says so once.
        const bool limitReached = form.Registry().Browser.Count() + 1 > form.Registry().MaxBrowser;
        const QString url = bookmark->URL.trimmed();
        if (bookmark->IsFeed) {
            form.OpenXmlFeedBkm(url);
            feedOpened = true;
        } else if (media.IsWMPUrl(url)) {
            // mediaOpened is still false for the first media item and true for later ones, which
            // is how just one of them starts playing.
            media.OpenWMPWindowWithOptions(url, mediaOpened, true);
            mediaOpened = true;
        } else {
            form.VisitUrl(bookmark->URL, bookmark->Adresszeile, bookmark->Toolbar);
        }
        // With MaxBrowser at 250 and 250 windows open, 250 + 1 > 250 holds: this item was still
        // tried, and the rest are left out so the refusal is not repeated for each. With 249 open
        // the loop goes on.
        if (limitReached)
            break;
        // feedOpened stays true once set, so after the first feed the later items no longer
        // activate the front browser.
        if (!feedOpened)
            form.SetActiveFormState(form.FrontBrowser(), 2);
        // Skipped entries do not get this far, so this runs after the first item that was handed
        // on to open.
        if (first) {
            first = false;
            form.TabStrip().SetTabVisible(prefer.TabStrip() != 0);
            // Lets the main window's timers run once, the window-open queue among them.
            QCoreApplication::processEvents();
            // The events just processed may have begun closing the program, so this is looked at
            // before the form is used for another item.
            if (State().bAppClosing)
                break;
        }
    }
}

} // namespace

void OpenStartFolder(MDIForm1& form, Prefer& prefer)
{
    RunLogged(kTag, [&] {
        CBookmarkArchiv archive;
        archive.SetBookmFileName(State().sBookmarkFile);
        // Leaving here keeps FindStartFolder from judging the stored folder by an archive that was
        // not read.
        if (!archive.Load())
            return;
        const pugi::xml_node folder = FindStartFolder(archive, prefer);
        if (folder)
            OpenItems(form, prefer, folder);
    });
}

} // namespace AppInit
