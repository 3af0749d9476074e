#pragma once

class QUrl;

// What a page from the web never reaches: the program's own pages (GeneratedPageScheme), its
// built-in files ("qrc:", which the engine serves itself) and the files of this machine.
namespace WebReach {

// An address of the web: http or https.
bool IsWebAddress(const QUrl& url);
// An address of the program's built-in files ("qrc:").
bool IsBuiltInFile(const QUrl& url);
// A page of the program or one of its built-in files.
bool IsTheProgramsOwn(const QUrl& url);
// A page of the program, one of its built-in files, or a local file.
bool IsOutOfTheWebsReach(const QUrl& url);

// Whether the document at a page's address is judged as one of the web, by where it came from:
// every address but the program's pages and files and a local file, and a blob: document
// by the origin its address holds. A blank or written document, a data: one and one of an
// opaque origin tell nothing of their writer and are judged as the web.
bool IsJudgedAsTheWeb(const QUrl& pageAddress);

// Whether a navigation the program did not ask for (a server's redirect, or a page's link, form
// or script, also in a window the page opened) may take a page that is at the address from to
// the address to. A server or a page decides it, not the user: from a document judged as the
// web it never lands out of the web's reach, whichever way the page's own address came (typed,
// read from a file or from the web).
bool MayLeadTo(const QUrl& from, const QUrl& to);

// The same for a window a page opened, whose document is judged at from: its own address once a
// navigation of its own was let through, else its opener's (a local page's window opens the
// local files a local page may open). Whoever opened it, it never lands on the program's own
// pages or built-in files.
bool MayLeadPageWindowTo(const QUrl& from, const QUrl& to);

} // namespace WebReach
