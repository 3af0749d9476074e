/*
 * Checks how volumes, network locations and system folders become the entries of the drive menu.
 * NetworkVolumes turns mounted locations into volumes, which are appended to the local ones, and
 * DriveEntries then numbers the whole list in its order and gives each entry its caption, path and
 * picture. The volumes are literal lists made up by the tests, whereas the system folders are
 * asked for without any input.
 */
#include "ui/browser/DriveMenu.h"
#include "ui/browser/BrowserCommandIds.h"

#include <gtest/gtest.h>

using Volume = DriveMenu::Volume;

TEST(DriveMenuTest, DrivesAreNumberedFrom501WithTheirMountPointAndNameAsCaption)
{
    const QList<Volume> volumes = {
        {"/", "", "/dev/sda1", "ext4"},
        {"/media/user/cd", " data ", "/dev/sr0", "iso9660"},
        {"/mnt/R&D", "Team", "server:/rd", "nfs4"},
    };
    const QList<DriveMenu::Place> drives = DriveMenu::DriveEntries(volumes);
    ASSERT_EQ(drives.size(), 3);
    EXPECT_EQ(drives[0].id, BrowserCommand::FirstDrive);
    EXPECT_EQ(drives[0].caption, "/");
    EXPECT_EQ(drives[1].id, BrowserCommand::FirstDrive + 1);
    // The volume's name is trimmed and put in capitals, so " data " becomes DATA; a volume without
    // a name, like the first, gets no brackets.
    EXPECT_EQ(drives[1].caption, "/media/user/cd [DATA]");
    EXPECT_EQ(drives[1].path, "/media/user/cd");
    // Qt menus take a single & as the mark of a shortcut key, so the caption doubles it, while the
    // path must keep the real folder name.
    EXPECT_EQ(drives[2].caption, "/mnt/R&&D [TEAM]");
    EXPECT_EQ(drives[2].path, "/mnt/R&D");
}

TEST(DriveMenuTest, ANetworkLocationIsCaptionedByTheDesktopsNameAndItsAddress)
{
    const QList<NetworkMounts::Location> locations = {
        {"bob on 127.0.0.1:2121", "ftp://bob@127.0.0.1:2121/Pub/",
         "/run/user/0/gvfs/ftp:host=127.0.0.1,port=2121,user=bob"},
        {"R&D on server", "smb://server/R&D/", "/run/user/0/gvfs/smb-share:server=server,share=r&d"},
        {"unmounted", "sftp://host/", ""},
    };
    const QList<DriveMenu::Place> drives = DriveMenu::DriveEntries(
        QList<Volume>{{"/", "", "/dev/sda1", "ext4"}} + DriveMenu::NetworkVolumes(locations));
    // One local volume and two locations make three: the location without a folder has no place to
    // open and is left out.
    ASSERT_EQ(drives.size(), 3);
    EXPECT_EQ(drives[1].id, BrowserCommand::FirstDrive + 1);
    // Unlike a volume's name, the desktop's name and the address keep their case.
    EXPECT_EQ(drives[1].caption, "bob on 127.0.0.1:2121 [ftp://bob@127.0.0.1:2121/Pub/]");
    EXPECT_EQ(drives[1].path, locations[0].folder);
    EXPECT_EQ(drives[1].iconId, 402);
    EXPECT_EQ(drives[2].caption, "R&&D on server [smb://server/R&&D/]");
    EXPECT_EQ(drives[2].path, locations[1].folder);
}

TEST(DriveMenuTest, AtMostTwentySixDrivesAreListed)
{
    // Thirty volumes are four more than the menu takes; the first 26 fill the ids from FirstDrive
    // to FirstDrive + 25, which is LastDrive.
    QList<Volume> volumes;
    for (int i = 0; i < 30; ++i)
        volumes.append({"/mnt/" + QString::number(i), "", "/dev/sdb", "ext4"});
    const QList<DriveMenu::Place> drives = DriveMenu::DriveEntries(volumes);
    ASSERT_EQ(drives.size(), 26);
    EXPECT_EQ(drives.last().id, BrowserCommand::LastDrive);
}

TEST(DriveMenuTest, EachKindOfVolumeHasItsPicture)
{
    struct Case
    {
        Volume volume;
        int icon;
    };
    // Device, file system and mount point all vary here. The last volume has the device and file
    // system of an ordinary disk, yet without a root it gets 0, no picture.
    const Case cases[] = {
        {{"/media/floppy", "", "/dev/fd0", "vfat"}, 400},
        {{"/media/user/stick", "", "/dev/sdc1", "vfat"}, 399},
        {{"/run/media/user/stick", "", "/dev/sdc1", "exfat"}, 399},
        {{"/home", "", "/dev/nvme0n1p2", "ext4"}, 401},
        {{"/srv/share", "", "//server/share", "cifs"}, 402},
        {{"/mnt/cd", "", "/dev/sr0", "udf"}, 403},
        {{"/dev/shm", "", "tmpfs", "tmpfs"}, 398},
        {{"", "", "/dev/sda1", "ext4"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveMenu::GetDriveIconId(c.volume), c.icon) << c.volume.root.toStdString();
}

TEST(DriveMenuTest, OnlyFoldersWithAPlaceHereAreOffered)
{
    const QList<DriveMenu::Place> folders = DriveMenu::SystemFolderEntries();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0].id, BrowserCommand::FirstSystemFolder);
    EXPECT_EQ(folders[0].textId, 1901);
    EXPECT_EQ(folders[1].id, BrowserCommand::LastSystemFolder);
    EXPECT_EQ(folders[1].iconId, 609);
    // Only the presence of a path is checked, not its value.
    EXPECT_FALSE(folders[1].path.isEmpty());
    EXPECT_EQ(DriveMenu::MyComputerPath(), "/");
}
