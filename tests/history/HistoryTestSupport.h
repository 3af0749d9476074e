#pragma once

#include "app/AppState.h"
#include "history/CHASHA1.h"
#include "history/CSessionManager.h"
#include "platform/WallClock.h"
#include "platform/XmlDocument.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// A clock the test sets.
class FakeWallClock : public WallClock
{
public:
    QDateTime Now() const override { return now; }

    QDateTime now{QDate(2025, 12, 13), QTime(14, 5, 3)};
};

// The entries of the last session as the next start would read them from the session folder.
inline QList<HistoryItem> lastSessionOnDisk()
{
    CSessionManager reader;
    reader.setSessionFolder(AppInit::State().sSessionFolder);
    reader.LoadLastSession();
    return reader.SessionItems();
}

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

// The item numbers (idinfo) of a day file's items in file order, "-" for an item without one.
inline QStringList itemNumbersOf(const QString& path)
{
    XmlDocument document;
    if (!document.load(path))
        return {QStringLiteral("<unreadable>")};
    QStringList numbers;
    for (const pugi::xml_node& item : document.selectNodes(QStringLiteral("/vtx/item")))
        numbers << (item.attribute("idinfo") ? QString::fromUtf8(item.attribute("idinfo").value()) : "-");
    return numbers;
}

// One entry of a day file a test writes; the key is the digest of the address as visited, the
// link's text that address with "%20" as a blank.
struct DayFileEntry
{
    QString url;
    QString title = QStringLiteral("T");
    QString time = QStringLiteral("10:00:00");
    QString idinfo = {}; // none when empty
    QString toolbar = QStringLiteral("1");
    QString adressbar = QStringLiteral("1");
    QString type = {};
};

// A day file as the program writes it, with the entries in order.
inline QByteArray dayFileXml(const QList<DayFileEntry>& entries)
{
    XmlDocument document;
    pugi::xml_node root = document.document().append_child("vtx");
    root.append_attribute("version") = "1.0";
    document.prependDeclaration();
    for (const DayFileEntry& entry : entries) {
        pugi::xml_node item = root.append_child("item");
        if (!entry.idinfo.isEmpty())
            XmlDocument::setAttribute(item, "idinfo", entry.idinfo);
        XmlDocument::setText(item.append_child("title"), entry.title);
        pugi::xml_node link = item.append_child("link");
        XmlDocument::setText(link, QString(entry.url).replace(QStringLiteral("%20"), QStringLiteral(" ")));
        XmlDocument::setAttribute(link, "urlkey", CHASHA1::MD5(entry.url));
        XmlDocument::setAttribute(link, "urltime", entry.time);
        XmlDocument::setAttribute(link, "toolbar", entry.toolbar);
        XmlDocument::setAttribute(link, "adressbar", entry.adressbar);
        XmlDocument::setAttribute(link, "type", entry.type);
    }
    return document.bytes();
}
