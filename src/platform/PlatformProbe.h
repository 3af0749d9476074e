#pragma once

#include <QString>

// The version record the program classifies systems by: platform id (1 for the old consumer
// line, 2 for the NT line), major and minor version, build and the service-pack text.
struct OsVersionRecord
{
    int platformId = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
    QString servicePackText;
};

// Facts about the system the program runs on.
class PlatformProbe
{
public:
    // The program takes its newest branch wherever it tells systems apart by version, so this
    // system answers with one fixed modern profile: the NT line, version 6.1, no service pack.
    // Classified, it sets bWinNT4OrLater and bWin7 and leaves bWinME, bWin2000, bWinXP, bWin2003
    // and bWinVista false: every "XP or later" and "Vista or later" test holds.
    static OsVersionRecord versionRecord();

    // The running system's own display name, such as "Debian GNU/Linux 12 (bookworm)".
    static QString osDisplayName();

    // True when the process runs with the effective user id of root.
    static bool isUserAdmin();

    // The login name of the real user of the process; empty when the user database has none.
    static QString logonUserName();
};
