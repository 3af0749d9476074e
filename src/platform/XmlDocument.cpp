#include "platform/XmlDocument.h"

#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

// Parsed as a fragment so that text beside the document element is kept (and written back)
// rather than dropped without a word; the document element is then checked for by hand.
constexpr unsigned kXmlDocumentParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
    pugi::parse_declaration | pugi::parse_doctype | pugi::parse_fragment;

class XmlByteWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray bytes;
};

// A UTF-8 byte-order mark, which the parser drops from a file's start.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What the declaration of an 8-bit document says of its encoding, its pseudo-attributes read as
// XML reads them: a name, "=" with white space either side, a value in single or double quotes,
// white space between them, so that text inside a value names nothing. None when the document
// does not begin with a declaration (then a byte-order mark or the first bytes tell the
// encoding); empty when the declaration names no encoding, names it in a form no encoding name
// has, or does not read. White space before the declaration is allowed: it is not well-formed,
// but a line break there is a common defect of generated feeds, and the save drops it.
std::optional<QByteArray> declaredEncoding(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size() && isXmlSpace(bytes[at]))
        ++at;
    // "<?xmlQ ...?>" is an instruction of another name.
    if (!bytes.sliced(at).startsWith("<?xml") || at + 5 >= bytes.size() ||
        (!isXmlSpace(bytes[at + 5]) && bytes[at + 5] != '?'))
        return std::nullopt;
    // The parser ends the declaration at the first "?>", inside a value or not.
    const qsizetype end = bytes.indexOf("?>", at + 5);
    if (end < 0)
        return QByteArray();
    const auto skipSpace = [&](qsizetype i) {
        while (i < end && isXmlSpace(bytes[i]))
            ++i;
        return i;
    };
    std::optional<QByteArray> encoding;
    qsizetype i = at + 5;
    for (qsizetype next = skipSpace(i); next < end; next = skipSpace(i)) {
        if (next == i)
            return QByteArray(); // no white space before a pseudo-attribute
        i = next;
        const qsizetype nameStart = i;
        while (i < end && !isXmlSpace(bytes[i]) && bytes[i] != '=')
            ++i;
        const QByteArrayView name = bytes.sliced(nameStart, i - nameStart);
        i = skipSpace(i);
        if (name.isEmpty() || i == end || bytes[i] != '=')
            return QByteArray();
        i = skipSpace(i + 1);
        if (i == end || (bytes[i] != '"' && bytes[i] != '\''))
            return QByteArray();
        const qsizetype valueEnd = bytes.indexOf(bytes[i], i + 1);
        if (valueEnd < 0 || valueEnd > end)
            return QByteArray();
        if (name == "encoding" && !encoding)
            encoding = bytes.sliced(i + 1, valueEnd - i - 1).toByteArray();
        i = valueEnd + 1;
    }
    static const QRegularExpression encodingName(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    if (!encoding || !encodingName.match(QString::fromLatin1(*encoding)).hasMatch())
        return QByteArray();
    return encoding->toLower();
}

// A pseudo-attribute's value as the parser reads it back: in single quotes unless it holds one,
// every character the quotes or the instruction's end could take escaped, and the white space
// that the parser would turn into blanks written as character references.
QString declarationValue(const QString& value)
{
    const QChar quote = value.contains('\'') && !value.contains('"') ? QChar('"') : QChar('\'');
    QString written = quote;
    for (const QChar c : value) {
        if (c == '&')
            written += QStringLiteral("&amp;");
        else if (c == '<')
            written += QStringLiteral("&lt;");
        else if (c == '>')
            written += QStringLiteral("&gt;");
        else if (c == quote)
            written += quote == '\'' ? QStringLiteral("&apos;") : QStringLiteral("&quot;");
        else if (c == '\t' || c == '\n' || c == '\r')
            written += QStringLiteral("&#%1;").arg(c.unicode());
        else
            written += c;
    }
    return written + quote;
}

bool isBlankText(const pugi::xml_node& node)
{
    for (const char* c = node.value(); *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    }
    return true;
}

// The names under which an 8-bit document is read as UTF-8: ASCII is UTF-8 as well, and a
// document in UTF-16 begins with a byte-order mark or with bytes no 8-bit declaration has.
bool isReadAsUtf8(const QByteArray& name)
{
    static const QByteArray names[] = {"utf-8", "utf8", "us-ascii", "ascii", "utf-16", "utf16"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

struct XmlPlace
{
    int line;
    int column;
};

// The line and column (both from 1) before the given offset into text the parser read.
XmlPlace placeAt(QByteArrayView bytes, qsizetype offset)
{
    const QByteArrayView before = bytes.first(std::clamp<qsizetype>(offset, 0, bytes.size()));
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return {static_cast<int>(before.count('\n') + 1),
            static_cast<int>(QString::fromUtf8(before.sliced(lineStart)).size() + 1)};
}

// The parser's reason and where it stopped. The offset counts the parser's characters; for
// UTF-8 input (nearly every file) those are the bytes, so line and column are exact there and
// close elsewhere.
XmlParseError parseErrorAt(QByteArrayView bytes, const pugi::xml_parse_result& result)
{
    const XmlPlace place = placeAt(bytes, result.offset);
    return {XmlDocument::characters(result.description()), place.line, place.column};
}

// Whether a reader that finds no declaration at the start would take UTF-8 for something else by
// its first bytes: a UTF-8 mark, which it drops, or the first byte of a UTF-16 or UTF-32 mark,
// which no character begins with but the bytes of a text kept as the file had them can.
bool readAsAnotherEncoding(const QByteArray& utf8)
{
    return utf8.startsWith(kUtf8Mark) || utf8.startsWith('\xFE') || utf8.startsWith('\xFF');
}

} // namespace

bool XmlDocument::load(const QString& path, qint64 largestFile)
{
    m_document.reset();
    const RegularFile::Contents file = RegularFile::Read(path, largestFile);
    if (file.missing())
        return fail(QStringLiteral("The file \"%1\" does not exist.").arg(path));
    if (file.kind == RegularFile::Kind::Folder)
        return fail(QStringLiteral("\"%1\" is a folder, not a file.").arg(path));
    if (file.notAFile())
        return fail(
            QStringLiteral("\"%1\" is %2, not a regular file.").arg(path, RegularFile::NameOf(file.kind)));
    if (file.tooLarge)
        return fail(
            QStringLiteral("The file \"%1\" is larger than %2 MiB.").arg(path).arg(largestFile >> 20));
    if (!file.read())
        return fail(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(path, file.why()));
    return parseFileBytes(file.bytes);
}

bool XmlDocument::load(const QString& path, const XmlStoreKind& kind)
{
    if (!load(path))
        return false;
    if (const QString refused = kindRefusal(m_document, kind); !refused.isEmpty()) {
        m_document.reset();
        return fail(refused);
    }
    return true;
}

QString XmlDocument::kindRefusal(const pugi::xml_node& document, const XmlStoreKind& kind)
{
    pugi::xml_node root = document.first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    if (!root)
        return QStringLiteral("it holds no element");
    if (std::strcmp(root.name(), kind.rootName) != 0)
        return QStringLiteral("its document element is \"%1\", not \"%2\"")
            .arg(characters(root.name()), QLatin1StringView(kind.rootName));
    // A walk down and back up the tree: a recursion would end the program long before a file
    // nested a hundred thousand levels deep.
    int level = 1;
    pugi::xml_node node = root;
    for (;;) {
        const pugi::xml_node firstElement =
            node.find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
        if (firstElement) {
            if (++level > kind.deepestElements)
                return QStringLiteral("its elements nest more than %1 levels deep").arg(kind.deepestElements);
            node = firstElement;
            continue;
        }
        for (;;) {
            if (node == root)
                return {};
            pugi::xml_node sibling = node.next_sibling();
            while (sibling && sibling.type() != pugi::node_element)
                sibling = sibling.next_sibling();
            if (sibling) {
                node = sibling;
                break;
            }
            node = node.parent();
            --level;
        }
    }
}

bool XmlDocument::loadBytes(const QByteArray& bytes)
{
    return parseFileBytes(bytes);
}

void XmlDocument::setLoadFailure(const QString& reason)
{
    m_document.reset();
    fail(reason);
}

XmlFileEncoding XmlDocument::fileEncoding(QByteArrayView bytes)
{
    XmlFileEncoding read;
    const std::optional<QByteArray> declared = declaredEncoding(bytes);
    if (!declared)
        return read;
    // Told, not guessed: the parser's own look at the declaration would miss one after white
    // space and find an encoding that is only the text of another pseudo-attribute's value.
    const QByteArray& name = *declared;
    read.encoding = pugi::encoding_utf8;
    if (name.isEmpty() || isReadAsUtf8(name))
        return read;
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) {
        read.failure = QStringLiteral("The encoding \"%1\" is not supported.").arg(QString::fromLatin1(name));
        return read;
    }
    const QString text = decoder.decode(bytes);
    read.converted = text.toUtf8();
    return read;
}

XmlParseError XmlDocument::loadInto(pugi::xml_document& document, QByteArrayView bytes, unsigned options)
{
    document.reset();
    const XmlFileEncoding read = fileEncoding(bytes);
    if (!read.failure.isEmpty())
        return {read.failure, 1, 1};
    const QByteArrayView parsed = read.converted ? QByteArrayView(*read.converted) : bytes;
    const pugi::xml_parse_result result =
        document.load_buffer(parsed.data(), static_cast<size_t>(parsed.size()), options, read.encoding);
    if (result)
        return {};
    document.reset();
    return parseErrorAt(parsed, result);
}

bool XmlDocument::parseFileBytes(QByteArrayView bytes)
{
    const XmlFileEncoding read = fileEncoding(bytes);
    if (!read.failure.isEmpty()) {
        m_document.reset();
        return fail(read.failure, 1, 1);
    }
    return parse(read.converted ? QByteArrayView(*read.converted) : bytes, read.encoding);
}

bool XmlDocument::loadXML(const QString& text)
{
    return parse(text.toUtf8(), pugi::encoding_utf8);
}

bool XmlDocument::parse(QByteArrayView bytes, pugi::xml_encoding encoding)
{
    m_document.reset();
    const pugi::xml_parse_result result = m_document.load_buffer(
        bytes.data(), static_cast<size_t>(bytes.size()), kXmlDocumentParseOptions, encoding);
    if (!result) {
        m_document.reset();
        m_parseError = parseErrorAt(bytes, result);
        return false;
    }
    // White space between the top-level nodes goes, as the lines that save() puts there.
    bool hasElement = false;
    for (pugi::xml_node node = m_document.first_child(); node;) {
        const pugi::xml_node next = node.next_sibling();
        hasElement = hasElement || node.type() == pugi::node_element;
        if (node.type() == pugi::node_pcdata && isBlankText(node))
            m_document.remove_child(node);
        node = next;
    }
    if (!hasElement) {
        m_document.reset();
        const XmlPlace end = placeAt(bytes, bytes.size());
        return fail(QStringLiteral("No document element found"), end.line, end.column);
    }
    m_parseError = {};
    declarationToInstruction(m_document);
    return true;
}

bool XmlDocument::fail(const QString& reason, int line, int column)
{
    m_parseError = {reason, line, column};
    return false;
}

QString XmlDocument::characters(QByteArrayView utf8)
{
    // QString::fromUtf8 drops a leading U+FEFF as a byte-order mark; inside a document it is a
    // character, kept as every other.
    if (!utf8.startsWith(kUtf8Mark))
        return QString::fromUtf8(utf8);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

QString XmlDocument::characters(const char* utf8)
{
    // Looked at before the text is measured: hardly any text begins with the mark.
    if (std::strncmp(utf8, kUtf8Mark, 3) != 0)
        return QString::fromUtf8(utf8);
    return characters(QByteArrayView(utf8));
}

void XmlDocument::declarationToInstruction(pugi::xml_document& document)
{
    // A declaration can only be the first node.
    const pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration)
        return;
    QString data;
    for (const pugi::xml_attribute& attribute : declaration.attributes()) {
        if (qstricmp(attribute.name(), "encoding") == 0)
            continue;
        if (!data.isEmpty())
            data += ' ';
        data += characters(attribute.name()) + '=' + declarationValue(characters(attribute.value()));
    }
    pugi::xml_node instruction = document.insert_child_before(pugi::node_pi, declaration);
    instruction.set_name("xml");
    instruction.set_value(data.toUtf8().constData());
    document.remove_child(declaration);
}

QByteArray XmlDocument::bytes() const
{
    XmlByteWriter writer;
    for (pugi::xml_node node = m_document.first_child(); node; node = node.next_sibling()) {
        node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        // No line beside text of the top level: it would become part of the text.
        const pugi::xml_node next = node.next_sibling();
        if (next && node.type() != pugi::node_pcdata && next.type() != pugi::node_pcdata)
            writer.bytes.append('\n');
    }
    if (readAsAnotherEncoding(writer.bytes))
        writer.bytes.prepend(kUtf8Mark);
    return writer.bytes;
}

QString XmlDocument::save(const QString& path) const
{
    const QByteArray content = bytes();
    AtomicSave file(path);
    if (!file.open() || !file.write(content) || !file.commit())
        return file.errorString();
    return {};
}

pugi::xml_node XmlDocument::prependProcessingInstruction(const char* name, const QString& data)
{
    pugi::xml_node instruction = m_document.prepend_child(pugi::node_pi);
    instruction.set_name(name);
    instruction.set_value(data.toUtf8().constData());
    return instruction;
}

pugi::xml_node XmlDocument::prependDeclaration()
{
    return prependProcessingInstruction("xml", QString::fromLatin1(kDeclarationData));
}

QList<pugi::xml_node> XmlDocument::selectNodes(const QString& xpath, const pugi::xml_node& context) const
{
    QList<pugi::xml_node> nodes;
    const pugi::xml_node from = context ? context : pugi::xml_node(m_document);
    try {
        const pugi::xpath_query query(xpath.toUtf8().constData());
        for (const pugi::xpath_node& selected : query.evaluate_node_set(from)) {
            if (selected.node())
                nodes.append(selected.node());
        }
    } catch (const pugi::xpath_exception&) {
        nodes.clear();
    }
    return nodes;
}

pugi::xml_node XmlDocument::selectSingleNode(const QString& xpath, const pugi::xml_node& context) const
{
    const pugi::xml_node from = context ? context : pugi::xml_node(m_document);
    try {
        const pugi::xpath_query query(xpath.toUtf8().constData());
        // The first in document order, as the set would list it; pugixml's own first pick does
        // not promise that order.
        const pugi::xpath_node_set selected = query.evaluate_node_set(from);
        for (const pugi::xpath_node& each : selected) {
            if (each.node())
                return each.node();
        }
    } catch (const pugi::xpath_exception&) {
    }
    return {};
}

QString XmlDocument::text(const pugi::xml_node& node)
{
    switch (node.type()) {
    case pugi::node_element:
    case pugi::node_document:
        break;
    case pugi::node_null:
        return {};
    default:
        return characters(node.value());
    }
    // Most elements hold one piece of text: it needs no collecting.
    const pugi::xml_node first = node.first_child();
    if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return characters(first.value());
    // Walked without recursion, so a document of any depth is read.
    QByteArray collected;
    pugi::xml_node current = node.first_child();
    while (current) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata)
            collected += current.value();
        if (current.type() == pugi::node_element && current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (!current.next_sibling()) {
            current = current.parent();
            if (current == node)
                return characters(QByteArrayView(collected));
        }
        current = current.next_sibling();
    }
    return characters(QByteArrayView(collected));
}

void XmlDocument::setText(pugi::xml_node element, const QString& text)
{
    while (element.first_child())
        element.remove_child(element.first_child());
    if (!text.isEmpty())
        element.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

QString XmlDocument::attribute(const pugi::xml_node& element, const char* name)
{
    return characters(element.attribute(name).value());
}

void XmlDocument::setAttribute(pugi::xml_node element, const char* name, const QString& value)
{
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}
