/*
 * Checks how an update document is judged against the program's version and how the check window
 * presents that judgement. The first tests call UpdateInfo directly, with XML put together by
 * updateEntry and updateDocument. The window tests serve the same kind of document from a local
 * server, wait until the window has its answer, then read its widgets and click them. The function
 * given to the window only notes each address in opened, so a click on OK starts no browser. Files
 * and held answers must be registered with the server before the window is shown.
 */
#include "ui/dialogs/UpdateInfo.h"

#include "AppFixture.h"
#include "LocalPageServer.h"
#include "TableRows.h"
#include "WaitFor.h"
#include "app/ProgramVersion.h"
#include "app/UiText.h"
#include "platform/XmlDocument.h"
#include "ui/dialogs/frmVersionCheck.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The version is split at its dots, and value() gives an empty string for a part that is not
// there: "10.3" yields an empty revision element, which the row "a number missing" relies on.
// Nothing is escaped, so an argument holding & or < would make the XML unreadable.
QByteArray updateEntry(const QString& product, const QString& language, const QString& version,
                       const QString& released, const QString& link)
{
    const QStringList parts = version.split('.');
    return QStringLiteral("<product name=\"%1\" lang=\"%2\"><version><major>%3</major><minor>%4</minor>"
                          "<revision>%5</revision></version><reldate>%6</reldate><link>%7</link></product>")
        .arg(product, language, parts.value(0), parts.value(1), parts.value(2), released, link)
        .toUtf8();
}

// With no entries this is still well-formed XML with an empty root, so the row "no entry" reaches
// the judgement and does not fail in the parser.
QByteArray updateDocument(const QByteArray& entries)
{
    return "<?xml version=\"1.0\"?><updates>" + entries + "</updates>";
}

} // namespace

TEST(UpdateInfo, DayDatesRollOverAndUnreadablePartsAreNoDate)
{
    EXPECT_EQ(UpdateInfo::ParseDayDate("05.03.2012"), QDate(2012, 3, 5));
    // Month 13 of 2010 counts on into January 2011, and the day stays 31.
    EXPECT_EQ(UpdateInfo::ParseDayDate("31.13.2010"), QDate(2011, 1, 31));
    // April has 30 days, so day 31 becomes 1 May. A slash separates the parts as well as a dot
    // does.
    EXPECT_EQ(UpdateInfo::ParseDayDate("31/04/2010"), QDate(2010, 5, 1));
    EXPECT_EQ(UpdateInfo::ParseDayDate("xx.03.2012"), std::nullopt);
    EXPECT_EQ(UpdateInfo::ParseDayDate(""), std::nullopt);
    EXPECT_EQ(UpdateInfo::LanguageCodeFor("German"), "de");
    EXPECT_EQ(UpdateInfo::LanguageCodeFor("English"), "en");
    // The language name is compared with its case, and a name that does not match gets "en".
    EXPECT_EQ(UpdateInfo::LanguageCodeFor("german"), "en");
}

TEST(UpdateInfo, TheNewestEntryOfTheProductInTheLanguageDecides)
{
    const AppInit::ProgramVersion own{10, 3, 3};
    // The file date matters only when the versions are equal: for 10.3.3, a release on 11.05.2011
    // is offered, one on 10.05.2011 or earlier is not. The row "older" has a date in 2012 and
    // still offers nothing.
    const QString fileDate = "10.05.2011";
    const QString link = "https://vantrel.example.org/download";
    struct Case
    {
        const char* name;
        QByteArray entries;
        QString language;
        UpdateInfo expected;
    };
    const UpdateInfo offer{true, UpdateInfo::kOffered, link};
    // The link comes back empty unless there is an offer, although the entries carry one.
    const UpdateInfo none{false, UpdateInfo::kNoUpdates, {}};
    const UpdateInfo notLoaded{false, UpdateInfo::kNotLoaded, {}};
    // Each row differs from a plain offer in one respect. Minor 100 guards against comparing
    // versions as text or with two digits a part. The entry without a language stands before a
    // good one, and still the whole answer is "not loaded". In the last two rows the newest entry
    // is first once and last once, so taking simply the first or the last entry would fail one of
    // them.
    const QList<Case> cases = {
        {"newer revision", updateEntry("Vantrel", "en", "10.3.4", "01.01.2011", link), "en", offer},
        {"same version released later", updateEntry("Vantrel", "en", "10.3.3", "11.05.2011", link), "en",
         offer},
        {"same version released that day", updateEntry("Vantrel", "en", "10.3.3", "10.05.2011", link), "en",
         none},
        {"same version released before", updateEntry("Vantrel", "en", "10.3.3", "01.05.2011", link), "en",
         none},
        {"older", updateEntry("Vantrel", "en", "10.2.9", "01.01.2012", link), "en", none},
        {"minor 100 is newer than 99", updateEntry("Vantrel", "en", "10.100.0", "01.01.2011", link), "en",
         offer},
        {"only English for German", updateEntry("Vantrel", "en", "10.3.4", "01.01.2011", link), "de",
         notLoaded},
        {"product in another case", updateEntry("vantrel", "en", "10.3.4", "01.01.2011", link), "en",
         notLoaded},
        {"no entry", "", "en", notLoaded},
        {"a number missing", updateEntry("Vantrel", "en", "10.3", "01.01.2011", link), "en", notLoaded},
        {"a date unreadable", updateEntry("Vantrel", "en", "10.3.4", "soon", link), "en", notLoaded},
        {"an entry without its language before",
         "<product name=\"Vantrel\"/>" + updateEntry("Vantrel", "en", "10.3.4", "01.01.2011", link), "en",
         notLoaded},
        {"the newest of several decides, wherever it stands",
         updateEntry("Vantrel", "en", "10.3.4", "01.01.2011", link) +
             updateEntry("Vantrel", "en", "10.3.0", "01.01.2010", "https://old.example/"),
         "en", offer},
        {"a newer entry that is not newer than the program",
         updateEntry("Vantrel", "en", "9.0.0", "01.01.2009", "https://old.example/") +
             updateEntry("Vantrel", "en", "10.3.3", "01.01.2011", link),
         "en", none},
    };
    forEachRow(cases, [&](const Case& c) {
        XmlDocument document;
        // Loading must succeed first; otherwise a "not loaded" answer could come from broken XML
        // and not from the judgement.
        ASSERT_TRUE(document.loadBytes(updateDocument(c.entries))) << c.name;
        const UpdateInfo answer =
            UpdateInfo::EvaluateUpdateInfo(document, "Vantrel", c.language, own, fileDate);
        EXPECT_EQ(answer.offered, c.expected.offered) << c.name;
        EXPECT_EQ(answer.message, c.expected.message) << c.name;
        EXPECT_EQ(answer.downloadLink, c.expected.downloadLink) << c.name;
    });
}

// The window against documents served on 127.0.0.1.
class VersionCheckTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no window is sent to a
        // server that does not listen.
        ASSERT_TRUE(server.listen());
    }

    // Shows the check for the address and waits until it has answered.
    std::unique_ptr<frmVersionCheck> answered(const QString& address)
    {
        auto check = std::make_unique<frmVersionCheck>(address, nullptr,
                                                       [this](const QString& url) { opened << url; });
        check->show();
        // Picture2 appears once the answer is in, whether that is an offer, no update or a
        // failure. This is EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(waitFor([&] { return check->Picture2->isVisible(); }));
        return check;
    }

    // The release date lies far back, so the version alone decides and a tie could not turn into
    // an offer by date.
    QByteArray entry(const AppInit::ProgramVersion& version, const QString& link)
    {
        return updateDocument(updateEntry("Vantrel", "en", version.Text(), "01.01.2000", link));
    }

    LocalPageServer server;
    QStringList opened;
};

TEST_F(VersionCheckTest, AnOfferHasOkAndCancelAndOkOpensItsPage)
{
    AppInit::ProgramVersion newer = AppInit::OwnVersion();
    // A higher major is newer whatever the other numbers are, so the test holds for any version
    // the program is built with.
    ++newer.major;
    server.setFile("/updates.xml", entry(newer, "https://vantrel.example.org/get"), "text/xml");
    const auto check = answered(server.url("/updates.xml"));
    EXPECT_EQ(check->windowTitle(), "Check for Updates");
    EXPECT_EQ(check->Label1->text(), AppInit::UIText(1802));
    EXPECT_TRUE(check->Cancel->isVisible());
    EXPECT_LT(check->Ok->x(), check->Cancel->x());
    // Picture1 and Timer1 belong to the loading phase; the last test sees both on while the answer
    // is held back.
    EXPECT_FALSE(check->Picture1->isVisible());
    EXPECT_FALSE(check->Timer1.isActive());
    check->Ok->click();
    EXPECT_EQ(opened, QStringList{"https://vantrel.example.org/get"});
    EXPECT_FALSE(check->isVisible());
}

TEST_F(VersionCheckTest, WithoutAnOfferOkAloneStandsAndOpensNothing)
{
    AppInit::ProgramVersion older = AppInit::OwnVersion();
    --older.major;
    struct Case
    {
        const char* name;
        QString address;
        QString message;
    };
    server.setFile("/older.xml", entry(older, "https://vantrel.example.org/get"), "text/xml");
    AppInit::ProgramVersion newer = AppInit::OwnVersion();
    ++newer.major;
    server.setFile("/script.xml", entry(newer, "javascript:alert(1)"), "text/xml");
    server.setFile("/broken.xml", "<updates><product", "text/xml");
    // A document that cannot be parsed and a connection that fails are told with the same text,
    // 1804.
    for (const Case& c : {Case{"older", server.url("/older.xml"), AppInit::UIText(1803)},
                          Case{"not XML", server.url("/broken.xml"), AppInit::UIText(1804)},
                          Case{"closed port", "http://127.0.0.1:1/updates.xml", AppInit::UIText(1804)}}) {
        const auto check = answered(c.address);
        EXPECT_EQ(check->Label1->text(), c.message) << c.name;
        EXPECT_FALSE(check->Cancel->isVisible()) << c.name;
        check->Ok->click();
    }
    // A link that is no web address is never opened.
    const auto check = answered(server.url("/script.xml"));
    // The version is newer, so the offer is shown as usual; the link is refused when OK is
    // clicked.
    EXPECT_EQ(check->Label1->text(), AppInit::UIText(1802));
    check->Ok->click();
    // This also covers the three windows of the loop, whose OK was clicked without a check there.
    EXPECT_EQ(opened, QStringList());
}

TEST_F(VersionCheckTest, ClosedWhileLoadingItStopsTheLoadAndShowsNothingLater)
{
    server.holdAnswers("/late.xml");
    // Built directly and not through answered(), which would wait for a Picture2 that must not
    // appear here.
    frmVersionCheck check(server.url("/late.xml"), nullptr, [this](const QString& url) { opened << url; });
    check.show();
    // The request has to be at the server before the window closes, or there would be no running
    // load to stop.
    ASSERT_TRUE(waitFor([&] { return server.openHeldRequests("/late.xml") == 1; }));
    EXPECT_TRUE(check.Picture1->isVisible());
    EXPECT_TRUE(check.Timer1.isActive());
    EXPECT_FALSE(check.Picture2->isVisible());
    EXPECT_EQ(check.Label1->text(), AppInit::UIText(1801));

    check.reject();
    // The request is given up, and the load's completion, told later, changes nothing.
    ASSERT_TRUE(waitFor([&] { return server.openHeldRequests("/late.xml") == 0; }));
    settle();
    EXPECT_FALSE(check.Timer1.isActive());
    EXPECT_FALSE(check.Picture2->isVisible());
    EXPECT_EQ(check.Label1->text(), AppInit::UIText(1801));
    EXPECT_TRUE(check.DownloadLink().isEmpty());
    EXPECT_EQ(opened, QStringList());
}
