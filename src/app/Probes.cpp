/*
 * Finds out the Windows version, media player, browser version and user the program works with.
 * The Detect functions take raw data from PlatformProbe or their arguments, pass it through the
 * rule functions at the end, and store the result in the one object that Platform() returns.
 * IsWinXPOrLater and IsWinVistaOrLater read those stored flags, so they answer false until
 * DetectWindowsVersion has run. The browser version is not stored but worked out anew on each
 * call.
 */
#include "app/Probes.h"

#include "app/RegistryHelpers.h"
#include "platform/PlatformProbe.h"
#include "platform/RegistryStore.h"

#include <QStandardPaths>

namespace AppInit {

namespace {

constexpr int kPlatformWin9x = 1;
constexpr int kPlatformNT = 2;
// Used by MajorVersionOf when a version text does not begin with a usable number.
constexpr qint16 kAssumedIEMajorVersion = 6;
constexpr int kFirstMediaPlayerWithLibrary = 9;

constexpr auto kIEKey = R"(SOFTWARE\Microsoft\Internet Explorer)";
constexpr auto kIEVersionValue = "Version";

} // namespace

PlatformValues& Platform()
{
    // Built on the first call and handed out by reference, so a change made through it is seen by
    // every caller.
    static PlatformValues values;
    return values;
}

bool IsWinXPOrLater()
{
    const auto& p = Platform();
    // Tests the flags rather than version numbers, so a system that sets none of the four gives
    // false.
    return p.bWinXP || p.bWin2003 || p.bWinVista || p.bWin7;
}

bool IsWinVistaOrLater()
{
    const auto& p = Platform();
    return p.bWinVista || p.bWin7;
}

bool IsUserAdmin()
{
    return PlatformProbe::isUserAdmin();
}

void DetectWindowsVersion()
{
    auto& p = Platform();
    // Assigns only the WindowsVersion part and leaves the administrator and media fields alone. It
    // overwrites sOSName too, so the display name has to be set after it.
    static_cast<WindowsVersion&>(p) = ClassifyWindowsVersion(PlatformProbe::versionRecord());
    // The about box names the system the user really runs, not the profile's stand-in.
    p.sOSName = PlatformProbe::osDisplayName();
}

void DetectMediaPlayer(const QString& engineVersion, const QString& playerVersion)
{
    const MediaPlayerVersion player = ParseMediaPlayerVersion(engineVersion);
    auto& p = Platform();
    // Only the flag is taken from the parsed result; the version text stored below comes from
    // playerVersion.
    p.bWMP9 = player.bWMP9;
    // The engine's version is the browser's (the about box shows it as such); the player is the
    // engine module's HTML5 player, named by that module's version.
    p.sWMPVersion = player.bWMP9 ? playerVersion : QString();
    // The desktop's handler for a file's type stands in for the player's own program.
    p.sWMPExe = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

QString GetLogonUserName()
{
    return PlatformProbe::logonUserName();
}

QString GetIEVersion(const QString& engineVersion)
{
    QString registryText;
    // A handle of 0 means the key could not be opened; the text then stays empty and the engine's
    // version is chosen. Any other handle stays in the table of open keys until RegCloseKey.
    if (const quint32 key = RegOpenKeyRead(RegistryStore::HKEY_LOCAL_MACHINE, kIEKey)) {
        registryText = RegQueryString(key, kIEVersionValue);
        RegCloseKey(key);
    }
    return ChooseIEVersion(registryText, engineVersion);
}

qint16 GetIEMajorVersion(const QString& engineVersion)
{
    return MajorVersionOf(GetIEVersion(engineVersion));
}

WindowsVersion ClassifyWindowsVersion(const OsVersionRecord& record)
{
    const int id = record.platformId;
    const int major = record.majorVersion;
    const int minor = record.minorVersion;

    WindowsVersion v;
    // Flags can overlap: platform 2 with version 6.1 sets both this one and bWin7.
    v.bWinNT4OrLater = id == kPlatformNT && major >= 4;
    v.bWinME = id == kPlatformWin9x && major == 4 && minor == 90;
    v.bWinXP = id == kPlatformNT && major == 5 && minor == 1;
    v.bWin2003 = id == kPlatformNT && major == 5 && minor == 2;
    v.bWin2000 = id == kPlatformNT && major == 5 && minor == 0;
    v.bWinVista = id == kPlatformNT && major == 6 && minor == 0;
    // Takes in every 6.x from 6.1 up, so 6.3 counts here as well.
    v.bWin7 = id == kPlatformNT && major == 6 && minor >= 1;

    // The first name whose test holds; Millennium also passes the 98 test, so it comes first.
    const bool win95 = id == kPlatformWin9x && major == 4 && minor == 0;
    // Platform 1 with version 4.10 is named Windows 98; 4.0 is left to the Windows 95 test.
    const bool win98 = id == kPlatformWin9x && (major > 4 || (major == 4 && minor > 0));
    const bool winNT = id == kPlatformNT && (major == 3 || major == 4);
    const std::pair<bool, const char*> names[] = {
        {v.bWinME, "Windows Millennium"},
        {win95, "Windows 95"},
        {win98, "Windows 98"},
        {winNT, "Windows NT"},
        {v.bWinXP, "Windows XP"},
        {v.bWin2003, "Windows 2003"},
        {v.bWin2000, "Windows 2000"},
        {v.bWinVista, "Windows Vista"},
        {v.bWin7, "Windows 7"},
    };
    // When no test holds, sOSName stays empty.
    for (const auto& [holds, name] : names) {
        if (holds) {
            v.sOSName = QString::fromLatin1(name);
            break;
        }
    }

    v.nServicePack = ParseServicePack(record.servicePackText);
    if (v.nServicePack > 0)
        v.sServicePack = "SP" + QString::number(v.nServicePack);
    return v;
}

qint16 ParseServicePack(const QString& servicePackText)
{
    QString text = servicePackText;
    text.remove(QChar(0));
    text = text.toUpper();
    // Also ends the call for an empty text, which means no service pack.
    if (!text.contains("SERVICE"))
        return 0;
    text.remove("SERVICE PACK");
    // "Service Pack 3" is now "3" and gives 3. Anything else left over, as in "Service Pack 3,
    // v.2", makes the conversion fail and gives 0.
    text.remove(u' ');
    bool ok = false;
    const qint16 number = text.toShort(&ok);
    return ok ? number : 0;
}

MediaPlayerVersion ParseMediaPlayerVersion(const QString& versionText)
{
    MediaPlayerVersion player;
    // "10,0,0,3802" becomes "10.0.0.3802", and this form with points is the one returned.
    const QString version = QString(versionText).replace(u',', u'.');
    if (version.isEmpty())
        return player;
    // The number the first two characters begin with: "9." gives 9, "12" gives 12.
    QString lead = version.left(2);
    while (!lead.isEmpty() && !lead.back().isDigit())
        lead.chop(1);
    // A lead without digits is empty by now and converts to 0, so it fails the test. Only two
    // characters count: "120.0" is read as 12 and passes.
    if (lead.toInt() < kFirstMediaPlayerWithLibrary)
        return player;
    player.bWMP9 = true;
    player.sWMPVersion = version;
    return player;
}

QString ChooseIEVersion(const QString& registryText, const QString& engineText)
{
    // The empty checks come first because front() needs a character. With "9.11" in the registry
    // and "120.0" from the engine, 9 is compared with 1 and the registry text wins; "8.0" against
    // "9.0" gives the engine's.
    if (!registryText.isEmpty() && registryText.front().isDigit() &&
        (engineText.isEmpty() || registryText.front().digitValue() >= engineText.front().digitValue()))
        return registryText;
    return engineText;
}

qint16 MajorVersionOf(const QString& versionText)
{
    bool ok = false;
    // Without a point the whole text is taken. An empty text or a number too large for 16 bits
    // fails to convert and gives 6.
    const qint16 major = versionText.section(u'.', 0, 0).toShort(&ok);
    return ok ? major : kAssumedIEMajorVersion;
}

} // namespace AppInit
