// What the program's page scripts share; PageScript hands it to every script as its second
// argument.
({
  // The document a page tool reads: the page's own, or the document of the frame of a frameset
  // that has the focus (an inline frame's focus keeps the page). `frame` is that FRAME element,
  // null while none has the focus; `document` is null when the frame's document belongs to
  // another origin, which does not let it be read.
  focusedDocument: function (top) {
    var active = top.activeElement;
    if (!active || String(active.tagName).toUpperCase() !== 'FRAME')
      return { frame: null, document: top };
    var inner = null;
    try { inner = active.contentDocument; } catch (e) { inner = null; }
    return { frame: active, document: inner };
  },
  // The origin the engine gave a document's window ("null" when opaque): unlike location.origin,
  // it is the maker's for an about:blank or about:srcdoc document.
  originOf: function (d) {
    var view = d.defaultView;
    return view && typeof view.origin === 'string' ? view.origin : 'null';
  }
})
