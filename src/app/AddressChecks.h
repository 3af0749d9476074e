#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class QUrl;

// The checks the program makes on addresses it reads from files and served documents (a link
// library, a layout, a feed, a shortcut). Each reads the address the way the web engine will, so
// that no blank, tab, line break, letter case or wrapping scheme slips an address past a check.
namespace AppInit {

// The scheme of the pages the program makes itself (the web layer serves "vantrel://<host>/...").
inline constexpr char16_t kProgramPageScheme[] = u"vantrel";

// The address's scheme in lower case, as a URL parser reads it: control characters and blanks
// (any white space) at either end dropped, tabs and line breaks anywhere removed, then an ASCII
// letter and letters, digits, "+", "-" or "." up to the first ":". Empty when the address has
// none (a path, a relative address, or a scheme with other characters).
QString AddressScheme(QStringView address);

// The address a window shows in the end, read as a URL parser reads it (as AddressScheme does):
// a scheme that shows another address ("view-source:") is looked through, however deep they
// nest, with the percent-encoded letters, digits and "-._~" after it decoded as the window's URL
// decodes them before the engine gets it ("view-source:%66ile:///x" shows "file:///x"); any
// other address is itself.
QString InnerAddress(QStringView address);

// True for an address that is a script itself (javascript:, vbscript:), also inside a wrapping
// scheme and with the letters of its scheme percent-encoded ("java%73cript:"): no window shows a
// page for it.
bool IsScriptAddress(const QString& url);

// True for an address no window is sent to when it comes from a file or document: one that
// would run script (IsScriptAddress, data:) or names a shell namespace item ("::"), also inside a
// wrapping scheme.
bool IsRefusedWindowAddress(const QString& url);

// True for an address that opens a file of this machine, also inside a wrapping scheme: a file:
// address, an absolute path (which a window opens as its file: address), a path in the home
// folder ("~"), one relative to the working folder ("./", "../") or a network share ("\\host").
bool IsLocalFileAddress(const QString& url);

// True for an address of the program's own pages (kProgramPageScheme) or of its built-in files
// ("qrc:"), also inside a wrapping scheme.
bool IsProgramPageAddress(const QString& url);

// True for a scheme (in lower case, as AddressScheme gives it) a web page may link to: http,
// https, ftp, news or mailto.
bool IsWebLinkScheme(QStringView scheme);

// True for an address a web page may link to: the address a window shows in the end
// (InnerAddress) has a scheme IsWebLinkScheme allows. The one rule for every address
// read from a web document: a link library served over http and its feed entries, a feed's
// items and pictures, the feeds and icon a served page announces.
bool IsWebLinkAddress(const QString& url);

// True for the address of a document that is read from the web (http or https, the scheme as
// the engine reads it): the addresses it holds may open only what IsWebLinkAddress allows.
bool IsWebDocumentAddress(QStringView documentAddress);

// True for a document's origin as the engine reports it ("scheme://host[:port]", "null" when it is
// opaque) that names a web site: any origin but an opaque one (which tells nothing of where the
// document came from), a local file's ("file://") or one of the program's pages. An empty origin
// is one nobody reported.
bool IsWebOrigin(QStringView origin);

// True for a document whose addresses may open only what IsWebLinkAddress allows, judged by where
// the document came from rather than by how its address is spelled. Only a document whose
// top-level page is a page of the program or a local file the user opened (topAddress, the
// top-level page's address: IsProgramPageAddress, IsLocalFileAddress) and that none of the
// origins the engine reports for it (the document's own, its top-level page's) places on a web
// site (IsWebOrigin) may hand on other addresses. Any other document is read from the web: a
// served one, and every blob:, data:, about:blank or about:srcdoc document that a served page
// made or wrote, whose origin is that page's or an opaque one that leaves it to its top-level
// page.
bool IsReadFromTheWeb(const QString& topAddress, const QStringList& origins = {});

// An address read from a document served over the web (IsWebDocumentAddress), made absolute
// against that document's address as the engine resolves it: read as AddressScheme reads it,
// "\" taken for "/" where the engine does (no scheme of its own, or a scheme with a host),
// "./" and "../" folded away ("x/../../../../a" never climbs above the site's root), the
// document's scheme taken when the address repeats it without "//" ("http:a"). The result when
// a web page may link to it (IsWebLinkAddress), else "" (refused): a relative address never
// leaves this function, so nothing reads it against another folder (a page of the program in
// the data folder, the working folder). The one rule for every address a collector reads from
// a web document: its links and frames, its feeds and icon.
QString ResolvedWebLink(QStringView address, const QString& documentAddress);

// An address read from a local file (a bookmark file), made absolute as a browser resolves a
// link of that file: trimmed, then one without a scheme of its own (as
// AddressScheme reads it) read against the file's address, "./" and "../" folded away; one with a
// scheme as written, for the checks to judge. Without a file address, the trimmed address. So
// no relative address is read against a folder the file does not lie in (the working folder,
// the data folder's TMP where a media page is written).
QString ResolvedFileLink(const QString& address, const QUrl& fileAddress);

// An address a user wrote by hand into a local file that windows open from (a window layout, a
// link library), as the window is to get it, whatever kind of window (page, feed, media): trimmed;
// a relative one written as a path ("./", "../") or naming something that is there beside the
// file read against the file's address (ResolvedFileLink). Any other, an absolute path and an
// address with a scheme keep their text, which every reader reads as a typed address
// (TypedAddress: "www.example.com/song.mp3" is a web address). So which file a window opens
// never depends on the folder the program was started in, nor on the folder its page lies in (a
// media window's page lies in the data folder's TMP).
QString ResolvedHandWrittenAddress(const QString& address, const QUrl& fileAddress);

// Why an address from a file or a served document is not opened, for the status bar: one that
// IsRefusedWindowAddress refuses and, when readFromWeb (the document came from the web), any
// that IsWebLinkAddress does not allow (a local file, a page of the program, a relative path,
// the engine's own pages). Empty when it may open.
QString RefusedAddressReason(const QString& url, bool readFromWeb);
// Why a window a page opened, whose page is not one of the web, does not open a page or a
// built-in file of the program, for the status bar.
QString RefusedPageWindowAddressReason(const QString& url);

} // namespace AppInit
