#include "platform/AtomicSave.h"
#include "NamedPipe.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What the link at the path says, as it was made.
QString LinkText(const QString& path)
{
    char text[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(text, size));
}

bool Save(const QString& path, const QByteArray& content)
{
    AtomicSave file(path);
    return file.open() && file.write(content) && file.commit();
}

// The names in the folder that are temporary files of a save of the file.
QStringList TemporaryFilesOf(const QString& path)
{
    const QFileInfo file(path);
    QStringList found;
    for (const QString& name : file.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (AtomicSave::isTemporaryName(file.fileName(), name))
            found << name;
    }
    found.sort();
    return found;
}

class AtomicSaveTest : public ::testing::Test
{
protected:
    TempHome home;
    QString folder = home.path() + QStringLiteral("/SYS");
    QString file = folder + QStringLiteral("/Pref.vtp");
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }
};

} // namespace

TEST(AtomicSaveNames, OnlyTheProgramsOwnTemporaryNameIsOne)
{
    const std::pair<const char*, bool> cases[] = {
        {"Pref.vtp.vtsave-AbC123", true},   {"Pref.vtp.vtsave-000000", true},
        {"Pref.vtp.vtsave-AbC12", false},   {"Pref.vtp.vtsave-AbC1234", false},
        {"Pref.vtp.vtsave-AbC-12", false},  {"Pref.vtp.vtsave-Äbc123", false},
        {"Pref.vtp.VTSAVE-AbC123", false},  {"Pref.vtp.backup", false},
        {"Pref.vtp.BACKUP", false},         {"Pref.vtp.before", false},
        {"Pref.vtp.AbCdEf", false},         {"Pref.vtpx.vtsave-AbC123", false},
        {"xPref.vtp.vtsave-AbC123", false}, {"Pref.vtp", false},
    };
    for (const auto& [name, temporary] : cases)
        EXPECT_EQ(AtomicSave::isTemporaryName("Pref.vtp", name), temporary) << name;

    // Of a save of any file: a name before the mark, six letters or digits after it.
    const std::pair<const char*, bool> ofAnyFile[] = {
        {"1234567.url.vtsave-AbC123", true},
        {"98.htm.vtsave-000000", true},
        {"x.vtsave-zzzzzz", true},
        {".vtsave-AbC123", false},
        {"98.htm.vtsave-AbC12", false},
        {"98.htm.vtsave-AbC1234", false},
        {"98.htm.vtsave-AbC-12", false},
        {"98.htm.VTSAVE-AbC123", false},
        {"98.htm", false},
        {"98.htm.vtsave-AbC123.bak", false},
    };
    for (const auto& [name, temporary] : ofAnyFile)
        EXPECT_EQ(AtomicSave::isAnyTemporaryName(name), temporary) << name;
}

// A save removes what a killed save of the same file left, and nothing else: not a user's files
// beside it whatever their names, not a link or a folder of the temporary name, not the file of a
// save still under way.
TEST_F(AtomicSaveTest, ASaveRemovesWhatAKilledSaveLeftAndKeepsEverythingElse)
{
    writeFile(file, "old settings");
    // What a killed save leaves: its temporary file, which no save holds any longer.
    const QString killed = file + ".vtsave-Kill01";
    writeFile(killed, "half of the new");
    const QStringList usersFiles = {"Pref.vtp.backup", "Pref.vtp.BACKUP",  "Pref.vtp.before",
                                    "Pref.vtp.AbCdEf", "Pref.vtp.damaged", "Pref.vtp.vtsave-AbC1234"};
    for (const QString& name : usersFiles)
        writeFile(folder + '/' + name, "the user's " + name.toUtf8());
    writeFile(home.path() + "/elsewhere", "a link's file");
    ASSERT_TRUE(QFile::link(home.path() + "/elsewhere", file + ".vtsave-Link01"));
    ASSERT_TRUE(QDir().mkpath(file + ".vtsave-Fold01/inside"));
    // A file of the name that has a second name of the user's is theirs.
    writeFile(home.path() + "/kept", "the user's, under two names");
    ASSERT_EQ(::link(QFile::encodeName(home.path() + "/kept").constData(),
                     QFile::encodeName(file + ".vtsave-Hard01").constData()),
              0);
    // A save under way holds its lock as long as it writes (another descriptor of it counts as
    // another program).
    writeFile(file + ".vtsave-Busy01", "another save's content");
    const int busy = ::open(QFile::encodeName(file + ".vtsave-Busy01").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    EXPECT_TRUE(Save(file, "new settings"));
    ::close(busy);

    EXPECT_EQ(readAll(file), "new settings");
    EXPECT_FALSE(QFileInfo::exists(killed)) << "the killed save's file stays";
    for (const QString& name : usersFiles)
        EXPECT_EQ(readAll(folder + '/' + name), "the user's " + name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(file + ".vtsave-Link01").isSymLink());
    EXPECT_EQ(readAll(home.path() + "/elsewhere"), "a link's file");
    EXPECT_TRUE(QFileInfo(file + ".vtsave-Fold01/inside").isDir());
    EXPECT_EQ(readAll(file + ".vtsave-Busy01"), "another save's content");
    EXPECT_EQ(readAll(file + ".vtsave-Hard01"), "the user's, under two names");
    EXPECT_EQ(TemporaryFilesOf(file), QStringList({"Pref.vtp.vtsave-Busy01", "Pref.vtp.vtsave-Fold01",
                                                   "Pref.vtp.vtsave-Hard01", "Pref.vtp.vtsave-Link01"}));
}

// In a folder of files named after windows, whose names no later save takes again, what killed
// saves of any of them left goes at once, and only that: a save under way, a link, a folder, a
// file with a second hard link and the user's files of other names stay, as does the folder below.
TEST_F(AtomicSaveTest, WhatKilledSavesOfAnyFileLeftInAFolderGoes)
{
    const QStringList killed = {"Pref.vtp.vtsave-Kill01", "4325376001.url.vtsave-a1B2c3",
                                "4325376002.htm.vtsave-ZZZZZZ"};
    for (const QString& name : killed)
        writeFile(folder + '/' + name, "half of a file");
    const QStringList usersFiles = {"4325376001.url", "notes.vtsave-AbC1234", "notes.vtsave-",
                                    "Busy.wpl.vtsave-Busy01", "Hard.htm.vtsave-Hard01"};
    for (const QString& name : usersFiles)
        writeFile(folder + '/' + name, name.toUtf8());
    ASSERT_EQ(::link(QFile::encodeName(folder + "/Hard.htm.vtsave-Hard01").constData(),
                     QFile::encodeName(home.path() + "/Hard.htm").constData()),
              0);
    const int busy =
        ::open(QFile::encodeName(folder + "/Busy.wpl.vtsave-Busy01").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    writeFile(home.path() + "/elsewhere", "a link's file");
    ASSERT_TRUE(QFile::link(home.path() + "/elsewhere", folder + "/Link.url.vtsave-Link01"));
    ASSERT_TRUE(QDir().mkpath(folder + "/Fold.url.vtsave-Fold01"));
    writeFile(folder + "/Session/7.url.vtsave-Below1", "in the folder below");

    AtomicSave::removeInterruptedSavesIn(folder);
    ::close(busy);

    for (const QString& name : killed)
        EXPECT_FALSE(QFileInfo::exists(folder + '/' + name)) << name.toStdString();
    for (const QString& name : usersFiles)
        EXPECT_EQ(readAll(folder + '/' + name), name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/Link.url.vtsave-Link01").isSymLink());
    EXPECT_EQ(readAll(home.path() + "/elsewhere"), "a link's file");
    EXPECT_TRUE(QFileInfo(folder + "/Fold.url.vtsave-Fold01").isDir());
    EXPECT_EQ(readAll(folder + "/Session/7.url.vtsave-Below1"), "in the folder below");
}

// A link at the path stays a link, in the same folder or to a file in another one, relative or
// not: the file it names gets the content and keeps its permissions, and no file of the save is
// left in either folder. Beside the file a link leads to, a file of the user's named like what a
// killed save leaves stays: that folder is theirs.
TEST_F(AtomicSaveTest, ASaveWritesThroughALink)
{
    const QString other = home.path() + QStringLiteral("/Synced");
    ASSERT_TRUE(QDir().mkpath(other));
    struct Case
    {
        const char* name;
        QString target; // what the link names
        QString file;   // the file behind it
    };
    const Case cases[] = {
        {"beside", "Pref.real", folder + "/Pref.real"},
        {"in another folder, relative", "../Synced/Pref.vtp", other + "/Pref.vtp"},
        {"in another folder, absolute", other + "/Abs.vtp", other + "/Abs.vtp"},
        {"through a second link", "../Synced/Chain", other + "/Chained.vtp"},
    };
    ASSERT_TRUE(QFile::link("Chained.vtp", other + "/Chain"));
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        writeFile(c.file, "before");
        ASSERT_EQ(::chmod(QFile::encodeName(c.file).constData(), 0640), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(c.target).constData(), QFile::encodeName(file).constData()), 0);
        EXPECT_EQ(AtomicSave::targetPath(file), c.file);
        const QString usersFile = c.file + ".vtsave-Ab12Cd";
        writeFile(usersFile, "the user's");

        EXPECT_TRUE(Save(file, "through the link"));
        EXPECT_TRUE(QFileInfo(file).isSymLink());
        EXPECT_EQ(LinkText(file), c.target);
        EXPECT_EQ(readAll(c.file), "through the link");
        EXPECT_EQ(ModeOf(c.file), 0640u);
        EXPECT_EQ(readAll(usersFile), "the user's") << "the user's file beside the linked one is gone";
        EXPECT_TRUE(TemporaryFilesOf(file).isEmpty());
        EXPECT_EQ(TemporaryFilesOf(c.file), QStringList{QFileInfo(usersFile).fileName()});
        QFile::remove(usersFile);
    });
    // A link to a file not there yet makes it.
    QFile::remove(file);
    ASSERT_TRUE(QFile::link(other + "/New.vtp", file));
    EXPECT_TRUE(Save(file, "first"));
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    EXPECT_EQ(readAll(other + "/New.vtp"), "first");

    // A link to a pipe or a device leads to no file of the program's: nothing is put in its place.
    const QString pipe = other + "/pipe";
    ASSERT_TRUE(makeNamedPipe(pipe));
    forEachRow({pipe, QStringLiteral("/dev/null")}, [&](const QString& target) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(file);
        ASSERT_TRUE(QFile::link(target, file));
        AtomicSave save(file);
        EXPECT_FALSE(save.open());
        EXPECT_EQ(save.errorString(), "\"" + target + "\" is no regular file");
        EXPECT_TRUE(QFileInfo(file).isSymLink());
        EXPECT_EQ(RegularFile::KindAt(target),
                  target == pipe ? RegularFile::Kind::Pipe : RegularFile::Kind::Device);
    });
    // A pipe standing at the path itself is no one else's: it is replaced as a damaged file is.
    QFile::remove(file);
    ASSERT_TRUE(makeNamedPipe(file));
    EXPECT_TRUE(Save(file, "in its place"));
    EXPECT_EQ(readAll(file), "in its place");
}

// A save that cannot be made says why, leaves the file as it was and no file of its own.
TEST_F(AtomicSaveTest, AFailedSaveSaysWhyAndLeavesTheFileAsItWas)
{
    writeFile(folder + "/plain", "a file, not a folder");
    ASSERT_TRUE(QDir().mkpath(folder + "/Folder.vtp"));
    ASSERT_TRUE(QFile::link("Loop.vtp", folder + "/Loop.vtp"));
    const std::pair<QString, const char*> cases[] = {
        {folder + "/missing/Pref.vtp", "No such file or directory"},
        {folder + "/plain/Pref.vtp", "Not a directory"},
        {folder + "/Folder.vtp", "Is a directory"},
        {folder + "/Loop.vtp", "Too many levels of symbolic links"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        AtomicSave save(path);
        EXPECT_FALSE(save.open());
        EXPECT_EQ(save.errorString(), reason);
        EXPECT_FALSE(save.commit());
    }
    EXPECT_TRUE(QFileInfo(folder + "/Folder.vtp").isDir());
    EXPECT_TRUE(QFileInfo(folder + "/Loop.vtp").isSymLink());

    // Dropped or never committed: the old file stays and the temporary file goes.
    writeFile(file, "old");
    {
        AtomicSave dropped(file);
        ASSERT_TRUE(dropped.open());
        ASSERT_TRUE(dropped.write("new"));
        EXPECT_EQ(TemporaryFilesOf(file).size(), 1);
    }
    EXPECT_EQ(readAll(file), "old");
    EXPECT_TRUE(TemporaryFilesOf(file).isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"Pref.vtp", "plain"}));
}

// Permissions: a new file takes those of any new file, a present file keeps its own, and a save
// may set others, which the file then has.
TEST_F(AtomicSaveTest, TheFileKeepsItsPermissionsUnlessTheSaveSetsThem)
{
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(Save(file, "new"));
    EXPECT_EQ(ModeOf(file), 0644u);
    forEachRow({0600u, 0640u, 0604u, 0660u, 0755u}, [&](const mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        ASSERT_TRUE(Save(file, "again"));
        EXPECT_EQ(ModeOf(file), mode);
    });
    AtomicSave owner(file);
    ASSERT_TRUE(owner.open());
    ASSERT_TRUE(owner.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(owner.write("only the owner's"));
    ASSERT_TRUE(owner.commit());
    EXPECT_EQ(ModeOf(file), 0600u);
    ::umask(mask);
}

// Content that is to take a name of its own gets it only where nothing holds the name: a file
// or a link there stays as it is and the content waits, whole, for the next name.
TEST_F(AtomicSaveTest, ANewNameIsGivenOnlyWhereNothingHoldsIt)
{
    writeFile(file, "the file");
    writeFile(folder + "/copy-1", "the user's");
    ASSERT_TRUE(QFile::link(home.path() + "/nowhere", folder + "/copy-2"));
    AtomicSave copy(file);
    ASSERT_TRUE(copy.openNew());
    ASSERT_TRUE(
        copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(copy.write("the copy"));
    EXPECT_EQ(copy.commitAsNew(folder + "/copy-1"), AtomicSave::NewName::Taken);
    EXPECT_EQ(copy.commitAsNew(folder + "/copy-2"), AtomicSave::NewName::Taken);
    EXPECT_EQ(copy.commitAsNew(folder + "/copy-3"), AtomicSave::NewName::Given);
    EXPECT_EQ(readAll(folder + "/copy-1"), "the user's");
    EXPECT_TRUE(QFileInfo(folder + "/copy-2").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/nowhere"));
    EXPECT_EQ(readAll(folder + "/copy-3"), "the copy");
    EXPECT_EQ(ModeOf(folder + "/copy-3"), 0640u);
    EXPECT_EQ(readAll(file), "the file");
    EXPECT_TRUE(TemporaryFilesOf(file).isEmpty());

    AtomicSave nowhere(file);
    ASSERT_TRUE(nowhere.openNew());
    EXPECT_EQ(nowhere.commitAsNew(folder + "/missing/copy"), AtomicSave::NewName::Failed);
    EXPECT_EQ(nowhere.errorString(), "No such file or directory");
    EXPECT_TRUE(TemporaryFilesOf(file).isEmpty());
}
