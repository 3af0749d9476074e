// Gives the page's window back p.name, the name taken from it, unless the page has named its
// window anew since.
(function (p) {
  if (!window.name) window.name = p.name;
})
