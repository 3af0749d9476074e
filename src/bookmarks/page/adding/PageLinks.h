#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QVariant;
class UniqSortStrCollection;

// The answer of the link collection's page script, read into what the bookmark page acts on.
struct PageLinks
{
    enum class Outcome
    {
        NotHtml, // the document (or focused frame's) is no HTML document: nothing to collect
        Links,   // the document's links, possibly none
        Denied,  // the focused frame belongs to another origin and refused access
        Failed,  // the script failed or gave no answer
    };

    Outcome outcome = Outcome::Failed;
    // Links: each address as the engine resolved it, with its link text, in document order.
    QList<QPair<QString, QString>> links;
    // Links: where the document read came from: the top document's address and the origins the
    // engine gave the document and the top document ("null" when opaque; a blob: document a
    // served page made has that page's).
    QString location;
    QString origin;
    QString topOrigin;
    // Failed: the error's description and its name.
    QString errorDescription;
    QString errorNumber;

    static PageLinks FromScriptAnswer(const QVariant& answer);

    // Whether a collected address may become a bookmark: only http, https, ftp and file
    // addresses; script, data and mail addresses are left out.
    static bool IsBookmarkableAddress(const QString& address);

    // Replaces list with the bookmarkable links: each address once, an address that differs
    // from one already taken only in letter case left out, and the text of its first
    // occurrence, with runs of blanks and line breaks made one blank. A document read from the web
    // (AppInit::IsReadFromTheWeb: any but a page of the program or a local file the user opened, judged by
    // its origins, so also a blob: or data: document a served page made) offers only addresses a web page may
    // link to (AppInit::IsWebLinkAddress), never a file of this machine or a page of the program.
    void FillUrlList(UniqSortStrCollection& list) const;
};
