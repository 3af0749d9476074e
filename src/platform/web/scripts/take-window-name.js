// Takes the name of the page's window away, so that no page finds the window by it (a link's
// target, the name given to window.open). A name that was there is told on the console after
// p.report, for the program to give back later.
(function (p) {
  if (window.name) {
    console.debug(p.report + window.name);
    window.name = '';
  }
})
