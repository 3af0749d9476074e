// What the source command fetches: whether the page is an HTML document and, when a frame of it
// has the focus, that frame's src as written. It only reads the document.
(function (p) {
  try {
    var type = String(document.contentType || '').toLowerCase();
    var answer = { html: type === 'text/html' || type === 'application/xhtml+xml', frame: false, src: '' };
    var active = document.activeElement;
    if (active && String(active.tagName).toUpperCase() === 'FRAME') {
      answer.frame = true;
      answer.src = String(active.getAttribute('src') || '');
    }
    return answer;
  } catch (e) {
    return { error: String(e && e.message || e) };
  }
})
