#include "pagetools/FeedPageBuilder.h"

#include "app/AddressChecks.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "pagetools/FeedReader.h"

#include <QUrl>
#include <QtConcurrent/QtConcurrentMap>

#include <numeric>
#include <optional>

using AppInit::UIText;

namespace {

const QString kFeedCrLf = QStringLiteral("\r\n");

// The style rules of every feed page, in their order.
const char* const kFeedPageStyles =
    "body,b,td,font,p{font-family: Verdana,Arial,Helvetica,sans-serif,'MS sans serif'; color: #000000; "
    "FONT-SIZE: 8pt}"
    ".lnka,.lnka:link{color:#3183FF; text-Decoration: none; FONT-WEIGHT: bold; FONT-SIZE: 8pt}"
    ".lnka:visited{color:#3183FF; text-Decoration: none; FONT-WEIGHT: bold; FONT-SIZE: 8pt}"
    ".lnka:active{color:#3183FF; text-Decoration: none; FONT-WEIGHT: bold; FONT-SIZE: 8pt}"
    ".lnka:hover{color: black; text-Decoration: none; FONT-WEIGHT: bold; FONT-SIZE: 8pt}\r\n"
    "body{font-family: Verdana,Arial,Helvetica,sans-serif,'MS sans serif'}\r\n"
    "h1{MARGIN-TOP: 0px; MARGIN-BOTTOM: 5px; font-family: Verdana,Arial,Helvetica,sans-serif,'MS sans "
    "serif'; "
    "color: #000000; FONT-WEIGHT: bold; FONT-SIZE: 11pt}"
    "h2{MARGIN-TOP: 0px; MARGIN-BOTTOM: 5px; font-family: Verdana,Arial,Helvetica,sans-serif,'MS sans "
    "serif'; "
    "color: #000000; FONT-WEIGHT: bold; FONT-SIZE: 9pt}"
    "h3{MARGIN-TOP: 0px; MARGIN-BOTTOM: 5px; font-family: Verdana,Arial,Helvetica,sans-serif,'MS sans "
    "serif'; "
    "color: #000000; FONT-WEIGHT: bold; FONT-SIZE: 10pt}"
    "h4{MARGIN-TOP: 0px; MARGIN-BOTTOM: 5px; font-family: Verdana,Arial,Helvetica,sans-serif,'MS sans "
    "serif'; "
    "color: #000000; FONT-WEIGHT: bold; FONT-SIZE: 8pt}\r\n"
    ".toggle{TEXT-DECORATION: none; align: center;border-left-color: #C1C1C1; border-top-color: #C1C1C1; "
    "border-bottom-color: #C1C1C1;border-right-color: #C1C1C1; border-style: solid; border-width: 1px; "
    "font-family: 'Courier New'; color: #000000; background-color:white; FONT-WEIGHT: bold; FONT-SIZE: "
    "12px}\r\n"
    ".item{filter:progid:DXImageTransform.Microsoft.Gradient(startColorStr='#dddddd', endColorStr='#ffffff', "
    "gradientType='0');background-color: white}\r\n"
    ".hdborder{width:318px;border-width:1px;border-style:solid;border-left-color: #C1C1C1; border-top-color: "
    "#C1C1C1;border-bottom-color: black; border-right-color: black}\r\n"
    ".smallbr{margin-height: 3px}\r\n"
    ".newsbody{background-color: #FFFFFF; width: 330px;padding-top:0px;padding-bottom:0px;border-width:1px;"
    "border-style:none;border-left-color: #C1C1C1; border-top-color: #C1C1C1;border-bottom-color: black; "
    "border-right-color: black;}\r\n"
    ".dfont{ font-family: Verdana; font-size:9pt}\r\n"
    ".scroll {width: 320px; overflow-y: auto; overflow-x: auto; padding-bottom: 18px; padding-top: 10px; "
    "padding-left: 0px; padding-right: 8px}\r\n"
    ".hd{background-color: #ffffff; valign: middle; filter:progid:DXImageTransform.Microsoft.Gradient("
    "startColorStr='#ffffff', endColorStr='#dddddd', gradientType='0')}\r\n"
    ".scrollxy{ border-style: none; border-width: 0; align: absmiddle; padding: 0; margin: 0}\r\n"
    ".mainhdr{float: left; word-wrap: break-word; font-family: Verdana; color: #000000; FONT-WEIGHT: bold; "
    "FONT-SIZE: 10pt }\r\n"
    ".itemhdr{padding-left: 0px; float: left; word-wrap: break-word; font-family: Verdana; color: #000000; "
    "FONT-WEIGHT: bold; FONT-SIZE: 10pt}\r\n"
    "body{border: 0 none; margin-left: 4px; margin-right: 4px; margin-bottom: 20px; margin-top: 20px; "
    "background-color: #ffffff}";

// The link text after each item's title: a blank and three bullets.
const QString kFeedLinkText = QStringLiteral(" \u2022\u2022\u2022");
const QString kFeedToggleImage = QStringLiteral("minus.gif");

// The channel's picture, which the page loads by itself: only an http or https address, never
// one that would run or reach a local file.
bool isChannelPictureAddress(const QString& address)
{
    const QString scheme = AppInit::AddressScheme(address);
    return scheme == u"http" || scheme == u"https";
}

// The channel picture's address as a policy source that lets that one picture through, empty
// when it cannot be written so exactly (a path ending in "/" would let the whole folder in).
QString channelPictureSource(const QString& address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    const QString host = url.host(QUrl::EncodeUnicode);
    QString path = url.path(QUrl::FullyEncoded);
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || host.isEmpty() ||
        !url.userInfo().isEmpty() || path.isEmpty() || path.endsWith(u'/'))
        return {};
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'.')
            return {};
    }
    // The policy's own separators, and the attribute's quote, never reach it unescaped.
    path.replace(u';', QStringLiteral("%3B")).replace(u',', QStringLiteral("%2C"));
    path.replace(u'\'', QStringLiteral("%27")).replace(u'"', QStringLiteral("%22"));
    return scheme + QStringLiteral("://") + host +
           (url.port() >= 0 ? u':' + QString::number(url.port()) : QString()) + path;
}

QString headAndBodyStart(const QString& title, bool selectable, const QString& policy)
{
    return QStringLiteral("<html>") + kFeedCrLf + QStringLiteral("<head>") + policy +
           QStringLiteral("<title>") + FeedPageBuilder::HtmlEncode(title) + QStringLiteral("</title>") +
           kFeedCrLf +
           QStringLiteral("<meta http-equiv='Content-Type' content='text/html; charset=utf-8'><style><!--") +
           kFeedCrLf + QLatin1String(kFeedPageStyles) + QStringLiteral("//--></style>") + kFeedCrLf +
           QStringLiteral("</head><body id='body' unselectable='") +
           (selectable ? QStringLiteral("off") : QStringLiteral("on")) + QStringLiteral("'>");
}

const QString kFeedPageEnd = QStringLiteral("</body></html>");

// The three cells of a frame's top or bottom edge: a corner, the edge stretched over the width
// between, the other corner.
void appendEdgeCells(QString& html, const FeedPageLook& look, const char* left, const char* middle,
                     const char* right)
{
    html +=
        QStringLiteral("<td width='5px' height='5px'><img width='5px' height='5px' src='") +
        look.pictureBase + QLatin1String(left) +
        QStringLiteral(
            "' border='0'></td><td height='5px' width='100%'><img width='100%' height='5px' src='") +
        look.pictureBase + QLatin1String(middle) +
        QStringLiteral("' border='0'></td><td width='5px' height='5px'><img width='5px' height='5px' src='") +
        look.pictureBase + QLatin1String(right) + QStringLiteral("' border='0'></td>");
}

// The name of the window item n's links open in.
QString feedItemTarget(const FeedPageLook& look, int n)
{
    return QStringLiteral("frm") + QString::number(look.windowNumber) + u'_' + QString::number(n);
}

// Every item's description cleaned, none for an item without one. Parsing the descriptions is
// most of a page's cost, and each stands alone: a long feed's are parsed side by side, this
// thread taking its share.
QList<std::optional<QString>> cleanedFeedDescriptions(const FeedContent& feed, const FeedPageLook& look)
{
    QList<int> numbers(feed.items.size());
    std::iota(numbers.begin(), numbers.end(), 1);
    return QtConcurrent::blockingMapped(numbers, [&feed, &look](int n) -> std::optional<QString> {
        const QString& description = feed.items.at(n - 1).description;
        if (description.isEmpty())
            return std::nullopt;
        return FeedItemCleaning::SanitizeFeedHtml(description, feedItemTarget(look, n), look.cleaning,
                                                  feed.address);
    });
}

// The card around the header and the items, written into the page in place: a page of
// thousands of items is never copied whole.
void appendFeedCard(QString& html, const FeedContent& feed, const FeedPageLook& look)
{
    html += QStringLiteral("<center><table border='0' width='350px' cellspacing='0px' cellpadding='0px' "
                           "bgcolor='#FFFFFF'>");
    html += QStringLiteral("<tr>");
    appendEdgeCells(html, look, "lo.gif", "mo.gif", "ro.gif");
    html += QStringLiteral("</tr>");
    html +=
        QStringLiteral("<tr><td width='5px' height='8px'><img width='5px' height='8px' src='") +
        look.pictureBase + QLatin1String("lr.gif") +
        QStringLiteral("' border='0'></td><td height='8px' width='345px'></td><td width='5px' height='8px'>"
                       "<img width='5px' height='8px' src='") +
        look.pictureBase + QLatin1String("rr.gif") + QStringLiteral("' border='0'></td></tr>");
    html += QStringLiteral("<tr><td width='5px'><img width='5px' height='100%' src='") + look.pictureBase +
            QLatin1String("lr.gif") + QStringLiteral("' border='0'></td><td align='center'>");
    html += FeedPageBuilder::BuildFeedHeaderHtml(feed.title, feed.imageUrl, kFeedToggleImage,
                                                 feed.publicationDate, feed.modifiedDate, look);
    const QList<std::optional<QString>> descriptions = cleanedFeedDescriptions(feed, look);
    for (qsizetype i = 0; i < feed.items.size(); ++i) {
        const FeedItem& item = feed.items.at(i);
        FeedPageBuilder::BuildFeedItemHtml(html, static_cast<int>(i + 1), item.title, item.link,
                                           kFeedToggleImage, kFeedLinkText, descriptions.at(i), item.date,
                                           look);
    }
    html += QStringLiteral("</td></tr></table></div></td><td width='5px' height='100%'><img width='5px' "
                           "height='100%' src='") +
            look.pictureBase + QLatin1String("rr.gif") + QStringLiteral("' border='0'></td></tr>");
    html += QStringLiteral("<tr>");
    appendEdgeCells(html, look, "lu.gif", "mu.gif", "ru.gif");
    html += QStringLiteral("</tr></table></center>");
}

QString parseErrorBlock(const FeedContent& feed)
{
    using FeedPageBuilder::HtmlEncode;
    return QStringLiteral("<h1>") + UIText(1061) + QStringLiteral("</h1><b>") + UIText(1062) +
           QStringLiteral("</b> ") + HtmlEncode(feed.errorReason) + QStringLiteral("<br><br><b>") +
           UIText(1063) + QStringLiteral("</b> ") + HtmlEncode(feed.errorUrl) +
           QStringLiteral("<br><br><b>") + UIText(1064) + QStringLiteral("</b> ") +
           QString::number(feed.errorLine);
}

} // namespace

QString FeedPageBuilder::HtmlEncode(const QString& text)
{
    return AppInit::HtmlEscape(text);
}

QString FeedPageBuilder::PageTitle(const FeedContent& feed)
{
    if (feed.kind == FeedContent::Kind::ParseError)
        return UIText(1061);
    return feed.isFeed() ? feed.title : QString();
}

QString FeedPageBuilder::ContentSecurityPolicy(const FeedPageLook& look, const QString& channelPicture)
{
    // The page's own pictures come through the program's scheme; the feed's only while the
    // pictures are on, and its channel picture alone while that is shown.
    QString pictures = QStringLiteral("vantrel:");
    if (look.cleaning.images)
        pictures += QStringLiteral(" http: https:");
    else if (const QString source = look.showChannelImage ? channelPictureSource(channelPicture) : QString();
             !source.isEmpty())
        pictures += u' ' + source;
    return QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                          "script-src 'none'; object-src 'none'; frame-src 'none'; base-uri 'none'; "
                          "form-action 'none'; style-src 'unsafe-inline'; img-src ") +
           pictures + QStringLiteral("\">");
}

QString FeedPageBuilder::BuildPage(const FeedContent& feed, const FeedPageLook& look)
{
    const QString policy = ContentSecurityPolicy(look, feed.imageUrl);
    switch (feed.kind) {
    case FeedContent::Kind::Empty:
        return headAndBodyStart(QString(), false, policy) + kFeedPageEnd;
    case FeedContent::Kind::ParseError:
        return headAndBodyStart(QString(), true, policy) + parseErrorBlock(feed) + kFeedPageEnd;
    case FeedContent::Kind::UnknownType:
        return headAndBodyStart(QString(), false, policy) +
               QStringLiteral("<p style='font-family: Verdana; FONT-SIZE: 8pt'><b>") + UIText(1060) +
               QStringLiteral("</b></p>") + kFeedPageEnd;
    case FeedContent::Kind::Rss:
    case FeedContent::Kind::Rdf:
    case FeedContent::Kind::Atom:
        break;
    }
    // About 3,000 characters an item besides its own texts.
    qsizetype estimate = 8192;
    for (const FeedItem& item : feed.items)
        estimate += 3072 + item.title.size() + item.link.size() + item.date.size() + item.description.size();
    QString page = headAndBodyStart(feed.title, false, policy);
    page.reserve(estimate);
    appendFeedCard(page, feed, look);
    page += kFeedPageEnd;
    return page;
}

QString FeedPageBuilder::BuildFeedHeaderHtml(const QString& title, const QString& imageUrl,
                                             const QString& toggleImage, const QString& publicationDate,
                                             const QString& modifiedDate, const FeedPageLook& look)
{
    QString html = QStringLiteral(
        "<div unselectable='on' class='hdborder'><table unselectable='on' border='0' width='330px' "
        "cellspacing='0px' cellpadding='5px'><tr unselectable='on'><td unselectable='on' class='hd'>"
        "<div class='mainhdr' unselectable='on' >");
    html += HtmlEncode(title);
    html += QStringLiteral("</div></td><td unselectable='on' class='hd' valign='center' align='right' >");
    // The channel's picture is the one address of the feed the page loads by itself.
    if (look.showChannelImage && isChannelPictureAddress(imageUrl)) {
        html +=
            QStringLiteral("<span id='BoxID' class='scrollxy'><table cellspacing=0 cellpadding=0 border=0 "
                           "padding=0 margin=0 height='100%'><tr><td valign='top'>"
                           "<img id='ImgID' style='border-color: #C1C1C1' border=1 src='") +
            AppInit::HtmlAttributeEscape(imageUrl) + QStringLiteral("'></td></tr></table></span>");
    }
    html += QStringLiteral("</td></tr></table></div>");
    if (!publicationDate.isEmpty() || !modifiedDate.isEmpty()) {
        html += QStringLiteral("<table style='margin-top: 5px;' unselectable='on' border='0' width='330px' "
                               "cellspacing='0px' >");
        const auto dateRow = [&](int label, const QString& date) {
            if (date.isEmpty())
                return;
            html += QStringLiteral("<tr><td style='font-size: xx-small; padding-left:5px'>") + UIText(label) +
                    QStringLiteral("</td><td align='right' style='font-size: xx-small; padding-right:5px'>") +
                    HtmlEncode(date) + QStringLiteral("</td></tr>");
        };
        dateRow(1174, publicationDate);
        dateRow(1175, modifiedDate);
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral(
        "<table unselectable='on' style='visibility: hidden; border-style: none' border=1 cellspacing='2px' "
        "cellpadding='2px'><tr unselectable='on'><td unselectable='on'></td></tr></table>"
        "<div unselectable='on' class='newsbody'><table unselectable='on' border=0 width='330px' "
        "cellspacing='0px' cellpadding='5px'><tr unselectable='on' ><td unselectable='on' width='100%' "
        "valign='top'>");
    // The collapse-all toggle.
    html += QStringLiteral("<table style='visibility: none; border-style: none' border=0 cellspacing='0px' "
                           "cellpadding='0px' width='330px'><tr unselectable='on'><td unselectable='on' >");
    if (look.toggleImages) {
        html += QStringLiteral("<noscript><a style='color:#FF0000; font-size: xx-small'>") + UIText(1143) +
                QStringLiteral("</a></noscript>&nbsp;</td><td width='15px' unselectable='on' align=right "
                               "valign=middle><img unselectable='on' src=\"") +
                look.pictureBase + toggleImage + QStringLiteral("\" ></td></tr>");
    } else {
        html += QStringLiteral("&nbsp;</td><td width='15px' unselectable='on' align=center valign=middle>"
                               "<div unselectable='on' class='toggle' unselectable='on'>-</div></td></tr>");
    }
    html += QStringLiteral("<tr><td unselectable='on' height='6px'></td></tr></table>");
    return html;
}

void FeedPageBuilder::BuildFeedItemHtml(QString& html, int n, const QString& title, const QString& link,
                                        const QString& toggleImage, const QString& linkText,
                                        const std::optional<QString>& cleanedDescription, const QString& date,
                                        const FeedPageLook& look)
{
    const QString number = QString::number(n);
    const QString target = feedItemTarget(look, n);
    html +=
        QStringLiteral("<table cellspacing='0px' cellpadding='0px' ><tr><td class='item'>"
                       "<table border='0' width='330px' cellspacing='0px' cellpadding='0px' class='item' >");
    html += QStringLiteral("<tr>");
    appendEdgeCells(html, look, "lo.gif", "mo.gif", "ro.gif");
    html += QStringLiteral("</tr><tr><td width='5px'><img width='5px' height='100%' src='") +
            look.pictureBase + QLatin1String("lr.gif") +
            QStringLiteral("' border='0'></td><td width='308px' align='center' valign='middle'>");

    html +=
        QStringLiteral("<table unselectable='on' border=0 width='320px' cellspacing='0px' cellpadding='0px'>"
                       "<tr unselectable='on' ><td unselectable='off' align=left valign=top width='305px'>"
                       "<div class='itemhdr' unselectable='off' >") +
        HtmlEncode(title);
    // Only addresses a link may follow: never one that runs script or opens a local file.
    if (FeedItemCleaning::IsFeedLinkAddress(link)) {
        html += QStringLiteral(" <a unselectable='on' class='lnka' href=\"") + HtmlEncode(link) +
                QStringLiteral("\" target=\"") + target + QStringLiteral("\">") + linkText +
                QStringLiteral("</a>");
    }
    html += QStringLiteral("</div></td>");

    if (look.toggleImages) {
        html +=
            QStringLiteral("<td unselectable='on' align=right valign=top width='15px'><img unselectable='on' "
                           "id=di") +
            number + QStringLiteral(" src=\"") + look.pictureBase + toggleImage +
            QStringLiteral("\"></td></tr>");
    } else {
        html += QStringLiteral(
                    "<td unselectable='on' align=center valign=top width='15px'><div unselectable='on' "
                    "id=di") +
                number + QStringLiteral(" class='toggle'>-</div></td></tr>");
    }

    if (!date.isEmpty()) {
        html +=
            QStringLiteral("<tr unselectable='on' ><td align='right' unselectable='on' width='320' colspan=2 "
                           "style='font-size: xx-small'>") +
            HtmlEncode(date) + QStringLiteral("</td></tr>");
    }

    html += QStringLiteral("<tr unselectable='on' id='dr") + number +
            QStringLiteral("'><td unselectable='on' class='dfont' height='0px' width='320' colspan=2>");
    if (cleanedDescription) {
        html += QStringLiteral("<div unselectable='off' class='scroll' id='ifr") + number +
                QStringLiteral("' >") + *cleanedDescription + QStringLiteral("</div>");
    }
    html += QStringLiteral("</td></tr></table>");

    html +=
        QStringLiteral("</td><td width='5px' height='100%'><img width='5px' height='100%' src='") +
        look.pictureBase + QLatin1String("rr.gif") +
        QStringLiteral(
            "' border='0'></td></tr><tr><td width='5px' height='5px'><img width='5px' height='5px' "
            "src='") +
        look.pictureBase + QLatin1String("lu.gif") +
        QStringLiteral("' border='0'></td><td height='5px'><img width='100%' height='5px' src='") +
        look.pictureBase + QLatin1String("mu.gif") +
        QStringLiteral("' border='0'></td><td width='5px' height='5px'><img width='5px' height='5px' src='") +
        look.pictureBase + QLatin1String("ru.gif") +
        QStringLiteral("' border='0'></td></tr></table></td></tr></table>");
    html += QStringLiteral("<table style='visibility: none; border-style: none' border=0 cellspacing='4px' "
                           "cellpadding='2px'><tr><td></td></tr></table>");
}
