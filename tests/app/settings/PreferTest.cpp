#include "app/settings/Prefer.h"
#include "AppFixture.h"
#include "ScriptTexts.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/UiText.h"
#include "platform/AtomicSave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>
#include <QtEndian>
#include <functional>
#include <sys/stat.h>

using namespace AppInit;

namespace {

constexpr int kRecordLength = 17659;

enum class Kind
{
    Int,
    Text,   // read back trimmed
    Padded, // read back with its pad blanks
    Pwd,    // stored scrambled
};

// The record's fields as the file format defines them, written down independently of the
// store, so a wrong offset or width in the store shows here.
struct FieldSpec
{
    const char* name;
    int offset;
    int width;
    Kind kind;
    std::function<QVariant(const Prefer&)> get;
    std::function<void(Prefer&, const QString&)> set = nullptr; // text fields only
};

// clang-format off
#define INT_FIELD(name, offset) {#name, offset, 2, Kind::Int, [](const Prefer& p) { return QVariant(int(p.name())); }}
#define TEXT_FIELD(name, offset, width, kind) \
    {#name, offset, width, kind, [](const Prefer& p) { return QVariant(p.name()); }, \
     [](Prefer& p, const QString& text) { p.set##name(text); }}
// clang-format on

const std::vector<FieldSpec>& recordFields()
{
    static const std::vector<FieldSpec> fields = {
        INT_FIELD(StartBrowser, 10),
        INT_FIELD(HistoryRows, 12),
        INT_FIELD(MdiWidth, 14),
        INT_FIELD(MdiHeight, 16),
        INT_FIELD(MdiState, 18),
        INT_FIELD(StatusBar, 20),
        TEXT_FIELD(HomeUrl, 22, 2083, Kind::Text),
        TEXT_FIELD(SearchEngine, 2105, 2083, Kind::Text),
        TEXT_FIELD(MailClient, 4188, 2083, Kind::Text),
        INT_FIELD(Toolbar, 6271),
        INT_FIELD(Adresszeile, 6273),
        INT_FIELD(TabStrip, 6275),
        INT_FIELD(LoadOption, 6277),
        TEXT_FIELD(Group, 6279, 200, Kind::Padded),
        TEXT_FIELD(GroupFile, 6479, 2083, Kind::Padded),
        TEXT_FIELD(Layout, 8562, 2083, Kind::Padded),
        TEXT_FIELD(MailSrv1, 10645, 250, Kind::Text),
        TEXT_FIELD(User1, 10895, 250, Kind::Text),
        TEXT_FIELD(Pwd1, 11145, 200, Kind::Pwd),
        INT_FIELD(EnableMailCheck1, 11345),
        TEXT_FIELD(MailSrv2, 11347, 250, Kind::Text),
        TEXT_FIELD(User2, 11597, 250, Kind::Text),
        TEXT_FIELD(Pwd2, 11847, 200, Kind::Pwd),
        INT_FIELD(EnableMailCheck2, 12047),
        TEXT_FIELD(MailSrv3, 12049, 250, Kind::Text),
        TEXT_FIELD(User3, 12299, 250, Kind::Text),
        TEXT_FIELD(Pwd3, 12549, 200, Kind::Pwd),
        INT_FIELD(EnableMailCheck3, 12749),
        TEXT_FIELD(MailSrv4, 12751, 250, Kind::Text),
        TEXT_FIELD(User4, 13001, 250, Kind::Text),
        TEXT_FIELD(Pwd4, 13251, 200, Kind::Pwd),
        INT_FIELD(EnableMailCheck4, 13451),
        INT_FIELD(CheckIntervall, 13453),
        INT_FIELD(VisualStyle, 13455),
        INT_FIELD(SoundNotify, 13457),
        INT_FIELD(TabAlign, 13459),
        INT_FIELD(AllowOpenWin, 13461),
        INT_FIELD(AllowResizeWin, 13463),
        INT_FIELD(AllowWinInBack, 13465),
        INT_FIELD(AllowWinRef, 13467),
        TEXT_FIELD(SearchEngineFile, 13469, 2083, Kind::Text),
        TEXT_FIELD(HomeTitle, 15552, 20, Kind::Text),
        INT_FIELD(IEPopupBlocker, 15572),
        TEXT_FIELD(BiblioFile, 15574, 2083, Kind::Text),
        INT_FIELD(OpenInNewWin, 17657),
    };
    return fields;
}

#undef INT_FIELD
#undef TEXT_FIELD

const FieldSpec& field(const char* name)
{
    for (const FieldSpec& f : recordFields()) {
        if (qstrcmp(f.name, name) == 0)
            return f;
    }
    throw std::logic_error(name);
}

qint16 intAt(const QByteArray& record, int offset)
{
    return qFromLittleEndian<qint16>(record.constData() + offset);
}

void putInt(QByteArray& record, int offset, qint16 value)
{
    qToLittleEndian<qint16>(value, record.data() + offset);
}

void putText(QByteArray& record, const FieldSpec& f, const QByteArray& bytes)
{
    record.replace(f.offset, f.width, bytes.leftJustified(f.width, ' ', true));
}

QByteArray fieldBytes(const QByteArray& record, const char* name)
{
    const FieldSpec& f = field(name);
    return record.mid(f.offset, f.width);
}

// A valid record of defaults-like content: marker, and the three fields that must not start
// with a zero byte.
QByteArray minimalRecord()
{
    QByteArray record(kRecordLength, ' ');
    putInt(record, 0, -1);
    record.replace(2, 8, QByteArray(8, '\0'));
    for (const FieldSpec& f : recordFields()) {
        if (f.kind == Kind::Int)
            putInt(record, f.offset, 0);
    }
    putText(record, field("MailClient"), "mail");
    putText(record, field("SearchEngineFile"), "/opt/search.html");
    putText(record, field("BiblioFile"), "https://links.example.test/x.xml");
    return record;
}

} // namespace

class PreferTest : public AppFixture
{
protected:
    QString prefPath() const { return State().sSysFolder + "/Pref.vtp"; }
    QByteArray errorLog() const { return readAll(ErrorLogPath()); }
};

TEST_F(PreferTest, FieldTableCoversTheRecordWithoutGaps)
{
    int next = 10; // after the marker and the reserved bytes
    for (const FieldSpec& f : recordFields()) {
        EXPECT_EQ(f.offset, next) << f.name;
        next = f.offset + f.width;
    }
    EXPECT_EQ(next, kRecordLength);
    EXPECT_EQ(recordFields().size(), 45u);
}

// The golden record: every field holds its own value, so a field read from or written to a
// wrong place shows. Integers have two non-zero bytes to catch the byte order.
TEST_F(PreferTest, GoldenRecordRoundTripsFieldByField)
{
    QByteArray golden(kRecordLength, '\0');
    putInt(golden, 0, -1);
    golden.replace(2, 8, QByteArray("\x01\x02\x03\x04\xF5\xF6\xF7\xF8", 8));
    QHash<QString, QVariant> expected;
    int n = 0;
    for (const FieldSpec& f : recordFields()) {
        ++n;
        const QString name = QString::fromLatin1(f.name);
        switch (f.kind) {
        case Kind::Int: {
            const qint16 value = static_cast<qint16>(n * 0x0103 * (n % 2 ? -1 : 1));
            putInt(golden, f.offset, value);
            expected[name] = int(value);
            break;
        }
        case Kind::Text: {
            const QByteArray bytes = QByteArray(f.name).left(f.width - 2) + "\xE4\x80";
            putText(golden, f, bytes);
            expected[name] =
                QString(QString::fromLatin1(f.name).left(f.width - 2) + QChar(0xE4) + QChar(0x20AC));
            break;
        }
        case Kind::Padded:
            putText(golden, f, QByteArray(f.name) + " x");
            expected[name] = QString(QString::fromLatin1(f.name) + " x").leftJustified(f.width, ' ');
            break;
        case Kind::Pwd:
            // Any bytes from 0x21 up are a stored password; the loaded form is checked below.
            putText(golden, f, QByteArray("Qz!9~\xE9") + char('0' + n % 10));
            break;
        }
    }
    writeFile(prefPath(), golden);

    Prefer pref;
    pref.LoadPref();
    EXPECT_FALSE(pref.FirstStart());
    for (const FieldSpec& f : recordFields()) {
        const QVariant value = f.get(pref);
        if (f.kind == Kind::Pwd) {
            EXPECT_EQ(value.toString().size(), 7) << f.name;
            EXPECT_NE(value.toString(), QString::fromLatin1(golden.mid(f.offset, 7))) << f.name;
        } else {
            EXPECT_EQ(value, expected.value(QString::fromLatin1(f.name))) << f.name;
        }
    }

    pref.SavePref();
    const QByteArray saved = readAll(prefPath());
    ASSERT_EQ(saved.size(), kRecordLength);
    for (const FieldSpec& f : recordFields())
        EXPECT_EQ(saved.mid(f.offset, f.width), golden.mid(f.offset, f.width)) << f.name;
    EXPECT_EQ(saved.left(10), golden.left(10));
    EXPECT_EQ(errorLog(), QByteArray());
}

TEST_F(PreferTest, BytesBeyondTheRecordAreKept)
{
    writeFile(prefPath(), minimalRecord() + "tail of a longer file");
    Prefer pref;
    pref.LoadPref();
    pref.setHomeUrl("https://changed.example.test/");
    pref.SavePref();
    const QByteArray saved = readAll(prefPath());
    EXPECT_TRUE(saved.endsWith("tail of a longer file"));
    EXPECT_TRUE(fieldBytes(saved, "HomeUrl").startsWith("https://changed.example.test/ "));
}

// A record of an earlier version may end before the whole: when it reaches BiblioFile it loads
// with its values, the bytes it lacks read as zero, and the next save writes it whole. One that
// ends before BiblioFile is damaged.
TEST_F(PreferTest, AShorterRecordLoadsWhenItReachesBiblioFile)
{
    const QString biblio = "https://links.example.test/x.xml";
    QByteArray whole = minimalRecord();
    putText(whole, field("MailSrv1"), "pop.example.test");
    putInt(whole, field("OpenInNewWin").offset, -1);
    struct Case
    {
        int length;
        QString biblioFile; // empty: damaged
    };
    const Case cases[] = {
        {kRecordLength - 2, biblio},   // without OpenInNewWin
        {15574 + 10, biblio.left(10)}, // cut inside BiblioFile
        {15574 + 1, biblio.left(1)},   // BiblioFile's first byte only
        {15574, {}},                   // ends before BiblioFile
        {100, {}},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.length);
        ASSERT_TRUE(QDir(State().sSysFolder).removeRecursively());
        const QByteArray stored = whole.left(c.length);
        writeFile(prefPath(), stored);
        Prefer pref;
        pref.LoadPref();
        if (c.biblioFile.isEmpty()) {
            EXPECT_TRUE(pref.FirstStart());
            EXPECT_EQ(pref.MailSrv1(), "");
            EXPECT_TRUE(pref.DamageNotice().contains(prefPath() + ".damaged"));
            EXPECT_EQ(readAll(prefPath() + ".damaged"), stored);
            return;
        }
        EXPECT_FALSE(pref.FirstStart());
        EXPECT_EQ(pref.DamageNotice(), QString());
        EXPECT_EQ(pref.MailSrv1(), "pop.example.test");
        EXPECT_EQ(pref.BiblioFile(), c.biblioFile);
        EXPECT_EQ(pref.OpenInNewWin(), 0) << "the bytes the record lacks read as zero";
        EXPECT_EQ(readAll(prefPath()), stored) << "loading writes nothing";
        EXPECT_FALSE(QFileInfo::exists(prefPath() + ".damaged"));
        pref.SavePref();
        const QByteArray saved = readAll(prefPath());
        EXPECT_EQ(saved.size(), kRecordLength);
        EXPECT_EQ(fieldBytes(saved, "MailSrv1").trimmed(), "pop.example.test");
    });
}

// A save removes what a save killed before its rename left beside the record, and only that: the
// user's own files beside it, whatever their names, and a kept damaged record stay.
TEST_F(PreferTest, ASaveRemovesWhatAKilledSaveLeftAndKeepsTheUsersFiles)
{
    writeFile(prefPath(), minimalRecord());
    const QString stale = prefPath() + ".vtsave-oTeEDC";
    ASSERT_TRUE(AtomicSave::isTemporaryName("Pref.vtp", QFileInfo(stale).fileName()));
    writeFile(stale, minimalRecord().left(500));
    const QStringList kept = {"Pref.vtp.damaged", "Pref.vtp.backup", "Pref.vtp.BACKUP", "Pref.vtp.before",
                              "Pref.vtp.oTeEDC"};
    const QString folder = QFileInfo(prefPath()).path();
    for (const QString& name : kept)
        writeFile(folder + '/' + name, name.toUtf8());
    Prefer pref;
    pref.LoadPref();
    pref.SavePref();
    EXPECT_FALSE(QFileInfo::exists(stale));
    for (const QString& name : kept)
        EXPECT_EQ(readAll(folder + '/' + name), name.toUtf8());
    EXPECT_EQ(readAll(prefPath()).size(), kRecordLength);
}

TEST_F(PreferTest, MissingFileGivesDefaultsAndFirstStartOnce)
{
    Prefer pref;
    pref.LoadPref();
    EXPECT_TRUE(pref.FirstStart());

    const QByteArray saved = readAll(prefPath());
    ASSERT_EQ(saved.size(), kRecordLength);
    EXPECT_EQ(intAt(saved, 0), -1);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(prefPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u); // it holds the mail passwords

    const QHash<QString, QVariant> defaults = {
        {"StartBrowser", 0},
        {"HistoryRows", 0},
        {"MdiWidth", 10485},
        {"MdiHeight", 7470},
        {"MdiState", 2}, // the first start opens the main window maximised
        {"StatusBar", 1},
        {"HomeUrl", UIText(104)},
        {"SearchEngine", UIText(100)},
        {"MailClient", QString()},
        {"Toolbar", -1},
        {"Adresszeile", -1},
        {"TabStrip", -1},
        {"LoadOption", 1},
        {"EnableMailCheck1", 0},
        {"EnableMailCheck2", 0},
        {"EnableMailCheck3", 0},
        {"EnableMailCheck4", 0},
        {"CheckIntervall", 5},
        {"VisualStyle", 3}, // the newest Windows branch of the platform profile
        {"SoundNotify", 0},
        {"TabAlign", 1},
        {"AllowOpenWin", -1},
        {"AllowResizeWin", 0},
        {"AllowWinInBack", 0},
        {"AllowWinRef", -1},
        {"SearchEngineFile", QString(State().sMiscFolder + "/search.html")},
        {"HomeTitle", QString()},
        {"IEPopupBlocker", -1},
        {"BiblioFile", UIText(108)},
        {"OpenInNewWin", 0},
    };
    Prefer again;
    again.LoadPref();
    EXPECT_FALSE(again.FirstStart());
    for (const FieldSpec& f : recordFields()) {
        const QString name = QString::fromLatin1(f.name);
        QVariant expected = defaults.value(name, QString());
        if (f.kind == Kind::Padded)
            expected = QString(f.width, ' '); // empty, but read back with its pad blanks
        EXPECT_EQ(f.get(pref), f.kind == Kind::Padded ? QVariant(QString()) : expected) << f.name;
        EXPECT_EQ(f.get(again), expected) << f.name;
    }
    EXPECT_EQ(again.Group().trimmed(), QString());
}

TEST_F(PreferTest, VisualStyleDefaultFollowsTheSystem)
{
    Prefer newest;
    newest.LoadPref();
    EXPECT_EQ(newest.VisualStyle(), 3);

    QFile::remove(prefPath());
    Platform().bWin7 = false;
    Platform().bWinVista = false;
    Platform().bWinXP = true;
    Prefer older;
    older.LoadPref();
    EXPECT_EQ(older.VisualStyle(), 6);
}

TEST_F(PreferTest, InvalidRecordsAreReplacedByDefaults)
{
    struct Case
    {
        const char* what;
        std::function<QByteArray()> content;
    };
    const Case cases[] = {
        {"marker 1",
         [] {
             QByteArray r = minimalRecord();
             putInt(r, 0, 1);
             return r;
         }},
        {"cut before BiblioFile", [] { return minimalRecord().left(15574); }},
        {"zero first byte of MailClient",
         [] {
             QByteArray r = minimalRecord();
             r[4188] = '\0';
             return r;
         }},
        {"zero first byte of SearchEngineFile",
         [] {
             QByteArray r = minimalRecord();
             r[13469] = '\0';
             return r;
         }},
        {"empty file", [] { return QByteArray(); }},
    };
    for (const Case& c : cases) {
        writeFile(prefPath(), c.content());
        Prefer pref;
        pref.setMdiWidth(1234);
        pref.LoadPref();
        EXPECT_TRUE(pref.FirstStart()) << c.what;
        EXPECT_EQ(pref.MdiWidth(), 10485) << c.what;
        EXPECT_EQ(pref.BiblioFile(), UIText(108)) << c.what;
        const QByteArray saved = readAll(prefPath());
        EXPECT_EQ(saved.size(), kRecordLength) << c.what;
        EXPECT_EQ(intAt(saved, 0), -1) << c.what;
    }
}

TEST_F(PreferTest, ReadingTrimsTextsButKeepsThePaddedFields)
{
    QByteArray record = minimalRecord();
    putText(record, field("MailSrv1"), "  pop.example.test");
    putText(record, field("Group"), "  Work/Daily");
    putText(record, field("BiblioFile"), " ");
    writeFile(prefPath(), record);

    Prefer pref;
    pref.LoadPref();
    EXPECT_FALSE(pref.FirstStart());
    EXPECT_EQ(pref.MailSrv1(), "pop.example.test");
    EXPECT_EQ(pref.Group(), QString("  Work/Daily").leftJustified(200, ' '));
    EXPECT_EQ(pref.Layout(), QString(2083, ' '));
    // A blank link-library field reads as the default, and the file keeps it until a save.
    EXPECT_EQ(pref.BiblioFile(), UIText(108));
    EXPECT_EQ(readAll(prefPath()), record);
}

TEST_F(PreferTest, TheDefaultEngineFileOfAnotherProgramFolderReadsAsTodays)
{
    QByteArray record = minimalRecord();
    putText(record, field("SearchEngineFile"), "/gone/build/misc/search.html");
    writeFile(prefPath(), record);
    Prefer pref;
    pref.LoadPref();
    EXPECT_EQ(pref.SearchEngineFile(), State().sMiscFolder + "/search.html");
}

TEST_F(PreferTest, TextsAreCutToTheirFieldWhenSaved)
{
    Prefer pref;
    pref.LoadPref();
    const QString longUrl = "https://example.test/" + QString(3000 - 21, 'a');
    pref.setHomeUrl(longUrl);
    const QString feedTitle = "<FEED />" + QString(40, 'f');
    pref.setHomeTitle(feedTitle);
    pref.SavePref();

    const QByteArray saved = readAll(prefPath());
    ASSERT_EQ(saved.size(), kRecordLength);
    EXPECT_EQ(fieldBytes(saved, "HomeUrl"), longUrl.left(2083).toLatin1());
    Prefer again;
    again.LoadPref();
    EXPECT_EQ(again.HomeUrl(), longUrl.left(2083));
    EXPECT_EQ(again.HomeTitle(), feedTitle.left(20));
    EXPECT_TRUE(again.HomeTitle().startsWith("<FEED />"));
    EXPECT_EQ(again.SearchEngine(), UIText(100)); // the neighbour is untouched
}

TEST_F(PreferTest, AHomeAddressInAnyScriptComesBackAsTheSameAddress)
{
    Prefer pref;
    pref.LoadPref();
    pref.setHomeUrl(QString::fromUtf8("http://127.0.0.1/поиск?q=日本"));
    pref.setHomeTitle(QString::fromUtf8("Дом"));
    pref.SavePref();

    const QByteArray saved = readAll(prefPath());
    EXPECT_EQ(fieldBytes(saved, "HomeUrl").trimmed(),
              "http://127.0.0.1/%D0%BF%D0%BE%D0%B8%D1%81%D0%BA?q=%E6%97%A5%E6%9C%AC");
    Prefer again;
    again.LoadPref();
    EXPECT_EQ(QUrl(again.HomeUrl()), QUrl(QString::fromUtf8("http://127.0.0.1/поиск?q=日本")));
    EXPECT_EQ(again.HomeTitle(), QString::fromUtf8("Дом"));
}

TEST_F(PreferTest, WindowSizesBeyondTheFieldAreClamped)
{
    Prefer pref;
    pref.LoadPref();
    pref.setMdiWidth(15 * 3840); // a wide screen in twips
    pref.setMdiHeight(-40000);
    EXPECT_EQ(pref.MdiWidth(), 32767);
    EXPECT_EQ(pref.MdiHeight(), -32768);
    pref.SavePref();
    Prefer again;
    again.LoadPref();
    EXPECT_EQ(again.MdiWidth(), 32767);
    EXPECT_EQ(again.MdiHeight(), -32768);
}

TEST_F(PreferTest, PasswordsAreStoredScrambledAndComeBack)
{
    const QString passwords[] = {
        " lead and trail ",                                         // blanks at both ends survive the trim
        QString::fromUtf8("Gr\u00F6\u00DFe\u20AC~!") + QChar(0xFF), // the code page's high half
        QString(250, 'p'),                                          // longer than the field
        QString(),
    };
    Prefer pref;
    pref.LoadPref();
    pref.setPwd1(passwords[0]);
    pref.setPwd2(passwords[1]);
    pref.setPwd3(passwords[2]);
    pref.setPwd4(passwords[3]);
    pref.SavePref();

    const QByteArray saved = readAll(prefPath());
    const char* names[] = {"Pwd1", "Pwd2", "Pwd3", "Pwd4"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray stored = fieldBytes(saved, names[i]);
        const qsizetype length = qMin<qsizetype>(passwords[i].size(), 200);
        // The scrambled text has the password's length and no blank of its own.
        EXPECT_EQ(stored.mid(length), QByteArray(200 - length, ' ')) << names[i];
        EXPECT_FALSE(stored.left(length).contains(' ')) << names[i];
        if (length > 0) {
            EXPECT_FALSE(stored.contains(passwords[i].left(4).toLatin1())) << names[i];
        }
    }
    EXPECT_NE(fieldBytes(saved, "Pwd3").left(200), QByteArray(200, 'p'));

    Prefer again;
    again.LoadPref();
    EXPECT_EQ(again.Pwd1(), passwords[0]);
    EXPECT_EQ(again.Pwd2(), passwords[1]);
    EXPECT_EQ(again.Pwd3(), passwords[2].left(200));
    EXPECT_EQ(again.Pwd4(), QString());
    EXPECT_EQ(errorLog(), QByteArray());
}

TEST_F(PreferTest, PasswordThatCannotBeStoredWritesNothingAndIsNotLogged)
{
    Prefer pref;
    pref.LoadPref();
    const QByteArray before = readAll(prefPath());
    pref.setHomeUrl("https://changed.example.test/");
    for (const QString& password : {QString("tab\tsecret"), QString("line\nsecret")}) {
        pref.setPwd2(password);
        pref.SavePref();
        EXPECT_EQ(readAll(prefPath()), before);
    }
    const QByteArray log = errorLog();
    EXPECT_EQ(log.count("[SavePref()]"), 2);
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_FALSE(log.contains("cret"));
}

TEST_F(PreferTest, StoredPasswordThatCannotBeTurnedBackReadsEmptyAndTellsTheUser)
{
    QByteArray record = minimalRecord();
    putText(record, field("Pwd1"),
            "ab\x01"
            "cd");
    putText(record, field("Pwd2"), "Qz!9~");
    putText(record, field("User3"), "carol");
    writeFile(prefPath(), record);

    Prefer pref;
    pref.LoadPref();
    EXPECT_EQ(pref.Pwd1(), QString());
    EXPECT_EQ(pref.Pwd2().size(), 5);
    EXPECT_EQ(pref.User3(), "carol");
    EXPECT_EQ(pref.UnreadablePasswords(), 1);
    EXPECT_EQ(errorLog(), QByteArray());
}

// A damaged record (cut, random, empty, a folder or a pipe in its place) is kept aside byte for
// byte and told once by name; the defaults are saved beside it. A file that cannot be read, or a
// link to a device, may hold or lead to the user's settings: the run goes on with defaults and
// never writes over it. Neither a pipe nor a device is ever opened.
TEST_F(PreferTest, ADamagedFileIsKeptAsideAndAnUnreadableOneLeftAlone)
{
    QByteArray intact = minimalRecord();
    putText(intact, field("MailSrv1"), "pop.example.test");
    forEachRow(kFileDamages, [&](FileDamage damage) {
        SCOPED_TRACE(nameOf(damage));
        ASSERT_TRUE(QDir(State().sSysFolder).removeRecursively());
        damageFile(prefPath(), damage, intact);
        const QByteArray before = snapshotOf(prefPath());

        Prefer pref;
        pref.LoadPref();
        EXPECT_EQ(pref.MdiWidth(), 10485);
        EXPECT_EQ(pref.HomeUrl(), UIText(104));
        EXPECT_TRUE(pref.DamageNotice().contains(prefPath())) << pref.DamageNotice().toStdString();
        pref.setHomeUrl("https://next.example.test/");
        pref.SavePref();

        if (damage == FileDamage::Unreadable || damage == FileDamage::DeviceLink) {
            EXPECT_FALSE(pref.FirstStart());
            EXPECT_TRUE(pref.DamageNotice().contains(
                damage == FileDamage::Unreadable ? "cannot be read"
                                                 : "(a link to \"/dev/zero\") is a device, not a file"))
                << pref.DamageNotice().toStdString();
            // Logged once, in the words the user is told, however often the run saves.
            pref.SavePref();
            EXPECT_EQ(errorLog().count(("[" + pref.DamageNotice() + "] [75] [LoadPref()] [").toUtf8()), 1)
                << errorLog().toStdString();
            EXPECT_FALSE(errorLog().contains("SavePref()")) << errorLog().toStdString();
            EXPECT_EQ(snapshotOf(prefPath()), before);
            EXPECT_FALSE(QFileInfo::exists(prefPath() + ".damaged"));
            return;
        }
        EXPECT_TRUE(pref.FirstStart());
        EXPECT_TRUE(pref.DamageNotice().contains(prefPath() + ".damaged"))
            << pref.DamageNotice().toStdString();
        if (damage == FileDamage::Pipe) {
            EXPECT_TRUE(pref.DamageNotice().contains("was a named pipe, not a file"));
        }
        EXPECT_EQ(snapshotOf(prefPath() + ".damaged"), before);
        Prefer again;
        again.LoadPref();
        EXPECT_EQ(again.DamageNotice(), QString());
        EXPECT_EQ(again.HomeUrl(), "https://next.example.test/");
        EXPECT_EQ(snapshotOf(prefPath() + ".damaged"), before);
    });
}

// Paths, names and passwords in any script come back whole; the fields keep their places.
TEST_F(PreferTest, TextsInEveryScriptComeBackWhole)
{
    forEachRow(scriptTexts(), [&](const QString& text) {
        SCOPED_TRACE(text.toStdString());
        Prefer pref;
        pref.LoadPref();
        // The start page's address has its own form (below).
        const auto roundTrips = [](const FieldSpec& f) { return f.set && qstrcmp(f.name, "HomeUrl") != 0; };
        for (const FieldSpec& f : recordFields()) {
            if (roundTrips(f))
                f.set(pref, text);
        }
        pref.SavePref();
        const QByteArray saved = readAll(prefPath());
        ASSERT_EQ(saved.size(), kRecordLength);
        EXPECT_EQ(intAt(saved, field("MdiWidth").offset), 10485);

        Prefer again;
        again.LoadPref();
        for (const FieldSpec& f : recordFields()) {
            if (!roundTrips(f))
                continue;
            const QString read = f.get(again).toString();
            if (f.kind == Kind::Padded) {
                EXPECT_EQ(read, text.leftJustified(f.width, ' ')) << f.name;
            } else if (f.width < 4 * text.size() + 3) {
                EXPECT_TRUE(text.startsWith(read))
                    << f.name << ": " << read.toStdString(); // cut to its field
            } else {
                EXPECT_EQ(read, text) << f.name;
            }
        }
    });
}

// A start layout in a folder with a Cyrillic name: the path the start-up opens is the one chosen.
TEST_F(PreferTest, AStartLayoutPathWithCyrillicLettersSurvivesARestart)
{
    const QString layout = QString::fromUtf8("/home/user/Документы/Рабочий стол/start.vtlt");
    Prefer pref;
    pref.LoadPref();
    pref.setLoadOption(2);
    pref.setLayout(layout);
    pref.setBiblioFile(QString::fromUtf8("/home/user/Ссылки/library.xml"));
    pref.SavePref();
    Prefer again;
    again.LoadPref();
    EXPECT_EQ(again.Layout().trimmed(), layout);
    EXPECT_EQ(again.BiblioFile(), QString::fromUtf8("/home/user/Ссылки/library.xml"));
}

// A link the user made at the record's place is never removed. While its file is out of reach
// (its folder away, as on a drive not mounted, or a loop of links) the run takes defaults, says
// so once and writes nothing; once the file can be reached its settings are read again. A link
// to a file not made yet, in a folder that is there, is a first start through the link.
TEST_F(PreferTest, ALinkAtTheRecordsPlaceStaysALink)
{
    const QString drive = QDir::cleanPath(State().sDataFolder + "/../Drive");
    struct Case
    {
        const char* what;
        QString target; // the file the link names
        bool reachable; // its folder is there
    };
    const Case cases[] = {
        {"to a drive not mounted", drive + "/Settings/Pref.vtp", false},
        {"to itself", prefPath(), false},
        {"to a file not made yet", drive + "/Pref.vtp", true},
    };
    ASSERT_TRUE(QDir().mkpath(drive));
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        QFile::remove(prefPath());
        QFile::remove(drive + "/Pref.vtp");
        QFile::remove(ErrorLogPath());
        ASSERT_TRUE(QFile::link(c.target, prefPath()));

        Prefer pref;
        pref.LoadPref();
        EXPECT_EQ(pref.MdiWidth(), 10485);
        EXPECT_EQ(pref.FirstStart(), c.reachable);
        pref.setHomeUrl("https://this.run.test/");
        pref.SavePref();
        pref.SavePref();

        EXPECT_EQ(QFileInfo(prefPath()).symLinkTarget(), c.target);
        if (c.reachable) {
            EXPECT_EQ(pref.DamageNotice(), QString());
            EXPECT_EQ(readAll(c.target).size(), kRecordLength) << "the record goes where the link points";
            Prefer again;
            again.LoadPref();
            EXPECT_EQ(again.HomeUrl(), "https://this.run.test/");
            return;
        }
        // A loop leads to no file: it is told as the loop it is, not as a link to itself.
        const QString unreachable =
            c.target == prefPath()
                ? QString("The file \"%1\" cannot be reached: it is a loop of links.").arg(prefPath())
                : QString("The file \"%1\" cannot be reached: it is a link to \"%2\", which is not "
                          "there.")
                      .arg(prefPath(), c.target);
        EXPECT_EQ(pref.DamageNotice(),
                  unreachable + " The settings start from their defaults and are not saved in this session.");
        EXPECT_FALSE(pref.FirstStart());
        EXPECT_TRUE(errorLog().contains("[LoadPref()]"));
        EXPECT_FALSE(QFileInfo::exists(drive + "/Settings"))
            << "nothing is made on the way to the link's file";
    });

    // The drive comes back with the user's settings: the next start reads them.
    ASSERT_TRUE(QFile::remove(prefPath()));
    ASSERT_TRUE(QFile::link(drive + "/Settings/Pref.vtp", prefPath()));
    QByteArray users = minimalRecord();
    putText(users, field("HomeUrl"), "https://users.own.test/");
    writeFile(drive + "/Settings/Pref.vtp", users);
    Prefer mounted;
    mounted.LoadPref();
    EXPECT_EQ(mounted.DamageNotice(), QString());
    EXPECT_EQ(mounted.HomeUrl(), "https://users.own.test/");
    mounted.SavePref();
    EXPECT_TRUE(QFileInfo(prefPath()).isSymLink());
    EXPECT_EQ(fieldBytes(readAll(drive + "/Settings/Pref.vtp"), "HomeUrl").trimmed(),
              "https://users.own.test/");
}
