#include "layouts/page/LinkLibraryPage.h"
#include "Recorded.h"

#include "../../ui/mainwindow/MainWindowFixture.h"
#include "LocalPageServer.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "WorkingFolder.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "layouts/page/frmBiblioProperty.h"
#include "platform/XmlLoader.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/Twips.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItem>
#include <QTcpServer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <ranges>

namespace {

const QByteArray kLibraryDocument =
    "<?xml version='1.0'?>\n"
    "<library>\n"
    "  <folder><title>News</title>\n"
    "    <item><title>Headlines</title><link type=' Application/RSS+XML "
    "'>http://127.0.0.1:1/feed.xml</link></item>\n"
    "    <item><title>Page</title><link>http://127.0.0.1:1/page.html</link></item>\n"
    "  </folder>\n"
    "  <!-- a comment -->\n"
    "  <item><title>Song</title><link>http://127.0.0.1:1/song.mp3</link></item>\n"
    "  <item><title>Picture</title><link>http://127.0.0.1:1/picture.jpg</link></item>\n"
    "  <item><title>Script</title><link>javascript:alert(1)</link></item>\n"
    "  <item><title>Empty</title></item>\n"
    "</library>\n";

class LinkLibraryPageTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(server.listen());
        server.setFile("/library.xml", kLibraryDocument, "application/xml");
        server.setFile("/other.xml", "<r><item><title>Other</title></item></r>", "text/xml");
        prefer->setBiblioFile(server.url("/library.xml"));
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    LinkLibraryPage* page() const
    {
        return panel() ? dynamic_cast<LinkLibraryPage*>(panel()->Page(4)) : nullptr;
    }
    QStandardItemModel& model() const { return page()->Tree().Model(); }
    QString statusText() const { return form->MainBars->StatusPanes->FindPane(0)->text(); }
    int requests(const QString& path) const { return int(server.requests().count(path)); }

    // Runs the action and waits until the load it starts has completed.
    void completing(const std::function<void()>& action)
    {
        QPointer<XmlLoader> loader;
        std::unique_ptr<RecordedSignals> done;
        const auto watch = [&] {
            loader = page() ? page()->Loader() : nullptr;
            if (loader)
                done =
                    std::make_unique<RecordedSignals>(loader.data(), &AbstractXmlLoader::onreadystatechange);
        };
        watch();
        action();
        if (!done)
            watch(); // the panel was made by the action
        ASSERT_TRUE(done);
        ASSERT_TRUE(waitFor([&] { return !done->isEmpty(); }));
    }

    // Opens the panel on the link library page and waits for its document.
    void showPage()
    {
        makeForm(QSize(1200, 800));
        completing([this] { form->Docking().ShowLibraryTool(); });
        ASSERT_NE(page(), nullptr);
    }

    void reload()
    {
        completing([this] {
            page()->bBiblioReset = true;
            page()->LoadXMLTree();
        });
    }

    QStringList texts(const QStandardItem* parent = nullptr) const
    {
        QStringList list;
        const QStandardItem* level = parent ? parent : model().invisibleRootItem();
        for (int row = 0; row < level->rowCount(); ++row)
            list << level->child(row)->text();
        return list;
    }
    QStandardItem* node(const QString& text) const
    {
        const QList<QStandardItem*> found = model().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Selects the entry and opens it as a double click does.
    void openEntry(const QString& text)
    {
        QStandardItem* entry = node(text);
        ASSERT_NE(entry, nullptr) << text.toStdString();
        // Opening a folder selects it, as the user sees it open before choosing inside.
        if (entry->parent())
            page()->TreeView3->expand(entry->parent()->index());
        page()->Select(entry);
        page()->TreeView3_DblClick();
    }
    QList<frmBrowser*> windows() const { return form->Registry().Windows(); }
    QString closedPortUrl()
    {
        QTcpServer closed;
        EXPECT_TRUE(closed.listen(QHostAddress::LocalHost));
        const QString url = QStringLiteral("http://127.0.0.1:%1/gone.xml").arg(closed.serverPort());
        closed.close();
        return url;
    }
    QString failureText(const QString& address) const
    {
        return "Configuration File: '" + address + "'  can't be loaded.";
    }
    int failuresShown() const
    {
        int count = 0;
        for (const ScriptedDialogs::Shown& box : dialogs.shown())
            count += box.text.startsWith("Configuration File:") ? 1 : 0;
        return count;
    }

    // Opens the configuration dialog with command 335 and answers it.
    void withDialog(const std::function<void(frmBiblioProperty&)>& answer)
    {
        bool shown = false;
        answerWhenShown<frmBiblioProperty>(form.get(), [&](frmBiblioProperty& dialog) {
            shown = true;
            answer(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
        panel()->CommandTBars_Execute(ToolCommand::EditLibrary);
        EXPECT_TRUE(shown);
    }

    // The settings as the record file holds them.
    std::unique_ptr<Prefer> storedSettings() const
    {
        auto stored = std::make_unique<Prefer>();
        stored->LoadPref();
        return stored;
    }

    LocalPageServer server;
};

TEST_F(LinkLibraryPageTest, TheTreeComesFromAServedDocumentOrALocalFile)
{
    const QString local = QDir(AppInit::State().sDocumentsFolder).filePath("links.xml");
    writeFile(local,
              "<whatever><item><title>Local</title><link>http://127.0.0.1:1/l.html</link></item></whatever>");
    struct Case
    {
        const char* name;
        QString address;
        QStringList top;
    };
    const QList<Case> cases = {
        {"served", server.url("/library.xml"), {"News", "Song", "Picture", "Script", "Empty"}},
        {"local path", local, {"Local"}},
        {"file URL", QUrl::fromLocalFile(local).toString(), {"Local"}},
    };
    makeForm(QSize(1200, 800));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefer->setBiblioFile(c.address);
        completing([this] { form->Docking().ShowLibraryTool(); });
        EXPECT_EQ(texts(), c.top);
        EXPECT_EQ(failuresShown(), 0);
        form->Docking().CloseDockingPane();
    }
    prefer->setBiblioFile(server.url("/library.xml"));
    completing([this] { form->Docking().ShowLibraryTool(); });
    ASSERT_NE(node("News"), nullptr);
    EXPECT_EQ(texts(node("News")), (QStringList{"Headlines", "Page"}));
    EXPECT_FALSE(page()->TreeView3->isExpanded(node("News")->index())) << "folders start collapsed";
    // Built as the load completed (nine child nodes: Song the sixth, after the folder's title and
    // the comment), then once more as the page it completed on is shown again.
    EXPECT_EQ(BiblioTree::KeyOf(node("Song")), " 15@");
}

TEST_F(LinkLibraryPageTest, OpenedOnAnotherPageTheTreeIsReadyWhenTheLibraryIsFirstShown)
{
    makeForm(QSize(1200, 800));
    completing([this] { form->Docking().ShowLayoutTool(); });
    EXPECT_EQ(requests("/library.xml"), 1);
    form->Docking().ShowLibraryTool();
    EXPECT_EQ(texts().size(), 5);
    EXPECT_EQ(requests("/library.xml"), 1) << "showing the page loads nothing";
    EXPECT_EQ(BiblioTree::KeyOf(node("News")), " 1@");
}

TEST_F(LinkLibraryPageTest, APageLeftWhileItsDocumentLoadsIsBuiltWhenTheLoadCompletes)
{
    makeForm(QSize(1200, 800));
    completing([this] {
        form->Docking().ShowLibraryTool();
        form->Docking().ShowLayoutTool();
    });
    form->Docking().ShowLibraryTool();
    EXPECT_EQ(texts().size(), 5);
    EXPECT_EQ(requests("/library.xml"), 1);
}

TEST_F(LinkLibraryPageTest, AFailedLoadEmptiesTheTreeAndIsToldAtEachShowingUntilALoadSucceeds)
{
    showPage();
    ASSERT_FALSE(texts().isEmpty());
    const QString refused = closedPortUrl();
    prefer->setBiblioFile(refused);
    reload();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(page()->bBiblioLoadFailed);
    ASSERT_TRUE(waitFor([&] { return failuresShown() == 1; })) << "told once the page has shown";
    EXPECT_EQ(dialogs.shown().last().text, failureText(refused));
    EXPECT_EQ(dialogs.shown().last().title, "Message");
    EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Information);

    form->Docking().ShowLayoutTool();
    settle();
    EXPECT_EQ(failuresShown(), 1);
    form->Docking().ShowLibraryTool();
    EXPECT_TRUE(waitFor([&] { return failuresShown() == 2; })) << "and at each showing after";

    const QString missing = QDir(AppInit::State().sDocumentsFolder).filePath("missing.xml");
    const QString malformed = QDir(AppInit::State().sDocumentsFolder).filePath("malformed.xml");
    writeFile(malformed, "<r><item><title>x</title></r>");
    for (const QString& address : {missing, malformed, server.url("/nothing-here.xml")}) {
        SCOPED_TRACE(address.toStdString());
        prefer->setBiblioFile(address);
        reload();
        EXPECT_TRUE(waitFor([&] {
            return !dialogs.shown().isEmpty() && dialogs.shown().last().text == failureText(address);
        })) << dialogs.shown().last().text.toStdString();
    }

    prefer->setBiblioFile(server.url("/other.xml"));
    reload();
    EXPECT_EQ(texts(), QStringList{"Other"});
    EXPECT_FALSE(page()->bBiblioLoadFailed);
    const int told = failuresShown();
    form->Docking().ShowLayoutTool();
    form->Docking().ShowLibraryTool();
    settle();
    EXPECT_EQ(failuresShown(), told);
}

TEST_F(LinkLibraryPageTest, AFailedLoadShowsWhereAnotherFileIsChosenUntilALoadSucceeds)
{
    prefer->setBiblioFile(closedPortUrl());
    showPage();
    ASSERT_TRUE(page()->bBiblioLoadFailed);
    ASSERT_NE(page()->FailureHint, nullptr);
    EXPECT_TRUE(page()->FailureHint->isVisible());
    EXPECT_TRUE(page()->FailureHint->text().contains(">Edit</a> on this page's toolbar"));

    // Its link opens the configuration dialog, where another file is chosen.
    const QString other = server.url("/other.xml");
    bool shown = false;
    answerWhenShown<frmBiblioProperty>(form.get(), [&](frmBiblioProperty& dialog) {
        shown = true;
        dialog.Text1->setText(other);
        dialog.Ok->click();
    });
    completing([this] { Q_EMIT page()->FailureHint->linkActivated(QStringLiteral("edit")); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(texts(), QStringList{"Other"});
    EXPECT_FALSE(page()->FailureHint->isVisible());
}

// A library nested deeper than the tree reads says once, above the tree, that the rest is not
// shown; a library read whole says nothing.
TEST_F(LinkLibraryPageTest, ALibraryCutForItsDepthSaysSoAboveTheTree)
{
    QByteArray deep = "<r><item><title>Top</title></item>";
    for (int i = 0; i < BiblioTree::kDeepestFolder + 10; ++i)
        deep += "<folder><title>Inner</title><item><title>Link</title></item>";
    for (int i = 0; i < BiblioTree::kDeepestFolder + 10; ++i)
        deep += "</folder>";
    server.setFile("/deep.xml", deep + "</r>", "application/xml");
    prefer->setBiblioFile(server.url("/deep.xml"));
    showPage();
    EXPECT_EQ(texts(), (QStringList{"Top", "Inner"}));
    ASSERT_NE(page()->DepthNote, nullptr);
    EXPECT_TRUE(page()->DepthNote->isVisible());
    EXPECT_EQ(page()->DepthNote->text(),
              "(The rest of this library nests its folders more than 512 levels deep and is not shown.)");
    EXPECT_EQ(failuresShown(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "said above the tree, not in a box";

    prefer->setBiblioFile(server.url("/other.xml"));
    reload();
    EXPECT_EQ(texts(), QStringList{"Other"});
    EXPECT_FALSE(page()->DepthNote->isVisible());
}

TEST_F(LinkLibraryPageTest, EntriesOpenAsFeedMediaOrPage)
{
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    wiring.services().Use(recorder.media);
    prefer->setOpenInNewWin(-1);
    showPage();

    openEntry("Headlines");
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows().last()->sXmlFeedUrl, "http://127.0.0.1:1/feed.xml");

    openEntry("Song");
    EXPECT_EQ(
        recorder.calls.mid(recorder.calls.size() - 2),
        (QStringList{"PauseMediaPlaying 0", "OpenWMPWindowWithOptions http://127.0.0.1:1/song.mp3 0 1"}));
    EXPECT_EQ(windows().size(), 1);

    forEachRow({"Page", "Picture"}, [&](const QString entry) {
        SCOPED_TRACE(entry.toStdString());
        const qsizetype before = windows().size();
        openEntry(entry);
        ASSERT_EQ(windows().size(), before + 1) << "a new window, as the setting says";
        frmBrowser* window = windows().last();
        EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());
        EXPECT_EQ(window->StartingAddress, node(entry)->text() == "Page" ? "http://127.0.0.1:1/page.html"
                                                                         : "http://127.0.0.1:1/picture.jpg");
        EXPECT_FALSE(shown(window, window->CMDToolbar));
        EXPECT_FALSE(shown(window, window->CMDAdressbar));
    });

    const qsizetype before = windows().size();
    const QStringList callsBefore = recorder.calls;
    for (const QString entry : {"News", "Empty", "Script"})
        openEntry(entry);
    EXPECT_EQ(windows().size(), before) << "no link, or a script link, opens nothing";
    EXPECT_EQ(recorder.calls, callsBefore);
    EXPECT_TRUE(readAll(AppInit::State().sTmpFolder + "/error.log").contains("frmTools.OpenBiblioItem()"));
}

TEST_F(LinkLibraryPageTest, WithNewWindowsOffAnEntryOpensInTheActiveWindow)
{
    wiring.services().Use(recorder.feeds);
    showPage();
    ASSERT_EQ(prefer->OpenInNewWin(), 0);

    openEntry("Page");
    ASSERT_EQ(windows().size(), 1) << "without a window, a new one";
    frmBrowser* window = windows().first();
    EXPECT_FALSE(shown(window, window->CMDToolbar));
    EXPECT_FALSE(shown(window, window->CMDAdressbar));

    QMdiSubWindow* frame = BrowserRegistry::SubWindowOf(window);
    frame->mdiArea()->setActiveSubWindow(frame);
    ASSERT_EQ(form->ActiveBrowser(), window);
    window->sXmlFeedUrl = "http://127.0.0.1:1/feed.xml";
    window->bIsXmlFeed = true;
    openEntry("Picture");
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(navigatedTo(window), "http://127.0.0.1:1/picture.jpg");
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());
    EXPECT_FALSE(window->bIsXmlFeed);
    EXPECT_EQ(recorder.callsStartingWith("AbortXMLFeedDoc"), QStringList{"AbortXMLFeedDoc"});

    prefer->setOpenInNewWin(-1);
    openEntry("Page");
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(navigatedTo(window), "http://127.0.0.1:1/picture.jpg");
}

// A library may not run script in a window or reach the shell, and one served from the web may
// open only what a web page may link to, judged on the address the window loads (through a
// wrapping scheme, percent-encoded letters decoded), a relative one read against the library's
// address: each refusal says why in a message, the status bar and the error log, and no refused
// address reaches a session file.
TEST_F(LinkLibraryPageTest, OnlyAddressesThatRunNoScriptAndNameNoShellItemOpen)
{
    prefer->setOpenInNewWin(-1);
    const QString script = "Not opened: the address could run a script: ";
    const QString local = "Not opened: a link read from the web may not open a local file: ";
    const QString own = "Not opened: a link read from the web may not open a page of the program: ";
    const QString web = "Not opened: a link read from the web may open only an http, https, ftp, news or "
                        "mailto address: ";
    struct Case
    {
        QString link;       // as the document writes it
        QString fromTheWeb; // the status bar's reason when served; empty when it opens
        QString fromAFile;  // the same when read from a local file
        bool feed = false;  // the entry is marked as a feed
    };
    const QList<Case> cases = {
        {"http://127.0.0.1:1/a", "", ""},
        {"https://127.0.0.1:1/b", "", ""},
        {"ftp://127.0.0.1/c", "", ""},
        {"about:blank", web + "about:blank", ""},
        {"file:///tmp/d.html", local + "file:///tmp/d.html", ""},
        {"FI&#9;LE:///tmp/e.html", local + "FI LE:///tmp/e.html", ""},
        {" /tmp/f.html", "", ""}, // served: a page of the library's site
        {"javascript:alert(1)", script + "javascript:alert(1)", script + "javascript:alert(1)"},
        {"  JavaScript:alert(2)", script + "JavaScript:alert(2)", script + "JavaScript:alert(2)"},
        {"JAVASCRIPT:alert(3)", script + "JAVASCRIPT:alert(3)", script + "JAVASCRIPT:alert(3)"},
        {"jav&#9;ascript:alert(4)", script + "jav ascript:alert(4)", script + "jav ascript:alert(4)"},
        {"java&#10;script:alert(5)", script + "java script:alert(5)", script + "java script:alert(5)"},
        {"vbscript:msgbox", script + "vbscript:msgbox", script + "vbscript:msgbox"},
        {"data:text/html,&lt;b&gt;x&lt;/b&gt;", script + "data:text/html,<b>x</b>",
         script + "data:text/html,<b>x</b>"},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
         "Not opened: the address names a shell item: ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
         "Not opened: the address names a shell item: ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
        {"view-source:file:///tmp/g.html", local + "view-source:file:///tmp/g.html", ""},
        {"view-source:&#9; /tmp/h.html", local + "view-source: /tmp/h.html", ""},
        {"view-source:VIEW-SOURCE:file:///tmp/i.html", local + "view-source:VIEW-SOURCE:file:///tmp/i.html",
         ""},
        {"view-source:javascript:alert(6)", script + "view-source:javascript:alert(6)",
         script + "view-source:javascript:alert(6)"},
        {" View-Source:&#9;JAVA&#10;script: alert(7)", script + "View-Source: JAVA script: alert(7)",
         script + "View-Source: JAVA script: alert(7)"},
        {"vantrel://misc/lo.gif", own + "vantrel://misc/lo.gif", ""},
        {"~/.bashrc", "", ""},
        {"../../tmp/j.html", "", ""},
        {"\\\\127.0.0.1\\share\\file", "", ""}, // served: http://127.0.0.1/share/file
        {"view-source:http://127.0.0.1:1/k", "", ""},
        {"view-source:%66ile:///tmp/l.html", local + "view-source:%66ile:///tmp/l.html", ""},
        {"view-source:fil%65:///tmp/m.html", local + "view-source:fil%65:///tmp/m.html", ""},
        {"view-source:%46ILE:///tmp/n.html", local + "view-source:%46ILE:///tmp/n.html", ""},
        {"view-source:%76antrel://misc/lo.gif", own + "view-source:%76antrel://misc/lo.gif", ""},
        {"chrome://inducebrowsercrashforrealz", web + "chrome://inducebrowsercrashforrealz", ""},
        {"chrome://crash", web + "chrome://crash", ""},
        {"chrome://kill", web + "chrome://kill", ""},
        {"chrome://gpu", web + "chrome://gpu", ""},
        {"devtools://devtools/bundled/inspector.html", web + "devtools://devtools/bundled/inspector.html",
         ""},
        {"qrc:/vantrel/pagescripts/zoom.js", own + "qrc:/vantrel/pagescripts/zoom.js", ""},
        {"Documents/feeds/x.xml", "", "", true},
        {"view-source:%66ile:///tmp/o.xml", local + "view-source:%66ile:///tmp/o.xml", "", true},
        {"http://127.0.0.1:1/p.xml", "", "", true},
    };
    QByteArray document = "<r>";
    for (qsizetype i = 0; i < cases.size(); ++i)
        document += "<item><title>Entry " + QByteArray::number(i) + "</title><link" +
                    (cases.at(i).feed ? " type='application/rss+xml'" : "") + ">" +
                    cases.at(i).link.toUtf8() + "</link></item>";
    document += "</r>";
    server.setFile("/addresses.xml", document, "text/xml");
    const QString file = AppInit::State().sDocumentsFolder + "/addresses.xml";
    writeFile(file, document);
    forEachRow({server.url("/addresses.xml"), file}, [&](const QString& library) {
        const bool served = library.startsWith("http:");
        prefer->setBiblioFile(library);
        if (served)
            showPage();
        else
            reload();
        forEachRow(std::views::iota(qsizetype(0), cases.size()), [&](qsizetype i) {
            const QString reason = served ? cases.at(i).fromTheWeb : cases.at(i).fromAFile;
            SCOPED_TRACE(library.toStdString() + " " + cases.at(i).link.toStdString());
            form->SetStatusbarText("", 0);
            const qsizetype before = windows().size();
            openEntry("Entry " + QString::number(i));
            EXPECT_EQ(windows().size(), before + (reason.isEmpty() ? 1 : 0));
            if (reason.isEmpty())
                return;
            EXPECT_EQ(statusText(), reason);
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_EQ(dialogs.shown().last().title, "Message");
            EXPECT_EQ(dialogs.shown().last().text, reason);
            EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains(reason.toUtf8()));
        });
        if (!served)
            return;
        // The windows the served library opened are in the session, and none of the refused (a
        // feed window stores the blank page it starts on).
        QStringList refused;
        for (qsizetype i = 0; i < cases.size(); ++i) {
            if (!cases.at(i).fromTheWeb.isEmpty() && cases.at(i).link != "about:blank")
                refused << page()->Tree().RecordOf(node("Entry " + QString::number(i)))->URL.trimmed();
        }
        const QDir sessionFolder(AppInit::State().sSessionFolder);
        const QStringList stored = sessionFolder.entryList({"*.url"}, QDir::Files);
        EXPECT_FALSE(stored.isEmpty());
        for (const QString& name : stored) {
            for (const QString& line :
                 QString::fromUtf8(readAll(sessionFolder.filePath(name))).split("\r\n")) {
                if (line.startsWith("URL=")) {
                    EXPECT_FALSE(refused.contains(line.mid(4).trimmed())) << line.toStdString();
                }
            }
        }
    });
}

// The links of a served library are read against the address it came from, as a web page's
// are, also when it was asked for at an address that redirects: the tree's records, the status
// bar and the windows name the resolved address, and what that address may not open is refused,
// as written, with its reason. The same library read from a local file reads its media links and
// those written as paths against the file's folder and keeps the others as written.
TEST_F(LinkLibraryPageTest, AServedLibrarysLinksAreReadAgainstTheAddressItCameFrom)
{
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    wiring.services().Use(recorder.media);
    prefer->setOpenInNewWin(-1);
    const QString site = server.url("");
    enum class Opens
    {
        Page,
        Feed,
        Media,
        Refused,
    };
    struct Case
    {
        QString link;     // as the document writes it
        QString resolved; // the address the entry names when the library is served
        Opens opens = Opens::Page;
    };
    const QList<Case> cases = {
        {"x/a.html", site + "/lib/x/a.html"},
        {"./b.html", site + "/lib/b.html"},
        {"www.example.com", site + "/lib/www.example.com"},
        {"//127.0.0.1:1/host/path", "http://127.0.0.1:1/host/path"},
        {"http://127.0.0.1:1/absolute.html", "http://127.0.0.1:1/absolute.html"},
        {"https://127.0.0.1:1/secure.html", "https://127.0.0.1:1/secure.html"},
        {"../up.html", site + "/up.html"},
        {"x/../../../../top.html", site + "/top.html"},
        {"/root.html", site + "/root.html"},
        {"  spaced/b.html ", site + "/lib/spaced/b.html"},
        {"?q=1", site + "/lib/library.xml?q=1"},
        {"\\\\127.0.0.1:1\\share\\c.html", "http://127.0.0.1:1/share/c.html"},
        {"feeds/news.xml", site + "/lib/feeds/news.xml", Opens::Feed},
        {"music/song.mp3", site + "/lib/music/song.mp3", Opens::Media},
        {"qrc:/vantrel/bookmarks/Url.png", "qrc:/vantrel/bookmarks/Url.png", Opens::Refused},
        {"vantrel://misc/search.html", "vantrel://misc/search.html", Opens::Refused},
        {"file:///tmp/d.html", "file:///tmp/d.html", Opens::Refused},
        {"view-source:x.html", "view-source:x.html", Opens::Refused},
        {"javascript:alert(1)", "javascript:alert(1)", Opens::Refused},
    };
    QByteArray document = "<r>";
    for (qsizetype i = 0; i < cases.size(); ++i)
        document += "<item><title>Entry " + QByteArray::number(i) + "</title><link" +
                    (cases.at(i).opens == Opens::Feed ? " type='application/rss+xml'" : "") + ">" +
                    cases.at(i).link.toUtf8() + "</link></item>";
    document += "</r>";
    server.setFile("/lib/library.xml", document, "text/xml");
    server.setRedirect("/libredir", "/lib/library.xml");
    prefer->setBiblioFile(server.url("/lib/library.xml"));
    showPage();
    forEachRow({"/lib/library.xml", "/libredir"}, [&](const char* asked) {
        prefer->setBiblioFile(server.url(asked));
        reload();
        ASSERT_EQ(page()->Loader()->url(), server.url(asked));
        forEachRow(std::views::iota(qsizetype(0), cases.size()), [&](qsizetype i) {
            const Case& c = cases.at(i);
            SCOPED_TRACE(std::string(asked) + " " + c.link.toStdString());
            QStandardItem* entry = node("Entry " + QString::number(i));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(page()->Tree().RecordOf(entry)->URL.trimmed(), c.resolved);
            page()->TreeView3_MouseMove(entry->index());
            EXPECT_EQ(statusText().trimmed(), c.resolved) << "the status bar names the entry's address";

            form->SetStatusbarText("", 0);
            const qsizetype windowsBefore = windows().size();
            const qsizetype callsBefore = recorder.calls.size();
            openEntry("Entry " + QString::number(i));
            switch (c.opens) {
            case Opens::Page:
                ASSERT_EQ(windows().size(), windowsBefore + 1);
                EXPECT_EQ(windows().last()->StartingAddress, c.resolved);
                break;
            case Opens::Feed:
                ASSERT_EQ(windows().size(), windowsBefore + 1);
                EXPECT_EQ(windows().last()->sXmlFeedUrl, c.resolved);
                break;
            case Opens::Media:
                EXPECT_EQ(
                    recorder.calls.mid(callsBefore),
                    (QStringList{"PauseMediaPlaying 0", "OpenWMPWindowWithOptions " + c.resolved + " 0 1"}));
                break;
            case Opens::Refused:
                EXPECT_EQ(windows().size(), windowsBefore);
                EXPECT_EQ(recorder.calls.size(), callsBefore);
                EXPECT_TRUE(statusText().startsWith("Not opened: ")) << statusText().toStdString();
                EXPECT_TRUE(statusText().endsWith(c.link)) << statusText().toStdString();
                break;
            }
        });
    });

    // The same library from a local file, the program started from a folder that holds every file
    // its links name: only what the library's own folder holds, and what is written as a path, is
    // read beside it.
    const QString folder = AppInit::State().sDocumentsFolder + "/links";
    const QString file = folder + "/library.xml";
    writeFile(file, document);
    for (const char* name : {"music/song.mp3", "feeds/news.xml"})
        writeFile(folder + '/' + name, "beside the library");
    for (const char* name : {"music/song.mp3", "feeds/news.xml", "x/a.html", "www.example.com"})
        writeFile(AppInit::State().sDocumentsFolder + "/started/" + name, "in the working folder");
    const WorkingFolder started(AppInit::State().sDocumentsFolder + "/started");
    ASSERT_TRUE(started.entered());
    const auto beside = [&](const QString& relative) {
        return QUrl::fromLocalFile(QDir::cleanPath(folder + '/' + relative)).toString();
    };
    const QHash<QString, QString> readAgainstTheFile = {
        {"./b.html", beside("b.html")},
        {"../up.html", beside("../up.html")},
        {"music/song.mp3", beside("music/song.mp3")},
        {"feeds/news.xml", beside("feeds/news.xml")},
        {"?q=1", beside("library.xml") + "?q=1"},
    };
    for (const QString& address : {file, QUrl::fromLocalFile(file).toString()}) {
        prefer->setBiblioFile(address);
        reload();
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const QString& link = cases.at(i).link;
            SCOPED_TRACE(address.toStdString() + " " + link.toStdString());
            EXPECT_EQ(page()->Tree().RecordOf(node("Entry " + QString::number(i)))->URL,
                      readAgainstTheFile.value(link, link));
        }
    }
    // The media window plays the file beside the library, not one beside its own page in TMP; the
    // feed window reads the library's own feed file.
    const auto entryOf = [&](const QString& link) -> QString {
        return "Entry " + QString::number(std::find_if(cases.begin(), cases.end(),
                                                       [&](const Case& c) { return c.link == link; }) -
                                          cases.begin());
    };
    const qsizetype callsBefore = recorder.calls.size();
    openEntry(entryOf("music/song.mp3"));
    EXPECT_EQ(recorder.calls.mid(callsBefore),
              (QStringList{"PauseMediaPlaying 0",
                           "OpenWMPWindowWithOptions " + beside("music/song.mp3") + " 0 1"}));
    openEntry(entryOf("feeds/news.xml"));
    ASSERT_TRUE(holdsEntries(windows(), 1, "open window"));
    EXPECT_EQ(windows().last()->sXmlFeedUrl, beside("feeds/news.xml"));
}

TEST_F(LinkLibraryPageTest, ArrowKeysLeaveTheFocusWhereTheWindowLoadsAndAClickHandsItBack)
{
    showPage();
    page()->TreeView3->setFocus();
    page()->Select(node("News"));
    form->bNavigateByTool = false;

    QTest::keyClick(page()->TreeView3, Qt::Key_Down);
    EXPECT_EQ(page()->SelectedNode(), node("Song"));
    EXPECT_EQ(statusText(), "http://127.0.0.1:1/song.mp3");
    EXPECT_FALSE(form->bNavigateByTool);

    const auto click = [this](const QString& text, Qt::MouseButton button) {
        const QRect rect = page()->TreeView3->visualRect(node(text)->index());
        QTest::mouseClick(page()->TreeView3->viewport(), button, {}, rect.center());
    };
    click("Picture", Qt::RightButton);
    EXPECT_EQ(statusText(), "http://127.0.0.1:1/picture.jpg");
    EXPECT_FALSE(form->bNavigateByTool) << "a right click keeps the focus away";
    click("Picture", Qt::LeftButton);
    EXPECT_TRUE(form->bNavigateByTool) << "a left click, also after the arrow keys";

    // The next window that finishes a load hands the focus back, once.
    form->setFocus();
    form->ReturnFocusToToolPanel();
    EXPECT_FALSE(form->bNavigateByTool);
    EXPECT_EQ(QApplication::focusWidget(), page()->TreeView3);

    form->bNavigateByTool = false;
    page()->TreeView3->expand(node("News")->index());
    page()->Select(node("Page"));
    QTest::keyClick(page()->TreeView3, Qt::Key_Return);
    EXPECT_EQ(windows().size(), 1) << "Enter opens the selected entry";
    EXPECT_TRUE(form->bNavigateByTool);
}

TEST_F(LinkLibraryPageTest, AFolderShowsItsStateAndIsSelectedWhenOpenedOrClosed)
{
    showPage();
    QStandardItem* news = node("News");
    page()->Select(node("Song"));
    page()->TreeView3->expand(news->index());
    EXPECT_EQ(page()->SelectedNode(), news);
    EXPECT_EQ(news->icon().pixmap(16).toImage(),
              QIcon(":/vantrel/linklibrary/olib.png").pixmap(16).toImage());
    page()->Select(node("Headlines"));
    page()->TreeView3->collapse(news->index());
    EXPECT_EQ(page()->SelectedNode(), news);
    EXPECT_EQ(news->icon().pixmap(16).toImage(), QIcon(":/vantrel/linklibrary/lib.png").pixmap(16).toImage());
}

TEST_F(LinkLibraryPageTest, TheDialogShowsTheSettingsWithItsCaptionsWhileOutsideInputIsRefused)
{
    prefer->setBiblioFile("  " + server.url("/library.xml") + " ");
    prefer->setOpenInNewWin(-1);
    showPage();
    for (const bool byInsertKey : {false, true}) {
        SCOPED_TRACE(byInsertKey ? "Insert" : "command 335");
        bool shown = false;
        answerWhenShown<frmBiblioProperty>(form.get(), [&](frmBiblioProperty& dialog) {
            shown = true;
            EXPECT_FALSE(AppInit::State().bAcceptInput);
            EXPECT_EQ(dialog.windowTitle(), "Library - [Properties]");
            EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "Configuration File:");
            EXPECT_EQ(dialog.findChild<QLabel*>("Label2")->text(), "Open Links in:");
            EXPECT_EQ(dialog.Command1->text(), "Search...");
            EXPECT_EQ(dialog.Option1->text(), "active Window");
            EXPECT_EQ(dialog.Option2->text(), "new Window");
            EXPECT_EQ(dialog.Default->text(), "Default");
            EXPECT_EQ(dialog.Ok->text(), "OK");
            EXPECT_EQ(dialog.Cancel->text(), "Cancel");
            EXPECT_EQ(dialog.Text1->text(), server.url("/library.xml"));
            EXPECT_EQ(dialog.Text1->maxLength(), 2083);
            EXPECT_TRUE(dialog.Option2->isChecked());
            EXPECT_GE(dialog.width(), TwipsToPixels(5790, &dialog));
            EXPECT_GE(dialog.height(), TwipsToPixels(2730, &dialog));
            EXPECT_EQ(dialog.parentWidget(), panel());
            dialog.reject();
        });
        if (byInsertKey) {
            page()->TreeView3->setFocus();
            QTest::keyRelease(page()->TreeView3, Qt::Key_Insert);
        } else {
            panel()->CommandTBars_Execute(ToolCommand::EditLibrary);
        }
        EXPECT_TRUE(shown);
        EXPECT_TRUE(AppInit::State().bAcceptInput);
    }
}

TEST_F(LinkLibraryPageTest, ClosingTheDialogStoresAndReloadsAsItWasClosed)
{
    const QString library = server.url("/library.xml");
    const QString other = server.url("/other.xml");
    struct Case
    {
        const char* name;
        bool lastLoadFailed;
        std::function<void(frmBiblioProperty&)> answer;
        QString storedPath;  // in the record file afterwards ("" when nothing was stored)
        qint16 storedOption; // likewise
        QString loaded;      // the address loaded after closing, "" for none
    };
    const QList<Case> cases = {
        {"OK without a change", false, [](frmBiblioProperty& d) { d.Ok->click(); }, library, 0, ""},
        {"OK without a change after a failed load", true, [](frmBiblioProperty& d) { d.Ok->click(); },
         library, 0, library},
        {"only the option", false,
         [](frmBiblioProperty& d) {
             d.Option2->setChecked(true);
             d.Ok->click();
         },
         library, -1, ""},
        {"a new path, then Esc", false,
         [&](frmBiblioProperty& d) {
             d.Text1->setText(other);
             QTest::keyClick(d.Text1, Qt::Key_Escape);
         },
         "", 0, ""},
        {"a new path, then Esc after a failed load", true,
         [&](frmBiblioProperty& d) {
             d.Text1->setText(other);
             QTest::keyClick(&d, Qt::Key_Escape);
         },
         "", 0, library},
        {"the same path between blanks", false,
         [&](frmBiblioProperty& d) {
             d.Text1->setText("  " + library + "  ");
             d.Ok->click();
         },
         "  " + library + "  ", 0, ""},
        {"a new path with Enter in the text", false,
         [&](frmBiblioProperty& d) {
             // Enter presses OK from the text once the text has the focus, which the dialog gives
             // it when it becomes the active window.
             ASSERT_TRUE(waitFor([&] { return d.Text1->hasFocus(); }));
             d.Text1->setText(other);
             QTest::keyClick(d.Text1, Qt::Key_Return);
         },
         other, 0, other},
        {"Enter on the option", false,
         [&](frmBiblioProperty& d) {
             d.Option2->setChecked(true);
             d.Option2->setFocus();
             QTest::keyClick(d.Option2, Qt::Key_Enter);
         },
         library, -1, ""},
        {"Cancel", false,
         [&](frmBiblioProperty& d) {
             d.Text1->setText(other);
             d.Option2->setChecked(true);
             d.Cancel->click();
         },
         "", 0, ""},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        QFile::remove(AppInit::State().sSysFolder + "/Pref.vtp");
        prefer->setBiblioFile(library);
        prefer->setOpenInNewWin(0);
        form.reset();
        showPage();
        if (c.lastLoadFailed) {
            const QString refused = closedPortUrl();
            prefer->setBiblioFile(refused);
            reload();
            ASSERT_TRUE(page()->bBiblioLoadFailed);
            prefer->setBiblioFile(library);
        }
        const int libraryRequests = requests("/library.xml");
        const int otherRequests = requests("/other.xml");
        XmlLoader* loader = page()->Loader();
        withDialog(c.answer);
        const bool loading = loader->readyState() == XmlLoader::Loading;
        EXPECT_EQ(loading ? loader->url() : QString(), c.loaded);
        if (loading) {
            ASSERT_TRUE(waitFor([&] { return loader->readyState() == XmlLoader::Completed; }));
        }
        EXPECT_EQ(requests("/library.xml") - libraryRequests, c.loaded == library ? 1 : 0);
        EXPECT_EQ(requests("/other.xml") - otherRequests, c.loaded == other ? 1 : 0);
        const bool stored = QFile::exists(AppInit::State().sSysFolder + "/Pref.vtp");
        EXPECT_EQ(stored, !c.storedPath.isEmpty());
        if (stored) {
            // The record file keeps the path as typed; reading the settings trims it.
            EXPECT_EQ(prefer->BiblioFile(), c.storedPath);
            EXPECT_EQ(storedSettings()->BiblioFile(), c.storedPath.trimmed());
            EXPECT_EQ(storedSettings()->OpenInNewWin(), c.storedOption);
        } else {
            EXPECT_EQ(prefer->BiblioFile(), library) << "nothing changed in memory either";
            EXPECT_EQ(prefer->OpenInNewWin(), 0);
        }
    });
}

TEST_F(LinkLibraryPageTest, DefaultOffersThePlaceholderAndTheActiveWindow)
{
    prefer->setOpenInNewWin(-1);
    showPage();
    XmlLoader* loader = page()->Loader();
    withDialog([](frmBiblioProperty& dialog) {
        dialog.Default->click();
        EXPECT_EQ(dialog.Text1->text(), AppInit::UIText(108));
        EXPECT_TRUE(dialog.Option1->isChecked());
        dialog.Ok->click();
    });
    // The placeholder is not fetched in a test: the load is only seen to start.
    EXPECT_EQ(loader->readyState(), XmlLoader::Loading);
    EXPECT_EQ(loader->url(), AppInit::UIText(108));
    loader->abort();
    EXPECT_EQ(storedSettings()->BiblioFile(), AppInit::UIText(108));
    EXPECT_EQ(storedSettings()->OpenInNewWin(), 0);
}

TEST_F(LinkLibraryPageTest, BrowseOffersXmlFilesFromDocumentsAndKeepsThePathWhenCancelled)
{
    showPage();
    const QString chosen = QDir(AppInit::State().sDocumentsFolder).filePath("chosen.xml");
    for (const QString& answer : {QString(), chosen}) {
        SCOPED_TRACE(answer.toStdString());
        dialogs.answerOpenFile(answer);
        bool refused = false;
        dialogs.whileOpenFileShown([&] { refused = !AppInit::State().bAcceptInput; });
        withDialog([&](frmBiblioProperty& dialog) {
            dialog.Command1->click();
            EXPECT_TRUE(refused);
            EXPECT_EQ(dialog.Text1->text(), answer.isEmpty() ? server.url("/library.xml") : chosen);
        });
    }
    ASSERT_EQ(dialogs.openFileAsked().size(), 2);
    const ScriptedDialogs::OpenFileAsked& asked = dialogs.openFileAsked().last();
    EXPECT_EQ(asked.title, "Select Configuration File");
    EXPECT_EQ(asked.folder, AppInit::State().sDocumentsFolder);
    EXPECT_EQ(asked.filter, "XML File (*.xml)|*.xml");
    EXPECT_EQ(asked.filterIndex, 1);
}

TEST_F(LinkLibraryPageTest, ReloadingTheSameDocumentGivesNewKeysAndEveryEntryStillOpens)
{
    prefer->setOpenInNewWin(-1);
    showPage();
    const QString firstKey = BiblioTree::KeyOf(node("Page"));
    reload();
    reload();
    EXPECT_NE(BiblioTree::KeyOf(node("Page")), firstKey);
    openEntry("Page");
    openEntry("Picture");
    EXPECT_EQ(windows().size(), 2);
}

} // namespace
