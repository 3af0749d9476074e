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
