#include "bookmarks/exchange/NetscapeBookmarkFile.h"

#include "app/AddressChecks.h"
#include "app/ErrorLog.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "platform/AnsiCodec.h"
#include "platform/HtmlDocument.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace NetscapeBookmarkFile {

namespace {

// Browsers look for a META charset in the first 1024 bytes; exports put it in their first lines.
constexpr qsizetype kCharsetPrescanBytes = 1024;

// The labels that name Windows-1252 as browsers read them (ISO-8859-1 and ASCII included).
bool NamesWindows1252(const QByteArray& label)
{
    static const char* const labels[] = {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1",
                                         "latin1",       "l1",     "us-ascii", "ascii"};
    for (const char* known : labels) {
        if (label.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The charset a META element near the top names ("charset=UTF-8" in its CONTENT or its own
// charset attribute); empty when there is none.
QByteArray MetaCharset(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(kCharsetPrescanBytes).toLower();
    for (qsizetype meta = head.indexOf("<meta"); meta >= 0; meta = head.indexOf("<meta", meta + 5)) {
        const qsizetype end = head.indexOf('>', meta);
        const QByteArray tag = head.mid(meta, end < 0 ? -1 : end - meta);
        qsizetype at = tag.indexOf("charset");
        if (at < 0)
            continue;
        at += 7;
        while (at < tag.size() &&
               (tag.at(at) == ' ' || tag.at(at) == '=' || tag.at(at) == '"' || tag.at(at) == '\''))
            ++at;
        qsizetype stop = at;
        while (stop < tag.size() && !QByteArrayView(" \"';>/").contains(tag.at(stop)))
            ++stop;
        if (stop > at)
            return tag.mid(at, stop - at);
    }
    return {};
}

// How a page's bytes become text, decided once for both forms of the text.
struct PageEncoding
{
    enum Kind
    {
        Utf8,
        Utf16LE,
        Utf16BE,
        Windows1252,
        Declared, // another charset the META names, decoded by that name
    };
    Kind kind = Utf8;
    qsizetype skip = 0; // the byte-order mark
    QByteArray label;
};

bool IsValidUtf8(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            least = 0x10000;
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        char32_t code = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const unsigned next = data[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

PageEncoding EncodingOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {PageEncoding::Utf8, 3, {}};
    if (bytes.startsWith("\xFF\xFE"))
        return {PageEncoding::Utf16LE, 2, {}};
    if (bytes.startsWith("\xFE\xFF"))
        return {PageEncoding::Utf16BE, 2, {}};
    if (const QByteArray declared = MetaCharset(bytes); !declared.isEmpty()) {
        if (NamesWindows1252(declared))
            return {PageEncoding::Windows1252, 0, {}};
        // A page that declares UTF-16 without a byte-order mark is read as UTF-8, as browsers do.
        const std::optional<QStringConverter::Encoding> builtIn =
            QStringConverter::encodingForName(declared.constData());
        if (builtIn && (*builtIn == QStringConverter::Utf8 || *builtIn == QStringConverter::Utf16 ||
                        *builtIn == QStringConverter::Utf16LE || *builtIn == QStringConverter::Utf16BE))
            return {PageEncoding::Utf8, 0, {}};
        if (QStringDecoder(declared.constData()).isValid())
            return {PageEncoding::Declared, 0, declared};
    }
    return {IsValidUtf8(bytes) ? PageEncoding::Utf8 : PageEncoding::Windows1252, 0, {}};
}

const HtmlNode* FirstElementChild(const HtmlNode& node)
{
    const HtmlNode* child = node.firstChild();
    return child && !child->isElement() ? child->NextElementSibling() : child;
}

// The first element of the tag below scope, in document order.
const HtmlNode* FirstDescendant(const HtmlNode& scope, QStringView upperTagName)
{
    for (const HtmlNode* node = scope.nextInDocumentOrder(&scope); node;
         node = node->nextInDocumentOrder(&scope)) {
        if (node->isElement(upperTagName))
            return node;
    }
    return nullptr;
}

// The list a folder's heading introduces: right after the heading in its DT, or inside a DD
// that follows the DT (the DD's own text, a folder description, is not kept).
const HtmlNode* FolderContent(const HtmlNode& term, const HtmlNode& heading)
{
    const HtmlNode* afterHeading = heading.NextSiblingNode();
    if (afterHeading && afterHeading->isElement(u"DL"))
        return afterHeading;
    const HtmlNode* afterTerm = term.NextSiblingNode();
    if (afterTerm && afterTerm->isElement(u"DD"))
        return FirstDescendant(*afterTerm, u"DL");
    return nullptr;
}

} // namespace

QString DecodeBookmarkPage(const QByteArray& bytes)
{
    const PageEncoding encoding = EncodingOf(bytes);
    const QByteArrayView text = QByteArrayView(bytes).sliced(encoding.skip);
    switch (encoding.kind) {
    case PageEncoding::Utf8:
        return QString::fromUtf8(text);
    case PageEncoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE)(text);
    case PageEncoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE)(text);
    case PageEncoding::Windows1252:
        return AnsiCodec::toUnicode(text.data(), text.size());
    case PageEncoding::Declared:
        return QStringDecoder(encoding.label.constData())(text);
    }
    return {};
}

QByteArray BookmarkPageUtf8(const QByteArray& bytes)
{
    const PageEncoding encoding = EncodingOf(bytes);
    if (encoding.kind == PageEncoding::Utf8)
        return encoding.skip ? bytes.sliced(encoding.skip) : bytes;
    return DecodeBookmarkPage(bytes).toUtf8();
}

std::optional<HtmlDocument> ReadBookmarkPage(const QString& path, QString* failure)
{
    const auto fail = [failure](const QString& why) -> std::optional<HtmlDocument> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    const RegularFile::Contents file = RegularFile::Read(path, kLargestFile);
    if (file.missing() || file.notAFile())
        return fail(QStringLiteral("%1 is no file").arg(path));
    if (file.tooLarge)
        return fail(QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kLargestFile));
    if (!file.read())
        return fail(QStringLiteral("%1 could not be read: %2").arg(path, file.why()));
    const QByteArray& bytes = file.bytes;
    HtmlRefusal refusal = HtmlRefusal::None;
    std::optional<HtmlDocument> page =
        HtmlDocument::ParseUtf8(BookmarkPageUtf8(bytes), {.maxDepth = kDeepestNesting}, &refusal);
    if (page)
        return page;
    switch (refusal) {
    case HtmlRefusal::TooDeep:
        return fail(QStringLiteral("%1 was not read: its elements nest more than %2 levels deep (two for "
                                   "every folder)")
                        .arg(path)
                        .arg(kDeepestNesting));
    case HtmlRefusal::TooCostly:
        return fail(QStringLiteral("%1 was not read: it nests or repeats its elements far beyond what a "
                                   "bookmark file of its size needs")
                        .arg(path));
    default:
        return fail(QStringLiteral("%1 could not be parsed as HTML").arg(path));
    }
}

int CountAnchors(const HtmlDocument& page)
{
    const HtmlNode* body = page.body();
    if (!body)
        return 0;
    int count = 0;
    for (const HtmlNode* node = body->nextInDocumentOrder(body); node;
         node = node->nextInDocumentOrder(body)) {
        if (node->isElement(u"A"))
            ++count;
    }
    return count;
}

int CreateXChilds(pugi::xml_document& document, pugi::xml_node parent, const HtmlNode& list, const QUrl& base,
                  const Progress& progress)
{
    // The lists still being walked, innermost last: no nesting depth can exhaust the stack.
    struct OpenList
    {
        const HtmlNode* next;
        pugi::xml_node parent;
    };
    std::vector<OpenList> open{{FirstElementChild(list), parent}};
    int created = 0;
    while (!open.empty()) {
        const HtmlNode* term = open.back().next;
        if (!term) {
            open.pop_back();
            continue;
        }
        open.back().next = term->NextElementSibling();
        const pugi::xml_node into = open.back().parent;
        if (!term->isElement(u"DT"))
            continue;
        const HtmlNode* first = term->FirstChildNode();
        if (!first)
            continue;
        if (first->isHeading()) {
            if (const HtmlNode* content = FolderContent(*term, *first)) {
                const pugi::xml_node folder =
                    CBookmarkArchiv::CreateXmlFolder(document, into, first->RenderedText(), {}, false);
                open.push_back({FirstElementChild(*content), folder});
            }
            continue;
        }
        if (!first->isElement(u"A"))
            continue;
        const HtmlNode* marker = first->FirstChildNode();
        const bool feed = marker && marker->isElement(u"FEED");
        const HtmlNode* definition = term->NextSiblingNode();
        const QString description =
            definition && definition->isElement(u"DD") ? definition->RenderedText() : QString();
        CBookmarkArchiv::CreateXmlItem(
            document, into, first->RenderedText(), AppInit::ResolvedFileLink(first->attribute(u"HREF"), base),
            description, feed ? QString::fromLatin1(ArchiveXml::kFeedType) : QString(), {}, false, !feed,
            !feed);
        ++created;
        if (progress)
            progress(created);
    }
    return created;
}

bool CreateXMLBookmarkDocument(const HtmlDocument& page, const QUrl& base, pugi::xml_document& document,
                               const Progress& progress)
{
    document.reset();
    pugi::xml_node root = document.append_child("vtx");
    root.append_attribute("version").set_value("1.0");
    const HtmlNode* body = page.body();
    if (!body)
        return false;
    if (const HtmlNode* list = FirstDescendant(*body, u"DL"))
        CreateXChilds(document, root, *list, base, progress);
    return root.child("folder") || root.child("item");
}

QString PrepareArchiveFile(const QString& pagePath, const QString& preparedFile,
                           const std::function<void(int maximum)>& maximum, const Progress& progress)
{
    const auto fail = [&preparedFile](const QString& why) {
        AppInit::KillFile(preparedFile);
        return why;
    };
    QString failure;
    std::optional<HtmlDocument> page = ReadBookmarkPage(pagePath, &failure);
    if (!page)
        return fail(failure);
    if (maximum)
        maximum(CountAnchors(*page));
    pugi::xml_document document;
    const bool built = CreateXMLBookmarkDocument(
        *page, QUrl::fromLocalFile(QFileInfo(pagePath).absoluteFilePath()), document, progress);
    page.reset();
    if (!built)
        return fail(QStringLiteral("%1 holds no bookmark list with a folder or bookmark").arg(pagePath));
    AppInit::KillFile(preparedFile); // a leftover of an import that never ended
    if (failure = ArchiveFile::Write(preparedFile, document); !failure.isEmpty())
        return fail(failure);
    document.reset();
    // The rules of the bookmark page's own load: a file it refuses must not replace the archive.
    if (const QString refused = CBookmarkArchiv::ArchiveFileRefusal(preparedFile); !refused.isEmpty())
        return fail(refused);
    return {};
}

} // namespace NetscapeBookmarkFile
