#include "PageSnapshot.h"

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
    // Runs in the program's own script world, so a page cannot replace what it calls; it only
    // reads the document. Lists are capped on this side too, so the answer stays small.
    return QStringLiteral(R"JS((function () {
  var max = 5000;
  function take(list, fn) {
    var out = [];
    for (var i = 0; i < list.length && out.length < max; ++i) {
      var v = fn(list[i]);
      if (v) out.push(v);
    }
    return out;
  }
  var d = document, e = d.documentElement, b = d.body;
  return {
    snapshot: 1,
    url: String(d.URL || ''),
    title: String(d.title || ''),
    contentType: String(d.contentType || '').toLowerCase(),
    links: take(d.links || [], function (a) { return { href: String(a.href || ''), text: String(a.textContent || '').trim() }; }),
    anchors: take(d.anchors || [], function (a) { return String(a.name || a.id || ''); }),
    images: take(d.images || [], function (i) {
      return { src: String(i.src || ''), alt: String(i.alt || ''), width: i.naturalWidth || 0, height: i.naturalHeight || 0 };
    }),
    headLinks: take(d.head ? d.head.getElementsByTagName('link') : [], function (l) {
      return { rel: String(l.rel || ''), type: String(l.type || ''), href: String(l.href || ''), title: String(l.title || '') };
    }),
    frames: take(d.querySelectorAll ? d.querySelectorAll('frame, iframe') : [], function (f) {
      return { name: String(f.name || ''), src: String(f.src || '') };
    }),
    forms: take(d.forms || [], function (f) {
      return { name: String(f.getAttribute('name') || ''), action: String(f.action || ''), method: String(f.method || '') };
    }),
    scrollWidth: e ? e.scrollWidth : 0,
    scrollHeight: e ? e.scrollHeight : 0,
    clientWidth: e ? e.clientWidth : (b ? b.clientWidth : 0),
    clientHeight: e ? e.clientHeight : (b ? b.clientHeight : 0),
    rootOffsetWidth: e ? e.offsetWidth : 0,
    rootOffsetHeight: e ? e.offsetHeight : 0,
    bodyOffsetWidth: b ? b.offsetWidth : 0,
    bodyOffsetHeight: b ? b.offsetHeight : 0,
    bodyInRoot: !!(b && b.parentElement)
  };
})())JS");
}

PageSnapshot PageSnapshot::fromScriptResult(const QVariant& result)
{
    PageSnapshot snapshot;
    const QVariantMap map = result.toMap();
    if (number(map, "snapshot") != 1)
        return snapshot;
    snapshot.valid = true;
    snapshot.url = text(map, "url");
    snapshot.title = text(map, "title");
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
        return HeadLink{text(m, "rel"), text(m, "type"), text(m, "href"), text(m, "title")};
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
