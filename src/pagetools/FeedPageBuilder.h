#pragma once

#include "pagetools/FeedItemCleaning.h"

#include <QString>

#include <optional>

struct FeedContent;

// How a window shows its feed pages.
struct FeedPageLook
{
    bool toggleImages = false;    // the toggles are pictures (both minus.gif and plus.gif exist)
    bool showChannelImage = true; // PreferExt.ActiveRSSTitleImage
    qint64 windowNumber = 0;      // names the window each item's links open in
    QString pictureBase;          // the address the page's pictures are below ("vantrel://misc/")
    FeedItemSwitches cleaning;    // what the items' descriptions keep
};

// The feed page: a card 350 pixels wide with a framed header (channel title, picture, dates)
// and one framed block per item (title, link, date, cleaned description) whose description a
// toggle folds. The page runs no script of its own: its policy forbids all, and its toggles
// are worked by the program's script beside it (FeedPageScript).
namespace FeedPageBuilder {

// The policy that opens every feed page's head: nothing in it may run, embed, frame, submit,
// move its base, play or load a style sheet, a font or anything else of its own accord; it shows
// the program's pictures, the feed's only while its pictures are on (the switches of look), and
// then only the channel's picture, while that is shown.
QString ContentSecurityPolicy(const FeedPageLook& look, const QString& channelPicture);

// The whole page for a read feed: the card for a feed, the unknown-type or parse-error page,
// or an empty page.
QString BuildPage(const FeedContent& feed, const FeedPageLook& look);

// The title the window takes for the page: the feed's title, the parse-error heading for a
// document that did not parse, empty otherwise.
QString PageTitle(const FeedContent& feed);

// The header block; it leaves open the elements the item blocks go into.
QString BuildFeedHeaderHtml(const QString& title, const QString& imageUrl, const QString& toggleImage,
                            const QString& publicationDate, const QString& modifiedDate,
                            const FeedPageLook& look);

// Appends the block of item n (from 1) to the page, which may hold thousands of them. The
// description comes cleaned already (SanitizeFeedHtml for the item's link target, "frm", the
// window number, "_" and n); an item without one has none, not an empty one.
void BuildFeedItemHtml(QString& page, int n, const QString& title, const QString& link,
                       const QString& toggleImage, const QString& linkText,
                       const std::optional<QString>& cleanedDescription, const QString& date,
                       const FeedPageLook& look);

// Text from the feed as page text: " & < > escaped.
QString HtmlEncode(const QString& text);

} // namespace FeedPageBuilder
