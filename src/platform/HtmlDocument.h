#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One node of a parsed HTML tree: the document, an element, a run of text or a comment. Nodes
// belong to their HtmlDocument and stay valid while it lives, also after they were removed from
// the tree.
class HtmlNode
{
public:
    enum class Kind
    {
        Document,
        Element,
        Text,
        Comment
    };

    struct Attribute
    {
        QString name;  // as written in the source
        QString value; // character references decoded
    };

    Kind kind() const { return m_kind; }
    bool isElement() const { return m_kind == Kind::Element; }
    // An element of this tag name, given in upper case ("A", "H3", "FEED").
    bool isElement(QStringView upperTagName) const;
    // A heading element, H1 to H6.
    bool isHeading() const;
    // The element's tag name in upper case; empty for other nodes.
    const QString& tagName() const { return m_tagName; }
    // The text of a text node or comment, character references decoded.
    const QString& text() const { return m_text; }
    // A text node of nothing but blanks, tabs and line breaks.
    bool isWhiteSpaceText() const;

    // --- attributes, names compared without regard to case
    const std::vector<Attribute>& attributes() const { return m_attributes; }
    bool hasAttribute(QStringView name) const;
    // The value, or an empty text when there is no such attribute.
    QString attribute(QStringView name) const;
    // Changes the value in place, or appends the attribute when there is none of that name.
    void setAttribute(const QString& name, const QString& value);
    void removeAttributesIf(const std::function<bool(const Attribute&)>& which);

    // --- the tree
    HtmlNode* parent() const { return m_parent; }
    HtmlNode* firstChild() const { return m_firstChild; }
    HtmlNode* nextSibling() const { return m_nextSibling; }
    // The first child that is not white-space text (an element, a text or a comment).
    HtmlNode* FirstChildNode() const;
    // The next sibling that is not white-space text.
    HtmlNode* NextSiblingNode() const;
    // The next sibling element; text and comments between are passed over.
    HtmlNode* NextElementSibling() const;
    // The node after this one in document order, not leaving scope (which is an ancestor);
    // with skipChildren the node's own content is passed over.
    HtmlNode* nextInDocumentOrder(const HtmlNode* scope, bool skipChildren = false) const;
    // Every element below this node in document order; with a tag name only those.
    std::vector<HtmlNode*> descendantElements(QStringView upperTagName = {}) const;
    // Takes the node with its content out of the tree.
    void remove();
    // Takes the node out of the tree and puts its children where it stood, in their order.
    void replaceWithChildren();
    // Makes an element one of another tag name, given in upper case; its content stays.
    void rename(const QString& upperTagName);

    // --- text and markup
    // The text as shown: each run of white space one blank, a BR element a line break, trimmed
    // at both ends; script and style content left out.
    QString RenderedText() const;
    // The node and its content as HTML: tag and attribute names in lower case, attribute values
    // always in double quotes and escaped, text escaped, void elements without end tags.
    QString OuterHtml() const;
    // The content alone, serialized as in OuterHtml.
    QString InnerHtml() const;

private:
    friend class HtmlDocument;

    void appendChild(HtmlNode* child);

    Kind m_kind = Kind::Element;
    QString m_tagName;
    QString m_text;
    std::vector<Attribute> m_attributes;
    HtmlNode* m_parent = nullptr;
    HtmlNode* m_firstChild = nullptr;
    HtmlNode* m_lastChild = nullptr;
    HtmlNode* m_previousSibling = nullptr;
    HtmlNode* m_nextSibling = nullptr;
};

// Bounds a caller sets for text it does not trust; beyond them HtmlDocument does not parse it.
// Whatever the bounds, a text whose tree would cost the parser far more memory than the text's
// own size (formatting elements cloned over and over), or whose nesting would cost it far more
// time (many tags search the elements open around them; see HtmlNesting), is refused.
struct HtmlParseLimits
{
    qsizetype maxUtf8Bytes = -1; // -1: any size
    int maxStartTags = -1;       // "<" followed by a letter, wherever it stands; -1: any number
    int maxDepth = -1;           // elements open inside one another (HtmlNesting); -1: any depth
    // With maxDepth: the text is parsed up to the first element deeper than it rather than
    // refused (HtmlDocument::deepPartCut tells).
    bool cutTooDeep = false;
    // What the nesting may cost the parser (HtmlNesting's work) in a text of any size; every
    // byte of the text allows sixteen more. A caller that parses many small texts for one
    // page sets it lower.
    qint64 nestingWorkFloor = 4 * 1024 * 1024;
};

// Why a text was not parsed.
enum class HtmlRefusal
{
    None,
    TooLarge,         // maxUtf8Bytes
    TooManyStartTags, // maxStartTags
    TooDeep,          // maxDepth
    TooCostly,        // its nesting or its tree would cost the parser far more than its size
    ParserFailed,     // the parser's own check of its state failed on it
};

// An HTML text (UTF-8 inside) parsed by the HTML5 rules into a tree of HtmlNode, as a browser
// builds it, without running a script or fetching anything.
class HtmlDocument
{
public:
    // A whole document: the root node holds the HTML element, which holds HEAD and BODY.
    // refusal (when given) says why when there is none.
    static std::optional<HtmlDocument> Parse(const QString& html, const HtmlParseLimits& limits = {},
                                             HtmlRefusal* refusal = nullptr);
    // The same for a text that is UTF-8 already (a file's bytes), without a copy of it.
    static std::optional<HtmlDocument> ParseUtf8(const QByteArray& utf8, const HtmlParseLimits& limits = {},
                                                 HtmlRefusal* refusal = nullptr);
    // A piece of a page's body (a description, a cell): the root holds one BODY element with the
    // piece's nodes as its children.
    static std::optional<HtmlDocument> ParseFragment(const QString& html, const HtmlParseLimits& limits = {},
                                                     HtmlRefusal* refusal = nullptr);

    HtmlDocument(HtmlDocument&&) noexcept;
    HtmlDocument& operator=(HtmlDocument&&) noexcept;
    ~HtmlDocument();

    HtmlNode& root() const;
    // The BODY element; nullptr when the document has none (a frameset page).
    HtmlNode* body() const;
    // The text went deeper than HtmlParseLimits::maxDepth and was parsed only up to there.
    bool deepPartCut() const;

private:
    struct Tree;
    explicit HtmlDocument(std::unique_ptr<Tree> tree);
    static std::optional<HtmlDocument> parse(const QByteArray& utf8, const HtmlParseLimits& limits,
                                             bool fragment, HtmlRefusal* refusal);

    std::unique_ptr<Tree> m_tree;
};
