/*
 * Checks how the extended settings travel between PrefExt.xml, the getters and setters of
 * PreferExt, and the registry. Most tests load or create the main settings record first, put a
 * chosen XML text in place, load it, then save and read the file back with an independent parser.
 * Switches are -1 or 0 in memory but "1" or "0" in the file, so both sides are compared
 * separately. The later tests cover damaged, unreadable and unwritable files, where defaults, the
 * error log and the copy kept aside matter as much as the values.
 */
#include "app/settings/PreferExt.h"
#include "AppFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "TextAssertions.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "app/settings/cRegistry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <functional>
#include <pugixml.hpp>

using namespace AppInit;

namespace {

using Element = QPair<QString, QString>; // name, text

// The elements of a new file, in the order the store writes them, with their texts.
const QList<Element> kNewFile = {
    {"quickurlfolder", ""},
    {"toolbookmvisible", "1"},
    {"toollayoutvisible", "0"},
    {"toolhistvisible", "1"},
    {"toolsearchvisible", "0"},
    {"toolsearchrowvisible", "1"},
    {"toolbibliovisible", "0"},
    {"toolmailvisible", "1"},
    {"toolmedialibvisible", "1"},
    {"tooldockingpos", "1"},
    {"disablescriptdebugger", "1"},
    {"disablescripterrormsg", "1"},
    {"activepageprevvisible", "1"},
    {"activepagenextvisible", "1"},
    {"activepagestopvisible", "1"},
    {"activepagerefreshvisible", "1"},
    {"activepagehomevisible", "1"},
    {"activepagenewvisible", "1"},
    {"tabiconvisible", "1"},
    {"tabnewposleft", "0"},
    {"alwaysshowclue", "1"},
    {"searchengidx", "1"},
    {"activersstitleimage", "1"},
    {"activerssimages", "0"},
    {"activersslinks", "0"},
    {"activerssactivex", "0"},
    {"pagenavigationvisible", "0"},
    {"visitintervall", "2"},
    {"fadedicons", "1"},
    {"sessionreload", "1"},
    {"lastsessionreload", "1"},
};

// Texts go in unescaped, so a caller that wants an ampersand in a value must pass "&amp;". The
// extra bytes land after the last element and before the closing root tag, which is how tests add
// handmade content.
QByteArray prefExtXml(const QList<Element>& elements, const QByteArray& extra = QByteArray())
{
    QByteArray xml = "<?xml version='1.0'?>\n<prefext>\n";
    for (const Element& e : elements)
        xml += "  <" + e.first.toUtf8() + '>' + e.second.toUtf8() + "</" + e.first.toUtf8() + ">\n";
    return xml + extra + "</prefext>\n";
}

// Takes the list by value, so kNewFile stays untouched and calls can be nested to change several
// elements. A name that is not in the list changes nothing and raises no error.
QList<Element> withText(QList<Element> elements, const QString& name, const QString& text)
{
    for (Element& e : elements) {
        if (e.first == name)
            e.second = text;
    }
    return elements;
}

QList<Element> without(QList<Element> elements, const QStringList& names)
{
    elements.removeIf([&](const Element& e) { return names.contains(e.first); });
    return elements;
}

// The root's child elements as the file holds them.
QList<Element> elementsOf(const QString& path)
{
    // The default parse options skip comments and whitespace between elements, so the list holds
    // elements only and its size can be compared directly. A file that does not load gives an
    // empty list, which then fails the comparison in the test.
    pugi::xml_document doc;
    if (!doc.load_file(QFile::encodeName(path).constData()))
        return {};
    QList<Element> elements;
    for (const pugi::xml_node& node : doc.document_element().children())
        elements.append({QString::fromUtf8(node.name()), QString::fromUtf8(node.text().get())});
    return elements;
}

// The marker returned at the end tells an absent element from one that is present but empty, which
// elementsOf reports as an empty string.
QString textOf(const QList<Element>& elements, const QString& name)
{
    for (const Element& e : elements) {
        if (e.first == name)
            return e.second;
    }
    return "<missing>";
}

const QString kDebuggerKey = "Software\\Microsoft\\Internet Explorer\\Main";

} // namespace

// Gives each test its own Prefer and the paths of the files under test. A test has to load the
// Prefer, directly or through loadExistingPrefer, before it hands it to a PreferExt, because the
// first-start state affects what a load yields for the last session.
class PreferExtTest : public AppFixture
{
protected:
    QString path() const { return State().sSysFolder + "/PrefExt.xml"; }
    QByteArray errorLog() const { return readAll(ErrorLogPath()); }

    // A settings record that is there already, so FirstStart is false.
    void loadExistingPrefer()
    {
        // The first object finds no record and writes one with the defaults; only then does the
        // fixture's own object find a record to read. With a single load, FirstStart would still
        // be true.
        Prefer first;
        first.LoadPref();
        prefer.LoadPref();
        // A failed ASSERT in a helper leaves only the helper, not the test that called it; the
        // failure is still recorded.
        ASSERT_FALSE(prefer.FirstStart());
    }

    // LastSessionReload is left out on purpose, since its value depends on how the load went: -1
    // on a first start or after a failed load, 0 when only this file was missing. Each test checks
    // it separately.
    static void expectDefaults(const PreferExt& ext)
    {
        EXPECT_EQ(ext.QuickUrlFolder(), QString());
        EXPECT_EQ(ext.ToolBookmVisible(), -1);
        EXPECT_EQ(ext.ToolLayoutVisible(), 0);
        EXPECT_EQ(ext.ToolHistoryVisible(), -1);
        EXPECT_EQ(ext.ToolSearchVisible(), 0);
        EXPECT_EQ(ext.ToolSearchRowVisible(), -1);
        EXPECT_EQ(ext.ToolBiblioVisible(), 0);
        EXPECT_EQ(ext.ToolMailVisible(), -1);
        EXPECT_EQ(ext.ToolMediaLibVisible(), -1);
        EXPECT_EQ(ext.ToolDockingPos(), 1);
        EXPECT_EQ(ext.DisableScriptDebugger(), -1);
        EXPECT_EQ(ext.DisableScriptErrorMsg(), -1);
        EXPECT_EQ(ext.ActivePagePrev(), -1);
        EXPECT_EQ(ext.ActivePageNext(), -1);
        EXPECT_EQ(ext.ActivePageStop(), -1);
        EXPECT_EQ(ext.ActivePageRefresh(), -1);
        EXPECT_EQ(ext.ActivePageHome(), -1);
        EXPECT_EQ(ext.ActivePageNew(), -1);
        EXPECT_EQ(ext.TabIconVisible(), -1);
        EXPECT_EQ(ext.TabNewPosLeft(), 0);
        EXPECT_EQ(ext.AlwaysShowClue(), -1);
        // Kept as text, not as a number, because the value can be a list such as "1,3,12".
        EXPECT_EQ(ext.SearchEngineIdx(), "1");
        EXPECT_EQ(ext.ActiveRSSTitleImage(), -1);
        EXPECT_EQ(ext.ActiveRSSImages(), 0);
        EXPECT_EQ(ext.ActiveRSSLinks(), 0);
        EXPECT_EQ(ext.ActiveRSSActiveX(), 0);
        EXPECT_EQ(ext.PageNavigationVisible(), 0);
        EXPECT_EQ(ext.VisitIntervall(), 2);
        EXPECT_EQ(ext.FadedIcons(), -1);
        EXPECT_EQ(ext.SessionReload(), -1);
    }

    Prefer prefer;
};

TEST_F(PreferExtTest, NewFileOnFirstStartHasEveryElementInOrder)
{
    prefer.LoadPref();
    ASSERT_TRUE(prefer.FirstStart());
    // The file does not exist yet, so the load itself has to create it; no save is called before
    // the file is compared.
    PreferExt ext(prefer);
    EXPECT_TRUE(ext.LoadPrefExt());

    EXPECT_TRUE(readAll(path()).startsWith("<?xml version='1.0'?>\n<prefext>"));
    // Compares whole lists, so a changed order, a missing element or an additional one fails just
    // like a wrong text.
    EXPECT_EQ(elementsOf(path()), kNewFile);
    expectDefaults(ext);
    EXPECT_EQ(ext.LastSessionReload(), -1);
    EXPECT_EQ(errorLog(), QByteArray());
}

TEST_F(PreferExtTest, NewFileWhenOnlyItWasMissingDoesNotReopenTheSession)
{
    loadExistingPrefer();
    PreferExt ext(prefer);
    EXPECT_TRUE(ext.LoadPrefExt());
    // Memory and file differ here: the new file is written with the default "1", while the loaded
    // value is 0 because the settings record shows this is no first start. The next save brings
    // the file in line with memory.
    EXPECT_EQ(ext.LastSessionReload(), 0);
    EXPECT_EQ(textOf(elementsOf(path()), "lastsessionreload"), "1");

    ext.SavePrefExt();
    EXPECT_EQ(textOf(elementsOf(path()), "lastsessionreload"), "0");
}

TEST_F(PreferExtTest, MissingElementsReadAsDefaultsAndAreAppendedOnSave)
{
    loadExistingPrefer();
    // Takes out one element from near the start and the last one, which leaves 29 of the 31.
    writeFile(path(), prefExtXml(without(kNewFile, {"lastsessionreload", "toolbookmvisible"})));
    PreferExt ext(prefer);
    EXPECT_TRUE(ext.LoadPrefExt());
    EXPECT_EQ(ext.LastSessionReload(), 0);
    EXPECT_EQ(ext.ToolBookmVisible(), -1);

    ext.SavePrefExt();
    const QList<Element> saved = elementsOf(path());
    ASSERT_EQ(saved.size(), 31);
    // The 29 elements present keep their places, so the two added ones land at indexes 29 and 30.
    // They follow the store's order, with toolbookmvisible before lastsessionreload, and not their
    // former positions.
    EXPECT_EQ(saved[29], Element("toolbookmvisible", "1"));
    EXPECT_EQ(saved[30], Element("lastsessionreload", "0"));
}

// Each row gives the text in the file, the value the getter returns and the text the next save
// writes. Values out of range are replaced without failing the load, and nothing is logged.
TEST_F(PreferExtTest, ValuesConvertWhenReadAndWritten)
{
    struct Case
    {
        const char* element;
        const char* text;
        std::function<qint32(const PreferExt&)> get;
        qint32 value;
        const char* written;
    };
    // The casts bring getters of different integer types to the one signature the table's function
    // member expects.
    const auto docking = [](const PreferExt& e) { return qint32(e.ToolDockingPos()); };
    const auto visit = [](const PreferExt& e) { return e.VisitIntervall(); };
    const auto bookm = [](const PreferExt& e) { return qint32(e.ToolBookmVisible()); };
    // Rounding comes before the range check: "3.5" goes to the even 4, which is outside 0 to 3,
    // and so falls back to 1, while "2.5" goes to 2 and stays. For visitintervall the lower bound
    // is 2, so "1" and "-40" both become 2. Any nonzero number turns a switch on, so "5" reads as
    // -1 and is saved as "1".
    const Case cases[] = {
        {"tooldockingpos", "2", docking, 2, "2"},
        {"tooldockingpos", "7", docking, 1, "1"},
        {"tooldockingpos", "-3", docking, 1, "1"}, // only the four sides exist
        {"tooldockingpos", "left", docking, 1, "1"},
        {"tooldockingpos", "2.5", docking, 2, "2"}, // halves to even
        {"tooldockingpos", "3.5", docking, 1, "1"},
        {"tooldockingpos", "", docking, 1, "1"},
        {"visitintervall", "1", visit, 2, "2"},
        {"visitintervall", "10", visit, 10, "10"},
        {"visitintervall", " 12.5 ", visit, 12, "12"},
        {"visitintervall", "-40", visit, 2, "2"},
        {"toolbookmvisible", "-1", bookm, -1, "1"},
        {"toolbookmvisible", "5", bookm, -1, "1"},
        {"toolbookmvisible", "0", bookm, 0, "0"},
        {"toolbookmvisible", "0.0", bookm, 0, "0"},
        {"toolbookmvisible", "TRUE", bookm, -1, "1"},
        {"toolbookmvisible", "False", bookm, 0, "0"},
    };
    loadExistingPrefer();
    for (const Case& c : cases) {
        // Rewrites the whole file for each row, so what the previous row saved cannot leak into
        // this one.
        writeFile(path(), prefExtXml(withText(kNewFile, c.element, c.text)));
        PreferExt ext(prefer);
        EXPECT_TRUE(ext.LoadPrefExt()) << c.element << " " << c.text;
        EXPECT_EQ(c.get(ext), c.value) << c.element << " " << c.text;
        ext.SavePrefExt();
        EXPECT_EQ(textOf(elementsOf(path()), c.element), c.written) << c.element << " " << c.text;
    }
    EXPECT_EQ(errorLog(), QByteArray());
}

TEST_F(PreferExtTest, TextsAreTakenAsTheyStand)
{
    loadExistingPrefer();
    // The escaped ampersand must come back as a plain one, and the braces and commas must pass
    // through unchanged.
    writeFile(path(), prefExtXml(withText(withText(kNewFile, "searchengidx", "1,3,12"), "quickurlfolder",
                                          "{id 7} &amp; more")));
    PreferExt ext(prefer);
    ASSERT_TRUE(ext.LoadPrefExt());
    EXPECT_EQ(ext.SearchEngineIdx(), "1,3,12");
    EXPECT_EQ(ext.QuickUrlFolder(), "{id 7} & more");
    // Non-ASCII letters and angle brackets together show that the save both encodes and escapes:
    // an unescaped "<neu>" would be read back as a child element and not as text.
    ext.setQuickUrlFolder(QString::fromUtf8("Gr\u00FC\u00DFe <neu>"));
    ext.SavePrefExt();
    EXPECT_EQ(textOf(elementsOf(path()), "quickurlfolder"), QString::fromUtf8("Gr\u00FC\u00DFe <neu>"));
}

// One text a key cannot take fails the load: every key goes back to its default, the last
// session is offered again, and the file is repaired.
TEST_F(PreferExtTest, BadValueResetsEveryKeyAndRepairsTheFile)
{
    // "1e20" is a number but far beyond what a 32-bit value holds, and "" fails for a switch
    // although tooldockingpos accepts it and falls back to 1.
    const Element bad[] = {
        {"visitintervall", "abc"},
        {"visitintervall", "1e20"},
        {"toolbookmvisible", ""},
        {"toolbookmvisible", "yes"},
    };
    loadExistingPrefer();
    for (const Element& b : bad) {
        QList<Element> elements = withText(kNewFile, b.first, b.second);
        // Two valid values that differ from the defaults go in beside the bad one. If they also
        // come back as defaults, the load has reset every key and not just the one it could not
        // convert.
        elements = withText(withText(elements, "toollayoutvisible", "1"), "lastsessionreload", "0");
        writeFile(path(), prefExtXml(elements, "  <handmade>kept</handmade>\n"));
        // The log is cleared for each row; otherwise the entry of an earlier row would satisfy the
        // check for this one.
        QFile::remove(ErrorLogPath());

        PreferExt ext(prefer);
        EXPECT_FALSE(ext.LoadPrefExt()) << b.first.toStdString() << " " << b.second.toStdString();
        expectDefaults(ext);
        EXPECT_EQ(ext.LastSessionReload(), -1);
        EXPECT_TRUE(errorLog().contains("[LoadPrefExt()]"));
        // Read without a call to SavePrefExt, so the repair has to come from the load. Elements
        // the store does not know, such as handmade, must survive it.
        const QList<Element> saved = elementsOf(path());
        EXPECT_EQ(textOf(saved, b.first), textOf(kNewFile, b.first));
        EXPECT_EQ(textOf(saved, "toollayoutvisible"), "0");
        EXPECT_EQ(textOf(saved, "handmade"), "kept");
    }
}

TEST_F(PreferExtTest, HandAddedContentSurvivesEverySave)
{
    loadExistingPrefer();
    writeFile(path(),
              prefExtXml(kNewFile, "  <!-- mine -->\n  <mytheme name=\"dark\">deep <b>blue</b></mytheme>\n"));
    PreferExt ext(prefer);
    ASSERT_TRUE(ext.LoadPrefExt());
    // Two saves with a change before each: the first shows that foreign content outlives a load
    // and a save, the second that it also outlives a repeated save from the same object.
    ext.setToolDockingPos(3);
    ext.SavePrefExt();
    ext.setFadedIcons(0);
    ext.SavePrefExt();

    pugi::xml_document doc;
    // Comments are dropped by the default options, so parse_full is needed to find the handmade
    // one.
    ASSERT_TRUE(doc.load_file(QFile::encodeName(path()).constData(), pugi::parse_full));
    const pugi::xml_node root = doc.document_element();
    EXPECT_TRUE(root.find_child([](const pugi::xml_node& n) {
        return n.type() == pugi::node_comment && QByteArray(n.value()) == " mine ";
    }));
    const pugi::xml_node theme = root.child("mytheme");
    EXPECT_STREQ(theme.attribute("name").value(), "dark");
    EXPECT_STREQ(theme.first_child().value(), "deep ");
    EXPECT_STREQ(theme.child("b").text().get(), "blue");
    const QList<Element> elements = elementsOf(path());
    EXPECT_EQ(textOf(elements, "tooldockingpos"), "3");
    EXPECT_EQ(textOf(elements, "fadedicons"), "0");
    // The 31 known elements plus mytheme; the comment does not count because elementsOf parses
    // without comments.
    EXPECT_EQ(elements.size(), 32);
}

// A file's declaration is saved as the program writes every declaration: single quotes, and no
// encoding, the file being saved as UTF-8 whatever it was read as; a file without one stays so.
// The encoding is read as every XML file's: also behind a line break, and never from the text of
// another pseudo-attribute, so accented values come back whole after the save.
TEST_F(PreferExtTest, TheDeclarationIsSavedAsTheProgramWritesIt)
{
    const struct
    {
        QByteArray declaration;
        QByteArray storedFolder; // the file's bytes of quickurlfolder
        const char* folder;      // its text, UTF-8
        QByteArray saved;        // how the saved file begins
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n", "", "", "<?xml version='1.0'?>\n<prefext>"},
        {"<?xml version='1.0'?>\n", "Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F",
         "<?xml version='1.0'?>\n<prefext>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "Gr\xFC\xDF", "Gr\xC3\xBC\xC3\x9F",
         "<?xml version='1.0'?>\n<prefext>"},
        {"\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "Caf\xE9", "Caf\xC3\xA9",
         "<?xml version='1.0'?>\n<prefext>"},
        {"\r\n <?xml version='1.0' encoding='windows-1252'?>\n", "\x80 Caf\xE9", "\xE2\x82\xAC Caf\xC3\xA9",
         "<?xml version='1.0'?>\n<prefext>"},
        {"<?xml version='1.0' note=' encoding=\"latin1\"'?>\n", "Caf\xC3\xA9", "Caf\xC3\xA9",
         "<?xml version='1.0' note=' encoding=\"latin1\"'?>\n<prefext>"},
        {"", "", "", "<prefext>"},
    };
    loadExistingPrefer();
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.declaration.toStdString());
        // Cuts off the helper's own declaration so that the row's can stand in its place. The rest
        // of the body is plain ASCII, so it reads the same in each encoding of the table and only
        // the folder's bytes depend on it.
        QByteArray body = prefExtXml(kNewFile).mid(int(qstrlen("<?xml version='1.0'?>\n")));
        // Depends on the exact empty element the helper writes for quickurlfolder; if that form
        // changed, the replacement would find nothing and the folder would stay empty.
        body.replace("<quickurlfolder></quickurlfolder>",
                     QByteArray("<quickurlfolder>" + c.storedFolder + "</quickurlfolder>"));
        writeFile(path(), c.declaration + body);
        PreferExt ext(prefer);
        ASSERT_TRUE(ext.LoadPrefExt());
        EXPECT_EQ(ext.QuickUrlFolder(), QString::fromUtf8(c.folder));
        ext.SavePrefExt();
        EXPECT_TRUE(readAll(path()).startsWith(c.saved)) << readAll(path()).left(60).toStdString();
        // A second load proves that the saved bytes and the saved declaration agree. Latin-1 bytes
        // left under a declaration without an encoding would be read as UTF-8 and come back
        // damaged.
        PreferExt again(prefer);
        ASSERT_TRUE(again.LoadPrefExt());
        EXPECT_EQ(again.QuickUrlFolder(), QString::fromUtf8(c.folder));
    });
}

TEST_F(PreferExtTest, FileThatDoesNotParseFailsTheLoadKeepsTheLastSessionAndIsRebuiltFromMemory)
{
    // As any failed load: the reload switch is lost with the file, so the last session stays.
    loadExistingPrefer();
    // The root element is never closed. The second line has 47 characters, so the parser stops at
    // column 48, the position expected in the log message below.
    writeFile(path(), "<?xml version='1.0'?>\n<prefext><toolbookmvisible>0</toolbookmvisible>\n");
    PreferExt ext(prefer);
    EXPECT_FALSE(ext.LoadPrefExt());
    EXPECT_NE(ext.LastSessionReload(), 0);
    // Logged once, by its path, as the user is told, with where the parser stopped.
    EXPECT_TRUE(
        errorLog().startsWith(("[" + ext.DamageNotice() +
                               " Reason: not well-formed: Start-end tags mismatch at line 2, column 48.]")
                                  .toUtf8()))
        << errorLog().toStdString();
    EXPECT_TRUE(errorLog().contains("[LoadPrefExt()]"));
    // Log entries end with a line break of this form, so one break means the damage was reported
    // once and not again by the rebuild.
    EXPECT_EQ(errorLog().count("\r\n"), 1) << errorLog().toStdString();
    // The load has already rebuilt the file. toolbookmvisible is back to "1" although the broken
    // text held a readable 0, so nothing is salvaged from a file that does not parse.
    EXPECT_EQ(elementsOf(path()), withText(kNewFile, "lastsessionreload", "1"));

    ext.setToolDockingPos(2);
    ext.SavePrefExt();
    EXPECT_TRUE(readAll(path()).startsWith("<?xml version='1.0'?>\n<prefext>"));
    EXPECT_EQ(elementsOf(path()),
              withText(withText(kNewFile, "tooldockingpos", "2"), "lastsessionreload", "1"));
}

TEST_F(PreferExtTest, FailedSaveKeepsTheValuesAndTheNextSaveWritesThem)
{
    loadExistingPrefer();
    PreferExt ext(prefer);
    ASSERT_TRUE(ext.LoadPrefExt());
    ext.setToolDockingPos(0);
    ext.setVisitIntervall(30);

    ASSERT_TRUE(QFile::remove(path()));
    // A directory of the same name blocks the save on any platform, without changing permissions.
    ASSERT_TRUE(QDir().mkdir(path())); // the save cannot put a file there
    ext.SavePrefExt();
    EXPECT_TRUE(errorLog().contains("[SavePrefExt()]"));
    // The failed save must not roll the object back to what was last stored, or the retry below
    // would write old values.
    EXPECT_EQ(ext.ToolDockingPos(), 0);
    EXPECT_EQ(ext.VisitIntervall(), 30);
    EXPECT_EQ(ext.LastSessionReload(), 0);

    // Clears the obstacle. The second save has no file left to update, so it must write a complete
    // one from memory.
    ASSERT_TRUE(QDir().rmdir(path()));
    ext.SavePrefExt();
    const QList<Element> saved = elementsOf(path());
    EXPECT_EQ(textOf(saved, "tooldockingpos"), "0");
    EXPECT_EQ(textOf(saved, "visitintervall"), "30");
}

// A file that does not load, or loads as another document or one nested far deeper than settings
// are, is kept aside byte for byte and told once by name; the next save writes a new file beside
// it. One that cannot be read stays where it is and is never written.
TEST_F(PreferExtTest, ADamagedFileIsKeptAsideAndAnUnreadableOneLeftAlone)
{
    loadExistingPrefer();
    const QByteArray intact = prefExtXml(withText(kNewFile, "tooldockingpos", "3"));
    forEachRow(kXmlFileDamages, [&](FileDamage damage) {
        SCOPED_TRACE(nameOf(damage));
        // Removes the whole folder between rows, so a ".damaged" copy from the previous row cannot
        // pass for this row's.
        ASSERT_TRUE(QDir(State().sSysFolder).removeRecursively());
        damageFile(path(), damage, intact);
        // Taken before the load, because the load or the save may move the file away.
        const QByteArray before = snapshotOf(path());

        PreferExt ext(prefer);
        EXPECT_FALSE(ext.LoadPrefExt());
        expectDefaults(ext);
        EXPECT_TRUE(ext.DamageNotice().contains(path())) << ext.DamageNotice().toStdString();
        // A value other than the 3 in the intact text and the default 1, so finding "2" later
        // shows that it came from this save.
        ext.setToolDockingPos(2);
        ext.SavePrefExt();

        // A link stays: to a file no read gets through, or to a device, which is never read.
        if (damage == FileDamage::Unreadable || damage == FileDamage::DeviceLink) {
            EXPECT_TRUE(ext.DamageNotice().contains(
                damage == FileDamage::Unreadable ? "cannot be read" : "is a device, not a file"))
                << ext.DamageNotice().toStdString();
            EXPECT_EQ(snapshotOf(path()), before);
            EXPECT_FALSE(QFileInfo::exists(path() + ".damaged"));
            // Leaves only the lambda, so the remaining rows still run.
            return;
        }
        EXPECT_TRUE(ext.DamageNotice().contains(path() + ".damaged")) << ext.DamageNotice().toStdString();
        EXPECT_TRUE(sameText(snapshotOf(path() + ".damaged"), before));
        EXPECT_EQ(textOf(elementsOf(path()), "tooldockingpos"), "2");
        // Loads the replacement file: it must be accepted without a notice, and the copy kept
        // aside must not be touched by a healthy load.
        PreferExt again(prefer);
        EXPECT_TRUE(again.LoadPrefExt());
        EXPECT_EQ(again.DamageNotice(), QString());
        EXPECT_TRUE(sameText(snapshotOf(path() + ".damaged"), before));
    });
}

TEST_F(PreferExtTest, NewFileThatCannotBeSavedKeepsDefaults)
{
    prefer.LoadPref();
    // The folder goes after the settings record has been loaded, so only the extended settings are
    // affected. The load finds no file, tries to create one and fails, which is why the log must
    // name both the load and the save.
    ASSERT_TRUE(QDir(State().sSysFolder).removeRecursively());
    PreferExt ext(prefer);
    EXPECT_FALSE(ext.LoadPrefExt());
    expectDefaults(ext);
    EXPECT_EQ(ext.LastSessionReload(), -1);
    EXPECT_TRUE(errorLog().contains("[LoadPrefExt()]"));
    EXPECT_TRUE(errorLog().contains("[SavePrefExt()]"));
}

// The registry holds the switch as "yes" or "no", where -1 means the debugger is disabled and
// gives "yes". An existing key gets a missing value added and "Yes" rewritten in lower case, but a
// missing key is not created.
TEST_F(PreferExtTest, CheckRegistryMirrorsTheScriptDebuggerSwitch)
{
    struct Case
    {
        const char* what;
        bool keyExists;
        std::optional<QString> stored;
        qint16 disable;
        std::optional<QString> expected; // nothing: the value stays missing
    };
    const Case cases[] = {
        {"off, stored no", true, QString("no"), -1, QString("yes")},
        {"off, stored yes", true, QString("yes"), -1, QString("yes")},
        {"on, stored yes", true, QString("yes"), 0, QString("no")},
        {"off, stored Yes", true, QString("Yes"), -1, QString("yes")},
        {"off, no value", true, std::nullopt, -1, QString("yes")},
        {"no key", false, std::nullopt, -1, std::nullopt},
    };
    loadExistingPrefer();
    for (const Case& c : cases) {
        cRegistry registry;
        registry.setClassKey(cRegistry::HKEY_CURRENT_USER);
        registry.setSectionKey(kDebuggerKey);
        // The rows share one registry key, so what the previous row left is deleted first; the row
        // without a key depends on this.
        if (registry.KeyExists())
            registry.DeleteKey();
        registry.setValueKey("Disable Script Debugger");
        if (c.keyExists)
            registry.CreateKey();
        if (c.stored) {
            registry.setValueType(cRegistry::REG_SZ);
            registry.setValue(*c.stored);
        }

        PreferExt ext(prefer);
        ext.setDisableScriptDebugger(c.disable);
        ext.CheckRegistry();

        // Reads back through a new object, so nothing set on the first one can influence the
        // result. Its default marks a missing value, which would otherwise be hard to tell from an
        // empty one.
        cRegistry check;
        check.setClassKey(cRegistry::HKEY_CURRENT_USER);
        check.setSectionKey(kDebuggerKey);
        check.setValueKey("Disable Script Debugger");
        check.setDefault(QString("<missing>"));
        EXPECT_EQ(check.KeyExists(), c.keyExists) << c.what;
        EXPECT_EQ(check.Value().toString(), c.expected.value_or("<missing>")) << c.what;
    }
    EXPECT_EQ(errorLog(), QByteArray());
}

TEST_F(PreferExtTest, SaveMirrorsTheScriptDebuggerSwitch)
{
    loadExistingPrefer();
    cRegistry registry;
    registry.setClassKey(cRegistry::HKEY_CURRENT_USER);
    registry.setSectionKey(kDebuggerKey);
    registry.setValueKey("Disable Script Debugger");
    // The key has to exist beforehand, since a missing one is not created by the check above and
    // the value would stay absent.
    registry.CreateKey();

    PreferExt ext(prefer);
    ASSERT_TRUE(ext.LoadPrefExt());
    ext.setDisableScriptDebugger(0);
    ext.SavePrefExt();
    // The loaded default is -1, so "no" can only come from the setter's 0 having reached the
    // registry during the save.
    EXPECT_EQ(registry.Value().toString(), "no");
}
