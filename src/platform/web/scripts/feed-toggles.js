// Works the toggles of a feed page the program wrote, which runs no script of its own: each
// item's toggle folds and unfolds the item's description, the collapse-all toggle folds every
// open description or unfolds every folded one, and the channel picture's box is fitted to the
// picture (a box 165 pixels wide or high at most, scrolling beyond) or, when the picture cannot
// be shown, taken away with it. The toggles are pictures
// (p.minus while open, p.plus while folded) or the text markers "-" and "+";
// p.scrollBarRoom is the room a scroll bar takes, in pixels.
(function (p) {
  // The page's own elements: nothing inside an item's description is taken for one of them.
  function isOwn(element) {
    return !element.closest('div.scroll');
  }
  function isToggleImage(element) {
    var src = element.getAttribute('src');
    return element.tagName === 'IMG' && (src === p.minus || src === p.plus);
  }

  var itemToggles = [];
  var collapseAll = null;
  document.querySelectorAll('img, div.toggle').forEach(function (element) {
    if (!isOwn(element)) return;
    if (/^di\d+$/.test(element.id)) itemToggles.push(element);
    else if (collapseAll === null && (element.tagName === 'DIV' || isToggleImage(element))) collapseAll = element;
  });

  function isOpen(toggle) {
    return toggle.tagName === 'IMG' ? toggle.src.slice(-9) === 'minus.gif' : toggle.innerText === '-';
  }
  function setOpen(toggle, open) {
    if (toggle.tagName === 'IMG') toggle.src = open ? p.minus : p.plus;
    else toggle.innerText = open ? '-' : '+';
  }
  // The description row of an item: the row beside its toggle's row named "dr" and its number.
  function descriptionRow(toggle) {
    var row = toggle.closest('tr');
    var name = 'dr' + toggle.id.slice(2);
    if (!row || !row.parentElement) return null;
    for (var i = 0; i < row.parentElement.children.length; i++) {
      if (row.parentElement.children[i].id === name) return row.parentElement.children[i];
    }
    return null;
  }
  function togglediv(toggle) {
    var open = isOpen(toggle);
    setOpen(toggle, !open);
    var row = descriptionRow(toggle);
    if (row) row.style.display = open ? 'none' : '';
  }
  function setImgBoxHeight() {
    var header = document.querySelector('div.hdborder');
    var picture = header && header.querySelector('#ImgID');
    var box = header && header.querySelector('#BoxID');
    if (!picture || !box) return;
    box.style.display = 'inline-block';
    if (picture.width > 165) {
      box.style.width = '165px';
      box.style.overflowX = 'auto';
      if (picture.height + p.scrollBarRoom < 165) box.style.height = picture.height + p.scrollBarRoom + 'px';
    } else {
      box.style.overflowX = 'hidden';
    }
    if (picture.height > 165) {
      box.style.height = '165px';
      box.style.overflowY = 'auto';
    } else {
      box.style.overflowY = 'hidden';
    }
  }
  function toggleall() {
    var open = isOpen(collapseAll);
    setOpen(collapseAll, !open);
    itemToggles.forEach(function (toggle) {
      if (isOpen(toggle) === open) togglediv(toggle);
    });
    if (collapseAll.tagName === 'IMG') setImgBoxHeight();
  }

  itemToggles.forEach(function (toggle) {
    toggle.style.cursor = 'pointer';
    toggle.addEventListener('click', function () {
      togglediv(toggle);
    });
  });
  if (collapseAll) {
    collapseAll.style.cursor = 'pointer';
    collapseAll.addEventListener('click', toggleall);
  }
  var header = document.querySelector('div.hdborder');
  var picture = header && header.querySelector('#ImgID');
  // A picture that failed to load would show the engine's broken-picture sign in a frame.
  function dropPicture() {
    var box = header.querySelector('#BoxID');
    if (box) box.remove();
  }
  if (picture) {
    if (!picture.complete) {
      picture.addEventListener('load', setImgBoxHeight);
      picture.addEventListener('error', dropPicture);
    } else if (picture.naturalWidth === 0) {
      dropPicture();
    } else {
      setImgBoxHeight();
    }
  }
})
