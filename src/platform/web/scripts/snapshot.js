// What the program reads of a page's document, as one plain object (see PageSnapshot). It only
// reads the document; lists are capped here too, so the answer stays small.
(function (p) {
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
    pathname: String((d.location && d.location.pathname) || ''),
    base: String(d.baseURI || ''),
    origin: typeof self.origin === 'string' ? self.origin : 'null',
    title: String(d.title || ''),
    contentType: String(d.contentType || '').toLowerCase(),
    links: take(d.links || [], function (a) { return { href: String(a.href || ''), text: String(a.textContent || '').trim() }; }),
    anchors: take(d.anchors || [], function (a) { return String(a.name || a.id || ''); }),
    images: take(d.images || [], function (i) {
      return { src: String(i.src || ''), alt: String(i.alt || ''), width: i.naturalWidth || 0, height: i.naturalHeight || 0 };
    }),
    headLinks: take(d.head ? d.head.getElementsByTagName('link') : [], function (l) {
      return {
        rel: String(l.rel || ''), type: String(l.type || ''), href: String(l.href || ''), title: String(l.title || ''),
        hrefAsWritten: String(l.getAttribute('href') || '')
      };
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
})
