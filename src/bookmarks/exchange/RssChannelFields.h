#pragma once

#include <QString>

#include <optional>

// The channel head an RSS export asks for, and which of its fields the channel dialog refuses.
namespace RssChannelFields {

// The fields as typed; the image's fields count only with the image ticked.
struct ChannelFields
{
    QString title;
    QString link;
    bool withImage = false;
    QString imageUrl;
    QString imageTitle;
    QString imageLink;
};

// The fields in the order they are checked.
enum class ChannelField
{
    Title,
    Link,
    ImageUrl,
    ImageTitle,
    ImageLink,
};

// An address a channel may link to: it begins, at its very first character and in any letter
// case, with "mailto:", "http://", "https://", "news://" or "ftp://", and goes on after that
// scheme once blanks at either end are left out.
bool IsChannelUrl(const QString& text);

// The first field that is refused: an empty title (blanks are a title), a link that is no
// channel address, then with the image its address, an empty image title and its link. None
// when every field that counts passes.
std::optional<ChannelField> FirstInvalidChannelField(const ChannelFields& fields);

} // namespace RssChannelFields
