#include "app/DefaultBrowserRegistration.h"

#include "app/AppState.h"
#include "app/Probes.h"
#include "app/ProgramFiles.h"
#include "app/RegistryHelpers.h"
#include "app/TextHelpers.h"
#include "platform/RegistryStore.h"

namespace {

struct BrowserClassKey
{
    const char* key;
    bool picture;
    QStringList subkeysToDelete; // innermost first: a key with subkeys cannot be deleted
};

const QList<BrowserClassKey>& browserClassKeys()
{
    static const QStringList pictureSubkeys{R"(ddeexec\Application)", R"(ddeexec\Topic)", "ddeexec",
                                            R"(DropTarget\Clsid)", "DropTarget"};
    static const QStringList ddeSubkeys{R"(ddeexec\Application)", R"(ddeexec\Topic)", "ddeexec"};
    static const QStringList lowerDdeSubkeys{R"(ddeexec\application)", R"(ddeexec\topic)", "ddeexec"};
    static const QList<BrowserClassKey> keys{
        {R"(jpegfile\shell\open)", true, pictureSubkeys},
        {R"(giffile\shell\open)", true, pictureSubkeys},
        {R"(pngfile\shell\open)", true, pictureSubkeys},
        {R"(htmlfile\shell\open)", false, ddeSubkeys},
        {R"(htmlfile\shell\opennew)",
         false,
         {R"(ddeexec\Application)", R"(ddeexec\Topic)", R"(ddeexec\IfExec)", "ddeexec"}},
        {R"(http\shell\open)", false, ddeSubkeys},
        {R"(https\shell\open)", false, ddeSubkeys},
        {R"(ftp\shell\open)",
         false,
         {R"(ddeexec\Application)", R"(ddeexec\Topic)", R"(ddeexec\ifExec)", "ddeexec"}},
        {R"(xmlfile\shell\open)", false, lowerDdeSubkeys},
        {R"(xslfile\shell\open)", false, lowerDdeSubkeys},
        {R"(gopher\shell\open)", false, lowerDdeSubkeys},
    };
    return keys;
}

} // namespace

DefaultBrowserRegistration::DefaultBrowserRegistration(QString programFileName, DesktopIntegration desktop)
    : m_programFileName(std::move(programFileName)), m_desktop(std::move(desktop))
{}

QString DefaultBrowserRegistration::ProgramPath() const
{
    return AppInit::State().sAppFolder + '/' + m_programFileName;
}

QString DefaultBrowserRegistration::OpenCommand() const
{
    return '"' + ProgramPath() + R"(" "%1")";
}

QStringList DefaultBrowserRegistration::MimeTypes(bool bPicViewer)
{
    QStringList types{"text/html", "application/xhtml+xml", "x-scheme-handler/http",
                      "x-scheme-handler/https"};
    if (bPicViewer)
        types << "image/jpeg"
              << "image/gif"
              << "image/png";
    return types;
}

QString DefaultBrowserRegistration::RegisterAsDefaultBrowser(bool bPicViewer) const
{
    const QString command = OpenCommand();
    for (const BrowserClassKey& entry : browserClassKeys()) {
        if (entry.picture && !bPicViewer)
            continue;
        const QString key = QString::fromLatin1(entry.key);
        AppInit::WriteRegValue(RegistryStore::HKEY_CLASSES_ROOT, key + R"(\command)", QString(), command,
                               RegistryStore::REG_SZ);
        for (const QString& subkey : entry.subkeysToDelete)
            AppInit::DeleteRegKey(RegistryStore::HKEY_CLASSES_ROOT, key + '\\' + subkey);
    }
    if (!AppInit::IsWinXPOrLater())
        return {};
    AppInit::WriteRegValue(RegistryStore::HKEY_CURRENT_USER, R"(SOFTWARE\Clients\StartMenuInternet)",
                           QString(), m_programFileName, RegistryStore::REG_SZ);
    return RegisterWithDesktop(bPicViewer);
}

QString DefaultBrowserRegistration::RegisterWithDesktop(bool bPicViewer) const
{
    const QStringList types = MimeTypes(bPicViewer);
    const DesktopIntegration::Launcher launcher{
        kLauncherFileName,         AppInit::ProductDisplayName(),   ProgramPath(), types,
        {"Network", "WebBrowser"}, AppInit::ProgramFiles::IconSvg()};
    QString failure = m_desktop.installLauncher(launcher);
    if (failure.isEmpty())
        failure = m_desktop.setDefaultWebBrowser(kLauncherFileName);
    if (failure.isEmpty())
        failure = m_desktop.setDefaultForMimeTypes(kLauncherFileName, types);
    return failure;
}
