/*
 * Checks the search engine page, the selection of engines and the search terms file.
 * SearchEngineDocument turns a page's bytes into engines by pairing headers with forms,
 * SearchEngineSelection turns the checked engines into a text and reads it back, and
 * SearchEngineFileLoader fetches the page from disk or over HTTP and answers by signal.
 * CSearchHistItems is tested against its file: what it writes, what it accepts, and what becomes
 * of damaged, unreadable or unreachable files. Those tests compare the bytes on disk as well as
 * the list in memory, since a user's terms must not be lost.
 */
#include "AppFixture.h"
#include "BoundByPermissions.h"
#include "LocalPageServer.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "WorkingFolder.h"
#include "app/AppState.h"
#include "history/CSearchHistItems.h"
#include "history/SearchEngineDocument.h"
#include "history/SearchEngineFileLoader.h"
#include "history/SearchEngineSelection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Flattens the records into plain strings, so that one comparison covers number, name and group.
QList<QStringList> namesAndGroups(const QList<SearchEngRec>& engines)
{
    QList<QStringList> out;
    for (const SearchEngRec& engine : engines)
        out.append({engine.Nr, engine.Name, engine.Group});
    return out;
}

// Four headers of mixed levels and four forms, each pair with its own quirk: blanks around the id
// and the name, escaped markup with an unquoted value, a relative action without an id on the
// header, and an action that is not http.
const QByteArray kFourEngines = R"(<html><body>
<h1 id=" Web "> Alpha  </h1>
<form action="https://alpha.test/find?x=1" method="get"><input name="q" value="%Vantrel%"></form>
<h2 id="News">Web &lt;b&gt;Beta</h2>
<form action="http://beta.test:8080/s" icon="http://icons.test/beta.ico"><input name="q" value=%Vantrel%></form>
<h1>Tom &amp; Jerry</h1>
<form action="/relative"></form>
<h1 id="Web">  Web  </h1>
<form action="ftp://gamma.test/"><input name="q"></form>
</body></html>)";

} // namespace

TEST(SearchEngineDocument, HeadersOfAnyLevelPairWithTheFormsByIndex)
{
    const SearchEngineDocument document = SearchEngineDocument::FromBytes(kFourEngines);
    ASSERT_TRUE(document.HasPage());
    EXPECT_EQ(document.FormCount(), 4);
    // Outer blanks go from names and groups. A leading "Web " is cut from the second name, leaving
    // "<b>Beta", while a name that is nothing but "Web" stays. The H1 list below numbers its own
    // entries: "Tom & Jerry" is 3 here and 2 there, so a number means nothing without its list.
    EXPECT_EQ(
        namesAndGroups(document.Engines()),
        (QList<QStringList>{
            {"1", "Alpha", "Web"}, {"2", "<b>Beta", "News"}, {"3", "Tom & Jerry", ""}, {"4", "Web", "Web"}}));
    // The search page counts the H1 headers alone.
    EXPECT_EQ(namesAndGroups(document.H1Engines()),
              (QList<QStringList>{{"1", "Alpha", "Web"}, {"2", "Tom & Jerry", ""}, {"3", "Web", "Web"}}));
    // The parser writes every value quoted, the placeholder included.
    EXPECT_EQ(document.FormOuterHtml(1),
              "<form action=\"http://beta.test:8080/s\" icon=\"http://icons.test/beta.ico\">"
              "<input name=\"q\" value=\"%Vantrel%\"></form>");
    // Forms are counted from 0, unlike the engine numbers, so 4 is one past the last. An index
    // outside the page gives an empty text.
    EXPECT_EQ(document.FormOuterHtml(4), "");
    EXPECT_EQ(document.FormOuterHtml(-1), "");
}

TEST(SearchEngineDocument, TheIconIsTheFormsOwnElseItsServersFavicon)
{
    const SearchEngineDocument document = SearchEngineDocument::FromBytes(kFourEngines);
    const struct
    {
        int index;
        QString icon;
    } cases[] = {
        {0, "https://alpha.test/favicon.ico"},
        {1, "http://icons.test/beta.ico"},
        {2, "/favicon.ico"}, // a relative action names no server
        {3, "/favicon.ico"}, // nor does an address that is not http, https or file
        {4, " "},
        {-1, " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(document.FormIconUrl(c.index), c.icon) << c.index;
}

TEST(SearchEngineDocument, WithoutHeadersOrWithoutFormsThereIsNoEngine)
{
    // An engine needs both a header and a form. The last page holds four good pairs inside 128
    // open div elements, and none of them is read; the final check of this test wraps the same
    // pairs in 120 and gets all four.
    const struct
    {
        const char* name;
        QByteArray page;
    } cases[] = {
        {"headers without forms", "<h1>One</h1><h2>Two</h2>"},
        {"forms without headers", "<form action='http://a.test/'></form>"},
        {"the blank page", ""},
        {"no HTML at all", "\x01\x02 plain"},
        {"the engines nested too deep to parse", QByteArray("<div>").repeated(128) + kFourEngines},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SearchEngineDocument::FromBytes(c.page).Engines().isEmpty()) << c.name;
        EXPECT_TRUE(SearchEngineDocument::FromBytes(c.page).H1Engines().isEmpty()) << c.name;
    }
    // A document made without any bytes answers like a blank page.
    EXPECT_TRUE(SearchEngineDocument().Engines().isEmpty());
    EXPECT_EQ(SearchEngineDocument().FormIconUrl(0), " ");
    // Nested deep, but not too deep: the engines are read.
    EXPECT_EQ(
        SearchEngineDocument::FromBytes(QByteArray("<div>").repeated(120) + kFourEngines).Engines().size(),
        4);
}

TEST(SearchEngineDocument, ReadsUtf8AndWindows1252Files)
{
    const QString expected = QString::fromUtf8("Wörterbuch");
    // The same name in three forms: UTF-8 behind a byte-order mark, UTF-8 without one, and
    // Windows-1252, where ö is the single byte F6. That byte never occurs in valid UTF-8, so the
    // third form can be told from the second.
    forEachRow({QByteArray("\xEF\xBB\xBF<h1>W\xC3\xB6rterbuch</h1><form></form>"),
                QByteArray("<h1>W\xC3\xB6rterbuch</h1><form></form>"),
                QByteArray("<h1>W\xF6rterbuch</h1><form></form>")},
               [&](const QByteArray& bytes) {
                   const QList<SearchEngRec> engines = SearchEngineDocument::FromBytes(bytes).Engines();
                   ASSERT_EQ(engines.size(), 1);
                   EXPECT_EQ(engines[0].Name, expected);
               });
}

TEST(SearchEngineDocument, AScriptOfTheFileStaysText)
{
    const SearchEngineDocument document = SearchEngineDocument::FromBytes(
        "<h1 onclick='x()'>A<script>document.write('<h1>B</h1>')</script></h1><form "
        "action='http://a.test/'></form>");
    // The script is not run, so no engine B appears, and its source does not leak into the name,
    // although it stands inside the header. The group is empty because the header has no id.
    EXPECT_EQ(namesAndGroups(document.Engines()), (QList<QStringList>{{"1", "A", ""}}));
}

TEST(SearchEngineSelection, TheTextNamesTheCheckedEnginesWithCommasBeforeTheLast)
{
    const struct
    {
        QList<bool> checked;
        // A comma follows each checked engine except the last one of the list, whether or not
        // others are checked. With five engines, 1 and 3 give "1,3," while 2 and 5 give "2,5", and
        // engine 1 alone gives "1,".
        QString text;
    } cases[] = {
        {{true, false, true, false, false}, "1,3,"}, {{false, true, false, false, true}, "2,5"},
        {{false, false, false, false, true}, "5"},   {{true, false, false, false, false}, "1,"},
        {{false, false, false, false, false}, ""},   {{}, ""},
    };
    for (const auto& c : cases) {
        const QString text = SearchEngineSelection::SelectionText(c.checked);
        EXPECT_EQ(text, c.text);
        // Each text reads back as the engines it was made of.
        for (int n = 1; n <= c.checked.size(); ++n)
            EXPECT_EQ(SearchEngineSelection::IsSelected(text, n), c.checked[n - 1])
                << text.toStdString() << n;
    }
    // Engine numbers start at 1. Asking for 0 has to be refused even where the text holds an empty
    // part or a word, which a plain conversion to a number would turn into 0.
    EXPECT_FALSE(SearchEngineSelection::IsSelected("1,3,", 0));
    EXPECT_FALSE(SearchEngineSelection::IsSelected("x,,", 0));
}

TEST(SearchEngineSelection, TheIconBelongsToExactlyOneCheckedEngine)
{
    const struct
    {
        QString selection;
        // 0 when no engine or more than one is selected. The comma at the end does not count as a
        // second entry, so "4," still gives 4.
        int engine;
    } cases[] = {{"4,", 4}, {"5", 5}, {"1", 1}, {"1,3,", 0}, {"2,5", 0}, {"", 0}, {"1,2,3", 0}, {"x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SearchEngineSelection::IconEngine(c.selection), c.engine) << c.selection.toStdString();
}

class SearchTermFileTest : public AppFixture
{
protected:
    QString path() const { return AppInit::State().sSysFolder + "/SHistIt.vtp"; }
};

TEST_F(SearchTermFileTest, TermsKeepTheirFirstOrderCaseAndEmptyLines)
{
    CSearchHistItems terms(path());
    // The second "tea" is dropped while "Tea" stays: repeats are found by exact case, and a term
    // keeps the place of its first use.
    for (const QString& text :
         QStringList{"tea", "Tea", "tea", QString::fromUtf8("Crème"), QString::fromUtf8("日本")})
        terms.AddToSearchHistory(text);
    terms.SaveItems();
    // A term the code page cannot hold makes the whole file UTF-8 behind a byte-order mark.
    EXPECT_EQ(readAll(path()),
              QByteArray("\xEF\xBB\xBFtea\r\nTea\r\nCr\xC3\xA8me\r\n\xE6\x97\xA5\xE6\x9C\xAC\r\n"));

    // An empty line, outer blanks and a last line without an end. All terms come back as they
    // stand, and the save adds only the missing CR LF after "gamma".
    writeFile(path(), "beta\r\n\r\n  Alpha \r\ngamma");
    CSearchHistItems read(path());
    read.LoadItems();
    EXPECT_EQ(read.SearchHistory(), (QStringList{"beta", "", "  Alpha ", "gamma"}));
    read.SaveItems();
    EXPECT_EQ(readAll(path()), QByteArray("beta\r\n\r\n  Alpha \r\ngamma\r\n"));

    // Clearing empties the file at once; no save is called in between.
    read.ClearItems();
    EXPECT_TRUE(read.SearchHistory().isEmpty());
    EXPECT_EQ(readAll(path()), QByteArray());

    // A missing file loads as an empty list.
    CSearchHistItems missing(path() + ".gone");
    missing.LoadItems();
    EXPECT_TRUE(missing.SearchHistory().isEmpty());
}

// A file holding what no typed term can hold is kept aside byte for byte and told once; the list
// starts empty and the next save writes a new file beside the kept one. A file cut short is the
// shorter list it holds and stays as it is, and so is a pasted term's tab.
TEST_F(SearchTermFileTest, AFileNoTermCanHoldIsKeptAsideAndACutOneStays)
{
    // The last two characters take three bytes each. The row that cuts four bytes removes the line
    // end and two bytes of 本; the lead byte left over is dropped, 日 remains, and the file does not
    // count as damaged.
    const QByteArray utf8("\xEF\xBB\xBFtea\r\n\xE6\x97\xA5\xE6\x9C\xAC\r\n");
    struct Case
    {
        const char* what;
        QByteArray content;
        std::optional<QStringList> terms; // none: damaged
    };
    // The row with the NUL gives its length, 10 bytes, because the text would otherwise end at the
    // NUL. The two rows on length mark the border: a line of kLongestTerm characters is a term,
    // and one more makes the whole file damaged.
    const Case cases[] = {
        {"a NUL", QByteArray("tea\r\nt\0a\r\n", 10), std::nullopt},
        {"an escape", "tea\r\n\x1b[31mred\r\n", std::nullopt},
        {"a carriage return inside a line", "te\ra\r\n", std::nullopt},
        {"a control the code page leaves undefined", "caf\x81\r\n", std::nullopt},
        {"invalid UTF-8 behind the mark", "\xEF\xBB\xBFtea\r\n\xC3\x28\r\n", std::nullopt},
        {"a line longer than the search box takes", QByteArray(CSearchHistItems::kLongestTerm + 1, 'x'),
         std::nullopt},
        {"a line as long as the search box takes", QByteArray(CSearchHistItems::kLongestTerm, 'x'),
         QStringList{QString(CSearchHistItems::kLongestTerm, 'x')}},
        {"a pasted tab", "tea\tcup\r\n", QStringList{"tea\tcup"}},
        {"cut inside a line", "beta\r\nalp", QStringList{"beta", "alp"}},
        {"cut between CR and LF", "beta\r", QStringList{"beta"}},
        {"cut inside a UTF-8 character", utf8.left(utf8.size() - 4),
         QStringList{"tea", QString::fromUtf8("日")}},
        {"empty", "", QStringList{}},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        // Clears the folder, so that neither the terms file nor the .damaged copy of the row
        // before can answer for this one.
        ASSERT_TRUE(QDir(AppInit::State().sSysFolder).removeRecursively());
        writeFile(path(), c.content);
        CSearchHistItems terms(path());
        terms.LoadItems();
        if (c.terms) {
            EXPECT_EQ(terms.SearchHistory(), *c.terms);
            EXPECT_EQ(terms.DamageNotice(), QString());
            EXPECT_EQ(readAll(path()), c.content) << "loading writes nothing";
            return;
        }
        EXPECT_TRUE(terms.SearchHistory().isEmpty());
        EXPECT_EQ(terms.DamageNotice(), "The file \"" + path() + "\" is damaged. It was kept as \"" + path() +
                                            ".damaged\". The search terms start empty.");
        EXPECT_EQ(readAll(path() + ".damaged"), c.content);
        terms.AddToSearchHistory("next");
        terms.SaveItems();
        EXPECT_EQ(readAll(path()), "next\r\n");
        EXPECT_EQ(readAll(path() + ".damaged"), c.content);
    });
}

// Random bytes, a folder and a pipe in the file's place are damaged too; a file that cannot be
// read may hold the user's terms and is never written over, nor is a link to a device, which is
// never read.
TEST_F(SearchTermFileTest, TheStoresDamagesAreToldAndAnUnreadableFileLeftAlone)
{
    const QByteArray intact = "tea\r\nbeta\r\nalpha\r\n";
    forEachRow(kFileDamages, [&](FileDamage damage) {
        SCOPED_TRACE(nameOf(damage));
        ASSERT_TRUE(QDir(AppInit::State().sSysFolder).removeRecursively());
        damageFile(path(), damage, intact);
        // Taken before the load, which may move the file aside.
        const QByteArray before = snapshotOf(path());
        CSearchHistItems terms(path());
        terms.LoadItems();
        terms.AddToSearchHistory("next");
        terms.SaveItems();
        switch (damage) {
        case FileDamage::Cut:
            // The cut leaves the first two of the three terms, and "next", added after the load,
            // follows them. What is left of a cut file is used without a notice.
            EXPECT_EQ(terms.SearchHistory(), (QStringList{"tea", "beta", "next"}));
            EXPECT_EQ(terms.DamageNotice(), QString());
            break;
        case FileDamage::Empty:
            EXPECT_EQ(terms.DamageNotice(), QString());
            break;
        case FileDamage::Unreadable:
            EXPECT_EQ(terms.DamageNotice(), "The file \"" + path() + "\" (a link to \"" +
                                                QFileInfo(path()).symLinkTarget() +
                                                "\") cannot be read: Input/output error; it is left as it "
                                                "is. The search terms "
                                                "start empty and are not saved in this session.");
            // Compared after a term was added and SaveItems called, so this shows that the save
            // itself was held back, not only that loading changed nothing.
            EXPECT_EQ(snapshotOf(path()), before);
            break;
        case FileDamage::DeviceLink:
            EXPECT_EQ(terms.DamageNotice(),
                      "\"" + path() +
                          "\" (a link to \"/dev/zero\") is a device, not a file; it is left "
                          "as it is. The search terms start empty and are not saved in "
                          "this session.");
            EXPECT_EQ(snapshotOf(path()), before);
            break;
        case FileDamage::RandomBytes:
        case FileDamage::Folder:
        case FileDamage::Pipe:
            // Only the wording the three kinds share is checked. The snapshot under the new name
            // equals the one taken before the load, so what stood there was kept whole, and the
            // path was free for a new file.
            EXPECT_TRUE(terms.DamageNotice().contains("It was kept as"))
                << terms.DamageNotice().toStdString();
            EXPECT_EQ(snapshotOf(path() + ".damaged"), before);
            EXPECT_EQ(readAll(path()), "next\r\n");
            break;
        case FileDamage::OtherDocument:
        case FileDamage::DeepNesting:
            // These kinds are not meant to come from kFileDamages; should one turn up, the test
            // fails instead of passing unchecked.
            ADD_FAILURE() << "an XML store's damage, not one of this text file's";
            break;
        }
    });
}

// A terms file the user linked to a folder out of reach (a drive away, a folder closed to the
// user) stays a link: the list starts empty, nothing is saved through it, and the notice names
// the link, where it leads and why.
TEST_F(SearchTermFileTest, ATermsFileLinkedOutOfReachIsToldAndNotWritten)
{
    // Cleaned of its "..", because the link's target and the notice are compared with this path as
    // text.
    const QString drive = QDir::cleanPath(AppInit::State().sDataFolder + "/../Drive");
    const QByteArray users = "tea\r\nbeta\r\n";
    const struct
    {
        const char* what;
        QString target;
        const char* why;
    } cases[] = {
        {"a drive that is away", drive + "/Away/SHistIt.vtp", "is not there"},
        {"a folder closed to the user", drive + "/Closed/SHistIt.vtp", "cannot be opened: Permission denied"},
    };
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.what);
        // The link of the row before has to go first, since QFile::link does not replace an
        // existing name.
        QFile::remove(path());
        writeFile(drive + "/Closed/SHistIt.vtp", users);
        ASSERT_TRUE(QFile::link(c.target, path()));
        {
            // Closed for this block only; the checks after it have to read the folder again.
            const ClosedFolder closed(drive + "/Closed");
            runBoundByPermissions(home.path(), [&] {
                CSearchHistItems terms(path());
                terms.LoadItems();
                EXPECT_TRUE(terms.SearchHistory().isEmpty());
                EXPECT_EQ(terms.DamageNotice(),
                          QString("The file \"%1\" cannot be reached: it is a link to \"%2\", which "
                                  "%3. The search terms start empty and are not saved in this session.")
                              .arg(path(), c.target, c.why));
                terms.AddToSearchHistory("next");
                terms.SaveItems();
            });
        }
        // Still a link to the same place: the save did not put a plain file where the link was.
        EXPECT_EQ(QFileInfo(path()).symLinkTarget(), c.target);
        EXPECT_EQ(readAll(drive + "/Closed/SHistIt.vtp"), users);
        // The save did not create the missing drive's folder either.
        EXPECT_FALSE(QFileInfo::exists(drive + "/Away"));
        // The user's file stands alone, so no kept copy and no temporary file was left beside it.
        EXPECT_EQ(QDir(drive + "/Closed").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"SHistIt.vtp"});
    });
}

// The file never holds what its reader refuses: a pasted term's control characters are written
// as blanks. A save removes the temporary file a killed save left beside the file, and keeps
// the user's own files there.
TEST_F(SearchTermFileTest, ASaveWritesNoControlAndClearsAKilledSave)
{
    // Only the .vtsave- part marks a leftover of a save. The other two names share the file's
    // name, and one of them even the same ending, yet both must survive.
    writeFile(path() + ".vtsave-AbCdEf", "left by a killed save");
    writeFile(path() + ".before", "the user's");
    writeFile(path() + ".AbCdEf", "the user's");
    CSearchHistItems terms(path());
    // The text is split after \x01 because the "e" of "end" would otherwise be read as another
    // digit of the hex escape.
    terms.AddToSearchHistory(QString("line\nbreak\r\x01"
                                     "end\ttab"));
    terms.SaveItems();
    // Each control character becomes one blank, so CR and \x01 leave two before "end". The tab is
    // kept, as the reader accepts it.
    EXPECT_EQ(readAll(path()), "line break  end\ttab\r\n");
    EXPECT_FALSE(QFileInfo::exists(path() + ".vtsave-AbCdEf"));
    EXPECT_EQ(readAll(path() + ".before"), "the user's");
    EXPECT_EQ(readAll(path() + ".AbCdEf"), "the user's");
    CSearchHistItems read(path());
    read.LoadItems();
    // What was written passes the reader's own check for damage.
    EXPECT_EQ(read.DamageNotice(), QString());
    EXPECT_EQ(read.SearchHistory(), QStringList{"line break  end\ttab"});
}

class SearchEngineFileLoaderTest : public AppFixture
{
protected:
    // The engines' names the loader read from the setting, or "failed".
    QStringList load(const QString& file)
    {
        SearchEngineFileLoader loader;
        // Both signals are recorded before Load is called, so neither outcome can slip by.
        RecordedSignals loaded(&loader, &SearchEngineFileLoader::Loaded);
        RecordedSignals failed(&loader, &SearchEngineFileLoader::Failed);
        loader.Load(file);
        // The end of a load always comes from the event loop.
        EXPECT_TRUE(loaded.isEmpty() && failed.isEmpty());
        EXPECT_TRUE(waitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }));
        if (!failed.isEmpty())
            return {"failed"};
        QStringList names;
        for (const SearchEngRec& engine : loaded.first().first().value<SearchEngineDocument>().Engines())
            names << engine.Name;
        return names;
    }
};

TEST_F(SearchEngineFileLoaderTest, LocalFilesLoadAndMissingOnesLoadTheBlankPage)
{
    const QString file = home.path() + "/engines.html";
    writeFile(file, "<h1>One</h1><form></form>");
    EXPECT_EQ(load(file), QStringList{"One"});
    // A missing file, an empty setting and a folder all load as a page without engines, not as a
    // failure. A file one byte over kMaxFileBytes, below, does fail.
    EXPECT_EQ(load(home.path() + "/gone.html"), QStringList{});
    EXPECT_EQ(load(""), QStringList{});
    EXPECT_EQ(load(home.path()), QStringList{});

    writeFile(file, QByteArray(SearchEngineDocument::kMaxFileBytes + 1, ' '));
    EXPECT_EQ(load(file), QStringList{"failed"});
}

// The same setting loads the same engines wherever the program was started: a relative path is
// read in the data folder, never in the working folder, which holds files of the same names.
TEST_F(SearchEngineFileLoaderTest, ARelativePathIsReadInTheDataFolderWhereverTheProgramStarted)
{
    const QString data = AppInit::State().sDataFolder;
    writeFile(data + "/engines.html", "<h1>Data</h1><form></form>");
    writeFile(data + "/mine/engines.html", "<h1>Data mine</h1><form></form>");
    forEachRow(QStringList{home.path() + "/one", home.path() + "/two"}, [&](const QString& started) {
        writeFile(started + "/engines.html", "<h1>Started</h1><form></form>");
        writeFile(started + "/mine/engines.html", "<h1>Started mine</h1><form></form>");
        // Exists in the working folder alone: the empty result below shows that the loader does
        // not fall back to that folder when the data folder lacks the file.
        writeFile(started + "/only-here.html", "<h1>Started only</h1><form></form>");
        const WorkingFolder folder(started);
        // Without this check, a change of folder that failed would let the row pass without
        // testing anything.
        ASSERT_TRUE(folder.entered());
        EXPECT_EQ(load("engines.html"), QStringList{"Data"}) << started.toStdString();
        EXPECT_EQ(load("mine/engines.html"), QStringList{"Data mine"}) << started.toStdString();
        // The dot parts are resolved from the data folder as well, so this is the same file as
        // plain "engines.html".
        EXPECT_EQ(load("./mine/../engines.html"), QStringList{"Data"}) << started.toStdString();
        EXPECT_EQ(load("only-here.html"), QStringList{}) << started.toStdString();
    });
}

TEST(SearchEngineFileLoaderNames, AddressesAreHttpAndHttpsInAnyCase)
{
    // The scheme with its colon decides, whatever its case: "Http:x" counts although no slashes
    // follow.
    for (const char* address : {"http://a.test/s.html", "HTTPS://a.test/", "Http:x"})
        EXPECT_TRUE(SearchEngineFileLoader::IsAddress(address)) << address;
    // A file or ftp address is not downloaded, and the colon of a drive letter does not make a
    // path an address.
    for (const char* path :
         {"/usr/share/search.html", "file:///x.html", "ftp://a.test/", "", "C:\\search.html"})
        EXPECT_FALSE(SearchEngineFileLoader::IsAddress(path)) << path;
    EXPECT_EQ(SearchEngineFileLoader::LoadWarning(""), "Search Engine File: ''  can't be loaded.");
}

TEST_F(SearchEngineFileLoaderTest, AnAddressIsDownloadedAndItsFileRemoved)
{
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    server.setPage("/engines.html", "<h1>Served</h1><form action='http://127.0.0.1/'></form>");
    // An error status is a failure, unlike a missing local file, which loads as the blank page.
    server.setStatus("/gone.html", "404 Not Found");
    EXPECT_EQ(load(server.url("/engines.html")), QStringList{"Served"});
    EXPECT_EQ(load(server.url("/gone.html")), QStringList{"failed"});
    // Looked at after both loads, so neither the served page nor the failed one leaves a file in
    // the temporary folder.
    EXPECT_TRUE(QDir(AppInit::State().sTmpFolder).entryList(QDir::Files).isEmpty());
}
