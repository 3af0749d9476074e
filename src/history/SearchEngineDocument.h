#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One search engine of the search-engine file: its name, its group and its number (decimal).
struct SearchEngRec
{
    QString Name;
    QString Group;
    QString Nr;

    bool operator==(const SearchEngRec&) const = default;
};

// The search-engine file as the program reads it: an HTML page whose header elements name the
// engines and whose forms search with them, the n-th header going with the n-th form. The page
// is parsed, never shown and never run: no script of it runs and nothing it names is fetched.
class SearchEngineDocument
{
public:
    // The largest engine file read; a larger one counts as one that cannot be loaded.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    // A document without a page (nothing loaded, or the blank page).
    SearchEngineDocument() = default;

    // The page of a file's bytes (a byte-order mark or the page's own charset declaration says
    // the encoding; else UTF-8 when the bytes are valid UTF-8, else Windows-1252). A page that
    // cannot be parsed gives a document without a page.
    static SearchEngineDocument FromBytes(const QByteArray& bytes);

    bool HasPage() const { return m_hasPage; }
    int FormCount() const { return static_cast<int>(m_forms.size()); }

    // The engines of the main window's search bar: every header element, H1 to H6, in document
    // order; none when the page has no form.
    QList<SearchEngRec> Engines() const;
    // The engines of the tool panel's search page: the H1 elements alone, numbered among
    // themselves; none when the page has no form.
    QList<SearchEngRec> H1Engines() const;

    // Form index (from 0) as HTML, as the parser writes it back; "" when there is no such form.
    QString FormOuterHtml(int index) const;
    // The page that submits the text with form index (AppInit::MakeOpeningPageHtml, the text
    // escaped into the form's placeholders); "" when there is no such form.
    QString SubmissionPage(const QString& text, int index) const;
    // The address of the form's icon: its "icon" attribute, else the scheme and server of its
    // action followed by "/favicon.ico"; a single blank when there is no such form.
    QString FormIconUrl(int index) const;

    // The engine's name from its header's text: trimmed, and from the first "<" on when the text
    // holds one.
    static QString EngineName(const QString& headerText);

private:
    struct Header
    {
        bool isH1 = false;
        QString text;
        QString id;
    };
    struct Form
    {
        QString outerHtml;
        bool hasIcon = false;
        QString icon;
        QString action;
    };

    QList<SearchEngRec> enginesOf(bool h1Only) const;

    bool m_hasPage = false;
    QList<Header> m_headers;
    QList<Form> m_forms;
};
