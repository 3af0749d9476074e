/*
 * Tests a typed RSS channel head and reports the first field refused. FirstInvalidChannelField
 * stops at the first failure and relies on IsChannelUrl for each of the addresses.
 */
#include "bookmarks/exchange/RssChannelFields.h"

#include <QString>

namespace RssChannelFields {

namespace {

constexpr QLatin1String kChannelSchemes[] = {
    QLatin1String("mailto:"), QLatin1String("http://"), QLatin1String("https://"),
    QLatin1String("news://"), QLatin1String("ftp://"),
};

// The text without the blanks at either end (other white space stays, as typed).
qsizetype LengthWithoutBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == QLatin1Char(' '))
        ++first;
    while (end > first && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return end - first;
}

} // namespace

bool IsChannelUrl(const QString& text)
{
    for (const QLatin1String scheme : kChannelSchemes) {
        if (text.startsWith(scheme, Qt::CaseInsensitive))
            return LengthWithoutBlanks(text) > scheme.size();
    }
    return false;
}

std::optional<ChannelField> FirstInvalidChannelField(const ChannelFields& fields)
{
    if (fields.title.isEmpty())
        return ChannelField::Title;
    if (!IsChannelUrl(fields.link))
        return ChannelField::Link;
    if (!fields.withImage)
        return std::nullopt;
    if (!IsChannelUrl(fields.imageUrl))
        return ChannelField::ImageUrl;
    if (fields.imageTitle.isEmpty())
        return ChannelField::ImageTitle;
    if (!IsChannelUrl(fields.imageLink))
        return ChannelField::ImageLink;
    return std::nullopt;
}

} // namespace RssChannelFields
