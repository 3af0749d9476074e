#pragma once

#include <QString>

// The shell's special folders by their numbers, as the program asks for them. Folders that
// have a place on a freedesktop system come from QStandardPaths; the others have no Linux
// meaning and give the empty text, which callers already treat as "the system has none".
class SpecialFolders
{
public:
    enum Csidl : int
    {
        Desktop = 0x00,
        Controls = 0x03,
        Printers = 0x04,
        Personal = 0x05,
        Favorites = 0x06,
        BitBucket = 0x0A,
        MyMusic = 0x0D,
        Drives = 0x11,
        Network = 0x12,
        AppData = 0x1A,
        Windows = 0x24,
        ProgramFiles = 0x26,
        MyPictures = 0x27,
        CommonAdminTools = 0x2F,
        Connections = 0x31,
    };

    // The current location of the folder, without a trailing separator; empty when the
    // folder does not exist on this system.
    static QString path(int csidl);

    // The folder of the running program file.
    static QString programFolder();
};
