#include "platform/HtmlDocument.h"

#include "platform/HtmlNesting.h"
#include "platform/HtmlText.h"

#include <gumbo.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace HtmlDocumentParsing {

// Some inputs make an HTML5 tree builder build far more than they hold: formatting elements
// left open are cloned again for every paragraph or list item, thousands of times over. The
// parser's allocations measure that; past this much per byte of input (plus a floor for small
// texts) the parse is abandoned. Ordinary pages allocate a tenth of it or less.
constexpr std::size_t kWorkBytesPerInputByte = 32;
constexpr std::size_t kWorkBytesFloor = 1024 * 1024;

// The same for time: the elements open around each start tag, added up (HtmlNesting), may come
// to this much per byte of input plus the caller's floor. Real pages and bookmark files nest a
// few dozen levels and stay far below; forty thousand folders inside one another, or a thousand
// levels with a crowd of tags at the bottom, are refused before the parser spends minutes.
constexpr qint64 kNestingWorkPerInputByte = 16;

// The parser's memory: gumbo makes a great many small blocks and frees each one itself, and a
// parse's blocks all go together at its end. They are carved from larger chunks, and a block
// freed alone is left where it is (what is spent is capped anyway, see below). Gumbo has no way
// to stop midway, so the allocation that runs over the budget jumps back to the start of the
// parse, and the chunks then go with the budget. Only gumbo's C frames and the allocation
// callback lie between the two points.
struct WorkBudget
{
    struct alignas(std::max_align_t) Chunk
    {
        Chunk* next;
    };
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);
    static constexpr std::size_t kFirstChunkBytes = 32 * 1024;
    static constexpr std::size_t kLargestChunkBytes = 1024 * 1024;

    std::jmp_buf escape;
    bool checkFailed = false; // gumbo's own check of its state failed (see __assert_fail)
    std::size_t spentBytes = 0;
    std::size_t limitBytes = 0;
    Chunk* chunks = nullptr;
    std::size_t nextChunkBytes = kFirstChunkBytes;
    char* cursor = nullptr;
    std::size_t freeBytes = 0;

    WorkBudget() = default;
    WorkBudget(const WorkBudget&) = delete;
    WorkBudget& operator=(const WorkBudget&) = delete;
    ~WorkBudget()
    {
        while (chunks) {
            Chunk* next = chunks->next;
            std::free(chunks);
            chunks = next;
        }
    }

    static void* allocate(void* userData, std::size_t size)
    {
        auto* budget = static_cast<WorkBudget*>(userData);
        const std::size_t rounded =
            (std::max<std::size_t>(size, 1) + kAlignment - 1) / kAlignment * kAlignment;
        budget->spentBytes += size;
        if (budget->spentBytes > budget->limitBytes)
            std::longjmp(budget->escape, 1);
        if (rounded > budget->freeBytes)
            budget->addChunk(rounded);
        void* block = budget->cursor;
        budget->cursor += rounded;
        budget->freeBytes -= rounded;
        return block;
    }

    static void deallocate(void*, void*) {}

private:
    // Each chunk twice the last, up to the largest; a larger block gets a chunk of its own size.
    void addChunk(std::size_t atLeast)
    {
        const std::size_t bytes = std::max(nextChunkBytes, atLeast);
        nextChunkBytes = std::min(nextChunkBytes * 2, kLargestChunkBytes);
        auto* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk) + bytes));
        if (!chunk)
            std::longjmp(escape, 1);
        chunk->next = chunks;
        chunks = chunk;
        cursor = reinterpret_cast<char*>(chunk + 1);
        freeBytes = bytes;
    }
};

// The budget of the parse gumbo runs on this thread; none outside a parse.
thread_local WorkBudget* t_parsing = nullptr;

// nullptr when the parse ran over its budget or failed one of gumbo's own checks; the budget
// then still holds the parser's blocks.
GumboOutput* parseWithinBudget(const GumboOptions* options, const QByteArray& utf8, WorkBudget* budget)
{
    if (setjmp(budget->escape) != 0) {
        t_parsing = nullptr;
        return nullptr;
    }
    t_parsing = budget;
    GumboOutput* output =
        gumbo_parse_with_options(options, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    t_parsing = nullptr;
    return output;
}

// Counted in the UTF-8 text: "<" and the letters are single bytes there.
int countStartTags(const QByteArray& utf8)
{
    int count = 0;
    for (qsizetype i = 0; i + 1 < utf8.size(); ++i) {
        const char next = utf8.at(i + 1);
        if (utf8.at(i) == '<' && ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')))
            ++count;
    }
    return count;
}

bool isHtmlWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isVoidElement(const HtmlNode& node)
{
    static const QStringView voidTags[] = {u"AREA",  u"BASE",  u"BASEFONT", u"BGSOUND", u"BR",    u"COL",
                                           u"EMBED", u"FRAME", u"HR",       u"IMG",     u"INPUT", u"KEYGEN",
                                           u"LINK",  u"META",  u"PARAM",    u"SOURCE",  u"TRACK", u"WBR"};
    if (!node.isElement())
        return false;
    for (const QStringView tag : voidTags) {
        if (node.tagName() == tag)
            return true;
    }
    return false;
}

QString stringPiece(const GumboStringPiece& piece)
{
    return piece.data ? QString::fromUtf8(piece.data, static_cast<qsizetype>(piece.length)) : QString();
}

// The element's name as the source wrote it, for tags gumbo does not know ("FEED").
QString writtenTagName(const GumboElement& element)
{
    const QString tag = stringPiece(element.original_tag);
    qsizetype end = 1;
    while (end < tag.size() && !isHtmlWhiteSpace(tag.at(end)) && tag.at(end) != u'/' && tag.at(end) != u'>')
        ++end;
    return tag.startsWith(u'<') ? tag.mid(1, end - 1) : QString();
}

QString upperCaseTagName(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN && element.tag < GUMBO_TAG_LAST) {
        // Known names are made once; every element of the tag shares its text.
        static const std::vector<QString> knownNames = [] {
            std::vector<QString> names;
            names.reserve(GUMBO_TAG_LAST);
            for (int tag = 0; tag < GUMBO_TAG_LAST; ++tag)
                names.push_back(
                    QString::fromUtf8(gumbo_normalized_tagname(static_cast<GumboTag>(tag))).toUpper());
            return names;
        }();
        if (!knownNames[element.tag].isEmpty())
            return knownNames[element.tag];
    }
    const QString name = writtenTagName(element);
    return name.isEmpty() ? QStringLiteral("UNKNOWN") : name.toUpper();
}

// Tag and attribute names are written in lower case; nearly all are ASCII.
void appendLowerCaseName(QString& out, const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            out += name.toLower();
            return;
        }
    }
    for (const QChar c : name)
        out += (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

void writeOpening(const HtmlNode& node, QString& out)
{
    switch (node.kind()) {
    case HtmlNode::Kind::Document:
        break;
    case HtmlNode::Kind::Text:
        HtmlText::AppendEscapedText(out, node.text());
        break;
    case HtmlNode::Kind::Comment:
        out += QStringLiteral("<!--") + node.text() + QStringLiteral("-->");
        break;
    case HtmlNode::Kind::Element:
        out += u'<';
        appendLowerCaseName(out, node.tagName());
        for (const HtmlNode::Attribute& attribute : node.attributes()) {
            out += u' ';
            appendLowerCaseName(out, attribute.name);
            out += u"=\"";
            HtmlText::AppendEscapedAttribute(out, attribute.value);
            out += u'"';
        }
        out += u'>';
        break;
    }
}

void writeClosing(const HtmlNode& node, QString& out)
{
    if (node.isElement() && !isVoidElement(node)) {
        out += u"</";
        appendLowerCaseName(out, node.tagName());
        out += u'>';
    }
}

// Walks without recursion, so that no nesting depth can exhaust the stack.
void writeMarkup(const HtmlNode& scope, bool withScope, QString& out)
{
    const HtmlNode* node = withScope ? &scope : scope.firstChild();
    while (node) {
        writeOpening(*node, out);
        if (node->firstChild() && !isVoidElement(*node)) {
            node = node->firstChild();
            continue;
        }
        for (;;) {
            writeClosing(*node, out);
            if (node == &scope)
                return;
            if (node->nextSibling()) {
                node = node->nextSibling();
                break;
            }
            node = node->parent();
            if (node == &scope && !withScope)
                return;
        }
    }
}

} // namespace HtmlDocumentParsing

// Gumbo checks its own state with assert(), and the library is built with the checks on: odd
// input (HTML inside MathML inside a body fragment, then an end tag of the body) fails one, and
// a feed's description would end the program. While gumbo parses on this thread, a failed check
// abandons that parse as an exhausted budget does; anywhere else it ends the program as the C
// library's own does.
extern "C" void __assert_fail(const char* assertion, const char* file, unsigned int line,
                              const char* function) noexcept
{
    if (HtmlDocumentParsing::WorkBudget* budget = HtmlDocumentParsing::t_parsing) {
        budget->checkFailed = true;
        std::longjmp(budget->escape, 1);
    }
    std::fprintf(stderr, "%s:%u: %s: Assertion `%s' failed.\n", file, line, function, assertion);
    std::abort();
}

// ---------------------------------------------------------------------------------------------
// HtmlNode

bool HtmlNode::isElement(QStringView upperTagName) const
{
    return m_kind == Kind::Element && m_tagName == upperTagName;
}

bool HtmlNode::isHeading() const
{
    return m_kind == Kind::Element && m_tagName.size() == 2 && m_tagName[0] == u'H' && m_tagName[1] >= u'1' &&
           m_tagName[1] <= u'6';
}

bool HtmlNode::isWhiteSpaceText() const
{
    if (m_kind != Kind::Text)
        return false;
    for (const QChar c : m_text) {
        if (!HtmlDocumentParsing::isHtmlWhiteSpace(c))
            return false;
    }
    return true;
}

bool HtmlNode::hasAttribute(QStringView name) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString HtmlNode::attribute(QStringView name) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.name.compare(name, Qt::CaseInsensitive) == 0)
            return attribute.value;
    }
    return {};
}

void HtmlNode::setAttribute(const QString& name, const QString& value)
{
    for (Attribute& attribute : m_attributes) {
        if (attribute.name.compare(name, Qt::CaseInsensitive) == 0) {
            attribute.value = value;
            return;
        }
    }
    m_attributes.push_back({name, value});
}

void HtmlNode::removeAttributesIf(const std::function<bool(const Attribute&)>& which)
{
    std::erase_if(m_attributes, which);
}

HtmlNode* HtmlNode::FirstChildNode() const
{
    HtmlNode* child = m_firstChild;
    while (child && child->isWhiteSpaceText())
        child = child->m_nextSibling;
    return child;
}

HtmlNode* HtmlNode::NextSiblingNode() const
{
    HtmlNode* sibling = m_nextSibling;
    while (sibling && sibling->isWhiteSpaceText())
        sibling = sibling->m_nextSibling;
    return sibling;
}

HtmlNode* HtmlNode::NextElementSibling() const
{
    HtmlNode* sibling = m_nextSibling;
    while (sibling && !sibling->isElement())
        sibling = sibling->m_nextSibling;
    return sibling;
}

HtmlNode* HtmlNode::nextInDocumentOrder(const HtmlNode* scope, bool skipChildren) const
{
    if (!skipChildren && m_firstChild)
        return m_firstChild;
    for (const HtmlNode* node = this; node && node != scope; node = node->m_parent) {
        if (node->m_nextSibling)
            return node->m_nextSibling;
    }
    return nullptr;
}

std::vector<HtmlNode*> HtmlNode::descendantElements(QStringView upperTagName) const
{
    std::vector<HtmlNode*> elements;
    for (HtmlNode* node = nextInDocumentOrder(this); node; node = node->nextInDocumentOrder(this)) {
        if (node->isElement() && (upperTagName.isEmpty() || node->m_tagName == upperTagName))
            elements.push_back(node);
    }
    return elements;
}

void HtmlNode::appendChild(HtmlNode* child)
{
    child->m_parent = this;
    child->m_previousSibling = m_lastChild;
    child->m_nextSibling = nullptr;
    if (m_lastChild)
        m_lastChild->m_nextSibling = child;
    else
        m_firstChild = child;
    m_lastChild = child;
}

void HtmlNode::remove()
{
    if (!m_parent)
        return;
    if (m_previousSibling)
        m_previousSibling->m_nextSibling = m_nextSibling;
    else
        m_parent->m_firstChild = m_nextSibling;
    if (m_nextSibling)
        m_nextSibling->m_previousSibling = m_previousSibling;
    else
        m_parent->m_lastChild = m_previousSibling;
    m_parent = nullptr;
    m_previousSibling = nullptr;
    m_nextSibling = nullptr;
}

void HtmlNode::replaceWithChildren()
{
    if (!m_parent)
        return;
    for (HtmlNode* child = m_firstChild; child; child = child->m_nextSibling)
        child->m_parent = m_parent;
    if (m_firstChild) {
        m_firstChild->m_previousSibling = m_previousSibling;
        m_lastChild->m_nextSibling = m_nextSibling;
        if (m_previousSibling)
            m_previousSibling->m_nextSibling = m_firstChild;
        else
            m_parent->m_firstChild = m_firstChild;
        if (m_nextSibling)
            m_nextSibling->m_previousSibling = m_lastChild;
        else
            m_parent->m_lastChild = m_lastChild;
        m_firstChild = m_lastChild = nullptr;
        m_parent = m_previousSibling = m_nextSibling = nullptr;
        return;
    }
    remove();
}

void HtmlNode::rename(const QString& upperTagName)
{
    if (m_kind == Kind::Element)
        m_tagName = upperTagName;
}

QString HtmlNode::RenderedText() const
{
    QString out;
    bool blankPending = false;
    const auto appendText = [&](const QString& text) {
        for (const QChar c : text) {
            if (HtmlDocumentParsing::isHtmlWhiteSpace(c)) {
                blankPending = true;
                continue;
            }
            if (blankPending && !out.isEmpty() && !out.endsWith(u'\n'))
                out += u' ';
            blankPending = false;
            out += c;
        }
    };
    for (const HtmlNode* node = this; node;) {
        const bool hidden = node->isElement(u"SCRIPT") || node->isElement(u"STYLE");
        if (node->m_kind == Kind::Text)
            appendText(node->m_text);
        else if (node->isElement(u"BR")) {
            out += u'\n';
            blankPending = false;
        }
        node = node->nextInDocumentOrder(this, hidden);
    }
    qsizetype begin = 0;
    while (begin < out.size() && out.at(begin).isSpace())
        ++begin;
    qsizetype end = out.size();
    while (end > begin && out.at(end - 1).isSpace())
        --end;
    return out.mid(begin, end - begin);
}

QString HtmlNode::OuterHtml() const
{
    QString out;
    HtmlDocumentParsing::writeMarkup(*this, true, out);
    return out;
}

QString HtmlNode::InnerHtml() const
{
    QString out;
    HtmlDocumentParsing::writeMarkup(*this, false, out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// HtmlDocument

struct HtmlDocument::Tree
{
    std::deque<HtmlNode> nodes;
    HtmlNode* root = nullptr;
    HtmlNode* body = nullptr;
    bool deepPartCut = false;

    HtmlNode* make(HtmlNode::Kind kind)
    {
        nodes.emplace_back();
        nodes.back().m_kind = kind;
        return &nodes.back();
    }

    HtmlNode* makeFrom(const GumboNode& source)
    {
        switch (source.type) {
        case GUMBO_NODE_DOCUMENT:
            return make(HtmlNode::Kind::Document);
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            HtmlNode* element = make(HtmlNode::Kind::Element);
            element->m_tagName = HtmlDocumentParsing::upperCaseTagName(source.v.element);
            const GumboVector& attributes = source.v.element.attributes;
            element->m_attributes.reserve(attributes.length);
            for (unsigned i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                QString name = HtmlDocumentParsing::stringPiece(attribute->original_name);
                if (name.isEmpty())
                    name = QString::fromUtf8(attribute->name);
                element->m_attributes.push_back({name, QString::fromUtf8(attribute->value)});
            }
            return element;
        }
        case GUMBO_NODE_COMMENT: {
            HtmlNode* comment = make(HtmlNode::Kind::Comment);
            comment->m_text = QString::fromUtf8(source.v.text.text);
            return comment;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            break;
        }
        HtmlNode* text = make(HtmlNode::Kind::Text);
        text->m_text = QString::fromUtf8(source.v.text.text);
        return text;
    }

    static const GumboVector* childrenOf(const GumboNode& source)
    {
        switch (source.type) {
        case GUMBO_NODE_DOCUMENT:
            return &source.v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return &source.v.element.children;
        default:
            return nullptr;
        }
    }

    // Copies the subtree below source into target, without recursion.
    void copyChildren(const GumboNode& source, HtmlNode* target)
    {
        struct Pending
        {
            const GumboNode* source;
            HtmlNode* parent;
        };
        std::vector<Pending> pending;
        const auto pushChildren = [&pending](const GumboNode& node, HtmlNode* parent) {
            if (const GumboVector* children = childrenOf(node)) {
                for (unsigned i = children->length; i > 0; --i)
                    pending.push_back({static_cast<const GumboNode*>(children->data[i - 1]), parent});
            }
        };
        pushChildren(source, target);
        while (!pending.empty()) {
            const Pending next = pending.back();
            pending.pop_back();
            HtmlNode* copy = makeFrom(*next.source);
            next.parent->appendChild(copy);
            pushChildren(*next.source, copy);
        }
    }

    HtmlNode* findBody() const
    {
        for (HtmlNode* html = root->m_firstChild; html; html = html->m_nextSibling) {
            if (!html->isElement(u"HTML"))
                continue;
            for (HtmlNode* child = html->m_firstChild; child; child = child->m_nextSibling) {
                if (child->isElement(u"BODY"))
                    return child;
            }
        }
        return nullptr;
    }
};

HtmlDocument::HtmlDocument(std::unique_ptr<Tree> tree) : m_tree(std::move(tree)) {}
HtmlDocument::HtmlDocument(HtmlDocument&&) noexcept = default;
HtmlDocument& HtmlDocument::operator=(HtmlDocument&&) noexcept = default;
HtmlDocument::~HtmlDocument() = default;

HtmlNode& HtmlDocument::root() const
{
    return *m_tree->root;
}

HtmlNode* HtmlDocument::body() const
{
    return m_tree->body;
}

bool HtmlDocument::deepPartCut() const
{
    return m_tree->deepPartCut;
}

std::optional<HtmlDocument> HtmlDocument::Parse(const QString& html, const HtmlParseLimits& limits,
                                                HtmlRefusal* refusal)
{
    return parse(html.toUtf8(), limits, false, refusal);
}

std::optional<HtmlDocument> HtmlDocument::ParseUtf8(const QByteArray& utf8, const HtmlParseLimits& limits,
                                                    HtmlRefusal* refusal)
{
    return parse(utf8, limits, false, refusal);
}

std::optional<HtmlDocument> HtmlDocument::ParseFragment(const QString& html, const HtmlParseLimits& limits,
                                                        HtmlRefusal* refusal)
{
    return parse(html.toUtf8(), limits, true, refusal);
}

std::optional<HtmlDocument> HtmlDocument::parse(const QByteArray& whole, const HtmlParseLimits& limits,
                                                bool fragment, HtmlRefusal* refusal)
{
    const auto refuse = [refusal](HtmlRefusal why) -> std::optional<HtmlDocument> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    if (refusal)
        *refusal = HtmlRefusal::None;
    if (limits.maxUtf8Bytes >= 0 && whole.size() > limits.maxUtf8Bytes)
        return refuse(HtmlRefusal::TooLarge);
    if (limits.maxStartTags >= 0 && HtmlDocumentParsing::countStartTags(whole) > limits.maxStartTags)
        return refuse(HtmlRefusal::TooManyStartTags);
    const qint64 mostWork =
        limits.nestingWorkFloor + HtmlDocumentParsing::kNestingWorkPerInputByte * whole.size();
    const HtmlNesting::Reach nesting =
        HtmlNesting::Measure(whole, fragment ? HtmlNesting::Text::Fragment : HtmlNesting::Text::Document,
                             limits.maxDepth, mostWork);
    if (nesting.work > mostWork)
        return refuse(HtmlRefusal::TooCostly);
    if (nesting.tooDeep() && !limits.cutTooDeep)
        return refuse(HtmlRefusal::TooDeep);
    // The part before the first element too deep, whose end the parser then closes all open.
    const QByteArray utf8 = nesting.tooDeep() ? whole.first(nesting.tooDeepAt) : whole;

    HtmlDocumentParsing::WorkBudget budget;
    budget.limitBytes = HtmlDocumentParsing::kWorkBytesFloor +
                        HtmlDocumentParsing::kWorkBytesPerInputByte * static_cast<std::size_t>(utf8.size());
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &HtmlDocumentParsing::WorkBudget::allocate;
    options.deallocator = &HtmlDocumentParsing::WorkBudget::deallocate;
    options.userdata = &budget;
    // Nothing here reads the parse errors; recording them costs allocations.
    options.max_errors = 0;
    if (fragment) {
        options.fragment_context = GUMBO_TAG_BODY;
        options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    }
    GumboOutput* output = HtmlDocumentParsing::parseWithinBudget(&options, utf8, &budget);
    if (!output)
        return refuse(budget.checkFailed ? HtmlRefusal::ParserFailed : HtmlRefusal::TooCostly);

    auto tree = std::make_unique<Tree>();
    tree->deepPartCut = nesting.tooDeep();
    tree->root = tree->make(HtmlNode::Kind::Document);
    if (fragment) {
        // The parser puts the piece's nodes under an HTML element of its own.
        tree->body = tree->make(HtmlNode::Kind::Element);
        tree->body->m_tagName = QStringLiteral("BODY");
        tree->root->appendChild(tree->body);
        tree->copyChildren(*output->root, tree->body);
    } else {
        tree->copyChildren(*output->document, tree->root);
        tree->body = tree->findBody();
    }
    // The parser's memory all goes with the budget: gumbo_destroy_output would only walk the
    // tree to free block by block.
    return HtmlDocument(std::move(tree));
}
