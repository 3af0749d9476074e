#include "pagetools/PictureList.h"

#include "app/AddressChecks.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "app/UniqSortStrCollection.h"
#include "app/UrlHelpers.h"

namespace {

const QString kPictureListLineEnd = QStringLiteral("\r\n");
const QString kImageEntryLabel = QStringLiteral("<B>SRC</B> = ");
const QString kBackgroundEntryLabel = QStringLiteral("<B>BACKGROUND</B> = ");

QString pictureEntry(const PictureUse& use)
{
    return (use.background ? kBackgroundEntryLabel : kImageEntryLabel) + '"' + use.value + '"';
}

// The value is taken back from the entry text: the label, then the value between quotes.
PictureUse pictureOfEntry(const QString& entry)
{
    const bool image = entry.startsWith(QLatin1String("<B>SRC"));
    const qsizetype label = image ? kImageEntryLabel.size() : kBackgroundEntryLabel.size();
    return {!image, entry.mid(label + 1, entry.size() - label - 2).trimmed()};
}

bool readFromTheWeb(const PicturePage& page)
{
    return AppInit::IsReadFromTheWeb(page.topAddress, {page.origin, page.topOrigin});
}

// A picture address of a document read from the web, resolved against the document's base;
// "" when a web page may not link to it.
QString webPictureAddress(const QString& value, const PicturePage& page)
{
    return AppInit::ResolvedWebLink(value, page.base.isEmpty() ? page.address : page.base);
}

// The address a picture is previewed and linked as; "" for none. The engine resolved an image's
// source already, but from a document read from the web it must still be one a web page may
// link to.
QString resolvedPicture(const PictureUse& use, const PicturePage& page, bool fromTheWeb)
{
    if (use.background)
        return PictureList::ResolveBackground(use.value, page);
    return fromTheWeb ? webPictureAddress(use.value, page) : use.value;
}

QString escaped(const QString& value)
{
    return AppInit::HtmlAttributeEscape(value);
}

QString pictureListHead(const QString& address)
{
    const QString title = PictureList::PageTitle();
    return "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">"
           // The list shows what a page named; nothing of it may run.
           "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'\">"
           "<title>" +
           title + "</title>" + kPictureListLineEnd + "<style><!--" + kPictureListLineEnd +
           "body,td,font,.p,a{font-family: Verdana; color: #000000; FONT-SIZE: 8pt}" + kPictureListLineEnd +
           "a,a:link{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 8pt}" + kPictureListLineEnd +
           "a:visited{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 8pt}" + kPictureListLineEnd +
           "a:active{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 8pt}" + kPictureListLineEnd +
           "a:hover{color: black; FONT-WEIGHT: bold; FONT-SIZE: 8pt}" + kPictureListLineEnd +
           "body{border: 0 none; background-color: #FFFFFF}img{border-color:#3183FF}//--></style>" +
           kPictureListLineEnd + "</HEAD>" + kPictureListLineEnd + "<body>" + kPictureListLineEnd +
           "<p><table border=0><tr><td nowrap=true><B>" + AppInit::UIText(1302) +
           "</B></td><td nowrap=true align=left><a href='" + escaped(address) + "'>" + escaped(address) +
           "</a></td></tr>" + kPictureListLineEnd;
}

QString numberedPictures(const UniqSortStrCollection& entries, const PicturePage& page, bool fromTheWeb)
{
    QString html = "<table border=0>" + kPictureListLineEnd + "<tr><td align='top'><B>" +
                   AppInit::UIText(1134) + ":</B></td></tr>" + kPictureListLineEnd +
                   "<tr><td nowrap=true><ol type='1'>" + kPictureListLineEnd;
    for (int i = 0; i < entries.Count(); ++i) {
        const PictureUse use = pictureOfEntry(entries.StrCollection()[i]);
        const QString resolved = resolvedPicture(use, page, fromTheWeb);
        // A picture a web document may not show is still named, as text (see sortedPictures).
        if (fromTheWeb && resolved.isEmpty())
            html += "<li>";
        else if (resolved.trimmed().isEmpty())
            continue;
        else
            html += "<li><a target='newform" + QString::number(i + 1) + "' href='" + escaped(resolved) +
                    "'><img align=absMiddle src='" + escaped(resolved) + "'></a><br>" + kPictureListLineEnd;
        html += (use.background ? kBackgroundEntryLabel : kImageEntryLabel) + '"' + escaped(use.value) +
                "\" <br><br>" + kPictureListLineEnd;
    }
    return html + "</ol></td></tr>" + kPictureListLineEnd + "</table>";
}

QString sortedPictures(const UniqSortStrCollection& entries, const PicturePage& page, bool fromTheWeb)
{
    QString html = "<table border=0><tr><td align='top'><B>" + AppInit::UIText(1136) + ":</B></td></tr>" +
                   kPictureListLineEnd + "<tr><td nowrap=true><ul>";
    for (int i = 0; i < entries.Count(); ++i) {
        const PictureUse use = pictureOfEntry(entries.SortedStrCollection()[i]);
        const QString resolved = resolvedPicture(use, page, fromTheWeb);
        // The page counts every picture it uses; one it may not hand on keeps its place, unlinked.
        if (fromTheWeb && resolved.isEmpty())
            html += "<li>" + escaped(use.value) + kPictureListLineEnd;
        else if (!resolved.isEmpty())
            html += "<li><a target='newfrm" + QString::number(i + 1) + "' href='" + escaped(resolved) + "'>" +
                    escaped(use.value) + "</a>" + kPictureListLineEnd;
    }
    return html + "</ul></td></tr></table></body></HTML>";
}

} // namespace

QString PictureList::ResolveBackground(const QString& value, const PicturePage& page)
{
    if (readFromTheWeb(page))
        return webPictureAddress(value, page);
    if (page.protocol == QLatin1String("file:")) {
        if (value.indexOf(':') == 1)
            return value;
        QString path = value;
        path.replace('\\', '/');
        if (path.startsWith(QLatin1String("file:")))
            path = path.mid(path.lastIndexOf('/') + 1);
        // The folder of the page's file; the engine's path separates with "/".
        return "file://" + AppInit::GetPathStr(page.pathname) + path;
    }
    if (value.isEmpty() || !AppInit::GetServerStr(value).isEmpty())
        return value;
    const QString server = AppInit::GetServerStr(page.address);
    return server + (value.startsWith('/') ? value : '/' + value);
}

QString PictureList::BuildPage(const PicturePage& page)
{
    QString html = pictureListHead(page.address);
    if (!page.html)
        return html + "</body></HTML>";
    UniqSortStrCollection entries;
    for (const PictureUse& use : page.uses) {
        const QString value = use.value.trimmed();
        if (value.isEmpty() || (!use.background && value.endsWith('/')))
            continue;
        entries.Add(pictureEntry({use.background, value}));
    }
    html += "<tr><td nowrap=true><B>" + AppInit::UIText(1135) + ":</B></td><td nowrap=true align=left>" +
            QString::number(entries.Count()) + "</td></tr></table>" + kPictureListLineEnd;
    const bool fromTheWeb = readFromTheWeb(page);
    if (entries.Count() > 0)
        html += numberedPictures(entries, page, fromTheWeb);
    return html + sortedPictures(entries, page, fromTheWeb);
}

QString PictureList::PageTitle()
{
    return AppInit::UIText(1134);
}
