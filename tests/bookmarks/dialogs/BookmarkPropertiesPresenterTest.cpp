#include "bookmarks/dialogs/BookmarkPropertiesPresenter.h"
#include "AppFixture.h"
#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"

#include <gtest/gtest.h>

#include <functional>

using Presenter = BookmarkPropertiesPresenter;

namespace {

struct Boxes
{
    bool feed;
    bool adressbar;
    bool adressbarEnabled;
    bool toolbar;
    bool toolbarEnabled;
};

bool operator==(const Boxes& a, const Boxes& b)
{
    return a.feed == b.feed && a.adressbar == b.adressbar && a.adressbarEnabled == b.adressbarEnabled &&
           a.toolbar == b.toolbar && a.toolbarEnabled == b.toolbarEnabled;
}

void PrintTo(const Boxes& b, std::ostream* os)
{
    *os << "feed " << b.feed << ", adressbar " << b.adressbar
        << (b.adressbarEnabled ? " enabled" : " disabled") << ", toolbar " << b.toolbar
        << (b.toolbarEnabled ? " enabled" : " disabled");
}

Boxes boxes(const Presenter& presenter)
{
    EXPECT_TRUE(presenter.Feed().enabled);
    return {presenter.Feed().ticked, presenter.AdressbarOption().ticked, presenter.AdressbarOption().enabled,
            presenter.ToolbarOption().ticked, presenter.ToolbarOption().enabled};
}

BookmarkPropertiesHandover prefilled(const QString& title, const QString& url, bool feed = false)
{
    BookmarkPropertiesHandover handover;
    handover.bNewBkm = true;
    handover.bNewBkmFrom = true;
    handover.BkTitel = title;
    handover.BkUrl = url;
    handover.BkIsFeed = feed;
    return handover;
}

Bookmark record(const QString& url, bool feed, bool adressbar, bool toolbar)
{
    Bookmark bookmark;
    bookmark.Titel = QStringLiteral("Stored");
    bookmark.URL = url;
    bookmark.IsFeed = feed;
    bookmark.Adresszeile = adressbar;
    bookmark.Toolbar = toolbar;
    bookmark.MapIndex = 12;
    return bookmark;
}

} // namespace

class BookmarkPropertiesPresenterTest : public AppFixture
{
};

TEST_F(BookmarkPropertiesPresenterTest,
       ANewBookmarkNotPrefilledStartsEmptyWithBothOptionsAndTheCaptionNamesWhereItGoes)
{
    for (const bool addInto : {false, true}) {
        BookmarkPropertiesHandover handover;
        handover.bNewBkm = true;
        handover.BkAddInto = addInto;
        handover.activeWindow = ActiveWindowBars{false, false};
        Presenter presenter;
        presenter.LoadNew(handover);

        EXPECT_EQ(presenter.Title(), QString());
        EXPECT_EQ(presenter.Address(), QStringLiteral("http://"));
        EXPECT_EQ(boxes(presenter), (Boxes{false, true, true, true, true}));
        EXPECT_EQ(presenter.Caption(),
                  addInto ? QStringLiteral("Bookmark - [Add]") : QStringLiteral("Bookmark - [Append]"));
    }
}

TEST_F(BookmarkPropertiesPresenterTest, TheBoxesFollowModePrefillFeedAndMediaAddress)
{
    const ActiveWindowBars toolbarOnly{false, true};
    struct Case
    {
        const char* name;
        std::function<void(Presenter&)> open;
        Boxes expected;
    };
    const Case cases[] = {
        {"prefilled from a feed window",
         [](Presenter& p) { p.LoadNew(prefilled("Feed", "http://feed.test/rss", true)); },
         {true, false, false, false, false}},
        {"a plain new one after a prefilled feed",
         [&](Presenter& p) {
             BookmarkPropertiesHandover handover = prefilled("Feed", "http://feed.test/rss", true);
             Presenter().LoadNew(handover);
             handover.bNewBkmFrom = false; // the panel's feed flag stays as it was
             p.LoadNew(handover);
         },
         {false, true, true, true, true}},
        {"prefilled from a window showing its toolbar only",
         [&](Presenter& p) {
             BookmarkPropertiesHandover handover = prefilled("Page", "http://page.test/");
             handover.activeWindow = toolbarOnly;
             p.LoadNew(handover);
         },
         {false, false, true, true, true}},
        {"prefilled with an empty address while a window is open",
         [&](Presenter& p) {
             BookmarkPropertiesHandover handover = prefilled("Page", "");
             handover.activeWindow = ActiveWindowBars{false, false};
             p.LoadNew(handover);
         },
         {false, true, true, true, true}},
        {"prefilled with no window open",
         [](Presenter& p) { p.LoadNew(prefilled("Page", "http://page.test/")); },
         {false, true, true, true, true}},
        {"prefilled with an .mp3 address",
         [](Presenter& p) { p.LoadNew(prefilled("Song", "http://media.test/song.mp3")); },
         {false, false, false, false, false}},
        {"an address changed to .WMV and left",
         [](Presenter& p) {
             p.LoadNew(prefilled("Clip", "http://media.test/"));
             p.SetAddress(QStringLiteral("http://media.test/clip.WMV"));
             p.ApplyMediaRule();
         },
         {false, false, false, false, false}},
        {"a media address with a query is a page",
         [](Presenter& p) { p.LoadNew(prefilled("Page", "http://media.test/play.mp3?id=1")); },
         {false, true, true, true, true}},
        {"a media address changed back to a page address and left",
         [](Presenter& p) {
             p.LoadNew(prefilled("Song", "http://media.test/song.mp3"));
             p.SetAddress(QStringLiteral("http://page.test/"));
             p.ApplyMediaRule();
         },
         {false, false, true, false, true}},
        {"feed ticked, then cleared by the user",
         [](Presenter& p) {
             p.LoadNew(prefilled("Page", "http://page.test/"));
             p.SetFeed(true);
             p.SetFeed(false);
         },
         {false, true, true, true, true}},
        {"feed ticked, then cleared by the user, on a media address",
         [](Presenter& p) {
             p.LoadNew(prefilled("Song", "http://media.test/song.mp3"));
             p.SetFeed(true);
             p.SetFeed(false);
         },
         {false, false, false, false, false}},
        {"the feed box set to the value it has changes nothing",
         [&](Presenter& p) {
             BookmarkPropertiesHandover handover = prefilled("Page", "http://page.test/");
             handover.activeWindow = toolbarOnly;
             p.LoadNew(handover);
             p.SetFeed(false);
         },
         {false, false, true, true, true}},
        {"editing a feed whose address-bar flag is set",
         [](Presenter& p) { p.LoadEdit(record("http://feed.test/rss", true, true, false)); },
         {true, true, false, false, false}},
        {"editing a page keeps its stored options",
         [](Presenter& p) { p.LoadEdit(record("http://page.test/", false, false, true)); },
         {false, false, true, true, true}},
        {"editing a media bookmark",
         [](Presenter& p) { p.LoadEdit(record("http://media.test/list.wpl", false, true, true)); },
         {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Presenter presenter;
        c.open(presenter);
        EXPECT_EQ(boxes(presenter), c.expected);
    }
}

TEST_F(BookmarkPropertiesPresenterTest, EditModeShowsTheStoredRecordUnderThePropertiesCaption)
{
    Bookmark stored = record("http://page.test/", false, true, true);
    stored.Info = QStringLiteral("one\ntwo\r\nthree");
    Presenter presenter;
    presenter.LoadEdit(stored);

    EXPECT_EQ(presenter.Caption(), QStringLiteral("Bookmark - [Properties]"));
    EXPECT_EQ(presenter.Title(), QStringLiteral("Stored"));
    EXPECT_EQ(presenter.Address(), QStringLiteral("http://page.test/"));
    EXPECT_EQ(presenter.Description(), QStringLiteral("one\ntwo\nthree"));
}

TEST_F(BookmarkPropertiesPresenterTest, TheFieldCheckTakesOnlyTheEmptyTextAsMissing)
{
    struct Case
    {
        QString title;
        QString address;
        Presenter::MissingField missing;
    };
    const Case cases[] = {
        {"", "http://", Presenter::MissingField::Title}, {"", "", Presenter::MissingField::Title},
        {"Title", "", Presenter::MissingField::Address}, {" ", "http://", Presenter::MissingField::None},
        {"Title", " ", Presenter::MissingField::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.title + QStringLiteral(" / ") + c.address).toStdString());
        Presenter presenter;
        presenter.SetTitle(c.title);
        presenter.SetAddress(c.address);
        EXPECT_EQ(presenter.CheckFields(), c.missing);
    }
}

TEST_F(BookmarkPropertiesPresenterTest, StoringSetsTheSixFieldsKeepsTheRestAndEndsLinesWithCrLf)
{
    Bookmark stored = record("http://feed.test/rss", true, true, true);
    stored.Info = QStringLiteral("first\nsecond");
    Presenter presenter;
    presenter.LoadEdit(stored);
    presenter.SetTitle(QStringLiteral("Renamed"));
    presenter.SetAddress(QStringLiteral("http://page.test/"));
    presenter.SetFeed(false);
    presenter.SetToolbarOption(false);
    presenter.SetDescription(presenter.Description() + QStringLiteral("\nthird"));

    Bookmark result = stored;
    presenter.StoreFields(result);
    EXPECT_EQ(result.Titel, QStringLiteral("Renamed"));
    EXPECT_EQ(result.URL, QStringLiteral("http://page.test/"));
    EXPECT_EQ(result.Info, QStringLiteral("first\r\nsecond\r\nthird"));
    EXPECT_FALSE(result.IsFeed);
    EXPECT_TRUE(result.Adresszeile);
    EXPECT_FALSE(result.Toolbar);
    EXPECT_EQ(result.MapIndex, 12);
}
