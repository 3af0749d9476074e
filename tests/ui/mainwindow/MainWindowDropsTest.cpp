/*
 * Drops text, files and links on the main window and checks which browser windows open, at which
 * address, and what ends up in the media list. Data goes in either through dropOnFrame(), whose
 * result tells whether the frame took the drop, or straight into Drops().OLEDragDrop(), which
 * bypasses that step. Results are then read from the browser registry, which counts from 1, and
 * from the address each window's control was last sent to. The rewriting of ftp addresses and the
 * cutting of link data are also checked directly, without a drop.
 */
#include "ui/mainwindow/MainWindowDrops.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "WindowsFixture.h"
#include "app/AppState.h"
#include "app/BrowserClassifiers.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

class MainWindowDropsTest : public WindowsFixture
{
protected:
    // Builds text/x-moz-url data as raw UTF-16 in the machine's byte order. QString::size() counts
    // 16-bit units, so "ab" gives 4 bytes, with no terminating null. QByteArray copies the bytes,
    // so the result does not depend on the string's lifetime.
    static QByteArray mozUrl(const QString& text)
    {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
};

TEST_F(MainWindowDropsTest, DroppedTextOpensWithoutBlanksWithTheBarsOfTheSettings)
{
    // Must be set before the drop, since the window opened by it is expected to hide its address
    // bar while keeping its toolbar.
    prefer->setAdresszeile(0);
    QMimeData data;
    data.setText("  http://127.0.0.1/dropped \n");
    ASSERT_TRUE(dropOnFrame(data));
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    frmBrowser* window = form->Registry().Browser.Item(1);
    EXPECT_EQ(navigatedTo(window), "http://127.0.0.1/dropped");
    EXPECT_FALSE(adressbarShown(window));
    EXPECT_TRUE(toolbarShown(window));
    EXPECT_TRUE(media.isEmpty());
}

// The exact list has no "pause" entry, unlike the file drops below, which pause first.
TEST_F(MainWindowDropsTest, DroppedMediaTextOpensAPlayingMediaWindowAndLeavesTheOthersPlaying)
{
    QMimeData data;
    data.setText(" http://127.0.0.1/live.mp3 ");
    form->Drops().OLEDragDrop(&data);
    EXPECT_EQ(media, QStringList({"open http://127.0.0.1/live.mp3 play nobars"}));
}

TEST_F(MainWindowDropsTest, ThreeFilesOpenThreeWindowsAndOnlyTheFirstMediaFilePlays)
{
    const QString page = home.path() + "/page.html";
    writeFile(page, "<html></html>");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/music/one.mp3"), QUrl::fromLocalFile(page),
                  QUrl::fromLocalFile("/music/two.MP3")});
    // A file manager also offers the paths as text; the list wins.
    data.setText("file:///music/one.mp3\nfile:///music/two.MP3");

    ASSERT_TRUE(dropOnFrame(data));

    // The whole list is compared, so order counts: one pause for the drop, then "play" for the
    // first media file and "wait" for the second. The upper-case .MP3 is still recognised as
    // media.
    EXPECT_EQ(media,
              QStringList({"pause", "open /music/one.mp3 play nobars", "open /music/two.MP3 wait nobars"}));
    ASSERT_EQ(form->Registry().Browser.Count(), 3);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(2)), page);
}

TEST_F(MainWindowDropsTest, AMediaFileAfterAPageStillPlays)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/docs/a.html"), QUrl::fromLocalFile("/music/one.mp3")});
    form->Drops().OLEDragDrop(&data);
    EXPECT_EQ(media, QStringList({"pause", "open /music/one.mp3 play nobars"}));
}

// Only the part before a newline or a null character is the address. An ftp address ending in a
// slash names a folder and keeps its scheme, while one naming a file becomes http.
TEST_F(MainWindowDropsTest, LinksFromOtherProgramsOpenTheirAddressAndFtpFilesOpenOverHttp)
{
    struct Case
    {
        const char* format;
        QString data;
        QString opened;
    };
    const Case cases[] = {
        {"text/x-moz-url", "ftp://files.test/pub/a.zip\nA file", "http://files.test/pub/a.zip"},
        {"text/x-moz-url", "FTP://files.test/pub/a.zip", "http://files.test/pub/a.zip"},
        {"text/x-moz-url", "ftp://files.test/pub/", "ftp://files.test/pub/"},
        {"text/x-moz-url", QStringLiteral("http://127.0.0.1/x") + QChar(0) + "junk", "http://127.0.0.1/x"},
        {"text/uri-list", "ftp://files.test/a.txt\r\n", "http://files.test/a.txt"},
    };
    // Windows from earlier rows stay open, so each row checks for one more than before and looks
    // at the last.
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.data.toStdString());
        QMimeData data;
        data.setData(c.format, QString(c.format) == "text/x-moz-url" ? mozUrl(c.data) : c.data.toUtf8());
        const int before = form->Registry().Browser.Count();
        ASSERT_TRUE(dropOnFrame(data));
        ASSERT_EQ(form->Registry().Browser.Count(), before + 1);
        EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(form->Registry().Browser.Count())), c.opened);
    });
}

TEST_F(MainWindowDropsTest, ALinkDraggedFromAPageOpensItsAddressNotItsWords)
{
    QMimeData data;
    data.setUrls({QUrl("http://127.0.0.1/linked?q=1")});
    data.setText("Read the next page");
    data.setData("text/x-moz-url", mozUrl("http://127.0.0.1/linked?q=1\nRead the next page"));
    ASSERT_TRUE(dropOnFrame(data));
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), "http://127.0.0.1/linked?q=1");
}

TEST_F(MainWindowDropsTest, TheFtpRuleRewritesOnlyTheLeadingScheme)
{
    const std::pair<QString, QString> cases[] = {
        {"ftp://a.test/f", "http://a.test/f"},
        {"Ftp:/a.test/f", "http:/a.test/f"},
        {"ftp://a.test/get?from=ftp://b.test/f", "http://a.test/get?from=ftp://b.test/f"},
        {"ftp://a.test/dir/", "ftp://a.test/dir/"},
        {"http://a.test/ftp://x", "http://a.test/ftp://x"},
        {"ftp:", "ftp:"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MainWindowDrops::RewriteFtpScheme(in), out) << in.toStdString();

    EXPECT_EQ(BrowserClassifiers::LinkAddressOf("http://a.test/whole"), "http://a.test/whole");
    EXPECT_EQ(BrowserClassifiers::LinkAddressOf(QStringLiteral("http://a.test/") + QChar(0) + "x"),
              "http://a.test/");
}

// Two shortcuts are dropped but one window opens: the javascript address is skipped, and the ftp
// file address becomes http.
TEST_F(MainWindowDropsTest, ADroppedInternetShortcutOpensTheAddressItHolds)
{
    const QString shortcut = home.path() + "/Site.URL";
    writeFile(shortcut, "[InternetShortcut]\r\nURL=ftp://files.test/b.zip\r\n");
    const QString broken = home.path() + "/broken.url";
    writeFile(broken, "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(shortcut), QUrl::fromLocalFile(broken)});
    form->Drops().OLEDragDrop(&data);
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), "http://files.test/b.zip");
}

TEST_F(MainWindowDropsTest, WhileInputIsRefusedTheFrameTakesNoDrop)
{
    QMimeData data;
    data.setText("http://127.0.0.1/later");
    AppInit::LockExternalInput(true);
    EXPECT_FALSE(dropOnFrame(data));
    EXPECT_EQ(form->Registry().Browser.Count(), 0);

    // A dialog that opens while the drag is already over the frame refuses the drop too.
    AppInit::LockExternalInput(false);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    AppInit::LockExternalInput(true);
    // A new QDropEvent starts out ignored, so isAccepted() stays false unless a handler accepts
    // it.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(form->Registry().Browser.Count(), 0);

    // The count of exactly one shows that the refused drops were not kept and opened later.
    AppInit::LockExternalInput(false);
    EXPECT_TRUE(dropOnFrame(data));
    EXPECT_EQ(form->Registry().Browser.Count(), 1);
}

TEST_F(MainWindowDropsTest, DataWithoutTextFilesOrLinksIsIgnored)
{
    QMimeData data;
    data.setData("image/png", "not a link");
    EXPECT_FALSE(dropOnFrame(data));
    // Called directly as well, because the frame's refusal alone would not show that the handler
    // ignores such data.
    form->Drops().OLEDragDrop(&data);
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
    EXPECT_TRUE(media.isEmpty());
}
