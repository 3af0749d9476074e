#pragma once

#include <QString>

struct OsVersionRecord;

// What the program knows about the system it runs on. Start-up fills the values once
// (IsUserAdmin into bIsAdmin, DetectWindowsVersion, DetectMediaPlayer); afterwards they are
// read-only. Every value starts false, 0 or empty and keeps that when its probe finds nothing.
namespace AppInit {

// The Windows flags, the system's name and its service pack.
struct WindowsVersion
{
    bool bWinNT4OrLater = false;
    bool bWinME = false;
    bool bWin2000 = false;
    bool bWinXP = false;
    bool bWin2003 = false;
    bool bWinVista = false;
    bool bWin7 = false;
    QString sOSName;
    qint16 nServicePack = 0;
    QString sServicePack; // "SP" and the number when it is above 0
};

struct PlatformValues : WindowsVersion
{
    bool bIsAdmin = false;

    // The web engine plays the media, so a player counts as present and its version is the
    // engine's. The desktop's handler for a file's type (xdg-open, its full path; empty when it
    // is not on the PATH) is the external player, which opening a file "with the player" is
    // offered only for. There is no player library program: sWMPLibraryCmd stays empty, and the
    // command that opens the player's own library is offered only when it is not.
    bool bWMP9 = false;
    QString sWMPVersion;
    QString sWMPExe;
    QString sWMPLibraryCmd;
};

// The program-wide values.
PlatformValues& Platform();

// bWinXP, bWin2003, bWinVista or bWin7.
bool IsWinXPOrLater();
// bWinVista or bWin7.
bool IsWinVistaOrLater();

// True when the program runs with the rights of the system's administrator (effective user root).
bool IsUserAdmin();

// Sets the version flags, sOSName, nServicePack and sServicePack from the system's profile.
void DetectWindowsVersion();

// Sets bWMP9 from the browser engine's version (WebEngineProbe::browserEngineVersion), sWMPVersion
// to the engine's player (WebEngineProbe::mediaPlayerVersion) and sWMPExe to xdg-open found on
// the PATH; sWMPLibraryCmd stays empty. The caller asks the engine, so that this library loads
// none.
void DetectMediaPlayer(const QString& engineVersion, const QString& playerVersion);

// The name of the user the program runs for; empty when the system does not know it.
QString GetLogonUserName();

// The browser engine's version: the registry's "Version" of Internet Explorer when it is set
// and not older than the engine (engineVersion, WebEngineProbe::browserEngineVersion) by its
// first digit, else the engine's own version.
QString GetIEVersion(const QString& engineVersion);
qint16 GetIEMajorVersion(const QString& engineVersion);

// The pure rules the probes apply, reachable without the system.

// The flags, display name and service pack that a version record stands for.
WindowsVersion ClassifyWindowsVersion(const OsVersionRecord& record);

// The number of a service-pack text such as "Service Pack 3"; 0 when it names none or the rest
// is no plain number.
qint16 ParseServicePack(const QString& servicePackText);

struct MediaPlayerVersion
{
    bool bWMP9 = false;
    QString sWMPVersion;
};

// Version 9 or later by the first two characters of the version text (commas read as points).
MediaPlayerVersion ParseMediaPlayerVersion(const QString& versionText);

// The registry text when it is set, starts with a digit and that digit is not below the first
// digit of the engine's text; otherwise the engine's text.
QString ChooseIEVersion(const QString& registryText, const QString& engineText);

// The part before the first point as a number, or 6 when it is none.
qint16 MajorVersionOf(const QString& versionText);

} // namespace AppInit
