/*
 * Checks the clone command on documents that the web engine has really loaded from a local test
 * server. SetUp publishes a page, a picture and a PDF, and the test opens each, waits for it and
 * clones it. Only the HTML page may give a second window.
 */
#include "../WebMainWindowFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <gtest/gtest.h>

// The main window's window commands on pages the engine has shown.
class WindowCommandsWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        server.setPage("/page", LocalPageServer::titledPage("Page", "<p>text</p>"));
        server.setFile("/picture.png", pictureBytes(Qt::darkGreen), "image/png");
        server.setFile("/doc.pdf", onePagePdf(), "application/pdf");
    }
};

TEST_F(WindowCommandsWebTest, ClonesAnHtmlPageButNoPictureOrPdf)
{
    struct Case
    {
        const char* path;
        bool copied;
    };
    forEachRow({Case{"/picture.png", false}, Case{"/doc.pdf", false}, Case{"/page", true}},
               [&](const Case& c) {
                   SCOPED_TRACE(c.path);
                   const QString url = server.url(c.path);
                   frmBrowser* shown = open(url);
                   // Cloning depends on the type of the document shown, so the load must be
                   // finished before the command runs.
                   ASSERT_TRUE(loaded(shown, url));
                   // Counted anew in each row after its own window was opened, so a copy is found
                   // at before + 1.
                   const int before = form->Registry().Browser.Count();
                   form->MDICommandBars_Execute(MainCommand::Clone);
                   ASSERT_EQ(form->Registry().Browser.Count(), before + (c.copied ? 1 : 0));
                   if (c.copied) {
                       EXPECT_TRUE(loaded(form->Registry().Browser.Item(before + 1), url));
                   }
               });
}
