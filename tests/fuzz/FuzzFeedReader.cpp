#include "FuzzSupport.h"

#include "pagetools/FeedPageBuilder.h"
#include "pagetools/FeedReader.h"
#include "platform/XmlDocument.h"

// A fetched feed as its window shows it: the document loaded from the bytes, read as a feed, and
// its page built with the items' cleaning at its most closed (the default) and its most open.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    document.loadBytes(Fuzz::Bytes(data, size));
    const FeedContent feed = FeedReader::Read(document, QStringLiteral("http://feeds.example/feed.xml"));
    FeedPageBuilder::PageTitle(feed);
    FeedPageLook look;
    FeedPageBuilder::BuildPage(feed, look);
    look.cleaning.images = true;
    look.cleaning.activeX = true;
    look.cleaning.links = true;
    FeedPageBuilder::BuildPage(feed, look);
    return 0;
}
