/*
 * Registers the program as the browser in two stages and reports what the desktop accepted.
 * RegisterInRegistry works through a table of class keys, writing the open command and deleting
 * subkeys, then returns a function for the desktop's stage. Until a caller runs that function, the
 * desktop is told nothing. Running it installs the launcher, sets the defaults and asks back,
 * filling an Outcome that Result sums up and Sentence puts into words.
 */
#include "app/DefaultBrowserRegistration.h"

#include "app/AppState.h"
#include "app/Probes.h"
#include "app/ProgramFiles.h"
#include "app/RegistryHelpers.h"
#include "app/TextHelpers.h"
#include "platform/RegistryStore.h"

#include <algorithm>

namespace {

// The key is a path below HKEY_CLASSES_ROOT without a backslash at its end, since
// RegisterInRegistry adds one before "command" and before each subkey.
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
    // The folder is read from the state at each call, so it must be set before a registration
    // starts.
    return AppInit::State().sAppFolder + '/' + m_programFileName;
}

QString DefaultBrowserRegistration::OpenCommand() const
{
    // With the folder /opt/app and the file vantrel this gives "/opt/app/vantrel" "%1". The %1
    // stays in the text as the place of the document; it is not filled in here.
    return '"' + ProgramPath() + R"(" "%1")";
}

QStringList DefaultBrowserRegistration::MimeTypes(bool bPicViewer)
{
    // The two x-scheme-handler types must match webLinkTypes(), by which Result() judges the
    // links. A type added here needs a name in userNames() too, or the user reads the raw type.
    QStringList types{"text/html", "application/xhtml+xml", "x-scheme-handler/http",
                      "x-scheme-handler/https"};
    if (bPicViewer)
        types << "image/jpeg"
              << "image/gif"
              << "image/png";
    return types;
}

DefaultBrowserRegistration::Outcome
DefaultBrowserRegistration::RegisterAsDefaultBrowser(bool bPicViewer) const
{
    return RegisterInRegistry(bPicViewer)();
}

DefaultBrowserRegistration::DesktopPart DefaultBrowserRegistration::RegisterInRegistry(bool bPicViewer) const
{
    const QString command = OpenCommand();
    for (const BrowserClassKey& entry : browserClassKeys()) {
        if (entry.picture && !bPicViewer)
            continue;
        const QString key = QString::fromLatin1(entry.key);
        AppInit::WriteRegValue(RegistryStore::HKEY_CLASSES_ROOT, key + R"(\command)", QString(), command,
                               RegistryStore::REG_SZ);
        // On Windows a ddeexec or DropTarget key beside the command can make the shell hand the
        // document over another way, so these keys go for the command to count.
        for (const QString& subkey : entry.subkeysToDelete)
            AppInit::DeleteRegKey(RegistryStore::HKEY_CLASSES_ROOT, key + '\\' + subkey);
    }
    // The class keys are already written at this point. The default Outcome has no browser named
    // and no types, so its Result() is Nothing.
    if (!AppInit::IsWinXPOrLater())
        return [] { return Outcome(); };
    AppInit::WriteRegValue(RegistryStore::HKEY_CURRENT_USER, R"(SOFTWARE\Clients\StartMenuInternet)",
                           QString(), m_programFileName, RegistryStore::REG_SZ);
    // What the desktop's part needs of the program is read here, on the caller's thread.
    const DesktopIntegration::Launcher launcher{
        kLauncherFileName,     AppInit::ProductDisplayName(), ProgramPath(),
        MimeTypes(bPicViewer), {"Network", "WebBrowser"},     AppInit::ProgramFiles::IconSvg()};
    // The lambda holds copies and no this pointer, so it may run after this object is gone.
    return [desktop = m_desktop, launcher] { return RegisterWithDesktop(desktop, launcher); };
}

DefaultBrowserRegistration::Outcome
DefaultBrowserRegistration::RegisterWithDesktop(const DesktopIntegration& desktop,
                                                const DesktopIntegration::Launcher& launcher)
{
    const QStringList& types = launcher.mimeTypes;
    Outcome outcome;
    outcome.failure = desktop.installLauncher(launcher);
    if (outcome.failure.isEmpty()) {
        // Without its launcher the desktop could name nothing of the program.
        const QString browserFailure = desktop.setDefaultWebBrowser(kLauncherFileName);
        const QString typesFailure = desktop.setDefaultForMimeTypes(kLauncherFileName, types);
        // Both steps have run by now; when both failed, the browser's failure is kept because it
        // came first.
        outcome.failure = browserFailure.isEmpty() ? typesFailure : browserFailure;
    }
    outcome.browserNamed = desktop.defaultWebBrowser() == QLatin1String(kLauncherFileName);
    // Each question takes the desktop's tools a while: the types are asked about only when a
    // step failed.
    if (outcome.failure.isEmpty() && outcome.browserNamed) {
        outcome.typesTaken = types;
        return outcome;
    }
    // Each type goes to exactly one of the two lists, in the order asked. If another program keeps
    // text/html, typesLeft holds that one and typesTaken the rest.
    for (const QString& type : types)
        (desktop.defaultForMimeType(type) == QLatin1String(kLauncherFileName) ? outcome.typesTaken
                                                                              : outcome.typesLeft)
            .append(type);
    return outcome;
}

// ---------------------------------------------------------------- what took

namespace {

// Result() takes begin() and end() from two separate calls, so both must return the same list; the
// static one ensures that.
const QStringList& webLinkTypes()
{
    static const QStringList types{"x-scheme-handler/http", "x-scheme-handler/https"};
    return types;
}

// The types as a user calls them, each named once, in the order given.
QString userNames(const QStringList& types)
{
    static const QList<std::pair<QString, QString>> names{
        {"text/html", "web pages"},         {"application/xhtml+xml", "web pages"},
        {"x-scheme-handler/http", "links"}, {"x-scheme-handler/https", "links"},
        {"image/jpeg", "JPEG pictures"},    {"image/gif", "GIF pictures"},
        {"image/png", "PNG pictures"},
    };
    QStringList said;
    for (const QString& type : types) {
        QString name = type;
        for (const auto& [known, userName] : names) {
            if (known == type)
                name = userName;
        }
        if (!said.contains(name))
            said << name;
    }
    // No name or a single one needs no "and"; returning here also keeps takeLast() from an empty
    // list.
    if (said.size() < 2)
        return said.join(QString());
    // The types text/html, application/xhtml+xml, image/jpeg and image/gif give "web pages, JPEG
    // pictures and GIF pictures".
    const QString last = said.takeLast();
    return said.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

DefaultBrowserRegistration::Outcome::Took DefaultBrowserRegistration::Outcome::Result() const
{
    if (browserNamed && typesLeft.isEmpty())
        return Took::All;
    // Both link types must be taken: with http alone and the browser not named, the result is
    // Nothing.
    const bool linksOpenHere = std::all_of(webLinkTypes().begin(), webLinkTypes().end(),
                                           [this](const QString& type) { return typesTaken.contains(type); });
    return browserNamed || linksOpenHere ? Took::Partly : Took::Nothing;
}

QString DefaultBrowserRegistration::Outcome::Sentence() const
{
    const QString product = AppInit::ProductDisplayName();
    // The reason brings its own leading blank, so the sentences place it directly before the full
    // stop and an empty one leaves no gap.
    const QString reason = failure.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure);
    switch (Result()) {
    // A step may have reported a failure although the desktop's answers show that everything took;
    // the failure is then not mentioned.
    case Took::All: {
        const QStringList pictures = typesTaken.filter(QStringLiteral("image/"));
        QString sentence =
            QStringLiteral("%1 is now the default web browser: links and web pages open in %1.").arg(product);
        if (!pictures.isEmpty())
            sentence += QStringLiteral(" %1 open in %2 too.").arg(userNames(pictures), product);
        return sentence;
    }
    case Took::Partly:
        // With the browser named, Partly means typesLeft is not empty, so there is something to
        // list. One arg() call fills all places at once, so a percent sign in the reason is not
        // taken for a placeholder.
        if (browserNamed) {
            return QStringLiteral("%1 is now the default web browser, but the desktop still opens %2 with "
                                  "another program%3.")
                .arg(product, userNames(typesLeft), reason);
        }
        return QStringLiteral("Links now open in %1, but the desktop does not name %1 as its default web "
                              "browser%2.")
            .arg(product, reason);
    case Took::Nothing:
        break;
    }
    return QStringLiteral("%1 could not be made the default web browser: the desktop still opens links "
                          "with another program%2.")
        .arg(product, reason);
}
