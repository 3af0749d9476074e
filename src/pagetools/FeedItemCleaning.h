#pragma once

#include <QString>

class PreferExt;

// What the reader allows in the descriptions of feed items: the three feed settings of PreferExt.
struct FeedItemSwitches
{
    bool images = false;  // ActiveRSSImages: pictures stay
    bool activeX = false; // ActiveRSSActiveX: object, embed and applet stay
    bool links = false;   // ActiveRSSLinks: links keep their address and open in the item's window

    static FeedItemSwitches FromSettings(const PreferExt& settings);
};

namespace FeedItemCleaning {

// How deep the markup of a feed's text (a description, an HTML title) may nest: the parser's
// time grows with the square of the nesting, and the engine shows no deeper than a few hundred.
inline constexpr int kDeepestMarkup = 256;

// A feed item's description (HTML by the feed's author) made fit for the feed page. Only
// elements and attributes known to be harmless stay: text, structure and links, pictures and
// embedded objects only while switched on; what can run, load, play, restyle the page or take
// input goes with its content, an element of no kind it knows gives way to its content, and
// text shown as written (XMP) stays text. Links either get the item's window as their target or
// are disarmed, their address kept only as their tooltip. A description too large or too
// complex to parse safely comes back as escaped text; one nested deeper than kDeepestMarkup is
// cut before its first element too deep and ends with a note that says so. The result's text
// and attribute values are always escaped.
// feedAddress: where the feed was read from; the description's addresses are read as FeedAddress
// reads them.
QString SanitizeFeedHtml(const QString& html, const QString& target, const FeedItemSwitches& switches,
                         const QString& feedAddress = QString());

// The same with the switches read from the settings at this call.
QString SanitizeFeedHtml(const QString& html, const QString& target, const PreferExt& settings,
                         const QString& feedAddress = QString());

// An address a feed holds (an item's link, its channel picture, one in a description) as the
// feed page may use it: in a feed served over the web resolved against the feed's address as
// the engine resolves it (AppInit::ResolvedWebLink, "" when that is no web address); in any
// other feed as written.
QString FeedAddress(const QString& address, const QString& feedAddress);

// An address a feed page may link to or show a picture from: absolute, of a scheme a web page may
// link to (AppInit::IsWebLinkScheme), read as the engine reads it (AppInit::AddressScheme).
bool IsFeedLinkAddress(const QString& address);

} // namespace FeedItemCleaning
