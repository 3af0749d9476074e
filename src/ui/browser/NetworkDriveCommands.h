#pragma once

#include "platform/NetworkMounts.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class BrowserHost;
class DriveMenu;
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
    // What is wrong with a typed address, as a sentence for the user; empty for a network address.
    static QString AddressProblem(const QString& address);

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
    DisconnectNetworkDriveDialog(const QList<NetworkMounts::Location>& locations, NetworkMounts& mounts,
                                 QWidget* parent);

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
// Where the desktop offers no mounting, each says so in a message. Disconnecting opens its
// dialog once the desktop has told its mounted locations, in the background.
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
    void ChooseLocationToDisconnect(const QList<NetworkMounts::Location>& locations);

    QWidget& m_window;
    BrowserHost& m_host;
    const Services& m_services;
    DriveMenu& m_drives;
    // While the desktop is asked for its locations, a second Disconnect waits for the same answer.
    bool m_asking = false;
    // The desktop's answers reach the commands only while they live.
    QObject m_answers;
};
