// The links of the page, or of the frame that has the focus (unless p.wholeDocument), in
// document order. `links`: every anchor's and frame's address as the engine resolved it, with
// its text (a frame's text is its address), for the bookmark page. `elements`: each A as
// ['A', its resolved address, its text, its protocol] and each FRAME (not IFRAME) as
// ['FRAME', its src as written, '', ''], with the top document's `location` and `pathname`,
// the base address of the document read (`base`) and the origins of both (`origin`,
// `topOrigin`: a blob: or about:srcdoc document has its maker's, a data: or sandboxed one
// "null"), for the link tour and opening all links. It only reads the document. A focused frame of another origin does not let its
// document be read: the answer says so.
(function (p, shared) {
  try {
    var top = document;
    var answer = { html: false, frame: false, denied: false, location: String(top.location.href),
                   pathname: String(top.location.pathname), base: '', origin: '',
                   topOrigin: shared.originOf(top), links: [], elements: [] };
    var doc = top;
    if (!p.wholeDocument) {
      var focus = shared.focusedDocument(top);
      answer.frame = focus.frame !== null;
      if (!focus.document) {
        answer.denied = true;
        return answer;
      }
      doc = focus.document;
    }
    answer.base = String(doc.baseURI || '');
    answer.origin = shared.originOf(doc);
    var type = String(doc.contentType || '').toLowerCase();
    answer.html = type === 'text/html' || type === 'application/xhtml+xml';
    if (!answer.html)
      return answer;
    var found = doc.querySelectorAll('a, frame');
    for (var i = 0; i < found.length; ++i) {
      var el = found[i];
      if (String(el.tagName).toUpperCase() === 'FRAME') {
        var src = String(el.src || '');
        if (src) answer.links.push([src, src]);
        answer.elements.push(['FRAME', String(el.getAttribute('src') || ''), '', '']);
      } else {
        var href = typeof el.href === 'string' ? el.href : '';
        if (href) answer.links.push([href, String(el.innerText || '')]);
        answer.elements.push(['A', href, String(el.innerText || ''), String(el.protocol || '')]);
      }
    }
    return answer;
  } catch (e) {
    return { error: String(e && e.message || e), name: String(e && e.name || 'Error') };
  }
})
