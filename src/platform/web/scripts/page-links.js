// The links of the page, or of the frame that has the focus: every anchor's and frame's
// address as the engine resolved it, with its text (a frame's text is its address), in
// document order. It only reads the document. A focused frame of another origin does not let
// its document be read: the answer says so.
(function (p) {
  try {
    var doc = document;
    var answer = { html: false, frame: false, denied: false, links: [] };
    var active = doc.activeElement;
    if (active && String(active.tagName).toUpperCase() === 'FRAME') {
      answer.frame = true;
      var inner = null;
      try { inner = active.contentDocument; } catch (e) { inner = null; }
      if (!inner) {
        answer.denied = true;
        return answer;
      }
      doc = inner;
    }
    var type = String(doc.contentType || '').toLowerCase();
    answer.html = type === 'text/html' || type === 'application/xhtml+xml';
    if (!answer.html)
      return answer;
    var elements = doc.querySelectorAll('a, frame');
    for (var i = 0; i < elements.length; ++i) {
      var el = elements[i];
      if (String(el.tagName).toUpperCase() === 'FRAME') {
        var src = String(el.src || '');
        if (src) answer.links.push([src, src]);
      } else if (typeof el.href === 'string' && el.href) {
        answer.links.push([el.href, String(el.innerText || '')]);
      }
    }
    return answer;
  } catch (e) {
    return { error: String(e && e.message || e), name: String(e && e.name || 'Error') };
  }
})
