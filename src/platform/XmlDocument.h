#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <pugixml.hpp>

// Where and why a document did not load: the parser's reason, or what is wrong with the file;
// the line and column (both from 1) where the parser stopped, 0 when it never started.
struct XmlParseError
{
    QString reason;
    int line = 0;
    int column = 0;

    bool isEmpty() const { return reason.isEmpty(); }
};

// What a store's file holds when it is that store's kind of document: its document element's
// name, and how deep its elements may nest (the document element is level 1). A file that parses
// but is another document, or nests deeper than the store ever writes, is damaged for the store:
// loading it would read nothing of the store's, and a save indenting every level of a very deep
// file could grow without bound.
struct XmlStoreKind
{
    const char* rootName;
    int deepestElements;
};

// How the parser reads the bytes of an XML file: the one reading of the byte-order mark and the
// declaration that every XML file of the program goes through (XmlDocument::fileEncoding).
struct XmlFileEncoding
{
    // What the parser is told: encoding_auto leaves it to a byte-order mark or the first bytes.
    pugi::xml_encoding encoding = pugi::encoding_auto;
    // When the declaration names an encoding the parser does not read itself: the file's text
    // as UTF-8, which the parser reads in place of the bytes (encoding is then UTF-8).
    std::optional<QByteArray> converted;
    // Why the bytes cannot be read: the declared encoding is unknown here. Empty otherwise.
    QString failure;
};

// An XML document held in memory: what the program loads, queries with XPath, changes and
// saves. Nodes are pugixml's own (document(), documentElement(), the selections), so callers
// build and walk a document with pugixml; the texts that go in and out are UTF-8.
//
// What a load keeps: white space between elements, comments, processing instructions, the
// document type and text beside the document element. The XML declaration becomes an ordinary
// processing instruction named "xml" with its pseudo-attributes quoted and escaped as the
// parser reads them back (single quotes unless a value holds one) and without the encoding (a
// saved document is always UTF-8), so "<?xml version='1.0'?>" is read and written unchanged and
// whatever loads saves to a file that loads again as the same document. White space before the
// declaration (a common defect of generated feeds) is read past and not written back, so the
// saved file begins with its declaration. Entities declared in
// a document type are never expanded and nothing is ever fetched: "&name;" of such an entity
// stays as that text. Only the five predefined entities and character references are replaced.
class XmlDocument
{
public:
    // The largest file load() reads; a larger one, a folder or a device is refused unread.
    static constexpr qint64 kLargestFile = qint64(256) * 1024 * 1024;
    // The declaration every file of the program begins with: no encoding, UTF-8.
    static constexpr auto kDeclarationData = "version='1.0'";

    XmlDocument() = default;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content by the file's. False when the file cannot be read, is larger than
    // largestFile bytes or does not parse: the document is then empty (no document element) and
    // parseError() says why. The encoding comes from a byte-order mark or the declaration (its
    // pseudo-attributes read as XML reads them, white space allowed before it), UTF-8 when
    // neither names one; an encoding this system does not know is a failure.
    bool load(const QString& path, qint64 largestFile = kLargestFile);
    // The same for a store's file, which fails too when the document is not the store's kind
    // (kindRefusal is then the parse error's reason).
    bool load(const QString& path, const XmlStoreKind& kind);
    // The same from the bytes of a file.
    bool loadBytes(const QByteArray& bytes);
    // The same from a text; any encoding its declaration names is not applied.
    bool loadXML(const QString& text);
    // Why the last load failed; empty after a successful one.
    const XmlParseError& parseError() const { return m_parseError; }
    // Empties the document and records why a load failed before there was anything to parse
    // (the document could not be fetched).
    void setLoadFailure(const QString& reason);

    // Writes the document as UTF-8 without byte-order mark, each node of the top level on a line
    // of its own (text of the top level beside its neighbours, so that it stays the same text)
    // and nothing added inside the document element. Only a document whose text begins with the
    // character U+FEFF, or with bytes a reader would take for a UTF-16 mark, gets a UTF-8 mark
    // before it: without one, every reader would drop that character or misread the file. The file is
    // replaced only once the whole new content is written, so a crash leaves the old file or the new one.
    // Empty on success, otherwise why it failed.
    QString save(const QString& path) const;
    // The document as save() writes it.
    QByteArray bytes() const;

    // Empties the document.
    void clear() { m_document.reset(); }

    pugi::xml_document& document() { return m_document; }
    const pugi::xml_document& document() const { return m_document; }
    // The first element at the top level; a null node when there is none.
    pugi::xml_node documentElement() const { return m_document.document_element(); }

    // Puts a processing instruction in front of the document's first node (or makes it the only
    // node) and returns it.
    pugi::xml_node prependProcessingInstruction(const char* name, const QString& data);
    // prependProcessingInstruction("xml", kDeclarationData).
    pugi::xml_node prependDeclaration();

    // The nodes an XPath 1.0 query selects below the context node (the document when null), in
    // document order. A query that does not compile selects nothing. Attributes are not nodes
    // here: a query that selects attributes gives nothing for them.
    QList<pugi::xml_node> selectNodes(const QString& xpath, const pugi::xml_node& context = {}) const;
    // The first of them; a null node when none.
    pugi::xml_node selectSingleNode(const QString& xpath, const pugi::xml_node& context = {}) const;

    // The text of a node: for an element or the document all the text below it, in document
    // order; for a text node, comment or processing instruction its own.
    static QString text(const pugi::xml_node& node);
    // Replaces everything inside the element by the text.
    static void setText(pugi::xml_node element, const QString& text);
    // The attribute's value; empty when the element has no such attribute.
    static QString attribute(const pugi::xml_node& element, const char* name);
    // Sets the attribute, adding it after the existing ones when it is missing.
    static void setAttribute(pugi::xml_node element, const char* name, const QString& value);
    // The parser's UTF-8 (a name, a value, an element's text) as characters, every one kept:
    // QString::fromUtf8 would drop a leading U+FEFF as a byte-order mark, which inside a document
    // is a character. Every reader of pugixml's text (settings, registry hives, playlists, the
    // bookmark archive) converts through it.
    static QString characters(const char* utf8);
    static QString characters(QByteArrayView utf8);
    // The encoding of a file's bytes: a byte-order mark, else the declaration's encoding pseudo-
    // attribute read as XML reads it (white space allowed before the declaration), else UTF-8.
    // UTF-8 and UTF-16 are read by the parser itself, any other encoding the system knows is
    // converted. Readers that hand pugixml a file with options of their own use it (or loadInto),
    // so that a file reads alike whichever store reads it.
    static XmlFileEncoding fileEncoding(QByteArrayView bytes);
    // Parses a file's bytes into a pugixml document with the reader's own options, the encoding
    // read by fileEncoding. Empty on success; otherwise why and where, the document then empty.
    static XmlParseError loadInto(pugi::xml_document& document, QByteArrayView bytes, unsigned options);
    // Why a parsed document is not the store's kind: another document element, none, or elements
    // nested deeper than the kind allows (measured without recursion, and only as deep as the
    // limit). Empty when it is the store's kind.
    static QString kindRefusal(const pugi::xml_node& document, const XmlStoreKind& kind);
    // Turns the declaration pugixml parsed (a document loaded with parse_declaration) into the
    // processing instruction "xml" that a load of this class makes of it: single quotes, no
    // encoding, since the document is saved as UTF-8.
    static void declarationToInstruction(pugi::xml_document& document);

private:
    bool parse(QByteArrayView bytes, pugi::xml_encoding encoding);
    bool parseFileBytes(QByteArrayView bytes);
    bool fail(const QString& reason, int line = 0, int column = 0);

    pugi::xml_document m_document;
    XmlParseError m_parseError;
};
