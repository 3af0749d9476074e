#pragma once

#include "platform/NetworkMounts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class CommandBars;
class Services;
class QMenu;

// The menu behind a browser window's "My Computer" button: the system folders that have a
// place on this system, the folder dialog entry, one entry per mounted volume and per network
// location the desktop has mounted (ids 501 and up), and the two network-drive commands. It is
// rebuilt each time it is about to open, so it lists the mounts of that moment, and it remembers
// which folder each entry stands for. The desktop's network locations take it a while to tell: the
// menu opens at once with those it told last, asks again in the background and is rebuilt when
// the answer differs.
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
        // How the desktop names a network location ("bob on 127.0.0.1:2121"), which stands in the
        // caption for its folder, unreadable as gvfs makes it; empty for a local volume.
        QString title = {};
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

    // The network locations are asked of the services' mounts.
    DriveMenu(CommandBars& bars, QMenu* menu, const Services& services);

    // Whether a rebuild asks the desktop again for its network locations, which costs starts of
    // its tool: the first build, when the window loads, leaves that to the rebuild before the menu
    // first opens.
    enum class NetworkLocations
    {
        AskedAgain,
        LeftForLater,
    };
    // Empties the menu and fills it again at once from the mounted volumes and the network
    // locations the desktop told last (to any window).
    void AddDriveSplitMenu(NetworkLocations network = NetworkLocations::AskedAgain);

    // The folder an entry opens; empty for an id the menu does not hold.
    QString PathOf(int id) const { return m_paths.value(id); }

    // --- the rules, reachable without a window

    // The mounted volumes, in the system's order; volumes that are not ready are left out.
    static QList<Volume> MountedVolumes();
    // The network locations that have a folder on this computer, as volumes: the folder as the
    // mount point, the location's address as the name, the desktop's name for it as the title.
    static QList<Volume> NetworkVolumes(const QList<NetworkMounts::Location>& locations);
    // The drive entries: the k-th volume gets id 500 + k, at most 26 of them; the caption is
    // the mount point and, when the volume has a name, a blank and the name upper-cased in
    // square brackets; a network location's is its title and its address as the desktop gives
    // them, as the disconnect dialog lists it.
    static QList<Place> DriveEntries(const QList<Volume>& volumes);
    // The picture of a volume by its kind: 400 a floppy disk, 399 removable, 401 fixed,
    // 402 network, 403 CD-ROM, 398 RAM disk; 0 without a mount point.
    static int GetDriveIconId(const Volume& volume);
    // The system folders that have a place here (Desktop, Documents), in the menu's order.
    static QList<Place> SystemFolderEntries();
    // What "My Computer" shows: the root of the file system.
    static QString MyComputerPath();

private:
    void AskForNetworkLocations();
    void NetworkLocationsTold(const QList<NetworkMounts::Location>& locations);

    CommandBars& m_bars;
    QMenu* m_menu;
    const Services& m_services;
    QHash<int, QString> m_paths;
    // The network locations the menu shows, and whether a question is out and whether another
    // must follow it (a mount or an unmount since it was asked).
    QList<NetworkMounts::Location> m_networkLocations;
    bool m_asking = false;
    bool m_askAgain = false;
    // The desktop's answers reach the menu only while it lives.
    QObject m_answers;
};
