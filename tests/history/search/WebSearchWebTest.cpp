#include "../../ui/WebMainWindowFixture.h"
#include "TestFiles.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/search/WebSearchBar.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QComboBox>

#include <gtest/gtest.h>

// Searches on the real engine, through the program's own wiring: the forms of the engine file
// go out from the page the program writes and reach their servers on 127.0.0.1.
class WebSearchWebTest : public WebMainWindowFixture
{
protected:
    void AdjustSettings() override { preferExt->setSearchEngineIdx("1,3,"); }

    WebSearchBar& search() { return dynamic_cast<WebSearchBar&>(wiring.services().search()); }

    // Three engines: the second is not checked; the third names the placeholder twice, in
    // another case.
    void loadEngines()
    {
        const QString file = home.path() + "/engines.html";
        writeFile(file, "<html><body>\n"
                        "<h1>One</h1><form action=\"" +
                            server.url("/one").toUtf8() +
                            "\"><input name=\"q\" value=\"%Vantrel%\"></form>\n"
                            "<h1>Two</h1><form action=\"" +
                            server.url("/two").toUtf8() +
                            "\"><input name=\"q\" value=\"%Vantrel%\"></form>\n"
                            "<h1>Three</h1><form action=\"" +
                            server.url("/three").toUtf8() +
                            "\" method=\"get\"><input name=\"q\" value=\"%VANTREL%\">"
                            "<input name=\"r\" value=\"%vantrel%\"></form>\n"
                            "</body></html>\n");
        prefer->setSearchEngineFile(file);
        search().LoadSearchFile();
        ASSERT_TRUE(waitFor([&] { return search().bSearchFileLoaded(); }));
    }

    QStringList asked() const
    {
        QStringList paths;
        for (const QString& path : server.requests())
            if (!path.endsWith("/favicon.ico"))
                paths << path;
        return paths;
    }
};

TEST_F(WebSearchWebTest, EachCheckedEngineReceivesExactlyTheTypedTextInEngineOrder)
{
    server.setPage("/one", LocalPageServer::titledPage("One"));
    server.setPage("/three", LocalPageServer::titledPage("Three"));
    loadEngines();
    const int before = form->Registry().Browser.Count();
    form->MainBars->mnCombo->setEditText(R"("a & <b>")");
    form->MDICommandBars_Execute(MainCommand::SearchCombo);
    ASSERT_EQ(form->Registry().Browser.Count(), before + 2);

    const QString sent = "%22a+%26+%3Cb%3E%22";
    const QString one = server.url("/one?q=" + sent);
    const QString three = server.url("/three?q=" + sent + "&r=" + sent);
    EXPECT_TRUE(loaded(form->Registry().Browser.Item(before + 1), one))
        << form->Registry().Browser.Item(before + 1)->LocationURL().toStdString();
    EXPECT_TRUE(loaded(form->Registry().Browser.Item(before + 2), three))
        << form->Registry().Browser.Item(before + 2)->LocationURL().toStdString();
    // The two windows load side by side: their requests may come in either order.
    QStringList requests = asked();
    requests.sort();
    EXPECT_EQ(requests, (QStringList{"/one", "/three"}));
}
