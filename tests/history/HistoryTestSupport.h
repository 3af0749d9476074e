#pragma once

#include "platform/WallClock.h"
#include "platform/XmlDocument.h"

#include <QDateTime>
#include <QStringList>

// A clock the test sets.
class FakeWallClock : public WallClock
{
public:
    QDateTime Now() const override { return now; }

    QDateTime now{QDate(2025, 12, 13), QTime(14, 5, 3)};
};

// What one item of a day file holds, as one line: title|link|urltime|toolbar|adressbar|type.
inline QStringList historyItemsOf(const QString& path)
{
    XmlDocument document;
    if (!document.load(path))
        return {QStringLiteral("<unreadable>")};
    QStringList items;
    for (const pugi::xml_node& item : document.selectNodes(QStringLiteral("/vtx/item"))) {
        const pugi::xml_node link = item.child("link");
        items << QStringList{XmlDocument::text(item.child("title")),
                             XmlDocument::text(link),
                             XmlDocument::attribute(link, "urltime"),
                             XmlDocument::attribute(link, "toolbar"),
                             XmlDocument::attribute(link, "adressbar"),
                             XmlDocument::attribute(link, "type")}
                     .join('|');
    }
    return items;
}
