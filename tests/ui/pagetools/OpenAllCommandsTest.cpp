/*
 * Checks what happens when many addresses are opened at once, from a page's links or from a
 * bookmark folder. The link tests build a PageLinkAnswer by hand and send it through openLinks,
 * which arms the answers for both dialogs and then calls ChooseAndOpenLinks. The folder tests
 * write an archive, load it and call OpenAllBookmarks with the folder's id as text. Results are
 * read from the registry for browser windows and from the recorder for media calls. Windows stay
 * open between two calls in a test unless CloseAllBrowser runs, so later counts include the
 * earlier windows.
 */
#include "ui/pagetools/OpenAllCommands.h"
#include "../mainwindow/MainWindowFixture.h"
#include "../mainwindow/QuickFolderArchive.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "pagetools/LinkCollection.h"
#include "pagetools/frmHinweis.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

namespace Archive = QuickFolderArchive;

// A bookmark of the archive, with the id every archive item carries.
QByteArray item(int id, const QByteArray& url, const QByteArray& linkAttributes = {})
{
    // The attributes are joined straight onto the tag name, so a caller must begin them with a
    // blank. Nothing is escaped here: an ampersand in the address would have to arrive already
    // written as an entity.
    return "<item idinfo=\"" + QByteArray::number(id) + "\"><title>T</title><link" + linkAttributes + ">" +
           url + "</link><descr/></item>";
}

const QString kPage = "http://h/d/p.htm";

// Hrefs go in as written, so resolving relative ones is left to the code under test. Location and
// pathname must name the same page: x.htm on this page is expected to open as /d/x.htm.
PageLinkAnswer pageWithLinks(const QStringList& hrefs)
{
    PageLinkAnswer answer;
    answer.valid = true;
    answer.html = true;
    answer.location = kPage;
    answer.pathname = "/d/p.htm";
    for (const QString& href : hrefs)
        answer.links.append({false, href, QString(), "http:"});
    return answer;
}

// Counting starts at 1 and each address differs, so no entry can be dropped as a duplicate: a
// count of 2 gives a1.htm and a2.htm.
QStringList numbered(const QString& prefix, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << prefix + QString::number(i) + ".htm";
    return list;
}

// A main window over fake controls; media addresses end in .mp3 and go to the recorder.
class OpenAllCommandsTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeForm();
        // The ending alone decides and case matters, so any other address counts as a page and
        // takes a browser window.
        recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
        wiring.services().Use(recorder.media);
    }

    // Opens the page's links, leaving the checklist as it comes; the notice, when it shows,
    // is answered by answer (OK when none) and its text kept.
    void openLinks(const PageLinkAnswer& page, std::function<void(frmHinweis&)> answer = {})
    {
        // Reset on each call, so a second call in the same test cannot pass on what the first one
        // showed.
        checklistShown = false;
        noticeText.clear();
        // Answers still waiting for dialogs that never showed go.
        answers = std::make_unique<QObject>();
        // Both answers are armed before ChooseAndOpenLinks runs, so that they are in place when a
        // dialog appears. They belong to the answers object, and replacing it on the next call
        // drops them.
        answerWhenShown<frmBookmList>(answers.get(), [this](frmBookmList& dialog) {
            checklistShown = true;
            dialog.Ok_Click();
        });
        // The answer is captured by copy because the handler can outlive this call. The text is
        // read before the click, while the notice is certain to be there.
        answerWhenShown<frmHinweis>(answers.get(), [this, answer](frmHinweis& notice) {
            noticeText = notice.Label1->text();
            if (answer)
                answer(notice);
            else
                notice.Command1->click();
        });
        OpenAllCommands::ChooseAndOpenLinks(*form, page, kPage);
        settle();
    }

    int windowCount() const { return form->Registry().Browser.Count(); }
    void openWindows(int count)
    {
        for (int i = 0; i < count; ++i)
            open("http://h/open" + QString::number(i));
    }
    // Addresses of the windows after the first ones, in registry order. Items count from 1, so
    // opened(2) with three windows reads just Item(3).
    QStringList opened(int from) const
    {
        QStringList addresses;
        for (int i = from + 1; i <= windowCount(); ++i)
            addresses << navigatedTo(form->Registry().Browser.Item(i));
        return addresses;
    }

    // Owner of the armed dialog answers; its lifetime limits theirs.
    std::unique_ptr<QObject> answers;
    bool checklistShown = false;
    QString noticeText;
};

TEST_F(OpenAllCommandsTest, TheNoticeAsksOnlyWhenMoreThanFifteenWindowsWouldBeOpen)
{
    openWindows(4);
    openLinks(pageWithLinks(numbered("http://h/a", 11)));
    EXPECT_TRUE(noticeText.isEmpty()) << "4 + 11 is 15";
    EXPECT_EQ(windowCount(), 15);

    // Without closing the first 15 windows, the second round would start above the limit and say
    // nothing about the boundary. Now 4 + 12 is 16, the smallest total that asks.
    form->CloseAllBrowser(false);
    settle();
    openWindows(4);
    openLinks(pageWithLinks(numbered("http://h/b", 12)));
    // The text names the 12 links to be opened, not the 16 windows that would result. OK is the
    // default answer, so all 12 follow.
    EXPECT_TRUE(noticeText.startsWith("There are 12 Links.")) << qPrintable(noticeText);
    EXPECT_EQ(windowCount(), 16);
}

TEST_F(OpenAllCommandsTest, CancelOrEscInTheNoticeOpensNothing)
{
    // Esc is sent to the check box rather than to the dialog, so the key has to work while a child
    // control has it. This local list hides the member of the same name, which openLinks goes on
    // using.
    const std::pair<const char*, std::function<void(frmHinweis&)>> answers[] = {
        {"Cancel", [](frmHinweis& n) { n.Command2->click(); }},
        {"Esc", [](frmHinweis& n) { QTest::keyClick(n.Check1, Qt::Key_Escape); }},
    };
    openWindows(4);
    for (const auto& [name, answer] : answers) {
        // Opening the four windows or the round before may have left calls; only those of this
        // round are to count.
        recorder.calls.clear();
        openLinks(pageWithLinks(numbered("http://h/a", 12)), answer);
        EXPECT_FALSE(noticeText.isEmpty()) << name;
        EXPECT_EQ(windowCount(), 4) << name;
        EXPECT_TRUE(recorder.calls.isEmpty()) << name << ": not even a pause";
    }
}

TEST_F(OpenAllCommandsTest, ClearingTheNoticesCheckBoxStopsLaterNotices)
{
    openWindows(4);
    // An answer passed in replaces the default click on OK, so it has to press the button itself
    // after clearing the box.
    openLinks(pageWithLinks(numbered("http://h/a", 12)), [](frmHinweis& notice) {
        notice.Check1->setChecked(false);
        notice.Command1->click();
    });
    // The choice must be in the settings object and already in the file, without waiting for the
    // program to end.
    EXPECT_EQ(preferExt->AlwaysShowClue(), 0);
    EXPECT_TRUE(
        readAll(AppInit::State().sSysFolder + "/PrefExt.xml").contains("<alwaysshowclue>0</alwaysshowclue>"));
    openLinks(pageWithLinks(numbered("http://h/b", 12)));
    EXPECT_TRUE(noticeText.isEmpty());
    // 4 + 12 + 12 is 28. The second round starts at 16 windows, well past the limit, so only the
    // cleared setting can have kept the notice away.
    EXPECT_EQ(windowCount(), 28);
}

TEST_F(OpenAllCommandsTest, RelativeLinksOpenBehindThePageAndOnlyTheFirstPositionPlays)
{
    openLinks(pageWithLinks({"x.htm", "http://h/a.mp3", "/y.htm", "http://h/b.mp3"}));
    // x.htm resolves against the page's folder and /y.htm against the host. Four links give two
    // windows because the media addresses go to the recorder instead.
    EXPECT_EQ(opened(0), QStringList({"http://h/d/x.htm", "http://h/y.htm"}));
    // The first number after the address is 0 only for a media link at the head of the whole list.
    // Here a.mp3 is second and gets 1; in the next round it leads and gets 0. The pause is
    // recorded once, before the media calls.
    EXPECT_EQ(recorder.calls,
              QStringList({"PauseMediaPlaying 0", "OpenWMPWindowWithOptions http://h/a.mp3 1 0",
                           "OpenWMPWindowWithOptions http://h/b.mp3 1 0"}))
        << "the first entry is a page: no media window plays";

    form->CloseAllBrowser(false);
    settle();
    recorder.calls.clear();
    openLinks(pageWithLinks({"http://h/a.mp3", "http://h/b.mp3"}));
    EXPECT_EQ(recorder.calls,
              QStringList({"PauseMediaPlaying 0", "OpenWMPWindowWithOptions http://h/a.mp3 0 0",
                           "OpenWMPWindowWithOptions http://h/b.mp3 1 0"}));
}

TEST_F(OpenAllCommandsTest, APageWithoutLinksStillShowsTheEmptyChecklistAndOpensNothing)
{
    openLinks(pageWithLinks({}));
    // Proves the call reached the dialog; the two checks after it would also hold if it had
    // returned at once.
    EXPECT_TRUE(checklistShown);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(OpenAllCommandsTest, AFolderOpensFeedsMediaAndPagesWithTheirBars)
{
    // Blanks around the first two addresses must be gone in the results. The feed is told from a
    // page by its type attribute, and the bar attributes are set both ways to show that each
    // window follows its own bookmark.
    Archive::write(Archive::folder(
        1, "F",
        item(2, " http://h/f.xml ", " toolbar=\"1\" adressbar=\"1\" type=\"application/rss+xml\"") +
            item(3, " http://h/a.mp3 ") + item(4, "http://h/bare.htm", " toolbar=\"0\" adressbar=\"0\"") +
            item(5, "http://h/b.mp3") + item(6, "http://h/bars.htm", " toolbar=\"1\" adressbar=\"1\"") +
            Archive::folder(7, "Inner", item(8, "http://h/inner.htm"))));
    CBookmarkArchiv archive;
    ASSERT_TRUE(archive.Load(AppInit::State().sBookmarkFile));

    OpenAllCommands::OpenAllBookmarks(*form, archive, "1");
    // a.mp3 gets 0 although the feed stands ahead of it in the folder, and b.mp3 gets 1. The last
    // number is 1 for a folder, where the link tests have 0.
    EXPECT_EQ(recorder.calls,
              QStringList({"PauseMediaPlaying 0", "OpenWMPWindowWithOptions http://h/a.mp3 0 1",
                           "OpenWMPWindowWithOptions http://h/b.mp3 1 1"}));
    ASSERT_EQ(windowCount(), 3) << "the feed window, two pages; the inner folder stays shut";
    const frmBrowser* feed = form->Registry().Browser.Item(1);
    EXPECT_EQ(feed->sXmlFeedUrl, "http://h/f.xml");
    const frmBrowser* bare = form->Registry().Browser.Item(2);
    const frmBrowser* bars = form->Registry().Browser.Item(3);
    EXPECT_EQ(navigatedTo(bare), "http://h/bare.htm");
    EXPECT_FALSE(shown(bare, bare->CMDToolbar));
    EXPECT_FALSE(shown(bare, bare->CMDAdressbar));
    EXPECT_TRUE(shown(bars, bars->CMDToolbar));
    EXPECT_TRUE(shown(bars, bars->CMDAdressbar));
    // The pointer must be back to normal once the folder is open.
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(OpenAllCommandsTest, AFolderStopsAtTheWindowLimitWithOneMessage)
{
    // Ids start at 2 because the folder itself takes 1.
    QByteArray items;
    for (int i = 1; i <= 5; ++i)
        items += item(i + 1, "http://h/p" + QByteArray::number(i) + ".htm");
    Archive::write(Archive::folder(1, "F", items));
    CBookmarkArchiv archive;
    ASSERT_TRUE(archive.Load(AppInit::State().sBookmarkFile));
    // One window short of the limit, as 249 of 250.
    form->Registry().MaxBrowser = 3;
    openWindows(2);
    // With two of three windows taken, p1 fits and p2 meets the limit. The remaining entries must
    // be given up as well: trying each would bring four messages instead of one. The total of 7 is
    // too small for the notice.
    OpenAllCommands::OpenAllBookmarks(*form, archive, "1");
    EXPECT_EQ(windowCount(), 3);
    EXPECT_EQ(opened(2), QStringList{"http://h/p1.htm"});
    ASSERT_EQ(dialogs.shown().size(), 1);
    // The wording is fixed and does not follow the lowered MaxBrowser.
    EXPECT_EQ(dialogs.shown()[0].text, "Only 250 open Windows are possible !");
}

TEST_F(OpenAllCommandsTest, AFolderOfManyAsksFirstAndAnEmptyOneDoesNothing)
{
    // The items use ids 2 to 17, which leaves 20 free for the empty folder. Sixteen pages with no
    // window open are just enough to ask.
    QByteArray items;
    for (int i = 1; i <= 16; ++i)
        items += item(i + 1, "http://h/p" + QByteArray::number(i) + ".htm");
    Archive::write(Archive::folder(1, "F", items) + Archive::folder(20, "Empty", {}));
    CBookmarkArchiv archive;
    ASSERT_TRUE(archive.Load(AppInit::State().sBookmarkFile));

    QString named;
    answerWhenShown<frmHinweis>(form.get(), [&](frmHinweis& notice) {
        named = notice.Label1->text();
        notice.Command2->click();
    });
    OpenAllCommands::OpenAllBookmarks(*form, archive, "1");
    EXPECT_TRUE(named.startsWith("There are 16 Links.")) << qPrintable(named);
    EXPECT_EQ(windowCount(), 0);

    OpenAllCommands::OpenAllBookmarks(*form, archive, "20");
    settle();
    EXPECT_EQ(windowCount(), 0);
    // Covers both folders: neither the cancelled one nor the empty one may even pause the media.
    EXPECT_TRUE(recorder.calls.isEmpty());
}

} // namespace
