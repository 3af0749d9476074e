#include "app/OpeningPage.h"
#include "AppFixture.h"
#include "platform/HtmlDocument.h"

#include <gtest/gtest.h>

namespace {

// What the submission page's first form would send: each field's name and value as a browser
// reads them from the page.
QStringList submitted(const QString& page)
{
    const std::optional<HtmlDocument> document = HtmlDocument::Parse(page);
    if (!document)
        return {"<unparsed>"};
    QStringList fields;
    for (const HtmlNode* field : document->root().descendantElements()) {
        if (field->isElement(u"INPUT"))
            fields << field->attribute(u"name") + "=" + field->attribute(u"value");
        else if (field->isElement(u"TEXTAREA"))
            fields << field->attribute(u"name") + "=" + field->RenderedText();
    }
    return fields;
}

} // namespace

using OpeningPageTest = AppFixture;

TEST_F(OpeningPageTest, TheFormSendsExactlyTheTypedText)
{
    const struct
    {
        QString text;
        QString form;
        QStringList sent;
    } cases[] = {
        {"tea", R"(<form action="x"><input name="q" value="%Vantrel%"></form>)", {"q=tea"}},
        {R"("a & <b>")", R"(<form><input name="q" value="%Vantrel%"></form>)", {R"(q="a & <b>")"}},
        {"it's",
         R"(<form><input name="q" value="%VANTREL%"><input name="r" value="x%vantrel%y"></form>)",
         {"q=it's", "r=xit'sy"}},
        {"two",
         R"(<form><input name="a" value="%Vantrel%"><input name="b" value="%Vantrel%"></form>)",
         {"a=two", "b=two"}},
        {"", R"(<form><input name="q" value="%Vantrel%"></form>)", {"q="}},
        // Outside a value the text stands in double quotes, still unable to open a tag.
        {"<b>x</b>", R"(<form><textarea name="t">%Vantrel%</textarea></form>)", {R"(t="<b>x</b>")"}},
        // A form without the placeholder goes as it is; a comment is left alone.
        {"tea", R"(<form><!-- "%Vantrel%" --><input name="q" value="fixed"></form>)", {"q=fixed"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(submitted(AppInit::MakeOpeningPageHtml(c.text, c.form)), c.sent) << c.text.toStdString();
}

TEST_F(OpeningPageTest, ThePageIsTitledAndForbidsItsOwnScripts)
{
    const QString page = AppInit::MakeOpeningPageHtml("tea", "<form></form>");
    EXPECT_EQ(page, "<HTML><HEAD><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">"
                    "<title>Opening page...</title></HEAD><body><form></form></body></HTML>");
    EXPECT_EQ(AppInit::MakeOpeningPageHtml("tea", ""),
              "<HTML><HEAD><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">"
              "<title>Opening page...</title></HEAD><body></body></HTML>");
}
