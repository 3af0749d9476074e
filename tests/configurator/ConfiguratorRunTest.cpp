/*
 * Starts the built configurator as a process of its own and checks what it leaves behind: class
 * commands, the IconsVisible value, launcher files and calls to the desktop tools. SetUp lays out
 * a program folder with the configurator in its misc folder. A test then creates the registry keys
 * it needs, calls run() with the switches and reads the outcome back through RegistryStore and the
 * file system. The keys must be there before the run, because the configurator writes IconsVisible
 * only where the InstallInfo key exists.
 */
#include "AppFixture.h"
#include "FakeDesktopTools.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "XdgDesktop.h"
#include "platform/DesktopIntegration.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <functional>
#include <optional>

namespace {

constexpr quint32 HKCR = RegistryStore::HKEY_CLASSES_ROOT;
constexpr quint32 HKCU = RegistryStore::HKEY_CURRENT_USER;
constexpr quint32 HKLM = RegistryStore::HKEY_LOCAL_MACHINE;
constexpr auto kInstallInfo = R"(SOFTWARE\Clients\StartMenuInternet\vantrel.exe\InstallInfo)";
// An ancestor of kInstallInfo, so creating that key under HKLM brings this one into being too;
// under HKCU it holds the name of the default browser.
constexpr auto kStartMenuInternet = R"(SOFTWARE\Clients\StartMenuInternet)";

// The web classes the configurator registers, each with the DDE keys it deletes.
const struct
{
    // Relative to HKEY_CLASSES_ROOT; the command line is the default value of the "command" key
    // below it.
    const char* openKey;
    // Also relative to openKey, with the children listed before their parent ddeexec. The tests
    // create these keys and later look for each one, so a class with an extra key, such as IfExec,
    // needs it listed here to be checked.
    QStringList ddeKeys;
} kConfiguratorClasses[] = {
    {R"(htmlfile\shell\open)", {R"(ddeexec\Application)", R"(ddeexec\Topic)", "ddeexec"}},
    {R"(htmlfile\shell\opennew)",
     {R"(ddeexec\Application)", R"(ddeexec\Topic)", R"(ddeexec\IfExec)", "ddeexec"}},
    {R"(http\shell\open)", {R"(ddeexec\Application)", R"(ddeexec\Topic)", "ddeexec"}},
    {R"(https\shell\open)", {R"(ddeexec\Application)", R"(ddeexec\Topic)", "ddeexec"}},
    {R"(ftp\shell\open)", {R"(ddeexec\Application)", R"(ddeexec\Topic)", R"(ddeexec\ifExec)", "ddeexec"}},
    {R"(xmlfile\shell\open)", {R"(ddeexec\application)", R"(ddeexec\topic)", "ddeexec"}},
    {R"(xslfile\shell\open)", {R"(ddeexec\application)", R"(ddeexec\topic)", "ddeexec"}},
    {R"(gopher\shell\open)", {R"(ddeexec\application)", R"(ddeexec\topic)", "ddeexec"}},
};

// The key's default value up to its first NUL, so stored text with a terminator compares equal to
// a plain string. A missing value and an empty one both give an empty string; use keyExists where
// the difference matters.
QString defaultText(quint32 root, const QString& key)
{
    const auto value = RegistryStore().value(root, key, QString());
    return value ? RegistryStore::decodeText(value->data).section(QChar(0), 0, 0) : QString();
}

// IconsVisible as written, or none.
std::optional<QByteArray> iconsVisible()
{
    // A missing value stays distinct from a written 0: the first gives nullopt, the second the
    // bytes of encodeDword(0).
    const auto value = RegistryStore().value(HKLM, kInstallInfo, "IconsVisible");
    if (!value)
        return std::nullopt;
    // The callers compare bytes only, so the type is checked here.
    EXPECT_EQ(value->type, RegistryStore::REG_DWORD);
    return value->data;
}

// The launcher line that starts the program folder's browser with the address.
QByteArray execLine(const QString& programFolder)
{
    // The closing line break is part of the match, so a launcher with anything after %u fails. The
    // folder is encoded as a file name, as the launcher's bytes are compared undecoded.
    return QByteArray("Exec=" + QFile::encodeName(programFolder) + "/vantrel %u\n");
}

// Every file below the folder with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files count too. Folders themselves are not listed, so a new empty folder goes
    // unnoticed by a comparison of two such maps.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The map sorts by path, so two snapshots compare equal whatever order the folder is
        // walked in.
        files.insert(path, readAll(path));
    }
    return files;
}

} // namespace

// The built configurator, copied into the misc folder of a program folder of the test's own
// and run there in the test's HOME, with the desktop tools faked.
class ConfiguratorRunTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        programFolder = home.path() + "/opt/Vantrel";
        writeFile(programFolder + "/vantrel", "#!/bin/sh\n");
        configurator = installConfigurator(programFolder + "/misc");
        // With a capital V: this is the launcher that /show creates and /hide deletes, a different
        // file from the vantrel.desktop that /reinst registers as the browser.
        quickLaunch = DesktopIntegration::applicationsFolder() + "/Vantrel.desktop";
        tools.emplace(home.path());
    }

    static QString installConfigurator(const QString& folder)
    {
        // QFile::copy neither creates folders nor replaces a file, so the folder is made first and
        // a second copy into the same folder would fail the check. The copy keeps the permissions
        // and can therefore be run.
        QDir().mkpath(folder);
        const QString path = folder + "/vantrelcfg";
        EXPECT_TRUE(QFile::copy(QStringLiteral(VANTRELCFG_PATH), path));
        return path;
    }

    // Runs the configurator to its end; it never says a word. It gives each of the desktop's two
    // tools up to a minute, which the real ones take a good part of on a busy machine: its end is
    // waited for past both.
    void run(const QStringList& arguments, const QString& program = {})
    {
        QProcess process;
        // Error output is merged in, so the check for silence below covers both channels.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program.isEmpty() ? configurator : program, arguments);
        const int limit = waitLimit(3 * kWaitMs);
        // A failed ASSERT leaves run() only, not the calling test, whose later checks still
        // execute. The process object kills a configurator that is still running when it goes out
        // of scope.
        ASSERT_TRUE(process.waitForFinished(limit)) << "the configurator had not ended after " << limit / 1000
                                                    << " s: " << arguments.join(' ').toStdString();
        // This tells a crash from a regular end; the exit code is not looked at.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.readAll(), QByteArray()) << arguments.join(' ').toStdString();
    }

    // The classes of the system with their command and DDE keys, the picture classes among them.
    void createClassKeys()
    {
        RegistryStore store;
        for (const auto& entry : kConfiguratorClasses) {
            store.createKey(HKCR, QString(entry.openKey) + R"(\command)");
            for (const QString& dde : entry.ddeKeys)
                store.createKey(HKCR, QString(entry.openKey) + '\\' + dde);
        }
        // A picture class has the same shape as the web classes, so a test can show that the
        // configurator passes it by.
        store.createKey(HKCR, R"(jpegfile\shell\open\command)");
        store.createKey(HKCR, R"(jpegfile\shell\open\ddeexec\Topic)");
        store.createKey(HKCU, kStartMenuInternet);
    }

    QString programFolder;
    QString configurator;
    QString quickLaunch;
    // Optional so that a test can replace the faked tools with others or take them away before it
    // uses the real ones.
    std::optional<FakeDesktopTools> tools;
};

TEST_F(ConfiguratorRunTest, TheBuildPutsTheConfiguratorIntoTheProgramsMiscFolder)
{
    EXPECT_EQ(QFileInfo(QStringLiteral(VANTRELCFG_PATH)).absolutePath(),
              QFileInfo(QStringLiteral(VANTREL_MISC_DIR)).absoluteFilePath());
}

TEST_F(ConfiguratorRunTest, ShowCreatesTheMissingLauncherAndRecordsVisibleIcons)
{
    // Without this key the run would make the launcher but write no value.
    RegistryStore().createKey(HKLM, kInstallInfo);
    ASSERT_FALSE(QFileInfo::exists(DesktopIntegration::applicationsFolder()));
    run({"/SHOW", "vantrel"});
    const QByteArray launcher = readAll(quickLaunch);
    EXPECT_TRUE(launcher.contains(execLine(programFolder))) << launcher.data();
    EXPECT_EQ(iconsVisible(), RegistryStore::encodeDword(1));

    // Again: the launcher there is left alone, and the value is written anew.
    writeFile(quickLaunch, "the user's own launcher");
    // 7 is neither the shown nor the hidden state, so reading 1 afterwards proves that the second
    // run wrote the value.
    RegistryStore().setValue(HKLM, kInstallInfo, "IconsVisible",
                             {RegistryStore::REG_DWORD, RegistryStore::encodeDword(7)});
    run({"/SHOW", "vantrel"});
    EXPECT_EQ(readAll(quickLaunch), "the user's own launcher");
    EXPECT_EQ(iconsVisible(), RegistryStore::encodeDword(1));
    EXPECT_TRUE(tools->calls().isEmpty());
}

TEST_F(ConfiguratorRunTest, WithoutTheStartMenuEntryNoValueIsWritten)
{
    run({"/show", "vantrel"});
    EXPECT_TRUE(QFileInfo::exists(quickLaunch));
    EXPECT_FALSE(RegistryStore().keyExists(HKLM, kInstallInfo));
    // The parent is checked as well, since creating any part of the path would already invent a
    // start menu entry.
    EXPECT_FALSE(RegistryStore().keyExists(HKLM, kStartMenuInternet));
}

// The launcher the program wrote goes; a link the user put at its place stays, with the file it
// leads to.
TEST_F(ConfiguratorRunTest, TheFirstSwitchDecidesAndHideDeletesTheLauncher)
{
    const QString usersLauncher = home.path() + "/mine.desktop";
    const struct
    {
        const char* name;
        std::function<void()> put;
        bool stays;
    } cases[] = {
        {"the launcher written", [&] { writeFile(quickLaunch, "[Desktop Entry]\n"); }, false},
        {"a link to a launcher of the user's",
         [&] {
             writeFile(usersLauncher, "[Desktop Entry]\nName=Mine\n");
             QFile::link(usersLauncher, quickLaunch);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryStore().createKey(HKLM, kInstallInfo);
        c.put();
        // Both switches are given: had the last one decided, IconsVisible would be 1 and the
        // launcher would be there.
        run({"/hide", "/show", "vantrel"});
        // The link itself is asked about first, because exists() follows a link and answers for
        // its target.
        EXPECT_EQ(QFileInfo(quickLaunch).isSymLink(), c.stays);
        EXPECT_EQ(QFileInfo::exists(quickLaunch), c.stays);
        EXPECT_EQ(iconsVisible(), RegistryStore::encodeDword(0));
        // Clears the place for the next case, as QFile::link does not replace an existing file. On
        // a link it removes the link and not its target, which is read after the loop.
        QFile::remove(quickLaunch);
    }
    EXPECT_EQ(readAll(usersLauncher), "[Desktop Entry]\nName=Mine\n");
}

TEST_F(ConfiguratorRunTest, WithoutAValidProgramFileNameNothingChanges)
{
    createClassKeys();
    RegistryStore().createKey(HKLM, kInstallInfo);
    writeFile(quickLaunch, "[Desktop Entry]\n");
    // This is the file that "../vantrel" leads to, so that case is turned down for the form of the
    // name and not because the file is missing.
    writeFile(home.path() + "/opt/vantrel", "a program outside the program folder");
    const QString registry = RegistryStore().folder();
    const QString applications = DesktopIntegration::applicationsFolder();
    // One snapshot serves all cases, since each of them has to leave both folders byte for byte as
    // they were.
    const auto registryBefore = filesBelow(registry);
    const auto applicationsBefore = filesBelow(applications);
    const QStringList cases[] = {
        {},
        {"/reinst"},
        {"/hide", "/reinst"},
        {"/reinst", "../vantrel"},
        {"/reinst", "other"},
        {"/reinst", "misc"},
        {"/hide", ""},
    };
    for (const QStringList& arguments : cases) {
        run(arguments);
        EXPECT_EQ(filesBelow(registry), registryBefore) << arguments.join(' ').toStdString();
        EXPECT_EQ(filesBelow(applications), applicationsBefore) << arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(tools->calls().isEmpty());
}

TEST_F(ConfiguratorRunTest, ReinstRegistersTheBrowserAndShowsTheLauncher)
{
    createClassKeys();
    RegistryStore().createKey(HKLM, kInstallInfo);
    run({"/reinst", "vantrel"});

    // Both parts are quoted, so a program folder or an address with blanks stays one argument:
    // "<folder>/vantrel" "%1".
    const QString command = '"' + programFolder + "/vantrel\" \"%1\"";
    RegistryStore store;
    for (const auto& entry : kConfiguratorClasses) {
        EXPECT_EQ(defaultText(HKCR, QString(entry.openKey) + R"(\command)"), command) << entry.openKey;
        for (const QString& dde : entry.ddeKeys)
            EXPECT_FALSE(store.keyExists(HKCR, QString(entry.openKey) + '\\' + dde)) << entry.openKey;
    }
    // No picture classes.
    EXPECT_EQ(defaultText(HKCR, R"(jpegfile\shell\open\command)"), "");
    EXPECT_TRUE(store.keyExists(HKCR, R"(jpegfile\shell\open\ddeexec\Topic)"));
    EXPECT_EQ(defaultText(HKCU, kStartMenuInternet), "vantrel");

    // The list is compared in order: the default browser is set before the defaults of the single
    // types.
    EXPECT_EQ(tools->changes(),
              QStringList({"xdg-settings set default-web-browser vantrel.desktop",
                           "xdg-mime default vantrel.desktop text/html application/xhtml+xml "
                           "x-scheme-handler/http x-scheme-handler/https"}));
    // The lower-case launcher is the one named in the tool calls above; quickLaunch is checked
    // separately below.
    const QByteArray browserLauncher = readAll(DesktopIntegration::applicationsFolder() + "/vantrel.desktop");
    EXPECT_TRUE(browserLauncher.contains(execLine(programFolder)));
    EXPECT_TRUE(browserLauncher.contains(
        QByteArray("Icon=" + QFile::encodeName(programFolder) + "/misc/vantrel.svg\n")));
    EXPECT_TRUE(QFileInfo::exists(quickLaunch));
    EXPECT_EQ(iconsVisible(), RegistryStore::encodeDword(1));
}

TEST_F(ConfiguratorRunTest, ReinstMakesTheBrowserTheRealDesktopsDefaultInsteadOfAnother)
{
    tools.reset();
    XdgDesktop xdg(home.path() + "/desktop");
    xdg.addBrowser("otherbrowser");
    // Another browser is the default first, so the answers below can only come from the
    // configurator's run.
    ASSERT_EQ(xdg.run("xdg-settings", {"set", "default-web-browser", "otherbrowser.desktop"}).exitCode, 0);
    QFile::setPermissions(programFolder + "/vantrel", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    run({"/reinst", "vantrel"});

    EXPECT_EQ(xdg.run("xdg-settings", {"get", "default-web-browser"}).output, "vantrel.desktop");
    EXPECT_EQ(xdg.run("xdg-settings", {"check", "default-web-browser", "vantrel.desktop"}).output, "yes");
    for (const char* type : {"x-scheme-handler/http", "x-scheme-handler/https", "text/html"})
        EXPECT_EQ(xdg.run("xdg-mime", {"query", "default", type}).output, "vantrel.desktop") << type;
}

TEST_F(ConfiguratorRunTest, AFailingDesktopToolStillLeavesTheLauncherShown)
{
    tools.reset();
    tools.emplace(home.path(), 2, 0);
    RegistryStore().createKey(HKLM, kInstallInfo);
    run({"/reinst", "vantrel"});
    // The types' defaults are still set: they decide what opens links.
    EXPECT_EQ(tools->changes(),
              QStringList({"xdg-settings set default-web-browser vantrel.desktop",
                           "xdg-mime default vantrel.desktop text/html application/xhtml+xml "
                           "x-scheme-handler/http x-scheme-handler/https"}));
    EXPECT_TRUE(QFileInfo::exists(quickLaunch));
    EXPECT_EQ(iconsVisible(), RegistryStore::encodeDword(1));
}

TEST_F(ConfiguratorRunTest, ALauncherThatCannotBeMadeStillRecordsVisibleIcons)
{
    RegistryStore().createKey(HKLM, kInstallInfo);
    // A plain file at the folder's path keeps the folder from being created, and so any launcher
    // from being written into it.
    writeFile(DesktopIntegration::applicationsFolder(), "a file where the launcher folder belongs");
    run({"/show", "vantrel"});
    EXPECT_EQ(iconsVisible(), RegistryStore::encodeDword(1));
}

TEST_F(ConfiguratorRunTest, StartedFromAMiscFolderInCapitalsTheProgramFolderIsItsParent)
{
    // The program file lies only in the parent. If MISC were taken for the program folder itself,
    // no program would be found there and no launcher written.
    const QString upper = installConfigurator(programFolder + "/MISC");
    run({"/show", "vantrel"}, upper);
    EXPECT_TRUE(readAll(quickLaunch).contains(execLine(programFolder)));
}
