#include "app/AddressChecks.h"

#include "app/TextHelpers.h"
#include "platform/TypedAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

bool isDroppedAtTheEnds(QChar c)
{
    return c.unicode() <= u' ' || c.isSpace();
}

bool isRemovedInside(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r';
}

bool isSchemeLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSchemeCharacter(char16_t c)
{
    return isSchemeLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// The address as a URL parser reads it: blanks and controls at either end dropped, tabs and
// line breaks anywhere removed.
QString asTheEngineReadsIt(QStringView address)
{
    qsizetype begin = 0;
    qsizetype end = address.size();
    while (begin < end && isDroppedAtTheEnds(address.at(begin)))
        ++begin;
    while (end > begin && isDroppedAtTheEnds(address.at(end - 1)))
        --end;
    QString read;
    read.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        if (!isRemovedInside(address.at(i)))
            read += address.at(i);
    }
    return read;
}

bool isUnreserved(char16_t c)
{
    return isSchemeLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The text with every percent-encoded unreserved character (a letter, a digit, "-", ".", "_",
// "~") decoded, as a window's URL decodes the part after a scheme before the engine gets it
// ("view-source:%66ile:" loads "view-source:file:"). Decoding yields no "%", so a second pass
// changes nothing: "%2566" stays, as it does for the engine.
QString withUnreservedDecoded(QStringView text)
{
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'%' && i + 2 < text.size()) {
            const int high = hexValue(text.at(i + 1));
            const int low = hexValue(text.at(i + 2));
            if (high >= 0 && low >= 0 && isUnreserved(char16_t(high * 16 + low))) {
                decoded += QChar(char16_t(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded += text.at(i);
    }
    return decoded;
}

// Where the scheme of an address read as the engine reads it ends (its ":"), or -1 when it has
// none.
qsizetype schemeEnd(QStringView read)
{
    for (qsizetype i = 0; i < read.size(); ++i) {
        const char16_t c = read.at(i).unicode();
        if (c == u':')
            return i > 0 ? i : -1;
        if (!(i == 0 ? isSchemeLetter(c) : isSchemeCharacter(c)))
            return -1;
    }
    return -1; // no ":": a path or a relative address
}

QString schemeOf(QStringView read)
{
    const qsizetype end = schemeEnd(read);
    return end < 0 ? QString() : read.left(end).toString().toLower();
}

// The schemes whose page shows the address after them: the engine's page source.
bool isWrappingScheme(const QString& scheme)
{
    return scheme == u"view-source";
}

// The schemes whose addresses name a host, where the engine reads "\" as "/".
bool isSchemeWithHost(QStringView scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"ws" ||
           scheme == u"wss" || scheme == u"file";
}

QString withoutLeadingSlashes(QStringView text)
{
    while (text.startsWith(u'/'))
        text = text.mid(1);
    return text.toString();
}

// A path the program would open as a file: absolute, in the home folder, relative to the
// working folder, or a network share or drive root written with backslashes.
bool isPathForm(const QString& read)
{
    if (QDir::isAbsolutePath(read) || read.startsWith(u'~') || read.startsWith(u'\\'))
        return true;
    for (const QStringView dots : {QStringView(u".."), QStringView(u".")}) {
        if (read.startsWith(dots)) {
            const QStringView rest = QStringView(read).mid(dots.size());
            return rest.isEmpty() || rest.startsWith(u'/') || rest.startsWith(u'\\');
        }
    }
    return false;
}

} // namespace

namespace AppInit {

QString AddressScheme(QStringView address)
{
    return schemeOf(asTheEngineReadsIt(address));
}

QString InnerAddress(QStringView address)
{
    QString read = asTheEngineReadsIt(address);
    // The scheme itself is read as written (a URL parser takes no "%" in it); what follows it is
    // decoded first.
    while (isWrappingScheme(schemeOf(read)))
        read = asTheEngineReadsIt(withUnreservedDecoded(QStringView(read).mid(schemeEnd(read) + 1)));
    return read;
}

bool IsScriptAddress(const QString& url)
{
    // A scheme spelled with percent escapes ("java%73cript:") is no scheme to the engine, which
    // shows an empty window for it; any reader that decodes the address first runs the script.
    // Judged as decoded, it is told as what it is rather than opened as nothing.
    const QString scheme = schemeOf(withUnreservedDecoded(InnerAddress(url)));
    return scheme == u"javascript" || scheme == u"vbscript";
}

bool IsRefusedWindowAddress(const QString& url)
{
    const QString inner = InnerAddress(url);
    return IsScriptAddress(inner) || schemeOf(inner) == u"data" || IsShellNamespacePath(inner);
}

bool IsLocalFileAddress(const QString& url)
{
    const QString inner = InnerAddress(url);
    const QString scheme = schemeOf(inner);
    return scheme == u"file" || (scheme.isEmpty() && isPathForm(inner));
}

bool IsProgramPageAddress(const QString& url)
{
    const QString scheme = schemeOf(InnerAddress(url));
    return scheme == kProgramPageScheme || scheme == u"qrc";
}

bool IsWebLinkScheme(QStringView scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"news" ||
           scheme == u"mailto";
}

bool IsWebLinkAddress(const QString& url)
{
    return IsWebLinkScheme(schemeOf(InnerAddress(url)));
}

bool IsWebDocumentAddress(QStringView documentAddress)
{
    const QString scheme = AddressScheme(documentAddress);
    return scheme == u"http" || scheme == u"https";
}

bool IsWebOrigin(QStringView origin)
{
    const QString read = asTheEngineReadsIt(origin);
    if (read.isEmpty() || read == u"null")
        return false;
    const QString scheme = schemeOf(read);
    return scheme != u"file" && scheme != kProgramPageScheme && scheme != u"qrc";
}

bool IsReadFromTheWeb(const QString& topAddress, const QStringList& origins)
{
    if (!IsProgramPageAddress(topAddress) && !IsLocalFileAddress(topAddress))
        return true;
    return std::any_of(origins.begin(), origins.end(),
                       [](const QString& origin) { return IsWebOrigin(origin); });
}

QString ResolvedWebLink(QStringView address, const QString& documentAddress)
{
    QString read = asTheEngineReadsIt(address);
    if (read.isEmpty())
        return {};
    const QUrl document(asTheEngineReadsIt(documentAddress));
    const QString scheme = schemeOf(read);
    if (scheme.isEmpty() || isSchemeWithHost(scheme))
        read.replace(u'\\', u'/');
    if (isSchemeWithHost(scheme)) {
        // Without "//" the engine reads the page's own scheme as a relative address ("http:a"),
        // and another one's as its host, however many "/" follow ("https:/h/a").
        const QStringView rest = QStringView(read).mid(scheme.size() + 1);
        if (scheme == document.scheme() && !rest.startsWith(u"//"))
            read = rest.toString();
        else if (scheme != document.scheme())
            read = scheme + QStringLiteral("://") + withoutLeadingSlashes(rest);
    }
    const QUrl resolved = document.resolved(QUrl(read));
    if (!resolved.isValid())
        return {};
    const QString absolute = resolved.toString(QUrl::FullyEncoded);
    return IsWebLinkAddress(absolute) ? absolute : QString();
}

QString ResolvedFileLink(const QString& address, const QUrl& fileAddress)
{
    const QString written = address.trimmed();
    if (fileAddress.isEmpty() || !AddressScheme(written).isEmpty())
        return written;
    return fileAddress.resolved(QUrl(written)).toString();
}

QString ResolvedHandWrittenAddress(const QString& address, const QUrl& fileAddress)
{
    const QString written = address.trimmed();
    if (written.isEmpty() || QDir::isAbsolutePath(written) || !AddressScheme(written).isEmpty())
        return written;
    const bool writtenAsPath = written == u"." || written == u".." ||
                               written.startsWith(QLatin1String("./")) ||
                               written.startsWith(QLatin1String("../"));
    const QString beside = ResolvedFileLink(written, fileAddress);
    if (writtenAsPath)
        return beside;
    // "www.example.com/song.mp3" may also be a folder beside the file: only what is there says so.
    const QUrl besideFile(beside);
    return besideFile.isLocalFile() && QFileInfo::exists(besideFile.toLocalFile()) ? beside : written;
}

QString RefusedAddressReason(const QString& url, bool readFromWeb)
{
    if (IsShellNamespacePath(InnerAddress(url)))
        return QStringLiteral("Not opened: the address names a shell item: ") + TypedAddress::Shown(url);
    if (IsRefusedWindowAddress(url))
        return QStringLiteral("Not opened: the address could run a script: ") + TypedAddress::Shown(url);
    // A blank address opens nothing, so nothing is refused.
    if (!readFromWeb || IsWebLinkAddress(url) || asTheEngineReadsIt(url).isEmpty())
        return {};
    if (IsLocalFileAddress(url))
        return QStringLiteral("Not opened: a link read from the web may not open a local file: ") +
               TypedAddress::Shown(url);
    if (IsProgramPageAddress(url))
        return QStringLiteral("Not opened: a link read from the web may not open a page of the program: ") +
               TypedAddress::Shown(url);
    return QStringLiteral("Not opened: a link read from the web may open only an http, https, ftp, news or "
                          "mailto address: ") +
           TypedAddress::Shown(url);
}

QString RefusedPageWindowAddressReason(const QString& url)
{
    return QStringLiteral("Not opened: a window a page opened may not open a page of the program: ") +
           TypedAddress::Shown(url);
}

} // namespace AppInit
