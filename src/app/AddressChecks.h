#pragma once

#include <QString>
#include <QStringView>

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
// nest; any other address is itself.
QString InnerAddress(QStringView address);

// True for an address no window is sent to when it comes from a file or document: one that
// would run script (javascript:, vbscript:, data:) or names a shell namespace item ("::"),
// also inside a wrapping scheme.
bool IsRefusedWindowAddress(const QString& url);

// True for an address that opens a file of this machine, also inside a wrapping scheme: a file:
// address, an absolute path (which a window opens as its file: address), a path in the home
// folder ("~"), one relative to the working folder ("./", "../") or a network share ("\\host").
bool IsLocalFileAddress(const QString& url);

// True for an address of the program's own pages (kProgramPageScheme), also inside a wrapping
// scheme.
bool IsProgramPageAddress(const QString& url);

// Why an address from a file or a served document is not opened, for the status bar: one that
// IsRefusedWindowAddress refuses and, when readFromWeb (the document came from the web), a
// local file or a page of the program. Empty when it may open.
QString RefusedAddressReason(const QString& url, bool readFromWeb);

} // namespace AppInit
