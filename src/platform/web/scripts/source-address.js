// What the source command fetches: whether the page is an HTML document and, when a frame of it
// has the focus, that frame's src as written, with the page's base, which that src resolves
// against, and its origin (a blob: document a served page made has that page's). It only reads
// the document.
(function (p, shared) {
  try {
    var type = String(document.contentType || '').toLowerCase();
    var answer = { html: type === 'text/html' || type === 'application/xhtml+xml', frame: false, src: '',
                   base: String(document.baseURI || ''),
                   origin: typeof self.origin === 'string' ? self.origin : 'null' };
    var focused = shared.focusedDocument(document).frame;
    if (focused) {
      answer.frame = true;
      answer.src = String(focused.getAttribute('src') || '');
    }
    return answer;
  } catch (e) {
    return { error: String(e && e.message || e) };
  }
})
