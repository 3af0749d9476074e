/*
 * Tests the main window's web search bar from the engine file to the submitted form. Engine files
 * are written to the test home or served by a local server, loaded through the search service, and
 * then seen in the engine popup, in the search box with its icon and in the pages written into
 * fake browser windows. The checked engines are kept in a setting, as comma separated numbers from
 * 1. The searched terms are kept in a term file, read when the main window starts and written when
 * it unloads, so a test prepares that file before makeForm and closes the window before it reads
 * what an unload wrote.
 */
#include "history/search/WebSearchBar.h"
#include "../../ui/mainwindow/MainWindowFixture.h"
#include "LocalPageServer.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/TextHelpers.h"
#include "app/settings/PreferExt.h"
#include "history/SearchEngineDocument.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>

namespace {

// An engine file of the headers and forms given, each form sending q to its action.
QByteArray engineFile(const QList<QPair<QString, QString>>& headersAndActions, int forms = -1)
{
    // With forms at -1 every header gets a form. Otherwise only the first ones do: 3 with five
    // headers leaves the fourth and fifth without, 0 leaves them all without.
    QByteArray page = "<html><body>\n";
    int made = 0;
    for (const auto& [header, action] : headersAndActions) {
        page += header.toUtf8() + "\n";
        // The counter moves only when a limit is given, since a negative one decides the condition
        // before it is reached.
        if (forms < 0 || made++ < forms)
            page +=
                "<form action=\"" + action.toUtf8() + "\"><input name=\"q\" value=\"%Vantrel%\"></form>\n";
    }
    return page + "</body></html>\n";
}

// A red square, as an engine's icon.
QByteArray iconPng()
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    // The buffer is not opened here because the image writer opens a closed device itself. The
    // format has to be named, as a buffer has no file suffix to take it from.
    QBuffer buffer(&png);
    picture.save(&buffer, "PNG");
    return png;
}

} // namespace

// box() and popup() go through the main window, so they need makeForm first. A pointer taken from
// them belongs to that window and must not be used after restart(), which destroys it.
class WebSearchBarTest : public MainWindowFixture
{
protected:
    WebSearchBar& search() { return dynamic_cast<WebSearchBar&>(wiring.services().search()); }
    QComboBox* box() const { return form->MainBars->mnCombo; }
    QMenu* popup() const { return form->MDICommandBars()->popup(MainCommand::SearchEngines); }
    QString termFile() const { return AppInit::State().sSysFolder + "/SHistIt.vtp"; }

    // Writes the engine file, names it in the settings and loads it as the start-up does.
    void loadEngines(const QByteArray& content)
    {
        const QString file = home.path() + "/engines.html";
        writeFile(file, content);
        loadEngineFile(file);
    }
    // Takes whatever the setting may hold, a path or an address. The wait ends when the reading is
    // over, also when it failed: an address answered with 404 gets through here too.
    void loadEngineFile(const QString& file)
    {
        prefer->setSearchEngineFile(file);
        search().LoadSearchFile();
        ASSERT_TRUE(waitFor([&] { return search().bSearchFileLoaded(); }));
    }

    // The popup as it opens: each entry's caption, checked ones marked with "*".
    QStringList openPopup()
    {
        // Emitting the signal stands in for the user opening the menu, which is when the popup is
        // brought up to date with the selection.
        Q_EMIT form->MDICommandBars()->initCommandsPopup(popup(), MainCommand::SearchEngines);
        QStringList entries;
        for (QAction* entry : CommandBars::Controls(popup())) {
            // The size is read before the append, so the first entry has offset 1. That is the
            // number clickEngine adds and the selection stores.
            EXPECT_EQ(CommandBars::idOf(entry), MainCommand::FirstSearchEngine + entries.size() + 1);
            entries << entry->text() + (entry->isChecked() ? "*" : "");
        }
        return entries;
    }
    // The program ends (the unload writes its files) and starts again.
    void restart()
    {
        form->close();
        form.reset();
        // This flag is global state that outlives the window, so it has to be put back before the
        // next one is made, or the new run would begin as a closing one.
        AppInit::State().bAppClosing = false;
        makeForm();
    }
    // Toggles engine n, counted from 1 as in the stored selection.
    void clickEngine(int n) { form->MDICommandBars_Execute(MainCommand::FirstSearchEngine + n); }

    QStringList comboItems() const
    {
        QStringList items;
        for (int row = 0; row < box()->count(); ++row)
            items << box()->itemText(row);
        return items;
    }
    void searchFor(const QString& text)
    {
        box()->setEditText(text);
        form->MDICommandBars_Execute(MainCommand::SearchCombo);
    }
    QStringList warnings() const
    {
        // Collects the messages since the test began, so comparing with a single text also shows
        // that nothing else was told.
        QStringList texts;
        for (const ScriptedDialogs::Shown& shown : dialogs.shown())
            texts << shown.text;
        return texts;
    }

    // Their icons come from a port where nothing answers.
    const QList<QPair<QString, QString>> fiveEngines = {
        {"<h1 id=\"Web\">One</h1>", "http://127.0.0.1:1/one"},
        {"<h2>Two</h2>", "http://127.0.0.1:1/two"},
        {"<h1>Tom &amp; Jerry</h1>", "http://127.0.0.1:1/three"},
        {"<h1>Four</h1>", "http://127.0.0.1:1/four"},
        {"<h1>  Five  </h1>", "http://127.0.0.1:1/five"},
    };
};

// The h2 is an engine here like the h1 headers. Names are read as text: the entity becomes one
// ampersand, and the blanks around Five are gone. The selection set before the load survives it
// and gives the two stars.
TEST_F(WebSearchBarTest, TheEnginesOfTheFileFillThePopupWithTheSelectionChecked)
{
    preferExt->setSearchEngineIdx("1,3,");
    makeForm();
    loadEngines(engineFile(fiveEngines));
    EXPECT_EQ(search().SearchEngineCount(), 5);
    EXPECT_TRUE(box()->isEnabled());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // "&" shows once: the caption holds it doubled.
    EXPECT_EQ(openPopup(), (QStringList{"One*", "Two", "Tom && Jerry*", "Four", "Five"}));
    // Asserted first because the index 2 below would run past the end of a shorter list.
    ASSERT_TRUE(holdsEntries(search().SearchEngArr(), 3, "search engine read"));
    EXPECT_EQ(search().SearchEngArr()[2].Name, "Tom & Jerry");
    EXPECT_EQ(search().EngineDocument()->FormCount(), 5);
}

// The steps build on one another. From 1 and 3, the clicks 1, 3, 2, 5 take the first two off and
// add the others, which gives 2 and 5. The trailing comma comes from the start value; the list
// built after both old engines were unchecked has none.
TEST_F(WebSearchBarTest, CheckingEnginesStoresTheSelectionAndThePopupReopensSo)
{
    preferExt->setSearchEngineIdx("1,");
    makeForm();
    loadEngines(engineFile(fiveEngines));
    const struct
    {
        QList<int> clicks;
        QString stored;
        QStringList shown;
    } steps[] = {
        {{3}, "1,3,", {"One*", "Two", "Tom && Jerry*", "Four", "Five"}},
        {{1, 3, 2, 5}, "2,5", {"One", "Two*", "Tom && Jerry", "Four", "Five*"}},
        {{2}, "5", {"One", "Two", "Tom && Jerry", "Four", "Five*"}},
        {{5}, "", {"One", "Two", "Tom && Jerry", "Four", "Five"}},
    };
    for (const auto& step : steps) {
        for (int n : step.clicks) {
            // Opened again before each click, since choosing an entry closes a menu.
            openPopup();
            clickEngine(n);
        }
        EXPECT_EQ(preferExt->SearchEngineIdx(), step.stored);
        EXPECT_EQ(openPopup(), step.shown) << step.stored.toStdString();
        // A second object on the same settings reads the value back, which shows that the click
        // stored it and did not just keep it in memory.
        PreferExt saved(*prefer);
        saved.LoadPrefExt();
        EXPECT_EQ(saved.SearchEngineIdx(), step.stored);
    }
}

// In each case the warning names the file, no engine is left and the box is disabled. The stored
// selection stays, so the user's choice is still there when a usable file comes.
TEST_F(WebSearchBarTest, AFileWithoutUsableEnginesWarnsAndKeepsTheSelection)
{
    const QString missing = home.path() + "/gone.html";
    const struct
    {
        const char* name;
        QByteArray content; // written when not empty
        QString setting;
    } cases[] = {
        {"a missing file", {}, missing},
        {"an empty setting", {}, ""},
        {"headers without forms", engineFile(fiveEngines, 0), home.path() + "/engines.html"},
        {"forms without headers", "<form action='http://127.0.0.1:1/'></form>",
         home.path() + "/engines.html"},
    };
    preferExt->setSearchEngineIdx("1,3,");
    makeForm();
    forEachRow(cases, [&](const auto& c) {
        if (!c.content.isEmpty())
            writeFile(c.setting, c.content);
        const qsizetype before = dialogs.shown().size();
        // Reloads once under the setting found and again at once under the case's own. The warning
        // compared below is the last one shown, which has to name the new file.
        search().ReloadSearchEngines();
        prefer->setSearchEngineFile(c.setting);
        search().ReloadSearchEngines();
        ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() > before; })) << c.name;
        EXPECT_EQ(dialogs.shown().last().text, "Search Engine File: '" + c.setting + "'  can't be loaded.")
            << c.name;
        EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Warning);
        EXPECT_EQ(search().SearchEngineCount(), 0) << c.name;
        EXPECT_FALSE(box()->isEnabled()) << c.name;
        EXPECT_EQ(preferExt->SearchEngineIdx(), "1,3,") << c.name;
    });
    // An empty selection becomes the first engine once there are engines.
    preferExt->setSearchEngineIdx("");
    loadEngines(engineFile(fiveEngines));
    EXPECT_EQ(preferExt->SearchEngineIdx(), "1");
}

// One failed read counts for the rest of the run: LoadSearchFile does not fetch again, whatever
// the setting says by then, while ReloadSearchEngines starts afresh.
TEST_F(WebSearchBarTest, AFileThatCannotBeFetchedStaysUnreadUntilTheSettingChanges)
{
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    server.setStatus("/gone.html", "404 Not Found");
    server.setPage("/engines.html", engineFile(fiveEngines));
    makeForm();
    loadEngineFile(server.url("/gone.html"));
    EXPECT_TRUE(search().bSearchFileError());
    EXPECT_EQ(warnings(),
              QStringList{"Search Engine File: '" + server.url("/gone.html") + "'  can't be loaded."});
    // The run does not ask again, even for an address that would answer now.
    prefer->setSearchEngineFile(server.url("/engines.html"));
    search().LoadSearchFile();
    // Gives a request that should not have gone out the time to reach the server before the count
    // is taken.
    settle();
    EXPECT_EQ(server.requests().count("/engines.html"), 0);
    // Changing the file in the settings loads the new engines.
    search().ReloadSearchEngines();
    ASSERT_TRUE(waitFor([&] { return search().SearchEngineCount() == 5; }));
    EXPECT_TRUE(box()->isEnabled());
    // Still the one warning from the 404; neither the skipped load nor the successful reload adds
    // another.
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// The box has an icon only while a single engine is checked. It comes from the form's icon
// attribute where there is one, as for engine 1, otherwise from /favicon.ico on the action's
// server, as for engine 2. Engine 3 sends to a port where nothing answers, so its icon cannot be
// fetched.
TEST_F(WebSearchBarTest, TheSearchBoxShowsTheIconOfTheOneEngineChecked)
{
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    const QByteArray png = iconPng();
    // Both paths deliver the same picture, so which icon was taken shows in the server's requests
    // and not in the box.
    server.setFile("/own.png", png, "image/png");
    server.setFile("/favicon.ico", png, "image/png");
    writeFile(home.path() + "/engines.html",
              "<h1>Own icon</h1><form action='http://127.0.0.1:1/s' icon='" +
                  server.url("/own.png").toUtf8() + "'></form>\n<h1>Site icon</h1><form action='" +
                  server.url("/search?q=1").toUtf8() +
                  "'></form>\n<h1>Broken</h1><form action='http://127.0.0.1:1/'></form>");
    preferExt->setSearchEngineIdx("1,");
    makeForm();
    const QAction* control = form->MDICommandBars()->FindControl(MainCommand::SearchCombo);
    // Counts the icon actions inside the edit field. A count of 2 would mean that an old icon
    // stayed when the new one was put in.
    const auto fieldIcon = [&] { return box()->lineEdit()->findChildren<QAction*>("fieldIcon").size(); };
    loadEngineFile(home.path() + "/engines.html");
    ASSERT_TRUE(waitFor([&] { return CommandBars::iconIdOf(control) == WebSearchBar::kEngineIconId; }));
    EXPECT_EQ(fieldIcon(), 1);
    // Only the checked engine's icon is asked for; engine 2's is not fetched in advance.
    EXPECT_EQ(server.requests(), QStringList{"/own.png"});

    // Each step starts from the other state, so the icon wanted is the step's own.
    const struct
    {
        // Engine to toggle. Starting from 1, the selection goes to none, to 2, to 1 and 2, and
        // back to 1.
        int click;
        QString request; // "" when nothing is fetched
        bool icon;
    } steps[] = {
        {1, "", false},            // none checked
        {2, "/favicon.ico", true}, // the action's server
        {1, "", false},            // two checked
        {2, "/own.png", true},     // engine 1 alone again
    };
    for (const auto& step : steps) {
        openPopup(); // which fetches the icon of the selection it finds
        // Taken after the popup opened, to leave out what was requested until then. A download
        // begun by the popup may still arrive later, so the new requests are searched for the one
        // wanted and not compared as a whole.
        const qsizetype before = server.requests().size();
        clickEngine(step.click);
        if (step.icon) {
            ASSERT_TRUE(
                waitFor([&] { return CommandBars::iconIdOf(control) == WebSearchBar::kEngineIconId; }));
            EXPECT_TRUE(server.requests().mid(before).contains(step.request));
        } else {
            // Also when the popup's download was still running: it is cancelled.
            settle();
            EXPECT_EQ(CommandBars::iconIdOf(control), 0) << preferExt->SearchEngineIdx().toStdString();
        }
        EXPECT_EQ(fieldIcon(), step.icon ? 1 : 0);
    }
    // An icon that cannot be fetched leaves the box without one.
    preferExt->setSearchEngineIdx("3");
    // The selection was written straight into the setting, not by a click, so the icon has to be
    // asked for explicitly.
    search().LoadSearchEngineIcon();
    ASSERT_TRUE(waitFor([&] { return CommandBars::iconIdOf(control) == 0; }));
    EXPECT_EQ(fieldIcon(), 0);
    // Downloads that succeeded, were cancelled or failed have all left no file behind in the
    // temporary folder.
    EXPECT_TRUE(QDir(AppInit::State().sTmpFolder).entryList(QDir::Files).isEmpty());
}

// The hold delays the icon alone: the engines are read and the box is enabled meanwhile. Releasing
// it starts the download by itself, as no other call follows before the icon is awaited.
TEST_F(WebSearchBarTest, WhileHeldTheFilesIconIsFetchedOnlyOnceReleased)
{
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    server.setFile("/own.png", iconPng(), "image/png");
    preferExt->setSearchEngineIdx("1,");
    makeForm();
    const QAction* control = form->MDICommandBars()->FindControl(MainCommand::SearchCombo);
    search().HoldEngineIcon(true);
    loadEngines("<h1>Own icon</h1><form action='http://127.0.0.1:1/s' icon='" +
                server.url("/own.png").toUtf8() + "'></form>");
    EXPECT_EQ(search().SearchEngineCount(), 1);
    EXPECT_TRUE(box()->isEnabled());
    settle();
    EXPECT_EQ(server.requests(), QStringList());
    EXPECT_EQ(CommandBars::iconIdOf(control), 0);

    search().HoldEngineIcon(false);
    ASSERT_TRUE(waitFor([&] { return CommandBars::iconIdOf(control) == WebSearchBar::kEngineIconId; }));
    EXPECT_EQ(server.requests(), QStringList{"/own.png"});
}

// The box and the history keep the terms differently. The box is sorted and holds a term once
// whatever its case, in the spelling entered last, so tea and then Tea leave Tea. The history
// keeps both spellings in the order of entry, hence five terms for four items. The blanks enter
// neither.
TEST_F(WebSearchBarTest, SearchedTermsListSortedAndStayInTheirFirstOrderAcrossRuns)
{
    makeForm();
    loadEngines(engineFile(fiveEngines));
    for (const QString& text : QStringList{"tea", "Tea", "beta", "Alpha", "gamma", "   "})
        searchFor(text);
    settle();
    EXPECT_EQ(comboItems(), (QStringList{"Alpha", "beta", "gamma", "Tea"}));
    EXPECT_EQ(*search().SearchHistory(), (QStringList{"tea", "Tea", "beta", "Alpha", "gamma"}));
    EXPECT_EQ(search().SearchHistoryCount(), 5);

    // The unload writes the file; the next run lists the terms again, the empty line left out.
    restart();
    EXPECT_EQ(readAll(termFile()), QByteArray("tea\r\nTea\r\nbeta\r\nAlpha\r\ngamma\r\n"));
    EXPECT_EQ(comboItems(), (QStringList{"Alpha", "beta", "gamma", "Tea"}));
    // Closed before the file is replaced, because the unload writes the terms and would overwrite
    // the new content. restart() closes the window once more, which must not write again.
    form->close();
    writeFile(termFile(), "tea\r\n\r\nbeta\r\n");
    restart();
    EXPECT_EQ(comboItems(), (QStringList{"beta", "tea"}));
    // A combo box selects its first item when it is filled, so the empty text does not come by
    // itself.
    EXPECT_EQ(box()->currentText(), "");
    form->close();
    // The box leaves the empty line out, but the file comes through the run byte for byte as it
    // was.
    EXPECT_EQ(readAll(termFile()), QByteArray("tea\r\n\r\nbeta\r\n"));
}

// A term file no search could have written is told once, in a warning, after the main window
// loaded; the run starts without terms and its unload writes a new file, which the next run reads
// without a word. A pasted control character is written as a blank.
TEST_F(WebSearchBarTest, ADamagedTermFileIsToldOnceAndANewOneWritten)
{
    // The second line consists of control characters. A search cannot leave those in the file,
    // since they are written as blanks, and that is how damage is told from a term.
    const QByteArray damaged("tea\r\n\x01\x02\x03\r\n");
    writeFile(termFile(), damaged);
    makeForm();
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    // Leaves a second warning the time to appear before the list of warnings is compared.
    settle();
    EXPECT_EQ(warnings(), QStringList{"The file \"" + termFile() + "\" is damaged. It was kept as \"" +
                                      termFile() + ".damaged\". The search terms start empty."});
    EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Warning);
    EXPECT_TRUE(comboItems().isEmpty());
    loadEngines(engineFile(fiveEngines));
    // The hex escape ends at the t, which is no hex digit. A word beginning with a letter from a
    // to f would be drawn into the character's number.
    searchFor(QString("pasted\x01term"));

    restart();
    settle();
    // The dialogs are counted over both runs, so a single one means that the second start was
    // silent.
    EXPECT_EQ(dialogs.shown().size(), 1) << warnings().join("\n").toStdString();
    EXPECT_EQ(comboItems(), QStringList{"pasted term"});
    // The kept copy has to hold the original bytes even after the unload has written a new term
    // file.
    EXPECT_EQ(readAll(termFile() + ".damaged"), damaged);
}

// Reset has to reach the terms wherever they are kept: the history, the main box and the file. Its
// command is enabled only while there are terms to remove.
TEST_F(WebSearchBarTest, TheToolPanelListsTheTermsAndResetEmptiesTheFileAtOnce)
{
    writeFile(termFile(), "beta\r\nalpha\r\n");
    prefer->setSearchEngineFile(home.path() + "/engines.html");
    writeFile(prefer->SearchEngineFile(), engineFile(fiveEngines));
    makeForm();
    search().LoadSearchFile();
    ASSERT_TRUE(waitFor([&] { return search().SearchEngineCount() == 5; }));
    form->ShowSearchTool();
    frmTools* panel = form->Docking().Tools();
    ASSERT_NE(panel, nullptr);
    QAction* reset = panel->CommandTBars().FindControl(ToolCommand::ResetSearchList);
    EXPECT_TRUE(reset->isEnabled());

    searchFor("Gamma");
    QStringList panelItems;
    for (int row = 0; row < panel->txtSearchText->count(); ++row)
        panelItems << panel->txtSearchText->itemText(row);
    // The search page took the main box's terms when it showed.
    EXPECT_EQ(panelItems, (QStringList{"alpha", "beta", "Gamma"}));

    // The command asks before it empties the list and waits for the reply while it runs, so the
    // answer has to be prepared first.
    dialogs.answerMessages(QMessageBox::Ok);
    panel->CommandTBars_Execute(ToolCommand::ResetSearchList);
    // The window is still open, so it is the reset that emptied the file and not an unload.
    EXPECT_EQ(readAll(termFile()), QByteArray());
    EXPECT_EQ(search().SearchHistoryCount(), 0);
    EXPECT_TRUE(comboItems().isEmpty());
    EXPECT_FALSE(reset->isEnabled());
}

// Engines 1, 3 and 4 are checked, but only the first three headers get a form. The search still
// opens three windows: two with a page to submit, and a blank one for engine 4. Engine 2 has a
// form but is not checked, so it gets no window.
TEST_F(WebSearchBarTest, ASearchWritesOneSubmissionPageForEachCheckedEngineInEngineOrder)
{
    preferExt->setSearchEngineIdx("1,3,4,");
    makeForm();
    QList<QPair<QString, QString>> engines = fiveEngines;
    engines[3].first = "<h1>No form</h1>";
    // The fourth header has no form: its window stays blank.
    loadEngines(engineFile(engines, 3));
    // The second text holds quotes, an ampersand and angle brackets, which would break out of the
    // field's value if they were not escaped.
    const QStringList texts = {"tea", R"("a & <b>")"};
    forEachRow(texts, [&](const QString& text) {
        SCOPED_TRACE(text.toStdString());
        const int before = form->Registry().Browser.Count();
        searchFor(text);
        ASSERT_EQ(form->Registry().Browser.Count(), before + 3) << "windows opened for the search";
        QStringList actions;
        for (int i = before + 1; i <= before + 3; ++i) {
            frmBrowser* window = form->Registry().Browser.Item(i);
            const auto& written = fakeControl(window).writtenPages;
            if (written.isEmpty()) {
                actions << "blank";
                continue;
            }
            // The page is written into the window and not fetched, so until the form is sent the
            // address stays blank and the caption says that a page is opening.
            EXPECT_EQ(window->sFormCaption, "Opening page...");
            EXPECT_EQ(window->txtAdresstext->currentText(), "about:blank");
            // The first new window belongs to engine 1 and the second to engine 3. The third has
            // no page and left the loop above, so two numbers are enough.
            EXPECT_EQ(written.first().html, search().GetSearchFormPage(text, i - before == 1 ? 1 : 3));
            EXPECT_TRUE(written.first().html.contains("value=\"" + AppInit::HtmlEscape(text) + "\""));
            // The script sends the page's first form; its length test keeps it from failing on a
            // page without one.
            EXPECT_EQ(written.first().worldScript,
                      "if (document.forms.length > 0) document.forms[0].submit();");
            actions << written.first().html.section("action=\"", 1).section('"', 0, 0);
        }
        EXPECT_EQ(actions, (QStringList{"http://127.0.0.1:1/one", "http://127.0.0.1:1/three", "blank"}));
    });
    // Blanks only start nothing and change no history.
    const int before = form->Registry().Browser.Count();
    searchFor("  ");
    EXPECT_EQ(form->Registry().Browser.Count(), before);
    EXPECT_EQ(*search().SearchHistory(), texts);
    // Engine numbers run from 1 to 5 here. 0 and 6 lie just outside and have to give an empty
    // page.
    EXPECT_EQ(search().GetSearchFormPage("tea", 0), "");
    EXPECT_EQ(search().GetSearchFormPage("tea", 6), "");
}
