#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class CommandBars;
class NetworkMounts;
class Services;
class QMenu;

// The menu behind a browser window's "My Computer" button: the system folders that have a
// place on this system, the folder dialog entry, one entry per mounted volume and per network
// location the desktop has mounted (ids 501 and up), and the two network-drive commands. It is
// rebuilt each time it is about to open, so it lists the mounts of that moment, and it remembers
// which folder each entry stands for.
class DriveMenu
{
public:
    // A mounted volume as the system reports it.
    struct Volume
    {
        QString root; // its mount point
        QString name; // its volume name; may be empty
        QByteArray device;
        QByteArray fileSystemType;
    };

    // One entry of the menu and the folder it opens.
    struct Place
    {
        int id = 0;
        int textId = 0; // UI text of the caption; 0 when the caption is literal
        QString caption;
        int iconId = 0;
        QString path;
    };

    // The network locations are asked of the services' mounts at each rebuild.
    DriveMenu(CommandBars& bars, QMenu* menu, const Services& services);

    // Whether a rebuild asks the desktop for its network locations, which costs a start of its
    // tool: the first build, when the window loads, leaves them for the rebuild before the menu
    // first opens.
    enum class NetworkLocations
    {
        Listed,
        LeftForLater,
    };
    // Empties the menu and fills it again from the current mounts.
    void AddDriveSplitMenu(NetworkLocations network = NetworkLocations::Listed);

    // The folder an entry opens; empty for an id the menu does not hold.
    QString PathOf(int id) const { return m_paths.value(id); }

    // --- the rules, reachable without a window

    // The mounted volumes, in the system's order; volumes that are not ready are left out.
    static QList<Volume> MountedVolumes();
    // The network locations that have a folder on this computer, as volumes: the folder as the
    // mount point, the location's address as the name.
    static QList<Volume> NetworkVolumes(const NetworkMounts& mounts);
    // The drive entries: the k-th volume gets id 500 + k, at most 26 of them; the caption is
    // the mount point and, when the volume has a name, a blank and the name upper-cased in
    // square brackets.
    static QList<Place> DriveEntries(const QList<Volume>& volumes);
    // The picture of a volume by its kind: 400 a floppy disk, 399 removable, 401 fixed,
    // 402 network, 403 CD-ROM, 398 RAM disk; 0 without a mount point.
    static int GetDriveIconId(const Volume& volume);
    // The system folders that have a place here (Desktop, Documents), in the menu's order.
    static QList<Place> SystemFolderEntries();
    // What "My Computer" shows: the root of the file system.
    static QString MyComputerPath();

private:
    CommandBars& m_bars;
    QMenu* m_menu;
    const Services& m_services;
    QHash<int, QString> m_paths;
};
