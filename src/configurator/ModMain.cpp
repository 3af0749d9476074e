#include "configurator/ModMain.h"

#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/DefaultBrowserRegistration.h"
#include "app/Probes.h"
#include "app/RegistryHelpers.h"
#include "app/ShellHelpers.h"
#include "platform/PlatformProbe.h"
#include "platform/RegistryStore.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace ModMain {

namespace {

constexpr auto kInstallInfoKey = R"(SOFTWARE\Clients\StartMenuInternet\vantrel.exe\InstallInfo)";
constexpr auto kMiscSuffix = "/misc";
constexpr int kPlatformNT = 2;

// The configurator's file deleter: only a regular file goes, a link at its place stays (the
// user put it there); any failure is passed over and nothing is logged.
void DeleteFileQuietly(const QString& path)
{
    RegularFile::RemoveFileItself(path);
}

} // namespace

void Main(const QString& commandLine, const QString& ownFolder)
{
    try {
        static_cast<AppInit::WindowsVersion&>(AppInit::Platform()) =
            ClassifyWindowsVersion(PlatformProbe::versionRecord());
        const QStringList words = SplitCommandLine(commandLine);
        auto& state = AppInit::State();
        state.sAppFolder = ProgramFolderOf(ownFolder);
        state.sMiscFolder = state.sAppFolder + kMiscSuffix;
        const QString programFileName = ProgramFileNameOf(words, state.sAppFolder);
        if (programFileName.isEmpty())
            return;
        state.sQuickLaunchLink = AppInit::QuickLaunchLinkPath();
        switch (FirstSwitchOf(words)) {
        case Switch::Hide:
            SetQuickLaunchIcon(false);
            break;
        case Switch::Reinst:
            // The desktop has no default-programs page to open instead: the registration is made
            // at once, as on systems that have none.
            RegisterAsDefaultBrowser(programFileName);
            SetQuickLaunchIcon(true);
            break;
        case Switch::Show:
            SetQuickLaunchIcon(true);
            break;
        case Switch::None:
            break;
        }
    } catch (const std::exception&) {
        // The run ends without a word; what was written before stays.
    }
}

QStringList SplitCommandLine(const QString& commandLine)
{
    return AppInit::ParseCommandLine(commandLine);
}

QString ProgramFolderOf(const QString& ownFolder)
{
    QString folder = QDir::cleanPath(ownFolder);
    if (folder.endsWith(QLatin1String(kMiscSuffix), Qt::CaseInsensitive))
        folder.chop(qsizetype(qstrlen(kMiscSuffix)));
    return folder;
}

QString ProgramFileNameOf(const QStringList& words, const QString& programFolder)
{
    QString name;
    for (const QString& word : words) {
        if (!word.contains('/'))
            name = word;
    }
    if (name.isEmpty() || name.contains('\\') || !QFileInfo(programFolder + '/' + name).isFile())
        return {};
    return name;
}

Switch FirstSwitchOf(const QStringList& words)
{
    for (const QString& word : words) {
        const QString lower = word.toLower();
        if (lower == QLatin1String("/hide"))
            return Switch::Hide;
        if (lower == QLatin1String("/reinst"))
            return Switch::Reinst;
        if (lower == QLatin1String("/show"))
            return Switch::Show;
    }
    return Switch::None;
}

AppInit::WindowsVersion ClassifyWindowsVersion(const OsVersionRecord& record)
{
    AppInit::WindowsVersion version = AppInit::ClassifyWindowsVersion(record);
    if (record.platformId == kPlatformNT && record.majorVersion >= 6) {
        version.bWinVista = true;
        version.bWin7 = false;
    }
    return version;
}

void SetQuickLaunchIcon(bool bShow)
{
    const QString link = AppInit::State().sQuickLaunchLink;
    if (bShow && !AppInit::FileExists(link)) {
        try {
            // A fresh account has no launcher folder yet.
            QDir().mkpath(QFileInfo(link).path());
            AppInit::CreateShortcut(
                AppInit::State().sAppFolder + '/' + DefaultBrowserRegistration::kProgramFileName, link);
        } catch (const std::exception&) {
            // The visibility is recorded all the same.
        }
    } else if (!bShow && AppInit::FileExists(link)) {
        DeleteFileQuietly(link);
    }
    WriteIconsVisible(bShow);
}

void WriteIconsVisible(bool bShow)
{
    AppInit::WriteRegValue(RegistryStore::HKEY_LOCAL_MACHINE, kInstallInfoKey, QStringLiteral("IconsVisible"),
                           bShow ? 1 : 0, RegistryStore::REG_DWORD);
}

void RegisterAsDefaultBrowser(const QString& programFileName)
{
    try {
        // The configurator has no window: what the desktop took is not shown.
        DefaultBrowserRegistration(programFileName).RegisterAsDefaultBrowser(false);
    } catch (const std::exception&) {
        // The run goes on with the launcher.
    }
}

} // namespace ModMain
