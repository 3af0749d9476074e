#include "history/page/SearchPage.h"

#include "../../ui/WebMainWindowFixture.h"
#include "TestFiles.h"
#include "app/settings/Prefer.h"
#include "history/search/WebSearchBar.h"
#include "platform/ui/ReportList.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <QComboBox>

#include <gtest/gtest.h>

// Searches of the tool panel's search page on the real engine, through the program's own
// wiring: the engines' forms send to two servers on 127.0.0.1.
class SearchPageWebTest : public WebMainWindowFixture
{
protected:
    SearchPageWebTest() : WebMainWindowFixture(QSize(1200, 800)) {}

    frmTools* panel() const { return form->Docking().Tools(); }
    ReportList& list() const { return *panel()->ReportControl2; }
    void check(int record)
    {
        ASSERT_TRUE(list().model()->setData(list().IndexOfRecord(record), Qt::Checked, Qt::CheckStateRole));
    }
    // The window made last has loaded the address.
    ::testing::AssertionResult newestLoaded(const QString& url) const
    {
        return loaded(form->Registry().Browser.Item(form->Registry().Browser.Count()), url);
    }

    LocalPageServer other;
};

TEST_F(SearchPageWebTest, TheEnginesFormsSendTheTypedTextToTheirServers)
{
    ASSERT_TRUE(other.listen());
    QByteArray file = "<html><body>\n";
    const QList<std::pair<const char*, LocalPageServer*>> engines = {
        {"/one", &server}, {"/two", &server}, {"/three", &other}, {"/four", &other}};
    for (const auto& [path, engineServer] : engines) {
        engineServer->setPage(path, LocalPageServer::titledPage(QByteArray("Answer ") + path));
        file += QByteArray("<h1>") + path + "</h1><form action=\"" + engineServer->url(path).toUtf8() +
                "\"><input name=\"q\" value=\"%Vantrel%\"></form>\n";
    }
    writeFile(home.path() + "/engines.html", file + "</body></html>\n");
    prefer->setSearchEngineFile(home.path() + "/engines.html");
    auto& search = dynamic_cast<WebSearchBar&>(wiring.services().search());
    search.LoadSearchFile();
    ASSERT_TRUE(waitFor([&] { return search.bSearchFileLoaded(); }));
    form->ShowSearchTool();
    ASSERT_TRUE(waitFor([&] { return list().RecordCount() == 4; }));

    // Search with engines 1 and 3 checked: one window each, the text sent as typed.
    const QString sent = "tea+%26+%22cakes%22+%3Cb%3E";
    panel()->txtSearchText->setEditText(R"(tea & "cakes" <b>)");
    check(0);
    check(2);
    const int before = form->Registry().Browser.Count();
    panel()->CommandTBars_Execute(ToolCommand::SearchSelected);
    ASSERT_EQ(form->Registry().Browser.Count(), before + 2);
    EXPECT_TRUE(loaded(form->Registry().Browser.Item(before + 1), server.url("/one?q=" + sent)));
    EXPECT_TRUE(newestLoaded(other.url("/three?q=" + sent)));

    // Enter with nothing checked searches with the selected row.
    panel()->CommandTBars_Execute(ToolCommand::FirstSearchGroup);
    list().setCurrentIndex(list().IndexOfRecord(1));
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_TRUE(newestLoaded(server.url("/two?q=" + sent)));

    // A double click searches with that engine alone; an empty text is sent as an empty value.
    panel()->txtSearchText->setEditText("");
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {},
                       list().visualRect(list().IndexOfRecord(3, 1)).center());
    EXPECT_TRUE(newestLoaded(other.url("/four?q=")));
    EXPECT_EQ(form->Registry().Browser.Count(), before + 4);
}
