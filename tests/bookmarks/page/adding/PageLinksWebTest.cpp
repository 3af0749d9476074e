#include "../../../ui/WebMainWindowFixture.h"
#include "PanelAdding.h"
#include "TestFiles.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "bookmarks/page/adding/BookmarkAdding.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelState.h"

#include <gtest/gtest.h>

#include <QUrl>

// Collecting the links of pages served on 127.0.0.1 in the real engine.
class PageLinksWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        panel.Start(*form, "<folder idinfo=\"1\"><title>F</title></folder>", "k1");
    }

    void TearDown() override
    {
        panel.Stop();
        WebMainWindowFixture::TearDown();
    }

    frmBrowser* show(const QString& path)
    {
        frmBrowser* window = open(server.url(path));
        EXPECT_TRUE(loaded(window, server.url(path)));
        return window;
    }

    // Gives the focus to the page's frame of that name, as a click into it would.
    bool focusFrame(frmBrowser* window, const QString& name)
    {
        const QString frame = "document.getElementsByName('" + name + "')[0]";
        runInPage(window, frame + ".contentWindow.focus(); " + frame + ".focus();");
        return waitFor([&] {
            std::optional<bool> focused;
            PageSnapshotRunner::query(window->brwWebBrowser, "document.activeElement === " + frame,
                                      form.get(), [&](const QVariant& answer) { focused = answer.toBool(); });
            waitFor([&] { return focused.has_value(); });
            return focused.value_or(false);
        });
    }

    // Runs the link command and answers the checklist with Cancel: its rows as "title|address",
    // or none when it did not open once the page has answered.
    std::optional<QStringList> collect(int id = ToolCommand::AppendLinksOfDocument)
    {
        std::optional<QStringList> rows;
        answerWhenShown<frmBookmList>(form.get(), [&](frmBookmList& dialog) {
            rows = QStringList();
            const QStandardItemModel& model = dialog.Checklist().model();
            for (int row = 0; row < model.rowCount(); ++row)
                *rows << model.item(row, 1)->text() + '|' + model.item(row, 2)->text();
            dialog.Cancel_Click();
        });
        panel.adding->Execute(id);
        EXPECT_TRUE(waitFor([&] { return !panel.adding->CollectingLinks(); }));
        settle();
        return rows;
    }

    PanelAdding panel{home.path()};
};

TEST_F(PageLinksWebTest, ListsEachResolvedAddressOnceWithItsFirstText)
{
    const QString host = server.url("/").chopped(1);
    const QString sameHostNoScheme = host.mid(host.indexOf("//"));
    server.setPage("/dir/page.html",
                   "<html><head><title>Links</title><base href=\"/base/\"></head><body>"
                   "<a href=\"rel.html\">Relative</a>"
                   "<a href=\"" +
                       sameHostNoScheme.toUtf8() +
                       "/proto\">No scheme</a>"
                       "<a href=\"?q=1\">Query</a><a href=\"#frag\">Fragment</a>"
                       "<a href=\"/abs\">Absolute</a><a href=\"REL.html\">Case</a>"
                       "<a href=\"rel.html\">Second text</a>"
                       "<a href=\"javascript:void(0)\">js</a><a href=\"vbscript:x\">vb</a>"
                       "<a href=\"data:text/html,x\">data</a><a href=\"mailto:a@b.test\">mail</a>"
                       "<a href=\"http://other.test/?to=mailto:a@b.test\">Kept</a>"
                       "<a name=\"target\">no address</a><a href=\"/empty\"> </a>"
                       "</body></html>");
    show("/dir/page.html");
    const auto rows = collect();
    ASSERT_TRUE(rows);
    // In ascending character order; "REL.html" differs from "rel.html" only in case.
    EXPECT_EQ(*rows, QStringList({
                         "Absolute|" + host + "/abs",
                         "Fragment|" + host + "/base/#frag",
                         "Query|" + host + "/base/?q=1",
                         "Relative|" + host + "/base/rel.html",
                         host + "/empty|" + host + "/empty",
                         "No scheme|" + host + "/proto",
                         "Kept|http://other.test/?to=mailto:a@b.test",
                     }));
    EXPECT_EQ(panel.state->nUrlListCommand, 1);
}

TEST_F(PageLinksWebTest, AServedPageOffersNoLinkToThisMachineOrTheProgram)
{
    server.setPage("/page.html", "<html><head><title>Links</title></head>"
                                 "<body background='file:///etc/hostname'>"
                                 "<img src='vantrel://misc/lo.gif'><a href='file:///etc/hostname'>File</a>"
                                 "<a href='vantrel://misc/lo.gif'>Program</a><a href='/web'>Web</a>"
                                 "</body></html>");
    show("/page.html");
    const auto rows = collect();
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, QStringList({"Web|" + server.url("/web")}));
}

TEST_F(PageLinksWebTest, TheFocusedFrameGivesItsOwnLinks)
{
    server.setPage("/inner.html",
                   LocalPageServer::titledPage("Inner", "<a href=\"/from-frame\">In the frame</a>"));
    server.setPage("/frames.html", "<html><head><title>Frames</title></head><frameset cols=\"50%,50%\">"
                                   "<frame name=\"one\" src=\"/inner.html\"><frame src=\"/other.html\">"
                                   "</frameset></html>");
    server.setPage("/other.html", LocalPageServer::titledPage("Other", "<a href=\"/from-other\">Other</a>"));
    frmBrowser* window = show("/frames.html");

    // Unfocused: the frameset's frames, each titled by its address.
    auto rows = collect();
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, QStringList({server.url("/inner.html") + '|' + server.url("/inner.html"),
                                  server.url("/other.html") + '|' + server.url("/other.html")}));

    ASSERT_TRUE(focusFrame(window, "one"));
    rows = collect();
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, QStringList({"In the frame|" + server.url("/from-frame")}));
}

TEST_F(PageLinksWebTest, AFrameOfAnotherOriginRefusesAndOpensNothing)
{
    LocalPageServer other;
    ASSERT_TRUE(other.listen());
    other.setPage("/inner.html", LocalPageServer::titledPage("Inner", "<a href=\"/x\">x</a>"));
    // Another port is another origin.
    const QString foreign = other.url("/inner.html");
    server.setPage("/frames.html", "<html><head><title>Frames</title></head><frameset cols=\"50%,50%\">"
                                   "<frame name=\"one\" src=\"" +
                                       foreign.toUtf8() + "\"></frameset></html>");
    frmBrowser* window = show("/frames.html");
    ASSERT_TRUE(focusFrame(window, "one"));
    EXPECT_FALSE(collect());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().title, "Error message");
    EXPECT_EQ(dialogs.shown().first().text, "Cross-Domain Reference\r\nDOM access denied !");
    EXPECT_EQ(dialogs.shown().first().icon, QMessageBox::Warning);
}

TEST_F(PageLinksWebTest, APictureOrAFolderListingOpensNothing)
{
    server.setPage("/page.html", LocalPageServer::titledPage("Page", "<a href=\"/a\">A</a>"));
    show("/page.html");
    ASSERT_TRUE(collect());

    server.setFile("/picture.png",
                   QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGBgAA"
                                          "AABQABpfZFQAAAAABJRU5ErkJggg=="),
                   "image/png");
    show("/picture.png");
    EXPECT_FALSE(collect());

    const QString folder = QUrl::fromLocalFile(home.path() + "/").toString();
    frmBrowser* listing = open(folder);
    ASSERT_TRUE(waitFor([&] { return listing->IsFolder(); }));
    EXPECT_FALSE(collect());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
