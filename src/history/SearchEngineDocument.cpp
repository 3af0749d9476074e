/*
 * Turns the bytes of a search-engine page into two lists, its headings and its forms, and answers
 * from those lists alone. FromBytes decodes and parses once; the parsed page ends with that call,
 * so the lists hold the texts and attributes themselves. Headings and forms are gathered
 * independently and meet only by position, which makes their order in the page matter. Engine
 * numbers start at 1, form indexes at 0.
 */
#include "history/SearchEngineDocument.h"

#include "app/OpeningPage.h"
#include "app/UrlHelpers.h"
#include "platform/AnsiCodec.h"
#include "platform/HtmlDocument.h"

#include <QStringDecoder>

namespace {

// The engine file's text: UTF-8 (a byte-order mark is dropped) when the bytes are valid UTF-8,
// else Windows-1252, the code page such hand-written files were saved in.
QString engineFileText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    // The decoder converts only when its result is assigned to the QString above, so the error
    // state means something from here on and not before.
    if (utf8.hasError())
        return AnsiCodec::toUnicode(bytes);
    return text;
}

// An engine file is written by hand: bounds on its tags and their nesting keep a broken or
// hostile one from costing the parser more than such a page ever needs.
constexpr int kEngineFileMaxStartTags = 200000;
constexpr int kEngineFileDeepestNesting = 128;

} // namespace

SearchEngineDocument SearchEngineDocument::FromBytes(const QByteArray& bytes)
{
    SearchEngineDocument document;
    // The size bound counts the UTF-8 bytes of the decoded text, which can be longer than the
    // file: the Windows-1252 euro sign is one byte there and three in UTF-8. Four times the file
    // limit leaves room for that growth.
    const std::optional<HtmlDocument> page =
        HtmlDocument::Parse(engineFileText(bytes), {.maxUtf8Bytes = 4 * kMaxFileBytes,
                                                    .maxStartTags = kEngineFileMaxStartTags,
                                                    .maxDepth = kEngineFileDeepestNesting});
    if (!page)
        return document;
    // Set even when the page holds neither heading nor form, so HasPage tells such a page from one
    // that did not parse.
    document.m_hasPage = true;
    for (const HtmlNode* element : page->root().descendantElements()) {
        if (element->isHeading()) {
            document.m_headers.append(
                {element->isElement(u"H1"), element->RenderedText(), element->attribute(u"id").trimmed()});
        } else if (element->isElement(u"FORM")) {
            document.m_forms.append({element->OuterHtml(), element->hasAttribute(u"icon"),
                                     element->attribute(u"icon"), element->attribute(u"action")});
        }
    }
    return document;
}

QList<SearchEngRec> SearchEngineDocument::Engines() const
{
    return enginesOf(false);
}

QList<SearchEngRec> SearchEngineDocument::H1Engines() const
{
    return enginesOf(true);
}

QList<SearchEngRec> SearchEngineDocument::enginesOf(bool h1Only) const
{
    QList<SearchEngRec> engines;
    if (m_forms.isEmpty())
        return engines;
    for (const Header& header : m_headers) {
        if (h1Only && !header.isH1)
            continue;
        // The number comes from the list being built, so skipped headings leave no gap: of H1, H2,
        // H1 the last is number 2 among the H1 engines and number 3 among all.
        engines.append({EngineName(header.text), header.id, QString::number(engines.size() + 1)});
    }
    return engines;
}

QString SearchEngineDocument::FormOuterHtml(int index) const
{
    return index >= 0 && index < m_forms.size() ? m_forms[index].outerHtml : QString();
}

QString SearchEngineDocument::SubmissionPage(const QString& text, int index) const
{
    const QString form = FormOuterHtml(index);
    return form.isEmpty() ? QString() : AppInit::MakeOpeningPageHtml(text, form);
}

QString SearchEngineDocument::FormIconUrl(int index) const
{
    if (index < 0 || index >= m_forms.size())
        return QStringLiteral(" ");
    const Form& form = m_forms[index];
    // An icon attribute that is there but empty still counts and gives an empty address, not the
    // server's favicon.
    if (form.hasIcon)
        return form.icon;
    return AppInit::GetServerStr(form.action) + QStringLiteral("/favicon.ico");
}

QString SearchEngineDocument::EngineName(const QString& headerText)
{
    const QString name = headerText.trimmed();
    const qsizetype bracket = name.indexOf(u'<');
    // The bracket itself is kept: "Web <b>x" becomes "<b>x".
    return bracket >= 0 ? name.mid(bracket) : name;
}
