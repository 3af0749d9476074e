#pragma once

#include <QList>
#include <QString>

// One picture a page uses, in document order: an image's source (as the engine resolved it) or
// a background attribute of the body, a table or a table cell (as written).
struct PictureUse
{
    bool background = false;
    QString value;
};

// What the picture list is made from: the listed document (the page, or its focused frame).
struct PicturePage
{
    QString address;
    // An HTML document; of any other only the address is listed.
    bool html = false;
    // The document location's protocol ("http:", "file:") and path.
    QString protocol;
    QString pathname;
    QList<PictureUse> uses;
    // Where the document came from: the top-level page's address, the base the document's
    // addresses resolve against, and the origins the engine gave the document and the top-level
    // page ("null" when opaque; a blob: document a served page made has that page's).
    QString topAddress;
    QString base;
    QString origin;
    QString topOrigin;
};

// The picture list page: the count, the pictures numbered in the order they are first used with
// previews, and the same as links sorted by their entry text (backgrounds before images). Each
// entry text is listed once. The page runs no script; every value from the page is escaped.
// A document read from the web (AppInit::IsReadFromTheWeb: any but a page of the program or a
// local file the user opened, judged by its origins, so also a blob: or data: document a served
// page made) has its pictures previewed and linked only where a web page may link to them: any
// other (a page of the program, a local file) is listed as text, without preview or link.
namespace PictureList {

// A background as the list links it: from a document read from the web, resolved against its
// base as the engine resolves it (AppInit::ResolvedWebLink), "" when a web page may not link to
// it; on a local page beside the page's file (a drive path stays); elsewhere from the site's
// root unless it has a scheme and host of its own.
QString ResolveBackground(const QString& value, const PicturePage& page);

// The whole page, written into a blank window in one go.
QString BuildPage(const PicturePage& page);

// The page's title, the window's caption.
QString PageTitle();

} // namespace PictureList
