// Zooms the page's body to p.percent percent.
(function (p) {
  if (document.body) document.body.style.zoom = p.percent + '%';
})
