// The element tree of the page, or of the frame of a frameset that has the focus (an inline
// frame's focus keeps the page), for the document structure page: the document's address and one
// entry per element, the root first and each element followed by its descendants, as
// [upper-case tag name, number of child elements, the attributes p.attributes names as written,
// null where absent]. The entries travel as one JSON text. It only reads the document. A focused
// frame of another origin does not let its document be read: the answer says so, and gives the
// frame's src as written and the page's address, base (which that src resolves against) and
// origin either way.
(function (p, shared) {
  var answer = { frame: false, denied: false, src: '', top: '', base: '', origin: '' };
  try {
    answer.top = String(document.location.href);
    answer.base = String(document.baseURI || '');
    answer.origin = shared.originOf(document);
    var focus = shared.focusedDocument(document);
    if (focus.frame) {
      answer.frame = true;
      answer.src = String(focus.frame.getAttribute('src') || '');
    }
    if (!focus.document) {
      answer.denied = true;
      return answer;
    }
    var doc = focus.document;
    var root = doc.documentElement;
    if (!root)
      throw new Error('The document has no root element');
    answer.url = String(doc.URL);
    var names = p.attributes;
    var entries = [];
    // Depth first without recursion: a page may nest deeper than the script's stack.
    var pending = [root];
    while (pending.length > 0) {
      var el = pending.pop();
      var children = el.children;
      var entry = [String(el.tagName).toUpperCase(), children.length];
      for (var i = 0; i < names.length; ++i)
        entry.push(el.getAttribute(names[i]));
      while (entry.length > 2 && entry[entry.length - 1] === null)
        entry.pop();
      entries.push(entry);
      for (var c = children.length - 1; c >= 0; --c)
        pending.push(children[c]);
    }
    answer.elements = JSON.stringify(entries);
    return answer;
  } catch (e) {
    answer.error = String(e && e.message || e);
    return answer;
  }
})
