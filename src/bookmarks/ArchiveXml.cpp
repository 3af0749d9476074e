#include "bookmarks/ArchiveXml.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <algorithm>
#include <cstring>
#include <strings.h>

namespace ArchiveXml {

bool IsFolderName(const char* name)
{
    return strcasecmp(name, "folder") == 0;
}

bool IsItemName(const char* name)
{
    return strcasecmp(name, "item") == 0;
}

void SetElementText(pugi::xml_node element, const QString& text)
{
    while (pugi::xml_node child = element.first_child())
        element.remove_child(child);
    if (!text.isEmpty())
        element.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

void SetAttribute(pugi::xml_node element, const char* name, const QString& value)
{
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}

namespace {

template <typename Char> std::optional<qint64> ParseCanonicalId(const Char* text, qsizetype length)
{
    if (length == 0 || length > 18 || (length > 1 && text[0] == '0'))
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const auto c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<qint64> CanonicalId(QStringView text)
{
    return ParseCanonicalId(text.utf16(), text.size());
}

std::optional<qint64> CanonicalId(const char* text)
{
    return ParseCanonicalId(text, static_cast<qsizetype>(std::strlen(text)));
}

bool IsFeedType(const char* type)
{
    return strcasecmp(type, kFeedType) == 0;
}

bool IsMediaUrl(const QString& url, MediaPictures pictures)
{
    static const QLatin1StringView kMediaExtensions[] = {
        QLatin1StringView(".WPL"),  QLatin1StringView(".AVI"), QLatin1StringView(".WMV"),
        QLatin1StringView(".WMA"),  QLatin1StringView(".MPG"), QLatin1StringView(".MPEG"),
        QLatin1StringView(".WAV"),  QLatin1StringView(".MP3"), QLatin1StringView(".ASF"),
        QLatin1StringView(".ASX"),  QLatin1StringView(".MID"), QLatin1StringView(".MIDI"),
        QLatin1StringView(".MP2"),  QLatin1StringView(".AIF"), QLatin1StringView(".AIFC"),
        QLatin1StringView(".AIFF"), QLatin1StringView(".AU"),  QLatin1StringView(".SND"),
        QLatin1StringView(".RMI")};
    // The pictures a media window shows; other picture kinds open as pages.
    static const QLatin1StringView kPlayedPictureExtensions[] = {
        QLatin1StringView(".JPG"), QLatin1StringView(".JPEG"), QLatin1StringView(".PNG")};
    if (url.contains(u'?'))
        return false;
    QString unquoted = url;
    unquoted.remove(u'"');
    QString tail = unquoted.right(5).toUpper();
    // A name ending in ".mp.3" is taken for an MP3 file.
    if (tail.startsWith(u'.'))
        tail = u'.' + tail.mid(1).remove(u'.');
    const qsizetype dot = tail.indexOf(u'.');
    if (dot < 0)
        return false;
    const QString extension = dot <= 2 ? tail.mid(dot) : tail;
    for (const QLatin1StringView known : kMediaExtensions) {
        if (extension == known)
            return true;
    }
    if (pictures == MediaPictures::Taken) {
        for (const QLatin1StringView known : kPlayedPictureExtensions) {
            if (extension == known)
                return true;
        }
    }
    return false;
}

const char* ItemImage(const pugi::xml_node& item)
{
    const pugi::xml_node link = item.child("link");
    if (!link)
        return kImagePage;
    if (std::strcmp(link.attribute("type").value(), kFeedType) == 0)
        return kImageFeed;
    return IsMediaUrl(Utf8(link.text().get())) ? kImageMedia : kImagePage;
}

int TreeDepth(const pugi::xml_node& parent)
{
    int depth = 0;
    int deepest = 0;
    pugi::xml_node node = parent.first_child();
    if (!node)
        return 0;
    for (;;) {
        if (IsTreeElement(node)) {
            deepest = std::max(deepest, depth + 1);
            if (IsFolderName(node.name()) && node.first_child()) {
                node = node.first_child();
                ++depth;
                continue;
            }
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == parent)
                return deepest;
            --depth;
        }
        node = node.next_sibling();
    }
}

int TreeLevel(const pugi::xml_node& element)
{
    int level = 0;
    for (pugi::xml_node node = element; IsTreeElement(node); node = node.parent())
        ++level;
    return level;
}

} // namespace ArchiveXml
