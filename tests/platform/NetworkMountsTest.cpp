/*
 * Exercises the code that drives the gio command, first its parsing and argument functions on
 * fixed strings, then whole runs against a shell script named gio that stands first in PATH.
 * Script and tests talk through files in one folder: a test writes marker files and a listing that
 * steer the script, and the script appends its calls and the answers it was given to logs the test
 * reads back. Mounting, unmounting and listing answer through callbacks, so the fixture's helpers
 * wait for each answer and hand it back as a plain return value.
 */
#include "platform/NetworkMounts.h"

#include "EnvironmentValue.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <optional>

using Location = NetworkMounts::Location;

namespace {

// What `gio mount -l` prints with a disk's volume and two network locations.
constexpr auto kListing = "Drive(0): QEMU HARDDISK\n"
                          "  Type: GProxyDrive (GProxyVolumeMonitorUDisks2)\n"
                          "  Volume(0): Data\n"
                          "    Type: GProxyVolume (GProxyVolumeMonitorUDisks2)\n"
                          "    Mount(0): Data -> file:///media/user/Data\n"
                          "      Type: GProxyMount (GProxyVolumeMonitorUDisks2)\n"
                          "Mount(0): 127.0.0.1:2121 -> ftp://127.0.0.1:2121/\n"
                          "  Type: GDaemonMount\n"
                          "Mount(1): share on server -> smb://server/share/\n"
                          "  Type: GDaemonMount\n";

TEST(NetworkMountsTest, OnlyListedMountsOutsideTheLocalFilesAreNetworkLocations)
{
    const QList<Location> locations = NetworkMounts::NetworkLocationsListed(kListing);
    ASSERT_EQ(locations.size(), 2);
    EXPECT_EQ(locations[0].name, "127.0.0.1:2121");
    EXPECT_EQ(locations[0].uri, "ftp://127.0.0.1:2121/");
    EXPECT_EQ(locations[1].name, "share on server");
    EXPECT_EQ(locations[1].uri, "smb://server/share/");
    EXPECT_TRUE(NetworkMounts::NetworkLocationsListed("").isEmpty());
}

TEST(NetworkMountsTest, GiosAnswersAreReadForTheFolderAndTheReason)
{
    // The path holds colons, commas and equal signs of its own, so everything after the "local
    // path: " label must come back uncut.
    EXPECT_EQ(NetworkMounts::LocalPathOf("display name: pub\nname: pub\ntype: directory\n"
                                         "uri: ftp://127.0.0.1:2121/pub\n"
                                         "local path: /run/user/1000/gvfs/ftp:host=127.0.0.1,port=2121/pub\n"
                                         "unix mount: gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw\n"),
              "/run/user/1000/gvfs/ftp:host=127.0.0.1,port=2121/pub");
    EXPECT_EQ(NetworkMounts::LocalPathOf("name: pub\nuri: ftp://127.0.0.1:2121/pub\n"), "");

    // The desktop's warnings around the line are not the reason.
    EXPECT_EQ(NetworkMounts::FailureOf("(gio mount:12): GVFS-RemoteVolumeMonitor-WARNING **: not supported\n"
                                       "gio: ftp://127.0.0.1:2121/: Could not connect to 127.0.0.1: "
                                       "Connection refused\n"),
              "Could not connect to 127.0.0.1: Connection refused");
    // Here no address follows "gio: ", so only that prefix goes; in the case above both the prefix
    // and the address are stripped. The typographic apostrophe checks that text beyond ASCII
    // survives.
    EXPECT_EQ(NetworkMounts::FailureOf("gio: volume doesn’t implement mount\n"),
              "volume doesn’t implement mount");
    // The line mentions gio but does not start with its prefix, so there is no reason to report.
    EXPECT_EQ(NetworkMounts::FailureOf("nothing of gio's own\n"), "");
}

TEST(NetworkMountsTest, AnAddressWithoutUserNameMountsAnonymouslyAndIsNeverAnOption)
{
    // The "--" ends the options. Without it the address "-u" in the second check would be taken as
    // the switch for unmounting.
    EXPECT_EQ(NetworkMounts::MountArguments("ftp://host/", true),
              QStringList({"mount", "-a", "--", "ftp://host/"}));
    EXPECT_EQ(NetworkMounts::MountArguments("-u", false), QStringList({"mount", "--", "-u"}));
}

TEST(NetworkMountsTest, QuestionsAreAnsweredOnceEachAndARefusedPasswordIsNotTriedAgain)
{
    // Each output is fed to the same answerer in turn, so a row needs as many answers as outputs.
    // An empty answer means that nothing is written to gio, while "\n" is a real answer that
    // leaves the field blank or accepts the default in brackets.
    struct Case
    {
        const char* name;
        QString user;
        QString password;
        QStringList outputs; // gio's output between two answers
        QList<QByteArray> answers;
        // Expected once a password question cannot be met, either because the password was already
        // sent or because there is none.
        bool givesUp;
    };
    // In the row "a refused password" the first two questions get "bob" and "wrong". The user
    // question then comes again and gets "bob" again, but the second password question gets
    // nothing and sets givesUp. In "no question yet" the piece "User" has no colon and so does not
    // count as a question.
    const Case cases[] = {
        {"user and password",
         "bob",
         "secret",
         {"Authentication Required\nEnter user and password for “host”:\nUser: ", "Password: "},
         {"bob\n", "secret\n"},
         false},
        {"the default domain",
         "bob",
         "secret",
         {"User [bob]: ", "Domain [WORKGROUP]: ", "Password: "},
         {"bob\n", "\n", "secret\n"},
         false},
        {"no question yet", "bob", "secret", {"Authentication Required\n", "User"}, {"", ""}, false},
        {"a refused password",
         "bob",
         "wrong",
         {"User: ", "Password: ", "User [bob]: ", "Password: "},
         {"bob\n", "wrong\n", "bob\n", ""},
         true},
        {"no password to give", "", "", {"User: ", "Password: "}, {"\n", ""}, true},
    };
    for (const Case& c : cases) {
        // The answerer remembers what it has already sent, so each row needs a new one.
        NetworkMounts::PromptAnswers answers{c.user, c.password};
        QList<QByteArray> given;
        for (const QString& output : c.outputs)
            given << answers.AnswerTo(output);
        EXPECT_EQ(given, c.answers) << c.name;
        EXPECT_EQ(answers.givesUp, c.givesUp) << c.name;
    }
}

// A gio on the PATH that records each call, one line of its arguments joined by "|", asks for
// a user name and a password when mounting (only "secret" is right, the server may allow
// anonymous log-ins), and answers for its mounts under the folder; "info" waits while the file
// "hold" is there, as for a stale share.
class FakeGio
{
public:
    // The old PATH stays behind the fake's folder because the script itself needs cat, rm, touch
    // and sleep from the system.
    explicit FakeGio(const QString& folder)
        : m_folder(folder), m_path("PATH", QFile::encodeName(folder) + "/bin:" + qgetenv("PATH"))
    {
        const QString script = m_folder + "/bin/gio";
        writeFile(script, R"(#!/bin/sh
f=')" + QFile::encodeName(m_folder) +
                              R"('
line=$1; shift; for a in "$@"; do line="$line|$a"; done; echo "$line" >> "$f/calls"
case "$line" in
mount\|-l) cat "$f/listing" 2>/dev/null ;;
mount\|-u\|--\|*) [ -f "$f/busy" ] && { echo "gio: ${line##*|}: The device is busy" >&2; exit 2; }; rm -f "$f/mounted" ;;
mount\|-a\|--\|*) [ -f "$f/anonymous" ] || { echo "gio: ${line##*|}: Anonymous log-in refused" >&2; exit 2; }
  touch "$f/mounted" ;;
mount\|--\|*) printf 'Authentication Required\nEnter user and password for host:\nUser: '; read user
  printf 'Password: '; read password; echo "$user/$password" >> "$f/answers"
  while [ "$password" != secret ]; do printf 'User [%s]: ' "$user"; read user
    printf 'Password: '; read password || { echo "gio: ${line##*|}: Password dialog cancelled" >&2; exit 2; }; done
  touch "$f/mounted" ;;
info\|--\|*) while [ -f "$f/hold" ]; do sleep 0.05; done
  [ -f "$f/mounted" ] || { echo "gio: ${line##*|}: The specified location is not mounted" >&2; exit 2; }
  echo "local path: $f/mount/${line##*|}" ;;
esac
)");
        // The shell script is found through PATH only if its owner may execute it.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // One entry for each run of gio, in the order they started. Skipping empty parts drops the
    // piece after the last newline.
    QStringList calls() const
    {
        return QString::fromUtf8(readAll(m_folder + "/calls")).split('\n', Qt::SkipEmptyParts);
    }
    // One "user/password" entry for each mount that asked. The script logs only the first pair, so
    // answers to repeated questions do not show up here.
    QStringList answers() const
    {
        return QString::fromUtf8(readAll(m_folder + "/answers")).split('\n', Qt::SkipEmptyParts);
    }
    // The script tests only whether the marker exists, so its content can be empty. A marker stays
    // in force until its file is removed.
    void mark(const char* name) const { writeFile(m_folder + '/' + name, ""); }
    void list(const QByteArray& listing) const { writeFile(m_folder + "/listing", listing); }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    // The fake has to be found for as long as a test may start gio, so the changed PATH is held as
    // a member.
    EnvironmentValue m_path;
};

// The order of the members matters: the fake's folder lies below the temporary home, and the
// mounts come last so that they are destroyed while the fake and its folder still exist.
class NetworkMountsRunTest : public ::testing::Test
{
protected:
    // If no answer comes in time, the expectation fails and a default outcome is returned, so the
    // calling test goes on to its own checks.
    NetworkMounts::Outcome mount(const QString& address, const QString& user, const QString& password)
    {
        std::optional<NetworkMounts::Outcome> outcome;
        mounts.Mount(address, user, password, [&](const NetworkMounts::Outcome& o) { outcome = o; });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(NetworkMounts::Outcome{});
    }

    // The locations as the desktop tells them, once it has.
    QList<Location> listed()
    {
        // The optional tells "not answered yet" from "answered with no locations", which is a
        // valid answer of its own.
        std::optional<QList<Location>> told;
        QObject context;
        mounts.ListMountedLocations(&context, [&](const QList<Location>& locations) { told = locations; });
        // Never told while being asked.
        EXPECT_FALSE(told.has_value());
        EXPECT_TRUE(waitFor([&] { return told.has_value(); }));
        return told.value_or(QList<Location>{});
    }

    NetworkMounts::Outcome unmount(const QString& uri)
    {
        std::optional<NetworkMounts::Outcome> outcome;
        mounts.Unmount(uri, [&](const NetworkMounts::Outcome& o) { outcome = o; });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(NetworkMounts::Outcome{});
    }

    TempHome home;
    FakeGio gio{home.path() + "/gio"};
    NetworkMounts mounts;
};

TEST_F(NetworkMountsRunTest, AMountAnswersTheQuestionsAndGivesTheAddressesFolder)
{
    const NetworkMounts::Outcome outcome = mount("sftp://host/pub", "bob", "secret");
    EXPECT_TRUE(outcome.done);
    // The script answers "info" with its folder, "/mount/" and the address as given, so the double
    // slash shows that the path is passed on without being tidied.
    EXPECT_EQ(outcome.folder, gio.folder() + "/mount/sftp://host/pub");
    // Mounting prints no folder, so a second call to "info" has to follow it to learn the local
    // path.
    EXPECT_EQ(gio.calls(), QStringList({"mount|--|sftp://host/pub", "info|--|sftp://host/pub"}));
    EXPECT_EQ(gio.answers(), QStringList{"bob/secret"});
}

TEST_F(NetworkMountsRunTest, AFailedMountSaysWhy)
{
    struct Case
    {
        const char* name;
        QString user;
        QString password;
        const char* failure;
    };
    // In the first two rows the program stops answering and its own sentence must replace gio's
    // "Password dialog cancelled". In the third gio gives the reason itself, and the text after
    // the address is passed on.
    const Case cases[] = {
        {"refused", "bob", "wrong", "The server did not accept the user name and password."},
        {"no password", "bob", "", "The server asks for a user name and a password."},
        {"anonymous", "", "", "Anonymous log-in refused"},
    };
    for (const Case& c : cases) {
        const NetworkMounts::Outcome outcome = mount("ftp://host/", c.user, c.password);
        EXPECT_FALSE(outcome.done) << c.name;
        EXPECT_EQ(outcome.failure, c.failure) << c.name;
        EXPECT_EQ(outcome.folder, "") << c.name;
    }
}

TEST_F(NetworkMountsRunTest, AnAnonymousMountAndAnUnmountGiveTheirArguments)
{
    gio.mark("anonymous");
    EXPECT_TRUE(mount("ftp://host/", "", "").done);

    // With this marker the script refuses to unmount and exits with code 2, leaving the location
    // mounted.
    gio.mark("busy");
    const NetworkMounts::Outcome busy = unmount("ftp://host/");
    EXPECT_FALSE(busy.done);
    EXPECT_EQ(busy.failure, "The device is busy");

    QFile::remove(gio.folder() + "/busy");
    EXPECT_TRUE(unmount("ftp://host/").done);
    // The refused unmount is logged as well, hence two equal entries. Only the mount is followed
    // by "info".
    EXPECT_EQ(gio.calls(), QStringList({"mount|-a|--|ftp://host/", "info|--|ftp://host/",
                                        "mount|-u|--|ftp://host/", "mount|-u|--|ftp://host/"}));
}

TEST_F(NetworkMountsRunTest, MountingNeedsGioGvfsAndTheSessionBus)
{
    const QString systemData = home.path() + "/system-share";
    QDir().mkpath(systemData);
    // Points the search for system services at an empty folder, so that a gvfs installed on the
    // machine running the test does not count.
    const EnvironmentValue dataDirs("XDG_DATA_DIRS", QFile::encodeName(systemData));
    // Nothing listens at this address, yet the reason is expected to be empty later on. The check
    // therefore looks at whether the variable is set and does not need a connection.
    const EnvironmentValue bus("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent"));

    const QString withGio = mounts.MountingUnavailableReason();
    QString withoutGio;
    {
        // Limited to this block, because the later checks need the fake gio to be found again.
        const EnvironmentValue path("PATH", QFile::encodeName(home.path() + "/empty"));
        withoutGio = mounts.MountingUnavailableReason();
    }
    // This service file alone turns the answer from "gvfs is missing" into no reason at all.
    writeFile(systemData + "/dbus-1/services/org.gtk.vfs.Daemon.service", "[D-BUS Service]\n");
    const QString withGvfs = mounts.MountingUnavailableReason();
    bus.set(std::nullopt);
    const QString withoutBus = mounts.MountingUnavailableReason();
    // Nothing is asked of a desktop that cannot mount.
    gio.list(kListing);

    EXPECT_TRUE(withoutGio.contains("\"gio\" (the Debian package libglib2.0-bin)"))
        << withoutGio.toStdString();
    EXPECT_TRUE(withGio.contains("gvfs (the Debian packages gvfs-backends and gvfs-fuse)"))
        << withGio.toStdString();
    EXPECT_TRUE(withoutBus.contains("D-Bus")) << withoutBus.toStdString();
    EXPECT_EQ(withGvfs, "");
    // The bus variable is still unset here, so the answer is empty although the listing holds two
    // locations, and the empty call log shows that gio was not even started.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(gio.calls().isEmpty());
}

TEST_F(NetworkMountsRunTest, MountedLocationsComeWithTheirFoldersWhileTheProgramRunsOn)
{
    // The service file lies in the user's own data folder this time, which has to count as well as
    // a system folder.
    writeFile(home.path() + "/.local/share/dbus-1/services/org.gtk.vfs.Daemon.service", "[D-BUS Service]\n");
    const EnvironmentValue bus("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent"));
    gio.list(kListing);
    // Without this marker "info" fails for both locations and they would have no folder.
    gio.mark("mounted");
    const QList<Location> locations = listed();
    ASSERT_EQ(locations.size(), 2);
    EXPECT_EQ(locations[0].name, "127.0.0.1:2121");
    EXPECT_EQ(locations[0].folder, gio.folder() + "/mount/ftp://127.0.0.1:2121/");
    EXPECT_EQ(locations[1].uri, "smb://server/share/");
    EXPECT_EQ(locations[1].folder, gio.folder() + "/mount/smb://server/share/");
    // The listing has to come first, as it supplies the addresses. The two "info" calls may reach
    // the log in either order, so the rest is sorted before comparing.
    QStringList calls = gio.calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.takeFirst(), "mount|-l");
    calls.sort();
    EXPECT_EQ(calls, QStringList({"info|--|ftp://127.0.0.1:2121/", "info|--|smb://server/share/"}));

    // A share that does not answer holds nothing but its own answer: the loop runs on.
    gio.mark("hold");
    std::optional<QList<Location>> answer;
    QObject receiver;
    mounts.ListMountedLocations(&receiver, [&](const QList<Location>& locations) { answer = locations; });
    bool loopRan = false;
    // Queued after the request, so it can fire only if the request returned and the event loop is
    // free while "info" still waits.
    QTimer::singleShot(0, [&] { loopRan = true; });
    ASSERT_TRUE(waitFor([&] { return loopRan; }));
    // The listing itself is not held up, so an answer at this point would mean that locations are
    // told before their folders are known.
    EXPECT_FALSE(answer.has_value());
    QFile::remove(gio.folder() + "/hold");
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->size(), 2);
}

} // namespace
