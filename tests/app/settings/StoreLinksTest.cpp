#include "AppFixture.h"
#include "BoundByPermissions.h"
#include "NamedPipe.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/RegistryHelpers.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/RegistryStore.h"
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using namespace AppInit;

namespace {

const QString kTestKey = R"(Software\Vantrel\StoreLinks)";

// One store that keeps its damaged file aside: how its start reads the file and tells about
// it, and how the run then saves.
struct Store
{
    const char* name;
    QString path;
    QString keptConsequence; // said when the damaged file went aside
    QString notSaved;        // said when the file is left as it is for the run
    std::function<QString()> start;
    std::function<void()> save;
};

class StoreLinksTest : public AppFixture
{
protected:
    // The settings record, the extended settings and the registry's user hive.
    std::vector<Store> stores() const
    {
        return {
            {"Pref.vtp", State().sSysFolder + "/Pref.vtp", " The settings start from their defaults.",
             " The settings start from their defaults and are not saved in this session.",
             [] {
                 Prefer prefer;
                 prefer.LoadPref();
                 return prefer.DamageNotice();
             },
             [] {
                 Prefer prefer;
                 prefer.LoadPref();
                 prefer.setHomeUrl("https://this.run.test/");
                 prefer.SavePref();
             }},
            {"PrefExt.xml", State().sSysFolder + "/PrefExt.xml",
             " The extended settings start from their defaults.",
             " The extended settings start from their defaults and are not saved in this session.",
             [] {
                 Prefer prefer;
                 PreferExt extended(prefer);
                 extended.LoadPrefExt();
                 return extended.DamageNotice();
             },
             [] {
                 Prefer prefer;
                 PreferExt extended(prefer);
                 extended.LoadPrefExt();
                 extended.setQuickUrlFolder("this run");
                 extended.SavePrefExt();
             }},
            {"the user hive", RegistryStore().hiveFilePath(RegistryStore::HKEY_CURRENT_USER),
             " The registry starts empty.", " The program's registry entries are not saved in it.",
             [] { return KeepDamagedRegistryHives(); },
             [] {
                 RegistryStore().createKey(RegistryStore::HKEY_CURRENT_USER, kTestKey);
                 WriteRegValue(RegistryStore::HKEY_CURRENT_USER, kTestKey, "name", "this run",
                               RegistryStore::REG_SZ);
             }},
        };
    }

    // The store's file as the program writes it.
    static QByteArray intactFile(const Store& store)
    {
        store.save();
        return readAll(store.path);
    }

    QString drive() const { return QDir::cleanPath(State().sDataFolder + "/../Drive"); }
};

} // namespace

// A link the user made at a store's place stays where it is, whatever stands behind it: a
// damaged file is left to be mended and a file out of reach (its folder away, or closed to the
// user) to come back, a pipe or a device it leads to is never opened; the run takes no first start
// over it, saves nothing through it, and the message names the link, the file it leads to and why
// (a loop of links leads to none). A plain damaged file is kept aside as before.
TEST_F(StoreLinksTest, ALinkToAFileTheStoreCannotUseStaysAndIsTold)
{
    enum class Case
    {
        LinkToDamaged,
        LinkToMissing,
        LinkIntoClosedFolder,
        LinkLoop,
        LinkToPipe,
        LinkToDevice,
        PlainDamaged,
    };
    const std::pair<Case, const char*> cases[] = {
        {Case::LinkToDamaged, "a link to a damaged file"},
        {Case::LinkToMissing, "a link to a file whose folder is away"},
        {Case::LinkIntoClosedFolder, "a link into a folder the user may not open"},
        {Case::LinkLoop, "a link to itself"},
        {Case::LinkToPipe, "a link to a pipe no one writes to"},
        {Case::LinkToDevice, "a link to a device that never ends"},
        {Case::PlainDamaged, "a plain damaged file"},
    };
    forEachRow(stores(), [&](const Store& store) {
        const QByteArray intact = intactFile(store);
        ASSERT_FALSE(intact.isEmpty()) << store.name;
        const QByteArray damaged = intact.left(intact.size() / 2);
        forEachRow(cases, [&](const auto& row) {
            const auto& [which, what] = row;
            SCOPED_TRACE(std::string(store.name) + ", " + what);
            ASSERT_TRUE(QDir(drive()).removeRecursively() || !QFileInfo::exists(drive()));
            QFile::remove(store.path);
            QFile::remove(store.path + ".damaged");
            const QString closed = drive() + "/Closed";
            QString target = (which == Case::LinkIntoClosedFolder ? closed : drive() + "/Settings") + '/' +
                             QFileInfo(store.path).fileName();
            if (which == Case::LinkLoop)
                target = store.path;
            if (which == Case::LinkToDevice)
                target = "/dev/zero";
            if (which == Case::PlainDamaged) {
                writeFile(store.path, damaged);
            } else {
                if (which == Case::LinkToDamaged)
                    writeFile(target, damaged);
                if (which == Case::LinkIntoClosedFolder)
                    writeFile(target, intact);
                if (which == Case::LinkToPipe) {
                    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
                    ASSERT_TRUE(makeNamedPipe(target));
                }
                ASSERT_TRUE(QFile::link(target, store.path));
            }

            QString notice;
            {
                const ClosedFolder closedFolder(closed);
                runBoundByPermissions(home.path(), [&] {
                    notice = store.start();
                    store.save();
                });
            }

            const QString link = QDir::toNativeSeparators(store.path);
            const QString file = QDir::toNativeSeparators(target);
            switch (which) {
            case Case::LinkToDamaged:
                EXPECT_EQ(
                    notice,
                    QString("The file \"%1\" (a link to \"%2\") is damaged; the file it links to is left "
                            "as it is.")
                            .arg(link, file) +
                        store.notSaved);
                EXPECT_EQ(readAll(target), damaged) << "the user mends the file behind the link";
                break;
            case Case::LinkToMissing:
                EXPECT_EQ(
                    notice,
                    QString("The file \"%1\" cannot be reached: it is a link to \"%2\", which is not there.")
                            .arg(link, file) +
                        store.notSaved);
                EXPECT_FALSE(QFileInfo::exists(drive() + "/Settings")) << "nothing is made on the way";
                break;
            case Case::LinkIntoClosedFolder:
                EXPECT_EQ(notice,
                          QString("The file \"%1\" cannot be reached: it is a link to \"%2\", which cannot "
                                  "be opened: Permission denied.")
                                  .arg(link, file) +
                              store.notSaved);
                EXPECT_EQ(readAll(target), intact) << "the user's file is not written over";
                EXPECT_EQ(QDir(closed).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                          QStringList{QFileInfo(target).fileName()});
                break;
            case Case::LinkLoop:
                // It leads to no file: it is named alone, as a loop.
                EXPECT_EQ(notice,
                          QString("The file \"%1\" cannot be reached: it is a loop of links.").arg(link) +
                              store.notSaved);
                break;
            case Case::LinkToPipe:
            case Case::LinkToDevice:
                // Never opened: a pipe would hold the start, a device be read without end.
                EXPECT_EQ(notice,
                          QString("\"%1\" (a link to \"%2\") is %3, not a file; it is left as it is.")
                                  .arg(link, file, which == Case::LinkToPipe ? "a named pipe" : "a device") +
                              store.notSaved);
                EXPECT_EQ(RegularFile::KindAt(target),
                          which == Case::LinkToPipe ? RegularFile::Kind::Pipe : RegularFile::Kind::Device);
                break;
            case Case::PlainDamaged:
                EXPECT_EQ(notice,
                          QString("The file \"%1\" is damaged. It was kept as \"%1.damaged\".").arg(link) +
                              store.keptConsequence);
                EXPECT_EQ(readAll(store.path + ".damaged"), damaged);
                EXPECT_FALSE(QFileInfo(store.path).isSymLink());
                EXPECT_FALSE(readAll(store.path).isEmpty()) << "the run writes a new file";
                return;
            }
            EXPECT_EQ(QFileInfo(store.path).symLinkTarget(), target) << "the link stays as the user made it";
            EXPECT_FALSE(QFileInfo::exists(store.path + ".damaged"));
        });

        // The user mends the file (or brings the drive back): the next start reads it through the
        // link and saves into it.
        SCOPED_TRACE(std::string(store.name) + ", mended");
        QFile::remove(store.path);
        writeFile(drive() + "/Settings/" + QFileInfo(store.path).fileName(), intact);
        ASSERT_TRUE(QFile::link(drive() + "/Settings/" + QFileInfo(store.path).fileName(), store.path));
        EXPECT_EQ(store.start(), QString());
        store.save();
        EXPECT_TRUE(QFileInfo(store.path).isSymLink());
        EXPECT_FALSE(readAll(store.path).isEmpty());
        QFile::remove(store.path);
    });
}
