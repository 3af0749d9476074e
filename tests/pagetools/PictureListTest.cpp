#include "pagetools/PictureList.h"

#include "AppFixture.h"

#include <QRegularExpression>

namespace {

class PictureListTest : public AppFixture
{
protected:
    static PicturePage webPage(QList<PictureUse> uses)
    {
        return {"http://host/dir/page.html",
                true,
                "http:",
                "/dir/page.html",
                std::move(uses),
                "http://host/dir/page.html",
                "http://host/dir/page.html",
                "http://host",
                "http://host"};
    }

    static PicturePage localPage(QList<PictureUse> uses = {})
    {
        return {"file:///home/u/page.html",
                true,
                "file:",
                "/home/u/page.html",
                std::move(uses),
                "file:///home/u/page.html",
                "file:///home/u/page.html",
                "file://",
                "file://"};
    }

    // The addresses the list's previews show, in page order.
    static QStringList previews(const QString& html)
    {
        QStringList found;
        for (const auto& match : QRegularExpression("<img align=absMiddle src='([^']*)'").globalMatch(html))
            found << match.captured(1);
        return found;
    }

    // The addresses the list's links go to, with their targets, in page order.
    static QStringList links(const QString& html, const QString& target)
    {
        QStringList found;
        const QRegularExpression link("<a target='(" + target + "\\d+)' href='([^']*)'");
        for (const auto& match : link.globalMatch(html))
            found << match.captured(1) + " " + match.captured(2);
        return found;
    }
};

TEST_F(PictureListTest, BackgroundsResolveAgainstTheWebDocumentOrBesideTheLocalFile)
{
    const PicturePage web = webPage({});
    PicturePage based = webPage({});
    based.base = "http://host/base/";
    const PicturePage local = localPage();
    const struct
    {
        const PicturePage& page;
        const char* value;
        const char* linked;
    } cases[] = {
        {web, "img/bg.gif", "http://host/dir/img/bg.gif"},
        {web, "/img/bg.gif", "http://host/img/bg.gif"},
        {web, "../../../img/bg.gif", "http://host/img/bg.gif"},
        {web, "http://other/bg.gif", "http://other/bg.gif"},
        {web, "HTTPS://other/bg.gif", "https://other/bg.gif"},
        {web, "", ""},
        {based, "img/bg.gif", "http://host/base/img/bg.gif"},
        // A web document may not hand on a file of this machine or a page of the program.
        {web, "file:///etc/bg.gif", ""},
        {web, "C:\\pics\\bg.gif", ""},
        {web, "vantrel://misc/lo.gif", ""},
        {web, "qrc:/pics/bg.gif", ""},
        {web, "view-source:file:///etc/bg.gif", ""},
        {local, "C:\\pics\\bg.gif", "C:\\pics\\bg.gif"},
        {local, "pics\\bg.gif", "file:///home/u/pics/bg.gif"},
        {local, "file:///elsewhere/bg.gif", "file:///home/u/bg.gif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureList::ResolveBackground(c.value, c.page), QString::fromUtf8(c.linked)) << c.value;
}

TEST_F(PictureListTest, PicturesAreNumberedByFirstUseAndSortedWithBackgroundsFirst)
{
    const QString html = PictureList::BuildPage(webPage({
        {false, "http://host/b.png"},
        {true, "tile.gif"},
        {false, "http://host/a.png"},
        {false, "http://host/b.png"},  // used again: listed once
        {false, " http://host/dir/ "}, // no usable source
        {true, "http://host/a.png"},   // the same picture as a background counts apart
        {false, "  "},
    }));

    EXPECT_TRUE(
        html.contains("<B>Picture count:</B></td><td nowrap=true align=left>4</td></tr></table>\r\n"));
    EXPECT_EQ(links(html, "newform"),
              QStringList({"newform1 http://host/b.png", "newform2 http://host/dir/tile.gif",
                           "newform3 http://host/a.png", "newform4 http://host/a.png"}));
    EXPECT_EQ(links(html, "newfrm"),
              QStringList({"newfrm1 http://host/a.png", "newfrm2 http://host/dir/tile.gif",
                           "newfrm3 http://host/a.png", "newfrm4 http://host/b.png"}));
    // The entry as found in the page under each preview, the background's link text unresolved.
    EXPECT_TRUE(html.contains("<B>BACKGROUND</B> = \"tile.gif\" <br><br>\r\n"));
    EXPECT_TRUE(html.contains("href='http://host/dir/tile.gif'>tile.gif</a>\r\n"));
    EXPECT_TRUE(html.contains("<img align=absMiddle src='http://host/b.png'></a><br>\r\n"));
    EXPECT_TRUE(html.endsWith("</ul></td></tr></table></body></HTML>"));
}

TEST_F(PictureListTest, APageWithoutPicturesHasTheCountAndTheEmptySortedListOnly)
{
    const QString html = PictureList::BuildPage(webPage({}));
    EXPECT_TRUE(html.contains(
        "align=left>0</td></tr></table>\r\n<table border=0><tr><td align='top'><B>Sorted "
        "URL-List:</B></td></tr>\r\n<tr><td nowrap=true><ul></ul></td></tr></table></body></HTML>"))
        << html.toStdString();
    EXPECT_FALSE(html.contains("<ol"));
}

TEST_F(PictureListTest, ADocumentThatIsNotHtmlListsItsAddressOnly)
{
    PicturePage picture = webPage({{false, "http://host/a.png"}});
    picture.html = false;
    const QString html = PictureList::BuildPage(picture);
    EXPECT_TRUE(html.startsWith("<HTML><HEAD>"));
    EXPECT_TRUE(
        html.endsWith("<a href='http://host/dir/page.html'>http://host/dir/page.html</a></td></tr>\r\n"
                      "</body></HTML>"));
    EXPECT_FALSE(html.contains("Picture count"));
}

TEST_F(PictureListTest, EveryValueFromThePageIsEscapedAndNothingOfItRuns)
{
    PicturePage page = webPage({{false, "http://host/x.png'onerror='alert(1)"}, {true, "a\"<script>&b"}});
    page.address = "http://host/p?'><script>";
    const QString html = PictureList::BuildPage(page);
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("'onerror"));
    EXPECT_TRUE(html.contains("x.png&#39;onerror=&#39;alert(1)"));
    EXPECT_TRUE(html.contains("\"a&quot;&lt;script&gt;&amp;b\""));
    EXPECT_TRUE(html.contains("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'"));
}

TEST_F(PictureListTest, ADocumentReadFromTheWebNamesOtherPicturesAsTextOnly)
{
    const QList<PictureUse> uses{{false, "vantrel://misc/lo.gif"},
                                 {true, "file:///etc/bg.gif"},
                                 {false, "http://host/ok.png"},
                                 {false, "view-source:file:///etc/x.png"}};
    PicturePage blob = webPage(uses);
    blob.address = blob.topAddress = blob.base = "blob:http://host/0b5e";
    blob.protocol = "blob:";
    PicturePage dataFrame = webPage(uses);
    dataFrame.address = dataFrame.base = "data:text/html,x";
    dataFrame.protocol = "data:";
    dataFrame.origin = "null";
    PicturePage servedInLocalPage = localPage(uses);
    servedInLocalPage.origin = "http://host";
    PicturePage program = webPage(uses);
    program.address = program.topAddress = program.base = "vantrel://feed/page.html";
    program.protocol = "vantrel:";
    program.origin = program.topOrigin = "vantrel://feed";
    const QStringList webOnly{"http://host/ok.png"};
    const struct
    {
        const char* name;
        PicturePage page;
        QStringList shown;
    } cases[] = {
        {"served", webPage(uses), webOnly},
        {"blob of a served page", blob, webOnly},
        {"data frame of a served page", dataFrame, webOnly},
        {"served frame of a local page", servedInLocalPage, webOnly},
        {"local",
         localPage(uses),
         {"vantrel://misc/lo.gif", "file:///home/u/bg.gif", "http://host/ok.png",
          "view-source:file:///etc/x.png"}},
        {"program",
         program,
         {"vantrel://misc/lo.gif", "file:///etc/bg.gif", "http://host/ok.png",
          "view-source:file:///etc/x.png"}},
    };
    for (const auto& c : cases) {
        const QString html = PictureList::BuildPage(c.page);
        EXPECT_EQ(previews(html), c.shown) << c.name;
        QStringList linked;
        for (const QString& link : links(html, "newfrm"))
            linked << link.section(' ', 1);
        QStringList sortedShown = c.shown;
        sortedShown.sort();
        linked.sort();
        EXPECT_EQ(linked, sortedShown) << c.name;
        // Every picture is counted and named, linked or not.
        EXPECT_TRUE(html.contains("align=left>4</td></tr></table>")) << c.name;
        for (const PictureUse& use : uses)
            EXPECT_EQ(html.count('"' + use.value + '"'), 1) << c.name << " " << use.value.toStdString();
    }
    const QString served = PictureList::BuildPage(webPage(uses));
    EXPECT_TRUE(served.contains("<li><B>SRC</B> = \"vantrel://misc/lo.gif\" <br><br>\r\n"));
    EXPECT_TRUE(served.contains("<li>file:///etc/bg.gif\r\n"));
}

} // namespace
