// The pictures of the page, or of the frame that has the focus: each image's source as the
// engine resolved it and each background attribute of the body, a table or a table cell as
// written, in document order, with the document's address, protocol, path and base, the top
// document's address, and the origins the engine gave both (a blob: or about:srcdoc document has
// its maker's, a data: or sandboxed one "null"). It only reads the document. A focused frame of
// another origin does not let its document be read: the answer says so.
(function (p, shared) {
  try {
    var doc = shared.focusedDocument(document).document;
    if (!doc)
      return { denied: true };
    var type = String(doc.contentType || '').toLowerCase();
    var answer = {
      denied: false,
      address: String(doc.location.href),
      protocol: String(doc.location.protocol),
      pathname: String(doc.location.pathname),
      base: String(doc.baseURI || ''),
      origin: shared.originOf(doc),
      location: String(document.location.href),
      topOrigin: shared.originOf(document),
      html: type === 'text/html' || type === 'application/xhtml+xml',
      uses: []
    };
    if (!answer.html)
      return answer;
    var elements = doc.getElementsByTagName('*');
    for (var i = 0; i < elements.length && answer.uses.length < p.limit; ++i) {
      var el = elements[i];
      var tag = String(el.tagName).toUpperCase();
      if (tag === 'IMG') {
        answer.uses.push([false, String(el.src || '')]);
      } else if (tag === 'BODY' || tag === 'TABLE' || tag === 'TD' || tag === 'TH') {
        var background = el.getAttribute('background');
        if (background !== null)
          answer.uses.push([true, String(background)]);
      }
    }
    return answer;
  } catch (e) {
    return { error: String(e && e.message || e) };
  }
})
