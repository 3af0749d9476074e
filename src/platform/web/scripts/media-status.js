// The text of the media page's "Status" element (its value, for a form field); "" without one.
(function (p) {
  var s = document.getElementById('Status');
  return s ? String(s.value === undefined ? s.textContent : s.value) : '';
})
