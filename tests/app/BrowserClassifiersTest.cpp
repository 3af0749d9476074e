/*
 * Checks the helpers that sort and rewrite addresses by their text, and the one that follows
 * shortcut files to their final target. The first three tests are tables of inputs and expected
 * answers; the last writes real shortcut files into a temporary home, since resolving has to read
 * them.
 */
#include "app/BrowserClassifiers.h"
#include "TempHome.h"
#include "app/AddressChecks.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace BrowserClassifiers;

TEST(BrowserClassifiers, TrimCharsRemovesExactlyOneEnclosingPair)
{
    // One quote is taken from each end, and only when both are there: a lone quote stays, and a
    // doubly quoted x keeps its inner pair.
    const std::pair<QString, QString> cases[] = {
        {"\"a b\"", "a b"}, {"\"", "\""}, {"\"\"", ""}, {"\"\"x\"\"", "\"x\""}, {"\"a", "\"a"}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TrimChars(in), out) << in.toStdString();
}

TEST(BrowserClassifiers, ShortcutAndLayoutFilesAreLocalPathsByExtension)
{
    struct Case
    {
        QString url;
        bool shortcut;
        bool layout;
    };
    // The extension counts in either case, but only on an absolute path or a file: address; http,
    // smb and relative addresses fail despite a matching ending.
    const Case cases[] = {
        {"/home/u/Site.URL", true, false},
        {"/home/u/link.lnk", true, false},
        {"file:///home/u/My%20Site.url", true, false},
        {"/home/u/work.VTLT", false, true},
        {"file:///home/u/work.vtlt", false, true},
        {"http://example.test/a.url", false, false},
        {"http://example.test/a.vtlt", false, false},
        {"smb://server/share/a.url", false, false},
        {"relative/a.url", false, false},
        {"/home/u/page.html", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsShortcutFile(c.url), c.shortcut) << c.url.toStdString();
        EXPECT_EQ(IsLayoutTemplateFile(c.url), c.layout) << c.url.toStdString();
    }
}

TEST(BrowserClassifiers, DroppedFtpLinksChangeOnlyTheirLeadingScheme)
{
    const std::pair<QString, QString> cases[] = {
        {"ftp://files.test/pub/a.zip", "http://files.test/pub/a.zip"},
        {"ftp://files.test/mirror/ftp://x/a.zip", "http://files.test/mirror/ftp://x/a.zip"},
        {"ftp://files.test/pub/", "ftp://files.test/pub/"},
        {"FTP://files.test/pub/a.zip", "FTP://files.test/pub/a.zip"},
        {"http://web.test/ftp://x", "http://web.test/ftp://x"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RewriteDroppedFtpLink(in), out) << in.toStdString();
}

TEST(BrowserClassifiers, ShortcutTargetsAreFollowedSafely)
{
    TempHome home;
    // Returns the path so that one shortcut can be the target of the next. The file closes when
    // the lambda ends, so its text is on disk before anything resolves it.
    auto shortcut = [&](const QString& name, const QByteArray& target) {
        const QString path = home.path() + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[InternetShortcut]\r\nURL=" + target + "\r\n");
        return path;
    };
    const QByteArray longTarget = "http://127.0.0.1/" + QByteArray(3000, 'x');
    const QString plain = shortcut("plain.url", "http://127.0.0.1/page");
    const QString chain = shortcut("chain.url", QFile::encodeName(plain));
    const QString loopA = home.path() + "/a.url";
    // The two files name each other, so following them without a stop would never end; the
    // expected answer is empty.
    shortcut("a.url", QFile::encodeName(home.path() + "/b.url"));
    shortcut("b.url", QFile::encodeName(loopA));
    const QString script = shortcut("script.url", "  JavaScript:alert(document.cookie)");
    const QString tabbedScript = shortcut("tabbed.url", "jav\tascript:alert(document.cookie)");
    const QString wrappedScript = shortcut("wrapped.url", "view-source: View-Source:javascript:alert(1)");
    const QString longOne = shortcut("long.url", longTarget);
    const QString empty = shortcut("empty.url", "");

    EXPECT_EQ(ResolveShortcutTarget(plain), "http://127.0.0.1/page");
    EXPECT_EQ(ResolveShortcutTarget(chain), "http://127.0.0.1/page");
    EXPECT_EQ(ResolveShortcutTarget("file://" + chain), "http://127.0.0.1/page");
    EXPECT_EQ(ResolveShortcutTarget(loopA), "");
    // A script target comes back for the door that follows it to refuse and tell.
    for (const QString& scriptShortcut : {script, tabbedScript, wrappedScript})
        EXPECT_TRUE(AppInit::IsScriptAddress(ResolveShortcutTarget(scriptShortcut)))
            << ResolveShortcutTarget(scriptShortcut).toStdString();
    // All 3017 characters must come back, so a long target is not cut.
    EXPECT_EQ(ResolveShortcutTarget(longOne), QString::fromLatin1(longTarget));
    EXPECT_EQ(ResolveShortcutTarget(empty), "");
    EXPECT_EQ(ResolveShortcutTarget(home.path() + "/missing.url"), "");

    // A chain longer than the hop limit ends nowhere.
    QString next = plain;
    // Each pass points at the file before it: hop0.url at plain.url, up to hop9.url at hop8.url.
    // Starting from hop9.url, the web address is found only in the eleventh file, whereas
    // chain.url needs just two.
    for (int i = 0; i < 10; ++i)
        next = shortcut(QString("hop%1.url").arg(i), QFile::encodeName(next));
    EXPECT_EQ(ResolveShortcutTarget(next), "");
}
