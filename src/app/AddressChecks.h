#pragma once

#include <QString>
#include <QStringView>

// The checks the program makes on addresses it reads from files and served documents (a link
// library, a layout, a feed, a shortcut). Each reads the scheme the way the web engine will, so
// that no blank, tab, line break or letter case slips an address past a check.
namespace AppInit {

// The address's scheme in lower case, as a URL parser reads it: control characters and blanks
// (any white space) at either end dropped, tabs and line breaks anywhere removed, then an ASCII
// letter and letters, digits, "+", "-" or "." up to the first ":". Empty when the address has
// none (a path, a relative address, or a scheme with other characters).
QString AddressScheme(QStringView address);

// True for an address no window is sent to when it comes from a file or document: one that
// would run script (javascript:, vbscript:, data:) or names a shell namespace item ("::").
bool IsRefusedWindowAddress(const QString& url);

// True for an address that opens a file of this machine: a file: address, or an absolute path
// (which a window opens as its file: address).
bool IsLocalFileAddress(const QString& url);

// Why an address from a file or a served document is not opened, for the status bar: one that
// IsRefusedWindowAddress refuses and, when localFilesRefused (the document came from the web), a
// local file. Empty when it may open.
QString RefusedAddressReason(const QString& url, bool localFilesRefused);

} // namespace AppInit
