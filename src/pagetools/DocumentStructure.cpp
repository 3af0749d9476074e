#include "pagetools/DocumentStructure.h"

#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "pagetools/PageSourceRules.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kStructLineEnd = QStringLiteral("\r\n");

// What may run in the page: its own inline script, which folds blocks and switches attributes
// (with string timers and eval). Nothing is loaded, sent, framed or submitted.
const QString kStructPagePolicy =
    QStringLiteral("<meta http-equiv='Content-Security-Policy' content=\"default-src 'none'; "
                   "script-src 'unsafe-inline' 'unsafe-eval'; style-src 'unsafe-inline'; "
                   "form-action 'none'; base-uri 'none'\">");

// The page's script, one entry a line. The engine has no document.recalc, so the empty line
// before the first function defines it as doing nothing.
const char* const kStructScript[] = {
    "<script>",
    "var nCounter = 0;",
    "var Coll;",
    "var SpanColl;",
    "var HideTimer, ShowTimer, ProgrTimer; ",
    "if (!document.recalc) document.recalc = function () {};",
    "function setProgress(bShow){",
    "    if(document.body.style.cursor != 'progress'){ ",
    "        document.body.style.cursor = 'progress';",
    "        document.recalc();",
    "    }else{",
    "        document.recalc();",
    "        window.clearInterval(ProgrTimer);",
    "        Coll = document.getElementsByName(\"toggle\");",
    "        SpanColl = new Array();",
    "        InitSpanColl(bShow);",
    "    }",
    "}",
    "",
    "function InitSpanColl(bShow){",
    "    n=0; ",
    "    for(i=0; i<Coll.length; i++){",
    "        it = Coll[i];",
    "        dstyle = it.children.item(1).style.display ;",
    "        if(bShow && (dstyle == 'none')){",
    "            SpanColl[n] = new Object;",
    "            SpanColl[n] = it;",
    "            n++;",
    "        } else {",
    "            if(!bShow && (dstyle == 'inline')){",
    "                SpanColl[n] = new Object;",
    "                SpanColl[n] = it;",
    "                n++;",
    "            }",
    "        }",
    "    }",
    "    document.recalc(); ",
    "    if(bShow){ShowTimer = window.setInterval(\"ShowAll()\", 1);}",
    "    else{HideTimer = window.setInterval(\"HideAll()\", 1);}",
    "}",
    "",
    "function toggleAll(bShow){",
    "    window.clearInterval(ProgrTimer);",
    "    window.clearInterval(HideTimer);",
    "    window.clearInterval(ShowTimer);",
    "    nCounter = 0;",
    "    ProgrTimer = window.setInterval('setProgress(' + bShow.toString() + ')', 150);",
    "}",
    "",
    "function ShowAll(){",
    "    if( nCounter < SpanColl.length )",
    "    {",
    "        it=SpanColl[nCounter];",
    "        if (it.children.item(1).style.display == 'none') {",
    "            it.children.item(0).style.display = 'none';",
    "            it.children.item(1).style.display = 'inline';",
    "            document.recalc();",
    "        }",
    "        nCounter++;",
    "    }else",
    "    {",
    "        window.clearInterval(ShowTimer);",
    "        document.body.style.cursor='default';",
    "    }",
    "}",
    "",
    "function HideAll(){",
    "    if( nCounter < SpanColl.length )",
    "    {",
    "        it=SpanColl[nCounter];",
    "        if (it.children.item(1).style.display == 'inline') {",
    "            it.children.item(0).style.display = 'inline';",
    "            it.children.item(1).style.display = 'none';",
    "            document.recalc();",
    "        }",
    "        nCounter++;",
    "    }else",
    "    {",
    "        window.clearInterval(HideTimer);",
    "        document.body.style.cursor='default';",
    "    }",
    "}",
    "",
    "function togglediv(oDiv, oDest){if(oDest.style.display == 'none'){oDiv.innerText = '-'; "
    "eval(\"oDest.style.display = 'inline'\")} else {oDiv.innerText = '+'; eval(\"oDest.style.display = "
    "'none'\")} }",
    "function toggleValue(it){if (it.children.item(1).style.display == 'none') "
    "{it.children.item(0).style.display ='none'; it.children.item(1).style.display = 'inline';} else "
    "{it.children.item(0).style.display = 'inline'; it.children.item(1).style.display = 'none';}}",
    "</script>",
};

const QString kStructStyleLines[] = {
    QStringLiteral("<style><!--"),
    QStringLiteral("body,td,font,.p,a{font-family: Verdana; color: #000000; FONT-SIZE: 9pt}"),
    QStringLiteral("a,a:link{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 9pt}"),
    QStringLiteral("a:visited{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 9pt}"),
    QStringLiteral("a:active{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 9pt}"),
    QStringLiteral("a:hover{color: black; FONT-WEIGHT: bold; FONT-SIZE: 9pt}"),
    QStringLiteral("body{border: 0 none; background-color: #FFFFFF; margin: 15px}"
                   ".klam{color:blue;font-family: Verdana; text-indent: 0em; font-weight:normal}"),
    QStringLiteral(".pm{color:red; font-family: 'Courier New'; FONT-SIZE: 10pt; font-weight:bold; "
                   "text-decoration:none;border-style: none; border-width: 0px}"
                   ".knoten{white-space: nowrap; font-family: Verdana; color:#990000; font-weight:normal; "
                   "FONT-SIZE: 9pt}"
                   ".tx{font-family: Verdana; font-weight:normal; color:#000000}"
                   ".val{font-family: Verdana; font-weight:bold; color:red}"
                   ".spc{font-family: 'Courier New'; FONT-SIZE: 10pt; font-weight:bold; border-style: none; "
                   "border-width: 0px}"
                   ".toggle{cursor: hand}"),
    QStringLiteral("//--></style>"),
};

const QString kOpenBracket = QStringLiteral("<span class=klam>&lt;</span>");
const QString kCloseBracket = QStringLiteral("<span class=klam>&gt;</span>");
const QString kBlankMark = QStringLiteral("<span class=spc>&nbsp;</span>");

QString structText(const QString& value)
{
    return AppInit::HtmlEscape(value);
}

QString nodeLineStart(int level)
{
    return "<div class=knoten style='text-indent: " + QString::number(level) + "em'>";
}

// The block an element's "-" folds. A negative number would read as a subtraction in the
// script, so such a block is looked up by its id.
QString foldMark(qint16 number)
{
    const QString block = "d" + QString::number(number);
    const QString target = number >= 0 ? block : "document.getElementById('" + block + "')";
    return "<span class=pm onmouseover=\"this.style.cursor='hand'\" onclick=\"togglediv(this, " + target +
           ")\" >-</span>";
}

// The "toggle" spans behind the tag name. The engine's getElementsByName finds only named
// elements, so each carries the name beside the id the page's script asks for.
QString attributeTexts(const StructElement& element)
{
    QString texts;
    const bool image = element.tag == QLatin1String("IMG");
    for (size_t i = 0; i < kStructAttributes.size(); ++i) {
        const StructAttribute& attribute = kStructAttributes[i];
        const QString& value = element.attributes[i];
        QString blankless = value;
        blankless.remove(' ');
        if (blankless.isEmpty() || (image && qstrcmp(attribute.label, "HREF") == 0))
            continue;
        texts += QStringLiteral(" <span class=tx>") + QLatin1String(attribute.label) +
                 "=</span><span class='toggle' id='toggle' name='toggle' onclick='toggleValue(this)";
        texts += attribute.shown
                     ? QStringLiteral("'><span class=val style='display:none'>*</span>"
                                      "<span class=val style='display:inline'>")
                     : QStringLiteral("'><span class=val>*</span><span class=val style='display:none'>");
        texts += '\'' + structText(value) + "'</span></span>";
    }
    return texts;
}

// Walks the elements below the root in document order. Each element is met once with its level
// (2 below the root, 2 more each step down); one with children is closed again after its last
// descendant, the root last of all. A listing that ends early closes what is still open.
template <typename Meet, typename Close>
void walkStructTree(const std::vector<StructElement>& elements, Meet meet, Close close)
{
    struct Open
    {
        size_t index;
        int level;
        int remaining;
    };
    std::vector<Open> open{{0, 0, elements[0].childCount}};
    const auto closeFinished = [&] {
        while (!open.empty() && open.back().remaining <= 0) {
            close(open.back().index, open.back().level);
            open.pop_back();
            if (!open.empty())
                --open.back().remaining;
        }
    };
    closeFinished();
    for (size_t i = 1; i < elements.size() && !open.empty(); ++i) {
        const int level = static_cast<int>(open.size()) * 2;
        meet(i, level);
        if (elements[i].childCount > 0) {
            open.push_back({i, level, elements[i].childCount});
        } else {
            --open.back().remaining;
            closeFinished();
        }
    }
    while (!open.empty()) {
        close(open.back().index, open.back().level);
        open.pop_back();
    }
}

QString structPageHead(const QString& url)
{
    QString head = "<HTML><HEAD><TITLE>" + DocumentStructure::PageTitle() +
                   "</TITLE><meta http-equiv='Content-Type' content='text/html; charset=utf-8'>" +
                   kStructPagePolicy + kStructLineEnd + "<meta http-equiv='MSThemeCompatible' content='Yes'>";
    for (const char* line : kStructScript)
        head += QLatin1String(line) + kStructLineEnd;
    head += kStructLineEnd;
    for (const QString& line : kStructStyleLines)
        head += line + kStructLineEnd;
    head += "</HEAD><BODY><noscript><a style='color:#FF0000; font-size: xx-small'>" + AppInit::UIText(1143) +
            "</a></noscript>" + kStructLineEnd;
    head += "<table cellspacing='0px' cellpadding='0px' border='0px' width='100%'><tr>" + kStructLineEnd;
    head += "<td valign='middle' align='left' nowrap><b>URL: </b><a href=\"" + structText(url) +
            "\" target='_top'>" + structText(url) + "</a>&nbsp;&nbsp;</td>" + kStructLineEnd;
    head += "<td valign='middle' align='right' nowrap><input type='button' value='" + AppInit::UIText(1194) +
            "' onclick='toggleAll(true)' /> <input type='button' value='" + AppInit::UIText(1195) +
            "' onclick='toggleAll(false)' /></td>" + kStructLineEnd;
    head += kStructLineEnd + "</tr></table><br>" + kStructLineEnd;
    return head;
}

} // namespace

QStringList DocumentStructure::AttributeNames()
{
    QStringList names;
    for (const StructAttribute& attribute : kStructAttributes)
        names << QLatin1String(attribute.readAs);
    return names;
}

StructTree DocumentStructure::ReadTree(const QString& url, const QString& listing)
{
    StructTree tree{url, {}};
    const QJsonArray entries = QJsonDocument::fromJson(listing.toUtf8()).array();
    tree.elements.reserve(entries.size());
    for (const QJsonValue& entry : entries) {
        const QJsonArray fields = entry.toArray();
        if (fields.size() < 2)
            return {url, {}};
        StructElement element;
        element.tag = fields[0].toString();
        element.childCount = fields[1].toInt();
        for (qsizetype i = 2; i < fields.size() && i - 2 < qsizetype(kStructAttributes.size()); ++i)
            element.attributes[i - 2] = fields[i].toString();
        tree.elements.push_back(std::move(element));
    }
    return tree;
}

QString DocumentStructure::CreateHtmlStruct(const StructTree& tree, std::atomic<qint16>& nHtmlNodeCounter)
{
    const std::vector<StructElement>& elements = tree.elements;
    if (elements.empty())
        return QString();

    // Children are numbered before their parent, yet the parent's line comes first: the numbers
    // are taken in one walk and written in the next.
    std::vector<qint16> blockNumbers(elements.size(), 0);
    walkStructTree(
        elements, [](size_t, int) {},
        [&](size_t index, int) {
            if (index != 0)
                blockNumbers[index] = static_cast<qint16>(nHtmlNodeCounter.fetch_add(1) + 1);
        });

    const QString rootTag = structText(elements[0].tag);
    QString page = structPageHead(tree.url);
    page.reserve(page.size() + qsizetype(elements.size()) * 400);
    page +=
        nodeLineStart(0) + foldMark(0) + kOpenBracket + rootTag + kCloseBracket + "</div>" + kStructLineEnd;
    page += "<div id='d0'>";
    walkStructTree(
        elements,
        [&](size_t index, int level) {
            const StructElement& element = elements[index];
            page += nodeLineStart(level);
            if (element.childCount == 0) {
                page += kBlankMark + kOpenBracket + structText(element.tag) + attributeTexts(element) + '/' +
                        kCloseBracket + "</div>" + kStructLineEnd;
                return;
            }
            const QString block = QString::number(blockNumbers[index]);
            page += foldMark(blockNumbers[index]) + kOpenBracket + structText(element.tag) +
                    attributeTexts(element) + kCloseBracket + "</div>" + kStructLineEnd;
            page += "<div id='d" + block + "'>" + nodeLineStart(level);
        },
        [&](size_t index, int level) {
            if (index == 0)
                return;
            page += "</div>" + nodeLineStart(level) + kBlankMark + kOpenBracket + '/' +
                    structText(elements[index].tag) + kCloseBracket + "</div>" + kStructLineEnd + "</div>";
        });
    page += "<div class=knoten >" + kBlankMark + kOpenBracket + '/' + rootTag + kCloseBracket +
            "</div></div>" + kStructLineEnd;
    return page + "</BODY></HTML>";
}

QString DocumentStructure::PageTitle()
{
    return AppInit::UIText(1140);
}

QString DocumentStructure::FrameFallbackPage(const QString& frameSrc, const QString& pageAddress,
                                             const QString& pageBase, const QString& pageOrigin)
{
    // A src from the root goes behind the page's server, a relative one beside the page; a web
    // page's only where a web page may link to.
    const QString address =
        PageSourceRules::PageSourceAddress(pageAddress, true, frameSrc, pageBase, pageOrigin);
    // Written into an attribute between apostrophes and as the link's text; a src that may not
    // be opened is named as text.
    const QString addressCell = address.isEmpty() ? AppInit::HtmlAttributeEscape(frameSrc)
                                                  : "<a href='" + AppInit::HtmlAttributeEscape(address) +
                                                        "'>" + AppInit::HtmlAttributeEscape(address) + "</a>";
    const QString lines[] = {
        "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'\">"
        "<title>" +
            FrameFallbackTitle() + "</title>",
        QStringLiteral("<style><!--"),
        QStringLiteral("body,td,font,.p,a{font-family: Verdana; color: #000000; FONT-SIZE: 8pt}"),
        QStringLiteral("a,a:link{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 8pt}"),
        QStringLiteral("a:visited{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 8pt}"),
        QStringLiteral("a:active{color:#3183FF; FONT-WEIGHT: bold; FONT-SIZE: 8pt}"),
        QStringLiteral("a:hover{color: black; FONT-WEIGHT: bold; FONT-SIZE: 8pt}"),
        QStringLiteral("body{border: 0 none}"),
        QStringLiteral("//--></style>"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<body>"),
        "<p><table border=0><tr><td nowrap=true><B>" + AppInit::UIText(1302) +
            "</B></td><td nowrap=true align=left>" + addressCell + "</td></tr>",
        "<tr><td colspan=2><B>" + AppInit::UIText(1138) + "</B></td></tr></table>",
    };
    QString page;
    for (const QString& line : lines)
        page += line + kStructLineEnd;
    return page + "</body></HTML>";
}

QString DocumentStructure::FrameFallbackTitle()
{
    return AppInit::UIText(1137);
}
