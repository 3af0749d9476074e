// Shows in the title that the page's script and its style file were read.
window.addEventListener("load", function () {
    document.title = document.title + "|" + getComputedStyle(document.body).color;
});
