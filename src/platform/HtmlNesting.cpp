#include "platform/HtmlNesting.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace HtmlNesting {

namespace {

// What the HTML rules say of a tag, as far as the open elements go.
enum Rule : unsigned
{
    Void = 1u << 0,          // never open (BR, IMG ...)
    TextOnly = 1u << 1,      // its content is text up to its own end tag (SCRIPT, TITLE ...)
    NotOpened = 1u << 3,     // HTML, HEAD, BODY: merged into the elements the parser made itself
    ClosesP = 1u << 4,       // its start tag closes an open P (block elements)
    ScopeDefault = 1u << 5,  // bounds the default scope (APPLET, CAPTION, TABLE, TD, TH ...)
    ScopeButton = 1u << 6,   // bounds the button scope: the default ones and BUTTON
    ScopeListItem = 1u << 7, // bounds the list item scope: the default ones, OL and UL
    ScopeTable = 1u << 8,    // bounds the table scope: TABLE, TEMPLATE
    Special = 1u << 9,       // the HTML "special" elements, where an end tag's search stops
    StopsLi = 1u << 10,      // special but for ADDRESS, DIV, P and LI: where LI stops closing
    StopsDtDd = 1u << 11,    // special but for ADDRESS, DIV, P, DT and DD
    DtDd = 1u << 12,
    Heading = 1u << 13,
    Cell = 1u << 14,    // TD, TH
    Section = 1u << 15, // TBODY, THEAD, TFOOT
    Option = 1u << 16,
    Optgroup = 1u << 17,
    ClosesKin =
        1u << 18, // A and NOBR: close an open one of their name unless a special element stands above it
    ForeignRoot = 1u << 19, // SVG, MATH
    Integration = 1u << 20, // in SVG or MathML: where HTML content comes back (foreignObject, mi ...)
    Breakout = 1u << 21,    // in SVG or MathML: closes them and opens as HTML
    EndButton = 1u << 22,   // end tag found within the button scope (P)
    EndListItem = 1u << 23, // within the list item scope (LI)
    EndTable = 1u << 24,    // within the table scope (table parts)
    EndDefault = 1u << 25,  // within the default scope (blocks, DD, DT, headings)
    Formatting = 1u << 26,  // B, I, A ...: within the default scope; a special element above
                            // it makes the parser move elements rather than close them
    EndIgnored = 1u << 27,  // HTML, HEAD, BODY, BR
    Marker = 1u << 28,      // cells, CAPTION, OBJECT ...: formatting opened inside ends with them
    TablePart = 1u << 29,   // opened only inside a table (rows, cells, sections, CAPTION ...)
    // An end tag of none of these reaches its element unless a special element stands above it.
};

// The classes whose nearest open element each open element remembers.
enum Class
{
    kDefault,
    kButton,
    kListItem,
    kTable,
    kSpecial,
    kStopsLi,
    kStopsDtDd,
    kDtDd,
    kHeading,
    kCell,
    kSection,
    kHtml, // an element of HTML, not of SVG or MathML
    kClassCount
};

constexpr std::array<std::pair<Class, unsigned>, kHtml> kClassRules{{{kDefault, ScopeDefault},
                                                                     {kButton, ScopeButton},
                                                                     {kListItem, ScopeListItem},
                                                                     {kTable, ScopeTable},
                                                                     {kSpecial, Special},
                                                                     {kStopsLi, StopsLi},
                                                                     {kStopsDtDd, StopsDtDd},
                                                                     {kDtDd, DtDd},
                                                                     {kHeading, Heading},
                                                                     {kCell, Cell},
                                                                     {kSection, Section}}};

using RuleTable = std::unordered_map<std::string_view, unsigned>;

const RuleTable& rules()
{
    static const RuleTable table = [] {
        RuleTable t;
        const auto add = [&t](std::initializer_list<std::string_view> names, unsigned rule) {
            for (const std::string_view name : names)
                t[name] |= rule;
        };
        add({"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img",
             "input", "keygen", "link", "meta", "param", "source", "track", "wbr"},
            Void);
        add({"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"}, TextOnly);
        add({"html", "head", "body"}, NotOpened | EndIgnored);
        add({"br"}, EndIgnored);
        add({"address", "article", "aside",     "blockquote", "center", "details", "dialog",  "dir",
             "div",     "dl",      "fieldset",  "figcaption", "figure", "footer",  "header",  "hgroup",
             "main",    "menu",    "nav",       "ol",         "p",      "search",  "section", "summary",
             "ul",      "h1",      "h2",        "h3",         "h4",     "h5",      "h6",      "pre",
             "listing", "form",    "plaintext", "xmp",        "li",     "dd",      "dt"},
            ClosesP);
        const std::initializer_list<std::string_view> defaultScope = {
            "applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"};
        add(defaultScope, ScopeDefault | ScopeButton | ScopeListItem);
        add({"button"}, ScopeButton);
        add({"ol", "ul"}, ScopeListItem);
        add({"html", "table", "template"}, ScopeTable);
        const std::initializer_list<std::string_view> special = {
            "address",    "applet",   "area",   "article", "aside",     "base",     "basefont", "bgsound",
            "blockquote", "body",     "br",     "button",  "caption",   "center",   "col",      "colgroup",
            "dd",         "details",  "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
            "figcaption", "figure",   "footer", "form",    "frame",     "frameset", "h1",       "h2",
            "h3",         "h4",       "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
            "html",       "iframe",   "img",    "input",   "keygen",    "li",       "link",     "listing",
            "main",       "marquee",  "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
            "object",     "ol",       "p",      "param",   "plaintext", "pre",      "script",   "search",
            "section",    "select",   "source", "style",   "summary",   "table",    "tbody",    "td",
            "template",   "textarea", "tfoot",  "th",      "thead",     "title",    "tr",       "track",
            "ul",         "wbr",      "xmp"};
        add(special, Special | StopsLi | StopsDtDd);
        for (const std::string_view name : {"address", "div", "p", "li"})
            t[name] &= ~StopsLi;
        for (const std::string_view name : {"address", "div", "p", "dt", "dd"})
            t[name] &= ~StopsDtDd;
        add({"dt", "dd"}, DtDd);
        add({"h1", "h2", "h3", "h4", "h5", "h6"}, Heading);
        add({"td", "th"}, Cell);
        add({"tbody", "thead", "tfoot"}, Section);
        add({"option"}, Option);
        add({"optgroup"}, Optgroup);
        add({"a", "nobr"}, ClosesKin);
        add({"svg", "math"}, ForeignRoot);
        add({"foreignobject", "desc", "title", "mi", "mo", "mn", "ms", "mtext", "annotation-xml"},
            Integration);
        add({"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
             "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
             "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
             "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
             "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"},
            Breakout);
        add({"p"}, EndButton);
        add({"li"}, EndListItem);
        add({"table", "tbody", "thead", "tfoot", "tr", "td", "th", "caption", "colgroup"}, EndTable);
        add({"address", "article", "aside",   "blockquote", "button",   "center",     "details",
             "dialog",  "dir",     "div",     "dl",         "fieldset", "figcaption", "figure",
             "footer",  "header",  "hgroup",  "listing",    "main",     "menu",       "nav",
             "ol",      "pre",     "search",  "section",    "summary",  "ul",         "form",
             "dd",      "dt",      "h1",      "h2",         "h3",       "h4",         "h5",
             "h6",      "applet",  "marquee", "object",     "template", "select"},
            EndDefault);
        add({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"},
            Formatting);
        add({"applet", "object", "marquee", "template", "td", "th", "caption"}, Marker);
        add({"tbody", "thead", "tfoot", "tr", "td", "th", "caption", "colgroup"}, TablePart);
        return t;
    }();
    return table;
}

unsigned rulesOf(std::string_view name)
{
    const auto found = rules().find(name);
    return found == rules().end() ? 0u : found->second;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

struct NameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The open elements, each knowing the nearest open element of each class at or below it, so
// that every question the rules ask ("is there a P in button scope?") is one comparison.
class OpenElements
{
public:
    using Names = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
    static constexpr std::size_t kNamesKept = 256;

    int size() const { return static_cast<int>(m_open.size()); }
    bool empty() const { return m_open.empty(); }
    // The nearest open element of the class; -1 when there is none.
    int nearest(Class c) const { return m_open.empty() ? -1 : m_open.back().nearest[c]; }
    int nearestNamed(std::string_view name) const
    {
        const auto found = m_names.find(name);
        return found == m_names.end() ? -1 : found->second;
    }
    unsigned topRules() const { return m_open.back().rules; }
    bool topIsForeign() const { return !m_open.empty() && m_open.back().foreign; }
    // True when no element of the class stands above the one at index.
    bool within(int index, Class boundary) const { return index >= 0 && nearest(boundary) <= index; }

    void push(std::string_view name, unsigned rules, bool foreign)
    {
        const int index = size();
        Element element;
        element.rules = rules;
        element.foreign = foreign;
        if (m_open.empty())
            element.nearest.fill(-1);
        else
            element.nearest = m_open.back().nearest;
        // Only SVG's and MathML's integration points count in their scopes and as special.
        const unsigned counted = foreign ? (rules & Integration ? ScopeDefault | ScopeButton | ScopeListItem |
                                                                      Special | StopsLi | StopsDtDd
                                                                : 0u)
                                         : rules;
        for (const auto& [cls, rule] : kClassRules) {
            if (counted & rule)
                element.nearest[cls] = index;
        }
        if (!foreign)
            element.nearest[kHtml] = index;
        auto found = m_names.find(name);
        if (found == m_names.end())
            found = m_names.emplace(std::string(name), -1).first;
        element.name = &*found;
        element.sameNameBelow = found->second;
        found->second = index;
        m_open.push_back(element);
    }

    void pop()
    {
        const Element& top = m_open.back();
        top.name->second = top.sameNameBelow;
        // A name no longer open keeps its entry for the next element of that name, unless a
        // text of endless distinct names would make the table grow with it.
        if (top.sameNameBelow < 0 && m_names.size() > kNamesKept)
            m_names.erase(m_names.find(top.name->first));
        m_open.pop_back();
    }

    // Closes the element at index and everything opened inside it. Formatting elements closed
    // on the way (a B inside a P that closes) stay active: the parser opens them again around
    // the next content, so they stay counted, unless a cell or another marker closed with them.
    void popTo(int index)
    {
        m_reopened.clear();
        while (size() > index + 1) {
            const Element& top = m_open.back();
            if (top.rules & Marker)
                m_reopened.clear();
            else if ((top.rules & Formatting) && !top.foreign)
                m_reopened.push_back(top.name->first);
            pop();
        }
        if (size() > index) {
            if (m_open.back().rules & Marker)
                m_reopened.clear();
            pop();
        }
        for (auto name = m_reopened.rbegin(); name != m_reopened.rend(); ++name)
            push(*name, Formatting, false);
    }

private:
    struct Element
    {
        Names::value_type* name = nullptr;
        int sameNameBelow = -1;
        unsigned rules = 0;
        bool foreign = false;
        std::array<int, kClassCount> nearest{};
    };
    std::vector<Element> m_open;
    Names m_names;
    std::vector<std::string> m_reopened;
};

class Scanner
{
public:
    Scanner(QByteArrayView text, Text kind, int maxDepth, qint64 maxWork)
        : m_text(text), m_fragment(kind == Text::Fragment), m_maxDepth(maxDepth), m_maxWork(maxWork)
    {}

    Reach run()
    {
        qsizetype at = 0;
        while (!m_stopped) {
            const qsizetype open = m_text.indexOf('<', at);
            if (open < 0 || open + 1 >= m_text.size())
                break;
            at = markup(open);
        }
        return m_reach;
    }

private:
    char byteAt(qsizetype i) const { return i < m_text.size() ? m_text[i] : '\0'; }

    qsizetype find(std::string_view what, qsizetype from) const
    {
        return m_text.indexOf(QByteArrayView(what.data(), static_cast<qsizetype>(what.size())), from);
    }

    // Past the ">" at or after from; the end of the text when there is none.
    qsizetype pastNext(char c, qsizetype from)
    {
        const qsizetype found = m_text.indexOf(c, from);
        if (found < 0) {
            m_stopped = true;
            return m_text.size();
        }
        return found + 1;
    }

    // One piece of markup starting at open ("<"); returns where the scan goes on.
    qsizetype markup(qsizetype open)
    {
        const char next = byteAt(open + 1);
        if (isLetter(next))
            return tag(open, open + 1, false);
        if (next == '/') {
            const char after = byteAt(open + 2);
            if (isLetter(after))
                return tag(open, open + 2, true);
            if (after == '>')
                return open + 3;
            return pastNext('>', open + 2);
        }
        if (next == '!') {
            if (m_text.sliced(open).startsWith("<!--"))
                return pastComment(open + 4);
            if (m_open.topIsForeign() && m_text.sliced(open).startsWith("<![CDATA[")) {
                const qsizetype end = find("]]>", open + 9);
                m_stopped = end < 0;
                return end < 0 ? m_text.size() : end + 3;
            }
            return pastNext('>', open + 2);
        }
        if (next == '?')
            return pastNext('>', open + 2);
        return open + 1;
    }

    qsizetype pastComment(qsizetype from)
    {
        // "<!-->" and "<!--->" are whole comments; otherwise "-->" or "--!>" ends one.
        if (byteAt(from) == '>')
            return from + 1;
        if (byteAt(from) == '-' && byteAt(from + 1) == '>')
            return from + 2;
        for (qsizetype dashes = find("--", from); dashes >= 0; dashes = find("--", dashes + 1)) {
            if (byteAt(dashes + 2) == '>')
                return dashes + 3;
            if (byteAt(dashes + 2) == '!' && byteAt(dashes + 3) == '>')
                return dashes + 4;
        }
        m_stopped = true;
        return m_text.size();
    }

    // A start or end tag whose name begins at nameStart. Its attributes are read as the
    // tokenizer reads them, quotes and all, so that a ">" inside a value does not end it.
    qsizetype tag(qsizetype open, qsizetype nameStart, bool isEnd)
    {
        qsizetype i = nameStart;
        m_name.clear();
        while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '/' && m_text[i] != '>')
            m_name += lower(m_text[i++]);
        bool selfClosing = false;
        bool htmlEncoding = false;
        for (;;) {
            while (i < m_text.size() && isSpace(m_text[i]))
                ++i;
            if (i >= m_text.size()) {
                m_stopped = true; // a tag cut off by the end of the text is dropped
                return i;
            }
            const char c = m_text[i];
            if (c == '>')
                break;
            if (c == '/') {
                selfClosing = byteAt(i + 1) == '>';
                ++i;
                continue;
            }
            // An attribute: its name (at least one character), then maybe "=" and a value.
            const qsizetype attributeName = i++;
            while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '/' && m_text[i] != '>' &&
                   m_text[i] != '=')
                ++i;
            const bool encoding = equalsLower(attributeName, i, "encoding");
            while (i < m_text.size() && isSpace(m_text[i]))
                ++i;
            if (byteAt(i) != '=')
                continue;
            ++i;
            while (i < m_text.size() && isSpace(m_text[i]))
                ++i;
            const char quote = byteAt(i);
            qsizetype valueStart = i;
            qsizetype valueEnd = i;
            if (quote == '"' || quote == '\'') {
                const qsizetype end = m_text.indexOf(quote, i + 1);
                if (end < 0) {
                    m_stopped = true;
                    return m_text.size();
                }
                valueStart = i + 1;
                valueEnd = end;
                i = end + 1;
            } else {
                while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '>')
                    ++i;
                valueEnd = i;
            }
            if (encoding && (equalsLower(valueStart, valueEnd, "text/html") ||
                             equalsLower(valueStart, valueEnd, "application/xhtml+xml")))
                htmlEncoding = true;
        }
        const qsizetype after = i + 1;
        if (isEnd) {
            endTag();
            return after;
        }
        return startTag(open, after, selfClosing, htmlEncoding);
    }

    bool equalsLower(qsizetype begin, qsizetype end, std::string_view lowerText) const
    {
        if (end - begin != static_cast<qsizetype>(lowerText.size()))
            return false;
        for (std::size_t k = 0; k < lowerText.size(); ++k) {
            if (lower(m_text[begin + static_cast<qsizetype>(k)]) != lowerText[k])
                return false;
        }
        return true;
    }

    qsizetype startTag(qsizetype open, qsizetype after, bool selfClosing, bool htmlEncoding)
    {
        const std::string_view name = m_name;
        unsigned rule = rulesOf(name);
        // MathML's ANNOTATION-XML holds HTML when its encoding says so.
        if (htmlEncoding && name == "annotation-xml")
            rule |= Integration;
        m_reach.work += m_open.size();
        if (m_maxWork >= 0 && m_reach.work > m_maxWork) {
            m_stopped = true;
            return after;
        }
        bool foreign = false;
        // HTML's own elements break out of SVG and MathML in a document, whose parser closes
        // the foreign elements first; a fragment's parser opens them inside as foreign ones.
        if (m_open.topIsForeign() && !(m_open.topRules() & Integration)) {
            if (m_fragment || !(rule & Breakout)) {
                foreign = true;
            } else {
                while (m_open.topIsForeign() && !(m_open.topRules() & Integration))
                    m_open.pop();
            }
        }
        if (!foreign && (rule & ForeignRoot))
            foreign = true;
        if (foreign) {
            // SVG and MathML close an element by its own "/>".
            return selfClosing ? after : openElement(name, rule, true, open, after);
        }
        if (rule & (NotOpened | Void))
            return after;
        const int table = std::max(m_open.nearestNamed("table"), m_open.nearestNamed("template"));
        if ((rule & TablePart) && table < 0)
            return after; // outside a table the parser drops rows and cells
        closeKin(name, rule);
        if (table >= 0)
            openImpliedTableParts(name, rule, table, open);
        if (m_stopped)
            return after;
        return openElement(name, rule, false, open, after);
    }

    qsizetype openElement(std::string_view name, unsigned rule, bool foreign, qsizetype tagStart,
                          qsizetype after)
    {
        if (m_maxDepth >= 0 && m_open.size() >= m_maxDepth) {
            m_reach.deepest = m_maxDepth + 1;
            m_reach.tooDeepAt = tagStart;
            m_stopped = true;
            return after;
        }
        m_open.push(name, rule, foreign);
        m_reach.deepest = std::max(m_reach.deepest, m_open.size());
        if (foreign)
            return after;
        // Inside a SELECT the parser drops these start tags (but for SCRIPT, STYLE and TEXTAREA),
        // and their content is markup after all.
        if ((rule & TextOnly) && m_open.nearestNamed("select") >= 0 && name != "script" && name != "style" &&
            name != "textarea")
            return after;
        if (rule & TextOnly)
            return textOnlyEnd(name, after);
        return after;
    }

    // A row outside a section, or a cell outside a row, makes the parser open them.
    void openImpliedTableParts(std::string_view name, unsigned rule, int table, qsizetype tagStart)
    {
        const bool row = name == "tr";
        if (!row && !(rule & Cell))
            return;
        if (m_open.nearest(kSection) < table)
            openElement("tbody", rulesOf("tbody"), false, tagStart, tagStart);
        if (!row && !m_stopped && m_open.nearestNamed("tr") < table)
            openElement("tr", rulesOf("tr"), false, tagStart, tagStart);
    }

    // Where the content of a text-only element ends: at its own end tag, which then closes it.
    // Without one the rest would be text, but the count does not rely on it: where the parser
    // did not take the element as text-only after all, what follows would go uncounted.
    qsizetype textOnlyEnd(std::string_view name, qsizetype from)
    {
        for (qsizetype at = find("</", from); at >= 0; at = find("</", at + 2)) {
            bool same = true;
            for (std::size_t k = 0; k < name.size() && same; ++k)
                same = lower(byteAt(at + 2 + static_cast<qsizetype>(k))) == name[k];
            const char after = byteAt(at + 2 + static_cast<qsizetype>(name.size()));
            if (same && (isSpace(after) || after == '/' || after == '>'))
                return at;
        }
        return from;
    }

    // What a start tag closes before it opens: its open kin, or a P.
    void closeKin(std::string_view name, unsigned rule)
    {
        if (rule & ClosesP) {
            const int p = m_open.nearestNamed("p");
            if (m_open.within(p, kButton))
                m_open.popTo(p);
        }
        if (name == "li") {
            const int li = m_open.nearestNamed("li");
            if (m_open.within(li, kStopsLi))
                m_open.popTo(li);
        } else if (rule & DtDd) {
            const int term = m_open.nearest(kDtDd);
            if (m_open.within(term, kStopsDtDd))
                m_open.popTo(term);
        } else if (rule & Heading) {
            if (!m_open.empty() && (m_open.topRules() & Heading) && !m_open.topIsForeign())
                m_open.pop();
        } else if (rule & (Option | Optgroup)) {
            if (!m_open.empty() && (m_open.topRules() & Option))
                m_open.pop();
            if ((rule & Optgroup) && !m_open.empty() && (m_open.topRules() & Optgroup))
                m_open.pop();
        } else if (rule & ClosesKin) {
            const int kin = m_open.nearestNamed(name);
            if (m_open.within(kin, kSpecial))
                m_open.popTo(kin);
        } else if (name == "tr") {
            const int row = m_open.nearestNamed("tr");
            if (m_open.within(row, kTable))
                m_open.popTo(row);
        } else if (rule & Cell) {
            const int cell = m_open.nearest(kCell);
            if (m_open.within(cell, kTable))
                m_open.popTo(cell);
        } else if (rule & Section) {
            const int section = m_open.nearest(kSection);
            if (m_open.within(section, kTable))
                m_open.popTo(section);
        }
    }

    void endTag()
    {
        const std::string_view name = m_name;
        const int named = m_open.nearestNamed(name);
        // In SVG or MathML an end tag closes its element among the foreign ones on top.
        if (m_open.topIsForeign() && named > m_open.nearest(kHtml)) {
            m_open.popTo(named);
            return;
        }
        const unsigned rule = rulesOf(name);
        if (rule & EndIgnored)
            return;
        if (rule & EndButton) {
            if (m_open.within(named, kButton))
                m_open.popTo(named);
        } else if (rule & EndListItem) {
            if (m_open.within(named, kListItem))
                m_open.popTo(named);
        } else if (rule & EndTable) {
            if (m_open.within(named, kTable))
                m_open.popTo(named);
        } else if (rule & Heading) {
            // Any heading's end tag closes the open heading.
            const int heading = m_open.nearest(kHeading);
            if (m_open.within(heading, kDefault))
                m_open.popTo(heading);
        } else if (rule & Formatting) {
            // With a special element above it the parser moves elements about instead; the
            // count keeps them open.
            if (m_open.within(named, kDefault) && m_open.within(named, kSpecial))
                m_open.popTo(named);
        } else if (rule & EndDefault) {
            if (m_open.within(named, kDefault))
                m_open.popTo(named);
        } else if (m_open.within(named, kSpecial)) {
            m_open.popTo(named);
        }
    }

    QByteArrayView m_text;
    bool m_fragment;
    int m_maxDepth;
    qint64 m_maxWork;
    OpenElements m_open;
    std::string m_name;
    Reach m_reach;
    bool m_stopped = false;
};

} // namespace

Reach Measure(QByteArrayView utf8, Text kind, int maxDepth, qint64 maxWork)
{
    return Scanner(utf8, kind, maxDepth, maxWork).run();
}

} // namespace HtmlNesting
