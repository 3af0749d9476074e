#include "bookmarks/page/adding/PageLinks.h"
#include "app/UniqSortStrCollection.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <QVariantMap>

namespace {

QVariantMap answer(const QVariantList& links)
{
    return {{"html", true}, {"frame", false}, {"denied", false}, {"links", links}};
}

QVariantList linkPair(const QString& address, const QString& text)
{
    return {address, text};
}

} // namespace

TEST(PageLinks, ReadsTheScriptsAnswer)
{
    EXPECT_EQ(PageLinks::FromScriptAnswer(QVariant()).outcome, PageLinks::Outcome::Failed);
    EXPECT_EQ(PageLinks::FromScriptAnswer(QVariantMap{{"html", false}}).outcome, PageLinks::Outcome::NotHtml);
    EXPECT_EQ(PageLinks::FromScriptAnswer(QVariantMap{{"frame", true}, {"denied", true}}).outcome,
              PageLinks::Outcome::Denied);
    const PageLinks failed =
        PageLinks::FromScriptAnswer(QVariantMap{{"error", "x is not defined"}, {"name", "ReferenceError"}});
    EXPECT_EQ(failed.outcome, PageLinks::Outcome::Failed);
    EXPECT_EQ(failed.errorDescription, "x is not defined");
    EXPECT_EQ(failed.errorNumber, "ReferenceError");
    const PageLinks links =
        PageLinks::FromScriptAnswer(answer({linkPair("http://a/", "A"), QVariantList{"broken"}}));
    ASSERT_EQ(links.outcome, PageLinks::Outcome::Links);
    EXPECT_EQ(links.links, (QList<QPair<QString, QString>>{{"http://a/", "A"}}));
}

TEST(PageLinks, KeepsOnlyAddressesThatCanBeBookmarks)
{
    const struct
    {
        QString address;
        bool kept;
    } cases[] = {
        {"http://a.test/", true},
        {"HTTPS://a.test/x", true},
        {"ftp://a.test/f.zip", true},
        {"file:///docs/a.html", true},
        {"http://a.test/?to=mailto:someone", true},
        {"javascript:void(0)", false},
        {"JavaScript:alert(1)", false},
        {"vbscript:msgbox", false},
        {"data:text/html,<b>x</b>", false},
        {"mailto:someone@a.test", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageLinks::IsBookmarkableAddress(c.address), c.kept) << c.address.toStdString();
}

TEST(PageLinks, FillsTheListOncePerAddressWithItsFirstText)
{
    PageLinks links;
    links.links = {{"http://a.test/b", "  B\n first "}, {"http://a.test/A", "A"},
                   {"HTTP://A.TEST/b", "B again"},      {"http://a.test/b", "B third"},
                   {"mailto:x@a.test", "mail"},         {"http://a.test/c", ""}};
    UniqSortStrCollection list;
    list.Add("http://old/", "from the last page");
    links.FillUrlList(list);
    EXPECT_EQ(list.SortedStrCollection(),
              QStringList({"http://a.test/A", "http://a.test/b", "http://a.test/c"}));
    EXPECT_EQ(list.SortedStrCollection2(), QStringList({"A", "B first", ""}));
}

TEST(PageLinks, ADocumentReadFromTheWebOffersOnlyWebAddresses)
{
    const QList<QPair<QString, QString>> links{{"http://a.test/", "web"},
                                               {"file:///etc/passwd", "file"},
                                               {"FILE:///home/u/a.html", "file in capitals"},
                                               {"ftp://a.test/f.zip", "ftp"}};
    const QStringList everything{"FILE:///home/u/a.html", "file:///etc/passwd", "ftp://a.test/f.zip",
                                 "http://a.test/"};
    const QStringList webOnly{"ftp://a.test/f.zip", "http://a.test/"};
    const struct
    {
        const char* name;
        const char* location;
        const char* origin;
        const char* topOrigin;
        QStringList kept;
    } cases[] = {
        {"served", "http://a.test/page.html", "http://a.test", "http://a.test", webOnly},
        {"blob a served page made", "blob:http://a.test/0b5e", "http://a.test", "http://a.test", webOnly},
        {"data frame of a served page", "http://a.test/page.html", "null", "http://a.test", webOnly},
        {"served frame of a local page", "file:///home/u/frames.html", "http://a.test", "file://", webOnly},
        {"local file", "file:///home/u/links.html", "file://", "file://", everything},
        {"page of the program", "vantrel://bookmarks/page.html", "vantrel://bookmarks", "vantrel://bookmarks",
         everything},
    };
    for (const auto& c : cases) {
        QVariantList pairs;
        for (const auto& [address, text] : links)
            pairs << QVariant(linkPair(address, text));
        QVariantMap page = answer(pairs);
        page.insert("location", c.location);
        page.insert("origin", c.origin);
        page.insert("topOrigin", c.topOrigin);
        UniqSortStrCollection list;
        PageLinks::FromScriptAnswer(page).FillUrlList(list);
        EXPECT_EQ(list.SortedStrCollection(), c.kept) << c.name;
    }
}
