#pragma once

#include <QDialog>
#include <QPointer>

class BrowserHost;
class DriveMenu;
class NetworkMounts;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class Services;

// "Map Network Drive...": takes a network address (smb://, sftp://, ftp://, dav://...) and, for
// a server that asks, a user name and a password, and mounts it. The dialog stays open while the
// desktop mounts and shows why a mount failed; it is accepted once the address has a folder on
// this computer (MountedFolder).
class MapNetworkDriveDialog : public QDialog
{
public:
    MapNetworkDriveDialog(NetworkMounts& mounts, QWidget* parent);

    QString MountedFolder() const { return m_folder; }

    QLineEdit* Address;
    QLineEdit* User;
    QLineEdit* Password;
    QLabel* Report;
    QDialogButtonBox* Buttons;

private:
    void MountAddress();
    void SetBusy(bool busy);

    NetworkMounts& m_mounts;
    QString m_folder;
};

// "Disconnect Network Drive...": the mounted network locations; OK unmounts the chosen one. The
// dialog stays open while the desktop unmounts and shows why an unmount failed.
class DisconnectNetworkDriveDialog : public QDialog
{
public:
    DisconnectNetworkDriveDialog(NetworkMounts& mounts, QWidget* parent);

    QListWidget* Locations;
    QLabel* Report;
    QDialogButtonBox* Buttons;

private:
    void UnmountChosen();
    void SetBusy(bool busy);

    NetworkMounts& m_mounts;
};

// The drive menu's two network-drive commands over the desktop's network mounts. A mapped
// address opens in a new browser window on its folder; after either the drive menu is rebuilt.
// Where the desktop offers no mounting, each says so in a message.
class NetworkDriveCommands
{
public:
    // The desktop's mounts are the services' at each command.
    NetworkDriveCommands(QWidget& window, BrowserHost& host, const Services& services, DriveMenu& drives);

    void MapNetworkDrive();
    void DisconnectNetworkDrive();

private:
    // False, after saying why, when the desktop cannot mount.
    bool MountingAvailable(int captionId);

    QWidget& m_window;
    BrowserHost& m_host;
    const Services& m_services;
    DriveMenu& m_drives;
};
