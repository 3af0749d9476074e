#include "pagetools/FeedItemCleaning.h"

#include "app/TextHelpers.h"
#include "app/settings/PreferExt.h"
#include "platform/HtmlDocument.h"

#include <functional>

namespace FeedItemCleaningRules {

// A description is parsed only within these bounds; beyond them it is shown as text.
constexpr qsizetype kMaxDescriptionBytes = 256 * 1024;
constexpr int kMaxDescriptionStartTags = 4096;

// What can run script, navigate, load or restyle the page, or take input: removed with all its
// content, whatever the settings.
bool isAlwaysRemoved(const HtmlNode& node)
{
    static const QStringView removedTags[] = {
        u"SCRIPT", u"NOSCRIPT", u"IFRAME",   u"FRAME",  u"FRAMESET", u"META",   u"BASE",
        u"LINK",   u"STYLE",    u"FORM",     u"INPUT",  u"BUTTON",   u"SELECT", u"TEXTAREA",
        u"OPTION", u"OPTGROUP", u"DATALIST", u"OUTPUT", u"KEYGEN",   u"SVG",    u"MATH"};
    if (node.kind() == HtmlNode::Kind::Comment)
        return true; // shows nothing, and its text is the one thing a serializer writes unescaped
    for (const QStringView tag : removedTags) {
        if (node.isElement(tag))
            return true;
    }
    return false;
}

bool isEmbeddedObject(const HtmlNode& node)
{
    return node.isElement(u"OBJECT") || node.isElement(u"EMBED") || node.isElement(u"APPLET");
}

// Removes every node the test picks, with its content, in document order.
void removeNodes(HtmlNode& body, const std::function<bool(const HtmlNode&)>& picked)
{
    for (HtmlNode* node = body.nextInDocumentOrder(&body); node;) {
        if (!picked(*node)) {
            node = node->nextInDocumentOrder(&body);
            continue;
        }
        HtmlNode* next = node->nextInDocumentOrder(&body, true);
        node->remove();
        node = next;
    }
}

bool isAddressAttribute(const QString& name)
{
    static const QStringView addressAttributes[] = {u"href", u"src", u"action", u"background", u"data"};
    for (const QStringView attribute : addressAttributes) {
        if (name.compare(attribute, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An absolute address of a scheme that opens a page or a mail, read as a browser reads it:
// blanks and control characters at the start and tabs and line breaks inside do not count.
bool isAllowedAddress(QStringView value)
{
    static const QStringView allowedSchemes[] = {u"http", u"https", u"ftp", u"news", u"mailto"};
    // Lower case never makes a text shorter: a longer scheme is none of these.
    constexpr qsizetype longestScheme = 6;
    char16_t scheme[longestScheme];
    qsizetype schemeLength = 0;
    bool started = false;
    bool colonFound = false;
    for (const QChar c : value) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (!started && c.unicode() <= u' ')
            continue;
        started = true;
        if (c == u':') {
            colonFound = true;
            break;
        }
        if (schemeLength == longestScheme)
            return false;
        scheme[schemeLength++] = c.unicode();
    }
    if (!colonFound || schemeLength == 0)
        return false; // no scheme: a relative address, and the feed page has no base of its own
    bool ascii = true;
    for (qsizetype i = 0; i < schemeLength; ++i) {
        ascii = ascii && scheme[i] < 0x80;
        if (scheme[i] >= u'A' && scheme[i] <= u'Z')
            scheme[i] += u'a' - u'A';
    }
    const QString lowerScheme = ascii ? QString() : QStringView(scheme, schemeLength).toString().toLower();
    for (const QStringView allowed : allowedSchemes) {
        if (ascii ? QStringView(scheme, schemeLength) == allowed : lowerScheme == allowed)
            return true;
    }
    return false;
}

bool isPlainAttributeName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'-' || u == u'_' || u == u':' || u == u'.';
        if (!plain)
            return false;
    }
    return true;
}

// Event handlers, inline styles, addresses of other schemes, and names no browser would take
// for an ordinary attribute.
bool isUnsafeAttribute(const HtmlNode::Attribute& attribute)
{
    if (!isPlainAttributeName(attribute.name) || attribute.name.startsWith(u"on", Qt::CaseInsensitive) ||
        attribute.name.compare(u"style", Qt::CaseInsensitive) == 0)
        return true;
    return isAddressAttribute(attribute.name) && !isAllowedAddress(attribute.value);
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

} // namespace FeedItemCleaningRules

FeedItemSwitches FeedItemSwitches::FromSettings(const PreferExt& settings)
{
    return {settings.ActiveRSSImages() != 0, settings.ActiveRSSActiveX() != 0,
            settings.ActiveRSSLinks() != 0};
}

namespace FeedItemCleaning {

QString SanitizeFeedHtml(const QString& html, const QString& target, const FeedItemSwitches& switches)
{
    namespace Rules = FeedItemCleaningRules;
    HtmlParseLimits limits;
    limits.maxUtf8Bytes = Rules::kMaxDescriptionBytes;
    limits.maxStartTags = Rules::kMaxDescriptionStartTags;
    const std::optional<HtmlDocument> document = HtmlDocument::ParseFragment(html, limits);
    if (!document)
        return AppInit::HtmlEscape(html);
    HtmlNode& body = *document->body();

    // One walk: a node stays only when neither it nor one around it is removed, whichever rule.
    Rules::removeNodes(body, [&switches](const HtmlNode& node) {
        return (!switches.images && node.isElement(u"IMG")) || Rules::isAlwaysRemoved(node) ||
               (!switches.activeX && Rules::isEmbeddedObject(node));
    });

    for (HtmlNode* element : body.descendantElements()) {
        element->removeAttributesIf(Rules::isUnsafeAttribute);
        if (element->isElement(u"A") || element->isElement(u"AREA"))
            Rules::rewriteLink(*element, target, switches.links);
    }
    return body.InnerHtml();
}

QString SanitizeFeedHtml(const QString& html, const QString& target, const PreferExt& settings)
{
    return SanitizeFeedHtml(html, target, FeedItemSwitches::FromSettings(settings));
}

} // namespace FeedItemCleaning
