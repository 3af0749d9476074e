#include "pagetools/FeedItemCleaning.h"

#include "app/AddressChecks.h"
#include "app/TextHelpers.h"
#include "app/settings/PreferExt.h"
#include "platform/HtmlDocument.h"

#include <QHash>

namespace FeedItemCleaningRules {

// A description is parsed only within these bounds; beyond them it is shown as text.
constexpr qsizetype kMaxDescriptionBytes = 256 * 1024;
constexpr int kMaxDescriptionStartTags = 4096;
// A page holds hundreds of descriptions: each may cost the parser's nesting searches no more
// than a small page's.
constexpr qint64 kDescriptionNestingWorkFloor = 64 * 1024;

// What becomes of a node of the description. Only what is known to be harmless stays.
enum class ElementUse
{
    Text,        // text and structure: stays
    Link,        // A and AREA: stays, retargeted or disarmed
    Picture,     // IMG: stays while pictures are on
    Object,      // OBJECT, EMBED, APPLET, PARAM: stay while embedded objects are on
    ShownAsText, // XMP, LISTING, PLAINTEXT: their content, which is text, in a PRE
    Hidden,      // what runs, loads, plays, takes input or is not shown: goes with its content
    Unknown,     // any other element: goes, and its content, cleaned in turn, takes its place
};

const QHash<QString, ElementUse>& elementUses()
{
    static const QHash<QString, ElementUse> uses = [] {
        QHash<QString, ElementUse> table;
        for (const char* tag :
             {"ABBR",     "ACRONYM",    "ADDRESS",    "ARTICLE", "ASIDE",  "B",      "BDI",    "BDO",
              "BIG",      "BLOCKQUOTE", "BR",         "CAPTION", "CENTER", "CITE",   "CODE",   "COL",
              "COLGROUP", "DD",         "DEL",        "DETAILS", "DFN",    "DIR",    "DIV",    "DL",
              "DT",       "EM",         "FIGCAPTION", "FIGURE",  "FONT",   "FOOTER", "H1",     "H2",
              "H3",       "H4",         "H5",         "H6",      "HEADER", "HGROUP", "HR",     "I",
              "INS",      "KBD",        "LI",         "MAP",     "MARK",   "MENU",   "NAV",    "NOBR",
              "OL",       "P",          "PRE",        "Q",       "RB",     "RP",     "RT",     "RTC",
              "RUBY",     "S",          "SAMP",       "SECTION", "SMALL",  "SPAN",   "STRIKE", "STRONG",
              "SUB",      "SUMMARY",    "SUP",        "TABLE",   "TBODY",  "TD",     "TFOOT",  "TH",
              "THEAD",    "TIME",       "TR",         "TT",      "U",      "UL",     "VAR",    "WBR"})
            table.insert(QString::fromLatin1(tag), ElementUse::Text);
        for (const char* tag : {"A", "AREA"})
            table.insert(QString::fromLatin1(tag), ElementUse::Link);
        table.insert(QStringLiteral("IMG"), ElementUse::Picture);
        for (const char* tag : {"OBJECT", "EMBED", "APPLET", "PARAM"})
            table.insert(QString::fromLatin1(tag), ElementUse::Object);
        for (const char* tag : {"XMP", "LISTING", "PLAINTEXT"})
            table.insert(QString::fromLatin1(tag), ElementUse::ShownAsText);
        for (const char* tag :
             {"SCRIPT", "NOSCRIPT", "STYLE",  "TEMPLATE", "TITLE",    "HEAD",    "META",     "BASE",
              "LINK",   "IFRAME",   "FRAME",  "FRAMESET", "NOFRAMES", "NOEMBED", "PORTAL",   "FENCEDFRAME",
              "FORM",   "INPUT",    "BUTTON", "SELECT",   "TEXTAREA", "OPTION",  "OPTGROUP", "DATALIST",
              "OUTPUT", "KEYGEN",   "VIDEO",  "AUDIO",    "SOURCE",   "TRACK",   "BGSOUND",  "CANVAS",
              "SVG",    "MATH",     "DIALOG", "SLOT"})
            table.insert(QString::fromLatin1(tag), ElementUse::Hidden);
        return table;
    }();
    return uses;
}

// A node's use with the switches applied: pictures and objects switched off are hidden. A
// comment shows nothing, and its text is the one thing a serializer writes unescaped.
ElementUse useOf(const HtmlNode& node, const FeedItemSwitches& switches)
{
    if (!node.isElement())
        return ElementUse::Hidden;
    const auto found = elementUses().constFind(node.tagName());
    if (found == elementUses().cend())
        return ElementUse::Unknown;
    if (*found == ElementUse::Picture && !switches.images)
        return ElementUse::Hidden;
    if (*found == ElementUse::Object && !switches.activeX)
        return ElementUse::Hidden;
    return *found;
}

// Which elements an attribute may stay on; an attribute of no entry goes from every element
// (event handlers, style, class and id, which the page's own rules and toggles go by, and every
// address that loads by itself: srcset, poster, background, lowsrc, longdesc, cite ...).
enum AttributeScope : unsigned
{
    OnAny = 1,
    OnLink = 2,
    OnPicture = 4,
    OnObject = 8,
    CheckedAddress = 16, // and only with an address the feed page may hold
};

const QHash<QString, unsigned>& attributeScopes()
{
    static const QHash<QString, unsigned> scopes = [] {
        QHash<QString, unsigned> table;
        for (const char* name :
             {"title",  "lang",        "dir",         "align",   "valign",  "width",    "height",
              "border", "cellpadding", "cellspacing", "colspan", "rowspan", "span",     "bgcolor",
              "color",  "face",        "size",        "nowrap",  "start",   "reversed", "type",
              "value",  "abbr",        "scope",       "headers", "summary", "datetime", "alt",
              "clear",  "hspace",      "vspace",      "noshade", "compact", "char",     "charoff",
              "frame",  "rules",       "axis",        "open",    "hidden",  "translate"})
            table.insert(QString::fromLatin1(name), OnAny);
        table.insert(QStringLiteral("href"), OnLink | CheckedAddress);
        table.insert(QStringLiteral("target"), OnLink);
        table.insert(QStringLiteral("shape"), OnLink);
        table.insert(QStringLiteral("coords"), OnLink);
        table.insert(QStringLiteral("src"), OnPicture | OnObject | CheckedAddress);
        table.insert(QStringLiteral("data"), OnObject | CheckedAddress);
        for (const char* name : {"name", "code", "classid"})
            table.insert(QString::fromLatin1(name), OnObject);
        return table;
    }();
    return scopes;
}

// An absolute address a web page may link to, its scheme read as the engine reads an address in
// a page: as written, so that no wrapping scheme ("view-source:") is followed from a page.
bool isAllowedAddress(const QString& value)
{
    return AppInit::IsWebLinkScheme(AppInit::AddressScheme(value));
}

// The element's addresses made absolute against the served feed's address (the caller has
// found it served, once for the whole description); one that resolves to no web address is
// emptied, and so goes with the check after.
void resolveAddresses(HtmlNode& element, const QString& feedAddress)
{
    for (const QString& name : {QStringLiteral("href"), QStringLiteral("src"), QStringLiteral("data")}) {
        const QString value = element.attribute(name);
        if (!value.isEmpty())
            element.setAttribute(name, AppInit::ResolvedWebLink(value, feedAddress));
    }
}

bool isAllowedAttribute(const HtmlNode::Attribute& attribute, ElementUse use)
{
    // Names are matched in lower case; nearly all are written so.
    const auto& scopes = attributeScopes();
    auto found = scopes.constFind(attribute.name);
    if (found == scopes.cend()) {
        const QString lower = attribute.name.toLower();
        if (lower == attribute.name)
            return false;
        found = scopes.constFind(lower);
        if (found == scopes.cend())
            return false;
    }
    const unsigned scope = *found;
    const bool onElement = (scope & OnAny) || ((scope & OnLink) && use == ElementUse::Link) ||
                           ((scope & OnPicture) && use == ElementUse::Picture) ||
                           ((scope & OnObject) && use == ElementUse::Object);
    return onElement && (!(scope & CheckedAddress) || isAllowedAddress(attribute.value));
}

void rewriteLink(HtmlNode& link, const QString& target, bool linksActive)
{
    if (linksActive) {
        link.setAttribute(QStringLiteral("target"), target);
        return;
    }
    // Disarmed: the address stays visible as the tooltip only.
    link.setAttribute(QStringLiteral("title"), link.attribute(u"href"));
    link.setAttribute(QStringLiteral("href"), QString());
    link.setAttribute(QStringLiteral("target"), QString());
}

// Ends a description whose deep part was cut, so that the reader knows the rest is missing.
QString deepPartCutNote()
{
    return QStringLiteral("<p><i>") +
           AppInit::HtmlEscape(QStringLiteral("(The rest of this description nests its elements more than %1 "
                                              "levels deep and is not shown.)")
                                   .arg(FeedItemCleaning::kDeepestMarkup)) +
           QStringLiteral("</i></p>");
}

} // namespace FeedItemCleaningRules

FeedItemSwitches FeedItemSwitches::FromSettings(const PreferExt& settings)
{
    return {settings.ActiveRSSImages() != 0, settings.ActiveRSSActiveX() != 0,
            settings.ActiveRSSLinks() != 0};
}

namespace FeedItemCleaning {

bool IsFeedLinkAddress(const QString& address)
{
    return FeedItemCleaningRules::isAllowedAddress(address);
}

QString FeedAddress(const QString& address, const QString& feedAddress)
{
    return AppInit::IsWebDocumentAddress(feedAddress) ? AppInit::ResolvedWebLink(address, feedAddress)
                                                      : address;
}

QString SanitizeFeedHtml(const QString& html, const QString& target, const FeedItemSwitches& switches,
                         const QString& feedAddress)
{
    namespace Rules = FeedItemCleaningRules;
    using Rules::ElementUse;
    HtmlParseLimits limits;
    limits.maxUtf8Bytes = Rules::kMaxDescriptionBytes;
    limits.maxStartTags = Rules::kMaxDescriptionStartTags;
    limits.maxDepth = kDeepestMarkup;
    limits.cutTooDeep = true;
    limits.nestingWorkFloor = Rules::kDescriptionNestingWorkFloor;
    const std::optional<HtmlDocument> document = HtmlDocument::ParseFragment(html, limits);
    if (!document)
        return AppInit::HtmlEscape(html);
    HtmlNode& body = *document->body();
    static const QString preformatted = QStringLiteral("PRE");
    const bool resolvesAddresses = AppInit::IsWebDocumentAddress(feedAddress);

    // One walk in document order: each element stays, goes with its content, or gives way to it.
    for (HtmlNode* node = body.nextInDocumentOrder(&body); node;) {
        if (node->kind() == HtmlNode::Kind::Text) {
            node = node->nextInDocumentOrder(&body);
            continue;
        }
        const ElementUse use = Rules::useOf(*node, switches);
        if (use == ElementUse::Unknown) {
            HtmlNode* next = node->firstChild() ? node->firstChild() : node->nextInDocumentOrder(&body, true);
            node->replaceWithChildren();
            node = next;
            continue;
        }
        if (use == ElementUse::Hidden) {
            HtmlNode* next = node->nextInDocumentOrder(&body, true);
            node->remove();
            node = next;
            continue;
        }
        // The content of these is text already (the parser read it so); escaped in a PRE, it
        // shows as written rather than escaped twice.
        if (use == ElementUse::ShownAsText)
            node->rename(preformatted);
        if (resolvesAddresses)
            Rules::resolveAddresses(*node, feedAddress);
        node->removeAttributesIf([use](const HtmlNode::Attribute& attribute) {
            return !Rules::isAllowedAttribute(attribute, use);
        });
        if (use == ElementUse::Link)
            Rules::rewriteLink(*node, target, switches.links);
        node = node->nextInDocumentOrder(&body);
    }
    if (document->deepPartCut())
        return body.InnerHtml() + Rules::deepPartCutNote();
    return body.InnerHtml();
}

QString SanitizeFeedHtml(const QString& html, const QString& target, const PreferExt& settings,
                         const QString& feedAddress)
{
    return SanitizeFeedHtml(html, target, FeedItemSwitches::FromSettings(settings), feedAddress);
}

} // namespace FeedItemCleaning
