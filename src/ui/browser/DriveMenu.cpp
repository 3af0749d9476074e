/*
 * Fills a menu with system folders, mounted volumes and network locations, and keeps the path
 * behind each folder and drive id. AddDriveSplitMenu builds at once from the network locations
 * last told, then can ask for a fresh list. The answer reaches NetworkLocationsTold, which
 * rebuilds the menu only if the list differs, and that rebuild asks nothing, so answers and
 * rebuilds do not chase each other. Two flags keep one question under way at a time and remember
 * that another is wanted.
 */
#include "ui/browser/DriveMenu.h"

#include "app/UiText.h"
#include "platform/SpecialFolders.h"
#include "platform/ui/CommandBars.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QStorageInfo>

#include <tuple>
#include <utility>

using AppInit::UIText;
namespace Id = BrowserCommand;

namespace {

// 526 - 500 = 26 entries, with the ids 501 to 526.
constexpr int kMaxDrives = Id::LastDrive - Id::MyComputer;
// What gvfs's FUSE folders, where the desktop's network locations are, report as their file system.
constexpr char kGvfsFileSystem[] = "fuse.gvfsd-fuse";

bool isOneOf(const QByteArray& value, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (value == name)
            return true;
    }
    return false;
}

// The closing slash matters: only mounts below these folders count, not a file system mounted on
// /media itself.
bool isRemovableMount(const QString& root)
{
    return root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"));
}

} // namespace

DriveMenu::DriveMenu(CommandBars& bars, QMenu* menu, const Services& services)
    : m_bars(bars), m_menu(menu), m_services(services)
{}

QList<DriveMenu::Volume> DriveMenu::MountedVolumes()
{
    QList<Volume> volumes;
    const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& info : mounted) {
        if (info.isValid() && info.isReady())
            volumes.append({info.rootPath(), info.name(), info.device(), info.fileSystemType()});
    }
    return volumes;
}

QList<DriveMenu::Volume> DriveMenu::NetworkVolumes(const QList<NetworkMounts::Location>& locations)
{
    QList<Volume> volumes;
    for (const NetworkMounts::Location& location : locations) {
        // A location without a local folder has no path to open, so it gets no entry.
        if (!location.folder.isEmpty())
            volumes.append({location.folder, location.uri, location.uri.toUtf8(), QByteArray(kGvfsFileSystem),
                            location.name});
    }
    return volumes;
}

// The first matching test wins, so the order decides: an iso9660 disc mounted under /media/ gets
// 403, not the 399 of a removable mount. 401 is the answer for whatever matches nothing.
int DriveMenu::GetDriveIconId(const Volume& volume)
{
    if (volume.root.isEmpty())
        return 0;
    const QByteArray& type = volume.fileSystemType;
    if (volume.device.startsWith("/dev/fd"))
        return 400;
    if (isOneOf(type, {"iso9660", "udf"}) || volume.device.startsWith("/dev/sr"))
        return 403;
    if (isOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "davfs", "9p", kGvfsFileSystem}))
        return 402;
    if (isOneOf(type, {"tmpfs", "ramfs"}))
        return 398;
    if (isRemovableMount(volume.root))
        return 399;
    return 401;
}

QList<DriveMenu::Place> DriveMenu::DriveEntries(const QList<Volume>& volumes)
{
    QList<Place> entries;
    for (const Volume& volume : volumes) {
        // A further entry would get an id above LastDrive. The caller appends network locations
        // after the local volumes, so they are the first to be cut.
        if (entries.size() == kMaxDrives)
            break;
        // A volume at /mnt/data named backup becomes "/mnt/data [BACKUP]". One with a title shows
        // the title instead of the root, and its name unchanged in the brackets.
        QString caption = volume.title.isEmpty() ? volume.root : volume.title;
        const QString name = volume.name.trimmed();
        // A network address keeps its case: a user name or a path in it may depend on it.
        if (!name.isEmpty())
            caption += " [" + (volume.title.isEmpty() ? name.toUpper() : name) + ']';
        // An ampersand in a mount point is text, not a menu accelerator.
        caption.replace('&', QStringLiteral("&&"));
        // The id comes from the entries already made: the first gets 500 + 0 + 1 = 501. Ids are
        // thus positions in this list and can mean another volume after a rebuild.
        entries.append({Id::MyComputer + static_cast<int>(entries.size()) + 1, 0, caption,
                        GetDriveIconId(volume), volume.root});
    }
    return entries;
}

QList<DriveMenu::Place> DriveMenu::SystemFolderEntries()
{
    // Network places, Control Panel, Administrative Tools, Printers, Network Connections and
    // the Recycle Bin have no folder of that kind here and are not offered.
    QList<Place> entries;
    // The caption stays empty here; AddDriveSplitMenu looks it up by the text id.
    const Place folders[] = {
        {Id::FirstSystemFolder, 1901, {}, 601, SpecialFolders::path(SpecialFolders::Desktop)},
        {Id::LastSystemFolder, 1908, {}, 609, SpecialFolders::path(SpecialFolders::Personal)},
    };
    for (const Place& folder : folders) {
        if (!folder.path.isEmpty())
            entries.append(folder);
    }
    return entries;
}

QString DriveMenu::MyComputerPath()
{
    return QDir::rootPath();
}

void DriveMenu::AddDriveSplitMenu(NetworkLocations network)
{
    // The System Folders submenu is a widget of its own: it goes with its entry.
    const QList<QAction*> old = m_menu->actions();
    // clear() does not delete a submenu widget that is a child of this menu, so without this loop
    // each rebuild would leave one more behind. It has to run before clear(), while the actions
    // still lead to their submenus.
    for (QAction* action : old) {
        if (QMenu* submenu = action->menu(); submenu && submenu->parent() == m_menu)
            submenu->deleteLater();
    }
    m_menu->clear();
    // Emptied with the menu, so that the id of a volume now gone does not keep its old path.
    m_paths.clear();

    QMenu* folders = m_bars.addSubMenu(m_menu, Id::SystemFolders, UIText(1900));
    for (const Place& folder : SystemFolderEntries()) {
        QAction* control = m_bars.addControl(folders, folder.id, UIText(folder.textId));
        m_bars.setIconId(control, folder.iconId);
        m_paths.insert(folder.id, folder.path);
    }

    QAction* select = m_bars.addControl(m_menu, Id::SelectFolder, UIText(620));
    CommandBars::setBeginGroup(select, true);

    // Remembers which locations the menu shows; NetworkLocationsTold compares the next answer with
    // this list.
    m_networkLocations = m_services.networkMounts().LastTold();
    const QList<Place> drives = DriveEntries(MountedVolumes() + NetworkVolumes(m_networkLocations));
    for (const Place& drive : drives) {
        QAction* control = m_bars.addControl(m_menu, drive.id, drive.caption);
        m_bars.setIconId(control, drive.iconId);
        // Only the first drive starts a group, so the drives stand together below one separator.
        CommandBars::setBeginGroup(control, drive.id == Id::FirstDrive);
        m_paths.insert(drive.id, drive.path);
    }
    // This id gets a path but no entry of its own in the menu.
    m_paths.insert(Id::MyComputer, MyComputerPath());

    for (const auto& [id, textId, iconId] :
         {std::tuple{Id::MapNetworkDrive, 621, 411}, std::tuple{Id::DisconnectNetworkDrive, 622, 412}}) {
        QAction* control = m_bars.addControl(m_menu, id, UIText(textId));
        m_bars.setIconId(control, iconId);
        CommandBars::setBeginGroup(control, true);
    }
    // Asked last, when the menu and the remembered locations are complete, so even an immediate
    // answer would find both ready to compare and rebuild.
    if (network == NetworkLocations::AskedAgain)
        AskForNetworkLocations();
}

void DriveMenu::AskForNetworkLocations()
{
    // exchange sets the flag and tells whether a question was already out. However many calls come
    // meanwhile, they lead to one further question.
    if (std::exchange(m_asking, true)) {
        // The answer on its way may come from before a mount or an unmount.
        m_askAgain = true;
        return;
    }
    m_services.networkMounts().ListMountedLocations(
        &m_answers,
        [this](const QList<NetworkMounts::Location>& locations) { NetworkLocationsTold(locations); });
}

void DriveMenu::NetworkLocationsTold(const QList<NetworkMounts::Location>& locations)
{
    // Must be cleared before asking again: otherwise AskForNetworkLocations would take the
    // question for one still under way, set m_askAgain and return without asking.
    m_asking = false;
    if (std::exchange(m_askAgain, false))
        AskForNetworkLocations();
    // An unchanged list leaves the menu as it is, so an open one is not rebuilt under the user's
    // pointer.
    if (locations == m_networkLocations)
        return;
    AddDriveSplitMenu(NetworkLocations::LeftForLater);
    // An open menu shows the new entries at once, all of it on the screen.
    if (m_menu->isVisible()) {
        // The popup does not keep its old size for the new entries, so it is sized first and its
        // geometry read afterwards. A right edge at 1950 on a screen ending at 1919 then moves the
        // menu 31 pixels left; the bottom edge is treated alike.
        m_menu->adjustSize();
        QRect shown = m_menu->geometry();
        const QRect screen = m_menu->screen()->availableGeometry();
        if (shown.right() > screen.right())
            shown.moveRight(screen.right());
        if (shown.bottom() > screen.bottom())
            shown.moveBottom(screen.bottom());
        m_menu->move(shown.topLeft());
    }
}
