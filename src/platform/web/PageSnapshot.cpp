#include "PageSnapshot.h"

#include "PageScript.h"

#include "platform/ui/WindowTitle.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace {

// Every list is capped: a page with a million links must not stall the program.
constexpr int kMaxItems = 5000;

QString text(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}

int number(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toInt();
}

template <typename T, typename Read> QList<T> readList(const QVariantMap& map, const char* key, Read read)
{
    QList<T> out;
    const QVariantList items = map.value(QLatin1String(key)).toList();
    for (const QVariant& item : items) {
        if (out.size() >= kMaxItems)
            break;
        out.append(read(item.toMap()));
    }
    return out;
}

} // namespace

bool PageSnapshot::isHtml() const
{
    return contentType == QLatin1String("text/html") || contentType == QLatin1String("application/xhtml+xml");
}

QString PageSnapshot::script()
{
    return PageScript::text(QStringLiteral("snapshot"));
}

PageSnapshot PageSnapshot::fromScriptResult(const QVariant& result)
{
    PageSnapshot snapshot;
    const QVariantMap map = result.toMap();
    if (number(map, "snapshot") != 1)
        return snapshot;
    snapshot.valid = true;
    snapshot.url = text(map, "url");
    snapshot.pathname = text(map, "pathname");
    snapshot.base = text(map, "base");
    snapshot.origin = text(map, "origin");
    snapshot.title = WindowTitle::Bounded(text(map, "title"));
    snapshot.contentType = text(map, "contentType");
    snapshot.links = readList<Link>(map, "links", [](const QVariantMap& m) {
        return Link{text(m, "href"), text(m, "text")};
    });
    const QVariantList anchors = map.value(QStringLiteral("anchors")).toList();
    for (const QVariant& anchor : anchors) {
        if (snapshot.anchors.size() >= kMaxItems)
            break;
        snapshot.anchors.append(anchor.toString());
    }
    snapshot.images = readList<Image>(map, "images", [](const QVariantMap& m) {
        return Image{text(m, "src"), text(m, "alt"), number(m, "width"), number(m, "height")};
    });
    snapshot.headLinks = readList<HeadLink>(map, "headLinks", [](const QVariantMap& m) {
        return HeadLink{text(m, "rel"), text(m, "type"), text(m, "href"), text(m, "title"),
                        text(m, "hrefAsWritten")};
    });
    snapshot.frames = readList<Frame>(map, "frames", [](const QVariantMap& m) {
        return Frame{text(m, "name"), text(m, "src")};
    });
    snapshot.forms = readList<Form>(map, "forms", [](const QVariantMap& m) {
        return Form{text(m, "name"), text(m, "action"), text(m, "method")};
    });
    snapshot.scrollWidth = number(map, "scrollWidth");
    snapshot.scrollHeight = number(map, "scrollHeight");
    snapshot.clientWidth = number(map, "clientWidth");
    snapshot.clientHeight = number(map, "clientHeight");
    snapshot.rootOffsetWidth = number(map, "rootOffsetWidth");
    snapshot.rootOffsetHeight = number(map, "rootOffsetHeight");
    snapshot.bodyOffsetWidth = number(map, "bodyOffsetWidth");
    snapshot.bodyOffsetHeight = number(map, "bodyOffsetHeight");
    snapshot.bodyInRoot = map.value(QStringLiteral("bodyInRoot")).toBool();
    return snapshot;
}
