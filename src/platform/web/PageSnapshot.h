#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QVariant;

// What the program reads of a page's document, gathered by one script run after each load
// (PageSnapshotRunner) so that the program's logic works on plain values in C++ instead of
// asking the page piece by piece. A snapshot that could not be taken is not valid and holds
// nothing.
struct PageSnapshot
{
    struct Link
    {
        QString href; // absolute
        QString text;
    };
    struct Image
    {
        QString src; // absolute
        QString alt;
        int width = 0;
        int height = 0;
    };
    // A <link> of the document's head: feeds (rel "alternate"), site icons (rel "icon").
    struct HeadLink
    {
        QString rel;
        QString type;
        QString href; // absolute
        QString title;
        QString hrefAsWritten; // the attribute as the page wrote it
    };
    struct Frame
    {
        QString name;
        QString src; // absolute
    };
    struct Form
    {
        QString name;
        QString action; // absolute
        QString method;
    };

    bool valid = false;
    QString url;      // the document's address
    QString pathname; // location.pathname
    QString base;     // document.baseURI: what the engine resolves the document's addresses against
    // The origin the engine gave the document ("scheme://host[:port]", "null" when opaque): a
    // blob: document a served page made has that page's.
    QString origin;
    QString title;       // document.title
    QString contentType; // document.contentType, lower case ("text/html", "application/pdf")
    QList<Link> links;
    QStringList anchors; // names and ids of the named anchors (<a name>)
    QList<Image> images;
    QList<HeadLink> headLinks;
    QList<Frame> frames; // <frame> and <iframe> elements, in document order
    QList<Form> forms;
    int scrollWidth = 0; // the document's full size, and the size of its view, in CSS pixels
    int scrollHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    // The laid-out sizes of the root element and the body (offsetWidth, offsetHeight), and
    // whether the body sits in a root element at all.
    int rootOffsetWidth = 0;
    int rootOffsetHeight = 0;
    int bodyOffsetWidth = 0;
    int bodyOffsetHeight = 0;
    bool bodyInRoot = false;

    // An HTML document (text/html or XHTML), as opposed to a picture, a PDF, plain text or XML
    // shown by the engine.
    bool isHtml() const;

    // The script whose result fromScriptResult reads; it only reads the document.
    static QString script();
    // Reads the script's result; anything else gives an invalid snapshot.
    static PageSnapshot fromScriptResult(const QVariant& result);
};
