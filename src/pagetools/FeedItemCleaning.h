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

// A feed item's description (HTML by the feed's author) made fit for the feed page: what can run,
// load or restyle the page goes whatever the switches say, pictures and embedded objects go
// unless switched on, and links either get the item's window as their target or are disarmed,
// their address kept only as their tooltip. A description too large or too complex to parse
// safely comes back as escaped text. The result's text and attribute values are always escaped.
QString SanitizeFeedHtml(const QString& html, const QString& target, const FeedItemSwitches& switches);

// The same with the switches read from the settings at this call.
QString SanitizeFeedHtml(const QString& html, const QString& target, const PreferExt& settings);

} // namespace FeedItemCleaning
